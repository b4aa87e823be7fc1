#pragma once

// The discovery datagram: "Q10|<fingerprint>|<port>", or "Q10|<fingerprint>|exit" when leaving.

#include <QByteArray>
#include <QString>

namespace qb {

// The protocol version that opens every announcement.
inline constexpr const char* kAnnouncementVersion = "Q10";

QByteArray announcementPayload(const QString& fingerprint, int port, bool exit);

struct ParsedAnnouncement {
  enum class Kind {
    Ignored,   // another program's datagram, or our own
    Exit,      // the sender leaves
    Announce,  // the sender is at `port` (-1 when the field is not a number)
    Malformed  // not UTF-8: `error` says why
  };
  Kind kind = Kind::Ignored;
  int port = -1;
  QString fingerprint;
  QString error;
};

ParsedAnnouncement parseAnnouncement(const QByteArray& payload, const QString& ownFingerprint);

// A certificate fingerprint as peers give it: the SHA-1 hash as 40 hexadecimal digits.
bool isFingerprintText(const QString& text);

}  // namespace qb
