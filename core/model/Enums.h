#pragma once

// The enums of the data model. Each has value names (used by JSON and by the text form
// "<Enum>.<value>", e.g. "DeviceType.windows").

#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <type_traits>

// GNU dialects predefine `linux` as a macro; it would rename DeviceType::linux.
#ifdef linux
#undef linux
#endif

namespace qb {

enum class DeviceType { android, ios, mac, windows, linux, unknown, thisDevice };
enum class FileType { image, video, pdf, text, apk, other };
enum class FileStatus { queue, sending, skipped, failed, finished };
enum class SessionStatus { waiting, sending, finished, finishedWithErrors, canceledBySender, canceledByReceiver };
enum class HomeTab { clipboard, history, devices };
enum class TrayEntry { open, close };
enum class ApiRoute { info, hello, pair, notify, copy, paste, upload, cancel, show };
enum class ClipboardImageFormat { png, jpeg, gif, tiff, webp, svg, bmp, ico, heic, heif };

template <class E>
struct EnumInfo;

#define QB_ENUM_INFO(Enum, ...)                                        \
  template <>                                                          \
  struct EnumInfo<Enum> {                                              \
    static constexpr const char* typeName = #Enum;                     \
    static constexpr std::array names{__VA_ARGS__};                    \
  };

QB_ENUM_INFO(DeviceType, "android", "ios", "mac", "windows", "linux", "unknown", "thisDevice")
QB_ENUM_INFO(FileType, "image", "video", "pdf", "text", "apk", "other")
QB_ENUM_INFO(FileStatus, "queue", "sending", "skipped", "failed", "finished")
QB_ENUM_INFO(SessionStatus, "waiting", "sending", "finished", "finishedWithErrors", "canceledBySender",
             "canceledByReceiver")
QB_ENUM_INFO(HomeTab, "clipboard", "history", "devices")
QB_ENUM_INFO(TrayEntry, "open", "close")
QB_ENUM_INFO(ApiRoute, "info", "hello", "pair", "notify", "copy", "paste", "upload", "cancel", "show")
QB_ENUM_INFO(ClipboardImageFormat, "png", "jpeg", "gif", "tiff", "webp", "svg", "bmp", "ico", "heic", "heif")

#undef QB_ENUM_INFO

template <class E>
concept ModelEnum = std::is_enum_v<E> && requires { EnumInfo<E>::names; };

// Every value in declaration order.
template <ModelEnum E>
constexpr auto enumValues() {
  std::array<E, EnumInfo<E>::names.size()> values{};
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = E(i);
  return values;
}

// "windows" for DeviceType::windows.
template <ModelEnum E>
QString enumName(E value) {
  const auto index = std::size_t(value);
  return index < EnumInfo<E>::names.size() ? QString::fromLatin1(EnumInfo<E>::names[index]) : QString();
}

// The value with exactly this name.
template <ModelEnum E>
std::optional<E> enumFromName(QStringView name) {
  for (std::size_t i = 0; i < EnumInfo<E>::names.size(); ++i) {
    if (name == QLatin1StringView(EnumInfo<E>::names[i])) return E(i);
  }
  return std::nullopt;
}

// The text form: qb::toString(DeviceType::windows) is "DeviceType.windows". A function object
// rather than a function template, so that argument-dependent lookup does not find it where
// other libraries call an unqualified toString (QTest's QCOMPARE messages).
struct EnumToString {
  template <ModelEnum E>
  QString operator()(E value) const {
    return QLatin1StringView(EnumInfo<E>::typeName) + u'.' + enumName(value);
  }
};
inline constexpr EnumToString toString{};

// Reads a device type by its exact value name; any other text is `unknown`.
DeviceType deviceTypeFromName(QStringView name);

// The file type of a MIME type: image/*, video/*, application/pdf, text/*, the Android package
// type, else `other` (tested in that order).
FileType fileTypeFromMimeType(QStringView mimeType);

// The base of every route path.
inline constexpr char kApiBasePath[] = "/velmora/quillbay/";

// "/velmora/quillbay/" followed by the route's name.
QString apiRoutePath(ApiRoute route);

}  // namespace qb
