#pragma once

// The TLS that both ends of the peer protocol speak: TLS 1.2 or later, with a forward-secret key
// exchange (ECDHE) and an AEAD cipher (AES-GCM, ChaCha20-Poly1305) only. Every TLS 1.3 suite is of
// that kind; of TLS 1.2, the static-RSA key exchange and the CBC suites are left out.

#include <QSslConfiguration>

namespace qb {

void applyPeerTlsPolicy(QSslConfiguration& tls);

}  // namespace qb
