#pragma once

// One description per user preference: its store key, the value read when the key is absent or
// holds something else, and the codec between the value and its JSON form in the store. The
// store reads and writes a preference only through its description
// (`persistence.value(settings::port)`, `persistence.setValue(settings::port, 50000)`), the
// settings state takes its field defaults from it, and the settings page builds its entries
// from the same list.

#include <QColor>
#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>

#include "texts/AppLocale.h"

namespace qb {

enum class ThemeMode { system, light, dark };

// "system", "light", "dark".
QString themeModeName(ThemeMode mode);
// The mode of that name; any other text is system.
ThemeMode themeModeFromName(const QString& name);

// How a value is held in the store. decode gives none for a JSON value of another type.
template <class T>
struct SettingCodec;

template <>
struct SettingCodec<bool> {
  static std::optional<bool> decode(const nlohmann::ordered_json& j) {
    if (!j.is_boolean()) return std::nullopt;
    return j.get<bool>();
  }
  static nlohmann::ordered_json encode(bool v) { return v; }
};

// An integer inside the range of int; anything larger is no int (not truncated).
template <>
struct SettingCodec<int> {
  static std::optional<int> decode(const nlohmann::ordered_json& j) {
    if (j.is_number_unsigned()) {
      const auto u = j.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
      return static_cast<int>(u);
    }
    if (!j.is_number_integer()) return std::nullopt;
    const auto i = j.get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(i);
  }
  static nlohmann::ordered_json encode(int v) { return v; }
};

// Integers read as doubles too.
template <>
struct SettingCodec<double> {
  static std::optional<double> decode(const nlohmann::ordered_json& j) {
    if (!j.is_number()) return std::nullopt;
    return j.get<double>();
  }
  static nlohmann::ordered_json encode(double v) { return v; }
};

template <>
struct SettingCodec<QString> {
  static std::optional<QString> decode(const nlohmann::ordered_json& j) {
    if (!j.is_string()) return std::nullopt;
    return QString::fromStdString(j.get<std::string>());
  }
  static nlohmann::ordered_json encode(const QString& v) { return v.toStdString(); }
};

// Stored by name; a text that names no mode reads as system.
template <>
struct SettingCodec<ThemeMode> {
  static std::optional<ThemeMode> decode(const nlohmann::ordered_json& j) {
    const auto name = SettingCodec<QString>::decode(j);
    if (!name) return std::nullopt;
    return themeModeFromName(*name);
  }
  static nlohmann::ordered_json encode(ThemeMode v) { return SettingCodec<QString>::encode(themeModeName(v)); }
};

// Stored as the 32-bit ARGB value; the low 32 bits count, also when a writer stored a negative int.
template <>
struct SettingCodec<QColor> {
  static std::optional<QColor> decode(const nlohmann::ordered_json& j) {
    std::optional<std::uint64_t> bits;
    if (j.is_number_unsigned()) {
      bits = j.get<std::uint64_t>();
    } else if (j.is_number_integer()) {
      bits = static_cast<std::uint64_t>(j.get<std::int64_t>());
    }
    if (!bits) return std::nullopt;
    return QColor::fromRgba(static_cast<QRgb>(*bits & 0xFFFFFFFFu));
  }
  static nlohmann::ordered_json encode(const QColor& v) { return static_cast<std::int64_t>(v.rgba()); }
};

// Stored as the locale's tag; a text that is no tag reads as none.
template <>
struct SettingCodec<AppLocale> {
  static std::optional<AppLocale> decode(const nlohmann::ordered_json& j) {
    const auto tag = SettingCodec<QString>::decode(j);
    if (!tag) return std::nullopt;
    return appLocaleFromTag(*tag);
  }
  static nlohmann::ordered_json encode(AppLocale v) { return SettingCodec<QString>::encode(localeTag(v)); }
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// A preference of type T. For a T that is a std::optional, none is "key absent": writing none
// removes the key.
template <class T>
struct Setting {
  using Value = T;
  const char* key;
  T fallback;
};

// Every preference, in the order of the settings state and the store: its type, its name in code
// (the description `settings::<name>` and the settings state's field), its store key and the value
// read when the key is absent. A new preference is one line here.
#define QB_SETTINGS(X)                                                                              \
  X(QString, deviceName, "alias", QStringLiteral("My Device"))                                      \
  X(int, port, "port", 49282)                                                                       \
  X(bool, multicastScan, "multicast_scan", true)                                                    \
  X(QString, multicastGroup, "multicast_group", QStringLiteral("224.0.0.192"))                      \
  X(std::optional<int>, multicastPort, "multicast_port", std::nullopt) /* none: the TCP port */     \
  X(bool, fullNetScan, "full_net_scan", true)                                                       \
  X(std::optional<QString>, scanIpRange, "scan_ip_range", std::nullopt)                             \
  X(ThemeMode, themeMode, "theme_mode", ThemeMode::system)                                          \
  X(std::optional<QColor>, primaryColor, "primary_color", std::nullopt) /* none: accent colour */   \
  X(std::optional<AppLocale>, locale, "locale", std::nullopt) /* none: the device locale */         \
  X(QString, historyPath, "history_path", QString()) /* the first start stores the folder */        \
  X(int, historyDepth, "history_depth", 100)                                                        \
  X(bool, autostart, "autostart", true)                                                             \
  X(bool, closeToTray, "close_to_tray", true)                                                       \
  X(bool, saveHistory, "save_history", true)                                                        \
  X(bool, preserveFormatting, "preserve_formatting", false)                                         \
  X(bool, blockUnpaired, "block_unpaired", false)                                                   \
  X(bool, hideUnpaired, "hide_unpaired", false)                                                     \
  X(int, hideDeviceTypes, "hide_device_types", 0) /* bit i: the DeviceType of index i is hidden */  \
  X(bool, shortenIp, "shorten_ip", false)                                                           \
  X(double, splitSize, "split_size", 236.0)

// The descriptions, one per line of QB_SETTINGS.
namespace settings {
#define QB_SETTING_DESCRIPTION(Type, field, key, initial) inline const Setting<Type> field{key, initial};
QB_SETTINGS(QB_SETTING_DESCRIPTION)
#undef QB_SETTING_DESCRIPTION
}  // namespace settings

// The value a stored JSON value stands for, or the setting's fallback when it stands for none.
template <class T>
T decodeSetting(const Setting<T>& setting, const nlohmann::ordered_json* stored) {
  if (!stored) return setting.fallback;
  if constexpr (IsOptional<T>::value) {
    auto value = SettingCodec<typename T::value_type>::decode(*stored);
    return value ? T(std::move(*value)) : setting.fallback;
  } else {
    auto value = SettingCodec<T>::decode(*stored);
    return value ? std::move(*value) : setting.fallback;
  }
}

}  // namespace qb
