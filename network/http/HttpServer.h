#pragma once

// A small HTTPS/1.1 server on QTcpServer, QSslSocket and http-parser: routing by method and path,
// request bodies as a stream, answers in request order, handlers that may answer much later.

#include "core/Logger.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>
#include <QUrlQuery>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>


namespace qb {

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

struct HttpResponse {
  int status = 200;
  HttpHeaders headers;
  QByteArray body;

  // A plain-text answer ("content-type: text/plain; charset=utf-8").
  static HttpResponse text(int status, const QByteArray& body);
  std::optional<QByteArray> header(QByteArrayView name) const;
};

QByteArray httpReasonPhrase(int status);

// Thrown by a handler (or by the body readers) to answer with a given response.
class HttpError : public std::runtime_error {
 public:
  explicit HttpError(HttpResponse response)
      : std::runtime_error("HTTP " + std::to_string(response.status)), response_(std::move(response)) {}
  const HttpResponse& response() const { return response_; }

 private:
  HttpResponse response_;
};

// The client closed its connection (or the server was stopped) before the body was read.
class HttpClientGone : public std::runtime_error {
 public:
  HttpClientGone() : std::runtime_error("Client disconnected") {}
};

class HttpConnection;

// One request. Handlers receive it as a shared pointer and may keep it for as long as they need:
// it outlives its connection and then only reports that the client has gone.
class HttpRequest : public QObject {
  Q_OBJECT
 public:
  const QByteArray& method() const { return method_; }
  const QString& path() const { return path_; }
  const QByteArray& target() const { return target_; }
  const QUrlQuery& query() const { return query_; }
  // The decoded value of a query parameter; an empty text for a key without value, none when absent.
  std::optional<QString> queryValue(const QString& key) const;
  const HttpHeaders& headers() const { return headers_; }
  std::optional<QByteArray> header(QByteArrayView name) const;
  QHostAddress peerAddress() const { return peer_; }
  // The certificate the client presented in its handshake; null when it presented none. The
  // server asks every client for one and checks none against an authority: it only says which
  // key the client holds.
  const QSslCertificate& peerCertificate() const { return peerCertificate_; }
  // Content-Length, when the request gives one.
  std::optional<qint64> contentLength() const { return contentLength_; }

  bool clientConnected() const { return connected_; }
  bool bodyComplete() const { return complete_; }

  // The whole body. Fails with 413 once it is longer than `limit` (checked against Content-Length
  // before anything is read) and with HttpClientGone when the client leaves first.
  QCoro::Task<QByteArray> readAll(qint64 limit);
  // The next piece of the body as it arrives; none once the body is complete.
  QCoro::Task<std::optional<QByteArray>> readChunk();

 signals:
  void clientGone();
  // Body data arrived, the body completed, or the client left.
  void bodyEvent();

 private:
  friend class HttpConnection;
  HttpRequest() = default;
  QByteArray takeBuffered();
  void askForBody();

  QByteArray method_;
  QByteArray target_;
  QString path_;
  QUrlQuery query_;
  HttpHeaders headers_;
  QHostAddress peer_;
  QSslCertificate peerCertificate_;
  std::optional<qint64> contentLength_;
  bool expectContinue_ = false;
  bool continueSent_ = false;
  bool streamed_ = false;
  QByteArray buffer_;
  qint64 received_ = 0;
  bool complete_ = false;
  bool connected_ = true;
  QPointer<HttpConnection> connection_;
};

// The caller's address in dotted form; IPv4 callers on a dual-stack socket lose their ::ffff: prefix.
QString callerIpOf(const HttpRequest& request);

using HttpHandler = std::function<QCoro::Task<HttpResponse>(std::shared_ptr<HttpRequest>)>;

class HttpRouter {
 public:
  void add(const QByteArray& method, const QString& path, HttpHandler handler);
  // The handler of the route, or none when no route matches method and path.
  const HttpHandler* find(const QByteArray& method, const QString& path) const;
  int size() const { return int(routes_.size()); }

 private:
  struct Route {
    QByteArray method;
    QString path;
    HttpHandler handler;
  };
  QList<Route> routes_;
};

struct HttpServerLimits {
  // A TLS handshake that takes longer is dropped.
  int handshakeTimeoutMs = 10'000;
  // Request line plus header fields; larger requests get 431.
  int maxHeaderBytes = 32 * 1024;
  // A request whose header or body stops arriving for this long is answered 408 and dropped.
  int stalledRequestTimeoutMs = 30'000;
  // A request head (request line and header fields) must be complete this long after its first byte.
  int requestHeadTimeoutMs = 30'000;
  // A body must be complete this long after its head, unless its handler reads it as a stream
  // (readChunk), which then sets the pace itself.
  int requestBodyTimeoutMs = 30'000;
  // A kept-alive connection without a request is closed after this long.
  int keepAliveTimeoutMs = 120'000;
  // Body bytes held for a handler that has not read them; the socket is not read beyond that.
  qint64 bodyBufferBytes = 1024 * 1024;
  // Answers waiting for a client that sends further requests without reading them; beyond this
  // the connection closes.
  qint64 maxQueuedAnswerBytes = 1024 * 1024;
  // Open connections (including those still in their handshake) from one address, and in all.
  // A new connection beyond either closes the oldest idle one, else the oldest whose request has
  // not fully arrived; with neither, it is refused.
  int maxConnectionsPerAddress = 64;
  int maxConnections = 512;
};

// The listen queue: room for the hellos of a whole /24 answering one announcement.
inline constexpr int kListenBacklog = 256;

class HttpListener;

class HttpServer : public QObject {
  Q_OBJECT
 public:
  HttpServer(HttpRouter router, QSslConfiguration tls, HttpServerLimits limits = {}, QObject* parent = nullptr);
  ~HttpServer() override;

  // Binds the port; false with errorString() on failure.
  bool listen(const QHostAddress& address, quint16 port);
  QString errorString() const;
  // The port was bound by another socket at the last listen().
  bool addressInUse() const;
  quint16 serverPort() const;
  bool isListening() const;
  // Stops listening and drops every open connection at once; requests in progress see the client gone.
  void close();
  int connectionCount() const { return int(connections_.size()); }
  const HttpServerLimits& limits() const { return limits_; }
  const HttpRouter& router() const { return router_; }
  const Logger& logger() const { return logger_; }

 private:
  friend class HttpConnection;
  friend class HttpListener;
  void accept(qintptr descriptor);
  // Closes idle connections until a new one from `peer` fits the limits; false when none can go.
  bool makeRoom(const QHostAddress& peer);
  void onAcceptError();
  void forget(HttpConnection* connection);
  quint64 nextSerial() { return ++serial_; }

  HttpRouter router_;
  QSslConfiguration tls_;
  HttpServerLimits limits_;
  Logger logger_{"Server"};
  HttpListener* server_;
  QSet<HttpConnection*> connections_;
  quint64 serial_ = 0;
  qint64 refused_ = 0;
  qint64 lastRefusalLog_ = 0;
};

}  // namespace qb
