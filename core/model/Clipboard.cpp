/*
 * Gives clipboard records their log texts, byte sizes and equality. Log texts keep the content
 * short: text is cut to 64 graphemes, HTML and images appear as sizes, file lists are passed with
 * a limit of three, and secret text shows only its length. ClipboardEntry's field list, with these
 * display functions, is handed to QB_RECORD_FORMS.
 */
#include "core/model/Clipboard.h"

#include "core/model/RecordFields.h"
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
  // Adding half the divisor before dividing rounds half up. For example, 1,572,864 bytes in MB
  // gives (31,457,280 + 1,048,576) / 2,097,152 = 15, which is shown as 1.5. The 128 bits keep n *
  // 20 from overflowing.
  const __int128 units = (__int128(n) * factor * 2 + divisor) / (__int128(divisor) * 2);
  if (!decimals) return QString::number(qint64(units));
  return QString::number(qint64(units / 10)) + u'.' + QString::number(qint64(units % 10));
}

// Bytes that share one buffer are equal without a read of the buffer.
bool sameBytes(const std::optional<QByteArray>& a, const std::optional<QByteArray>& b) {
  if (a && b && a->constData() == b->constData() && a->size() == b->size()) return true;
  // Otherwise the optionals compare normally: two nones are equal, a none and a value are not, and
  // two values compare byte by byte.
  return a == b;
}

QString first64Text(const std::optional<QString>& text) { return text::of(first64(text)); }
QString firstFiles(const QStringList& files) { return text::ofFirst(files, kFilesShown); }

}  // namespace

QString formatByteSize(qint64 n) {
  if (n < 1024) return QString::number(n) + QStringLiteral(" B");
  // From 1024 up to just below 1 MiB the size is shown in whole KB, so 1,048,575 bytes rounds to
  // "1024 KB" rather than switching to MB.
  if (n < 1024 * 1024) return scaled(n, 1024, 0) + QStringLiteral(" KB");
  if (n < 1024LL * 1024 * 1024) return scaled(n, 1024 * 1024, 1) + QStringLiteral(" MB");
  return scaled(n, 1024LL * 1024 * 1024, 1) + QStringLiteral(" GB");
}

bool ClipboardState::operator==(const ClipboardState& other) const {
  // The image goes through sameBytes, so states that share one buffer compare without reading it.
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
  // With no text, HTML, image or files the result is "empty", even when secret is set.
  if (parts.isEmpty()) return QStringLiteral("empty");
  return (secret ? QStringLiteral("secret ") : QString()) + parts.join(QStringLiteral(", "));
}

// HTML and htmlFile alone do not make an entry non-empty.
bool ClipboardEntry::isEmpty() const { return !text && !textFile && !imageFile && files.isEmpty(); }

auto ClipboardEntry::fields() {
  using R = ClipboardEntry;
  using record::field;
  return std::tuple{field("id", &R::id),
                    field("text", &R::text).shownAs(first64Text),
                    field("textFile", &R::textFile),
                    field("html", &R::html).shownAs(sizeOf),
                    field("htmlFile", &R::htmlFile),
                    field("imageFile", &R::imageFile),
                    field("files", &R::files).orDefault().shownAs(firstFiles),
                    field("timestamp", &R::timestamp),
                    field("fingerprint", &R::fingerprint),
                    field("alias", &R::alias),
                    field("pasted", &R::pasted).orDefault()};
}

QB_RECORD_FORMS(ClipboardEntry)

}  // namespace qb
