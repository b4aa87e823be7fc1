#pragma once

// This installation's TLS identity: an RSA key pair and a self-signed certificate, kept in the
// settings store as one-line Base64 bodies (PKCS#1 key, DER certificate) and a SHA-1 fingerprint.

#include <QByteArray>
#include <QDateTime>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <stdexcept>

#include "core/AppContainer.h"
#include "core/State.h"
#include "core/model/States.h"

namespace qb {

class PersistenceService;

// Key or certificate generation failed inside the cryptography library.
class IdentityError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr int kCertificateValidityDays = 15330;

// A new identity: privateKey = Base64 of the PKCS#1 DER and certificate = Base64 of the
// certificate's DER, each one line; certificateHash = its fingerprint. The certificate is named
// `commonName` and valid from `now` for 15,330 days. Throws IdentityError.
StoredSecurityContext generateSecurityContext(const QString& commonName, const QDateTime& now);
// The same with the product name, from this moment.
StoredSecurityContext generateSecurityContext();

// The identity as stored under "key", "cert" and "fingerprint"; throws IdentityError when one is
// missing.
StoredSecurityContext loadSecurityContext(const PersistenceService& persistence);

// Stores a new identity unless "fingerprint", "key" and "cert" are all present: a stale
// "fingerprint" is removed first, then "key", "cert" and "fingerprint" are written, so that an
// interrupted seeding is found incomplete and redone at the next start.
QCoro::Task<void> seedSecurityContext(PersistenceService& persistence);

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
inline QSslCertificate identityCertificate(const StoredSecurityContext& identity) {
  return identityCertificate(identity.certificate);
}
inline QSslKey identityPrivateKey(const StoredSecurityContext& identity) {
  return identityPrivateKey(identity.privateKey);
}

// This device's identity, read from the store once; no action changes it.
class SecurityContextStore : public ActionStore<SecurityContextStore, StoredSecurityContext> {
 public:
  using ActionStore::ActionStore;
};

extern const Provider<SecurityContextStore> securityContextProvider;

namespace detail {
// The PKCS#10 request that carries name and key into the certificate, as DER (exposed for tests).
QByteArray certificationRequestDer(const QString& commonName);
// DER of the ASN.1 Time for `moment`: UTCTime before 2050, GeneralizedTime from 2050 on.
QByteArray asn1TimeDer(const QDateTime& moment);
}  // namespace detail

}  // namespace qb
