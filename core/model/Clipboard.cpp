#include "core/model/Clipboard.h"

#include "core/model/TextForm.h"

#include <QStringList>

namespace qb {

namespace {

// The file extension of an image format (JPEG is "jpg").
QString extensionOf(ClipboardImageFormat format) {
  return format == ClipboardImageFormat::jpeg ? QStringLiteral("jpg") : enumName(format);
}

std::optional<QString> first64(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  return text::leftOnGraphemes(*text, 64);
}

// A list of 1,000 paths would make a log line of its own.
constexpr qsizetype kFilesShown = 3;

QString sizeOf(const std::optional<QString>& text) {
  return text ? formatByteSize(text->size()) : QStringLiteral("null");
}

// n / divisor rounded half up to `decimals` (0 or 1) places, exact for every 64-bit count.
QString scaled(qint64 n, qint64 divisor, int decimals) {
  const __int128 factor = decimals ? 10 : 1;
  const __int128 units = (__int128(n) * factor * 2 + divisor) / (__int128(divisor) * 2);
  if (!decimals) return QString::number(qint64(units));
  return QString::number(qint64(units / 10)) + u'.' + QString::number(qint64(units % 10));
}

// Bytes that share one buffer are equal without a read of the buffer.
bool sameBytes(const std::optional<QByteArray>& a, const std::optional<QByteArray>& b) {
  if (a && b && a->constData() == b->constData() && a->size() == b->size()) return true;
  return a == b;
}

}  // namespace

QString formatByteSize(qint64 n) {
  if (n < 1024) return QString::number(n) + QStringLiteral(" B");
  if (n < 1024 * 1024) return scaled(n, 1024, 0) + QStringLiteral(" KB");
  if (n < 1024LL * 1024 * 1024) return scaled(n, 1024 * 1024, 1) + QStringLiteral(" MB");
  return scaled(n, 1024LL * 1024 * 1024, 1) + QStringLiteral(" GB");
}

bool ClipboardState::operator==(const ClipboardState& other) const {
  return text == other.text && html == other.html && sameBytes(image, other.image) &&
         imageFormat == other.imageFormat && files == other.files && secret == other.secret;
}

QString ClipboardState::toString() const {
  return text::TextForm("ClipboardState")
      .raw("text", secret && text ? QStringLiteral("(secret, %1 characters)").arg(text->size())
                                  : text::of(first64(text)))
      .raw("html", sizeOf(html))
      .raw("image", image ? formatByteSize(image->size()) : QStringLiteral("null"))
      .raw("imageFormat", imageFormat ? extensionOf(*imageFormat) : QStringLiteral("null"))
      .raw("files", text::ofFirst(files, kFilesShown))
      .done();
}

QString ClipboardState::summary() const {
  QStringList parts;
  if (text) parts << QStringLiteral("text of %1 characters").arg(text->size());
  if (html) parts << QStringLiteral("HTML of %1 characters").arg(html->size());
  if (image) parts << QStringLiteral("image of %1").arg(formatByteSize(image->size()));
  if (!files.isEmpty()) parts << QStringLiteral("%1 files").arg(files.size());
  if (parts.isEmpty()) return QStringLiteral("empty");
  return (secret ? QStringLiteral("secret ") : QString()) + parts.join(QStringLiteral(", "));
}

bool ClipboardEntry::isEmpty() const { return !text && !textFile && !imageFile && files.isEmpty(); }

Json ClipboardEntry::toJson() const {
  Json j = Json::object();
  j["id"] = json::of(id);
  j["text"] = json::of(text);
  j["textFile"] = json::of(textFile);
  j["html"] = json::of(html);
  j["htmlFile"] = json::of(htmlFile);
  j["imageFile"] = json::of(imageFile);
  j["files"] = json::of(files);
  j["timestamp"] = json::of(timestamp);
  j["fingerprint"] = json::of(fingerprint);
  j["alias"] = json::of(alias);
  j["pasted"] = pasted;
  return j;
}

ClipboardEntry ClipboardEntry::fromJson(const Json& j) {
  json::requireObject(j, "ClipboardEntry");
  ClipboardEntry e;
  e.id = json::requireString(j, "id");
  e.text = json::optionalString(j, "text");
  e.textFile = json::optionalString(j, "textFile");
  e.html = json::optionalString(j, "html");
  e.htmlFile = json::optionalString(j, "htmlFile");
  e.imageFile = json::optionalString(j, "imageFile");
  e.files = json::stringListOr(j, "files");
  e.timestamp = json::requireDateTime(j, "timestamp");
  e.fingerprint = json::optionalString(j, "fingerprint");
  e.alias = json::optionalString(j, "alias");
  e.pasted = json::boolOr(j, "pasted", true);
  return e;
}

QString ClipboardEntry::toString() const {
  return text::TextForm("ClipboardEntry")
      .field("id", id)
      .field("text", first64(text))
      .field("textFile", textFile)
      .raw("html", sizeOf(html))
      .field("htmlFile", htmlFile)
      .field("imageFile", imageFile)
      .raw("files", text::ofFirst(files, kFilesShown))
      .field("timestamp", timestamp)
      .field("fingerprint", fingerprint)
      .field("alias", alias)
      .field("pasted", pasted)
      .done();
}

}  // namespace qb
