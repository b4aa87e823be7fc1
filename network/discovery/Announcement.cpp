/*
 * Builds and reads the discovery datagram of three '|'-separated fields, and checks fingerprint
 * text. Parsing sorts a datagram into invalid UTF-8, ignored, departure or announcement. An
 * announced port is read strictly: anything but an optional sign and decimal digits becomes -1.
 */
#include "network/discovery/Announcement.h"

#include <QStringDecoder>
#include <QStringList>

namespace qb {

QByteArray announcementPayload(const QString& fingerprint, int port, bool exit) {
  const QString third = exit ? QStringLiteral("exit") : QString::number(port);
  return (QLatin1String(kAnnouncementVersion) + QLatin1Char('|') + fingerprint + QLatin1Char('|') + third).toUtf8();
}

namespace {

// Examples: "8080" gives 8080 and "+12" gives 12, while "", "-", "12a" and digits too large for an
// int all give -1.
int decimalOrMinusOne(const QString& text) {
  int i = 0;
  if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) ++i;
  if (i == text.size()) return -1;
  for (int j = i; j < text.size(); ++j)
    if (text[j] < QLatin1Char('0') || text[j] > QLatin1Char('9')) return -1;
  bool ok = false;
  const int value = text.toInt(&ok, 10);
  return ok ? value : -1;
}

}  // namespace

ParsedAnnouncement parseAnnouncement(const QByteArray& payload, const QString& ownFingerprint) {
  ParsedAnnouncement out;
  QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  const QString text = decoder.decode(payload);
  if (decoder.hasError()) {
    out.kind = ParsedAnnouncement::Kind::Malformed;
    out.error = QStringLiteral("FormatException: Invalid UTF-8 in datagram");
    return out;
  }
  const QStringList fields = text.split(QLatin1Char('|'));
  // Only the version's first letter is checked, and fields past the third are ignored. A datagram
  // carrying our own fingerprint keeps the kind Ignored.
  if (fields.size() < 3 || !fields[0].startsWith(QLatin1Char('Q')) || fields[1] == ownFingerprint) return out;
  out.fingerprint = fields[1];
  if (fields[2] == QLatin1String("exit")) {
    out.kind = ParsedAnnouncement::Kind::Exit;
    return out;
  }
  out.kind = ParsedAnnouncement::Kind::Announce;
  out.port = decimalOrMinusOne(fields[2]);
  return out;
}

bool isFingerprintText(const QString& text) {
  if (text.size() != 40) return false;
  for (const QChar c : text)
    if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))) return false;
  return true;
}

}  // namespace qb
