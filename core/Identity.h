#pragma once

// This installation's TLS identity: an RSA key pair and a self-signed certificate, kept in the
// settings store as one-line Base64 bodies (PKCS#1 key, DER certificate) and a SHA-1 fingerprint.

#include <QByteArray>
#include <QDateTime>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

#include <stdexcept>

namespace qb {

// Key or certificate generation failed inside the cryptography library.
class IdentityError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The three texts of a newly made identity, in the form the store keeps them.
struct IdentityTexts {
  QString privateKey;       // Base64 of the PKCS#1 DER, one line
  QString certificate;      // Base64 of the certificate DER, one line
  QString certificateHash;  // 40 lower-case hex digits
};

inline constexpr int kCertificateValidityDays = 15330;

// Makes a new key pair and a self-signed certificate named `commonName`, valid from `now` for
// 15,330 days.
IdentityTexts generateIdentityTexts(const QString& commonName, const QDateTime& now);

// PEM text of a stored certificate body: 64-character lines joined with CR LF between the armour lines.
QString certificatePem(const QString& body);
// PEM text of a stored PKCS#1 private key body: 64-character lines joined with LF.
QString privateKeyPem(const QString& body);
// The Base64 body of a PEM text (line breaks and armour lines removed).
QString stripPemArmour(const QString& text);
// SHA-1 of the certificate's DER bytes as 40 lower-case hex digits; takes a PEM text or a body.
QString certificateFingerprint(const QString& text);

// The stored bodies as Qt's TLS objects (null objects when the text does not parse).
QSslCertificate identityCertificate(const QString& certificateBody);
QSslKey identityPrivateKey(const QString& privateKeyBody);

namespace detail {
// The PKCS#10 request that carries name and key into the certificate, as DER (exposed for tests).
QByteArray certificationRequestDer(const QString& commonName);
// DER of the ASN.1 Time for `moment`: UTCTime before 2050, GeneralizedTime from 2050 on.
QByteArray asn1TimeDer(const QDateTime& moment);
}  // namespace detail

}  // namespace qb
