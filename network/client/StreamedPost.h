#pragma once

// Every request of the peer client, written straight to one QSslSocket: the pin is checked before
// the first byte of the request, the body goes out in blocks from one reused buffer while little
// is queued, and the answer is read with http-parser, no further than the request's answer limit.
// Connections are kept per host, port and the fingerprint they were checked against.

#include "network/client/PeerClient.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslSocket>

#include <chrono>

namespace qb {

// Idle connections of the streamed requests. A connection is only handed out under the key it was
// checked with, so a request never travels on a connection checked against another fingerprint.
class StreamedConnections : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~StreamedConnections() override;

  // An open, quiet connection for `key`, or none. The caller owns it.
  QSslSocket* take(const QString& key);
  // Keeps `socket` for a later request under `key`; it closes after a while unused, when the
  // server closes it, or when the server sends anything unasked.
  void put(const QString& key, QSslSocket* socket);
  int idleCount() const;

  // Idle connections per key and in all (a key holds the caller's address, and a paired peer
  // asking for copies from many addresses makes many keys), and how long one is kept (well below
  // the servers' keep-alive). Beyond a bound the oldest idle connection closes.
  static constexpr int kMaxIdlePerKey = 2;
  static constexpr int kMaxIdle = 8;
  static constexpr int kIdleMs = 30'000;

 private:
  void drop(QSslSocket* socket);
  QHash<QString, QList<QPointer<QSslSocket>>> idle_;
  QList<QPointer<QSslSocket>> oldestFirst_;
};

// Sends `request` (its bodyDevice must be seekable; the body is the rest of the device from its
// current position) and reads the answer. Fails like PeerClient::send.
QCoro::Task<PeerResponse> sendStreamed(QPointer<StreamedConnections> connections, QSslConfiguration tls,
                                       std::chrono::milliseconds connectSendTimeout, PeerRequest request);

}  // namespace qb
