/*
 * Restricts a TLS configuration to TLS 1.2 or later. It keeps only those supported ciphers that
 * are TLS 1.3 suites or that appear by name in the fixed TLS 1.2 list.
 */
#include "network/http/TlsPolicy.h"

#include <QSslCipher>
#include <QStringList>

namespace qb {

namespace {

const QStringList& tls12Ciphers() {
  static const QStringList names{
      QStringLiteral("ECDHE-ECDSA-AES128-GCM-SHA256"), QStringLiteral("ECDHE-RSA-AES128-GCM-SHA256"),
      QStringLiteral("ECDHE-ECDSA-AES256-GCM-SHA384"), QStringLiteral("ECDHE-RSA-AES256-GCM-SHA384"),
      QStringLiteral("ECDHE-ECDSA-CHACHA20-POLY1305"), QStringLiteral("ECDHE-RSA-CHACHA20-POLY1305"),
  };
  return names;
}

}  // namespace

void applyPeerTlsPolicy(QSslConfiguration& tls) {
  tls.setProtocol(QSsl::TlsV1_2OrLater);
  QList<QSslCipher> allowed;
  for (const QSslCipher& cipher : QSslConfiguration::supportedCiphers())
    if (cipher.protocol() == QSsl::TlsV1_3 || tls12Ciphers().contains(cipher.name())) allowed.push_back(cipher);
  tls.setCiphers(allowed);
}

}  // namespace qb
