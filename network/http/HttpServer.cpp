#include "network/http/HttpServer.h"

#include <QDateTime>
#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>
#include <QUrl>

#include "core/NextSignal.h"
#include "network/http/TlsPolicy.h"

#include <http_parser.h>

#include <algorithm>
#include <cstring>

#include <unistd.h>

namespace qb {

namespace {

bool sameHeaderName(QByteArrayView a, QByteArrayView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

std::optional<QByteArray> findHeader(const HttpHeaders& headers, QByteArrayView name) {
  for (const auto& [key, value] : headers)
    if (sameHeaderName(key, name)) return value;
  return std::nullopt;
}

constexpr qint64 kParseSlice = 64 * 1024;
// Decrypted bytes the socket holds ahead of the parser, and as much again still encrypted.
constexpr qint64 kReadBufferBytes = 256 * 1024;
// The same for a body that its handler reads as a stream: it has seen the request's head and
// certificate and wants the body, which then arrives in fewer, larger reads.
constexpr qint64 kStreamedReadBufferBytes = 1024 * 1024;
// After an answer that leaves part of the request unread, the rest is read and dropped for
// this long before the connection closes, so that the client gets the answer and no reset.
constexpr int kLingerMs = 2000;
// After an accept error (descriptors exhausted, for example) accepting resumes after this long.
constexpr int kAcceptRetryMs = 250;
// Refused connections are logged at most once per this interval, with their count.
constexpr qint64 kRefusalLogIntervalMs = 10'000;

qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

}  // namespace

HttpResponse HttpResponse::text(int status, const QByteArray& body) {
  return HttpResponse{status, {{"content-type", "text/plain; charset=utf-8"}}, body};
}

std::optional<QByteArray> HttpResponse::header(QByteArrayView name) const { return findHeader(headers, name); }

QByteArray httpReasonPhrase(int status) {
  switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 412: return "Precondition Failed";
    case 413: return "Payload Too Large";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    case 507: return "Insufficient Storage";
    default: return "Unknown";
  }
}

// ---------------------------------------------------------------------------------------------
// HttpRequest

std::optional<QString> HttpRequest::queryValue(const QString& key) const {
  if (!query_.hasQueryItem(key)) return std::nullopt;
  return query_.queryItemValue(key, QUrl::FullyDecoded);
}

std::optional<QByteArray> HttpRequest::header(QByteArrayView name) const { return findHeader(headers_, name); }

QString callerIpOf(const HttpRequest& request) {
  const QHostAddress address = request.peerAddress();
  bool isV4 = false;
  const quint32 v4 = address.toIPv4Address(&isV4);
  if (isV4) return QHostAddress(v4).toString();
  return address.toString();
}

QByteArray HttpRequest::takeBuffered() {
  QByteArray out = std::move(buffer_);
  buffer_.clear();
  return out;
}

QCoro::Task<QByteArray> HttpRequest::readAll(qint64 limit) {
  auto tooLarge = [] { return HttpError(HttpResponse::text(413, "Payload Too Large")); };
  if (contentLength_ && *contentLength_ > limit) throw tooLarge();
  QByteArray body;
  for (;;) {
    if (received_ > limit) throw tooLarge();
    body += takeBuffered();
    askForBody();
    if (complete_) co_return body;
    if (!connected_) throw HttpClientGone();
    co_await nextSignal(this, &HttpRequest::bodyEvent);
  }
}

QCoro::Task<std::optional<QByteArray>> HttpRequest::readChunk() {
  streamed_ = true;
  for (;;) {
    askForBody();
    if (!buffer_.isEmpty()) {
      QByteArray chunk = takeBuffered();
      askForBody();
      co_return chunk;
    }
    if (complete_) co_return std::nullopt;
    if (!connected_) throw HttpClientGone();
    co_await nextSignal(this, &HttpRequest::bodyEvent);
  }
}

// ---------------------------------------------------------------------------------------------
// HttpRouter

void HttpRouter::add(const QByteArray& method, const QString& path, HttpHandler handler) {
  routes_.push_back({method, path, std::move(handler)});
}

const HttpHandler* HttpRouter::find(const QByteArray& method, const QString& path) const {
  for (const Route& route : routes_)
    if (route.method == method && route.path == path) return &route.handler;
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// HttpConnection: one TLS connection, parsed one request at a time.

class HttpConnection : public QObject {
  Q_OBJECT
 public:
  HttpConnection(HttpServer* server, QSslSocket* socket);
  ~HttpConnection() override;

  const QHostAddress& peer() const { return peer_; }
  // No request is being handled: the connection waits for its handshake or its next request,
  // or drains an answered one.
  bool isIdle() const { return !current_ || lingering_; }
  // The current request's head or body is still arriving, and no handler reads it as a stream.
  bool awaitsRequest() const { return !isIdle() && !messageComplete_ && !current_->streamed_; }
  quint64 idleSince() const { return idleSince_; }

  void abort();
  void sendContinue(HttpRequest* request);
  void bodyStreamed(HttpRequest* request);
  // Back to the usual read buffer once the streamed request is answered.
  void endLargeReads();
  // Runs `process` once from the event loop, however often it is asked for before then.
  void scheduleProcess();

 public slots:
  void process();

 private:
  static int onMessageBegin(http_parser* p);
  static int onUrl(http_parser* p, const char* at, size_t length);
  static int onHeaderField(http_parser* p, const char* at, size_t length);
  static int onHeaderValue(http_parser* p, const char* at, size_t length);
  static int onHeadersComplete(http_parser* p);
  static int onBody(http_parser* p, const char* at, size_t length);
  static int onMessageComplete(http_parser* p);
  static const http_parser_settings& settings();

  bool countHeaderBytes(size_t length);
  bool canParse() const;
  // Drops the first `parsed` bytes of the block being parsed.
  void dropParsed(size_t parsed);
  void parsePending();
  // Reads what has arrived of a streamed body into the request's buffer and parses it there, so
  // that its bytes are not copied once more; false when the socket has nothing to read.
  bool parseIntoBody();
  void startHandler();
  void finish(HttpRequest* request, HttpResponse response);
  void writeResponse(HttpResponse response, bool close);
  // Writes and flushes; a failed write is handled later, from the event loop.
  void send(const QByteArray& bytes);
  qint64 queuedAnswerBytes() const;
  void failAndClose(const HttpResponse& response);
  void onDisconnected();
  void updateIdleTimer(bool bytesArrived);
  void onIdleTimeout();
  void onHeadTimeout();
  // Answers `status` to a request that stopped arriving; its handler sees the client gone.
  void timeOutRequest();

  HttpServer* server_;
  QSslSocket* socket_;
  QHostAddress peer_;
  http_parser parser_{};
  QByteArray pending_;
  // While a block is parsed inside the request's buffer: where its body bytes so far end.
  qsizetype bodyEnd_ = -1;
  QTimer idle_;
  QTimer head_;
  QTimer body_;
  QTimer linger_;
  bool encrypted_ = false;
  quint64 idleSince_;  // the server's serial number of the moment it became idle

  // The request being parsed or handled.
  std::shared_ptr<HttpRequest> current_;
  bool handlerStarted_ = false;
  bool messageComplete_ = false;
  bool keepAlive_ = true;
  bool lingering_ = false;
  bool drainOnly_ = false;
  bool gone_ = false;
  bool processScheduled_ = false;
  bool largeReads_ = false;

  // Header assembly.
  QByteArray url_;
  QByteArray field_;
  QByteArray value_;
  bool inValue_ = false;
  HttpHeaders headers_;
  qint64 headerBytes_ = 0;
  bool headerTooLarge_ = false;
};

// The socket is connected and not yet encrypted; the connection owns its handshake: a handshake
// that fails or takes too long ends the connection like any other disconnect.
HttpConnection::HttpConnection(HttpServer* server, QSslSocket* socket)
    : QObject(server), server_(server), socket_(socket), peer_(socket->peerAddress()),
      idleSince_(server->nextSerial()) {
  socket_->setParent(this);
  socket_->setReadBufferSize(kReadBufferBytes);
  http_parser_init(&parser_, HTTP_REQUEST);
  parser_.data = this;
  idle_.setSingleShot(true);
  connect(&idle_, &QTimer::timeout, this, &HttpConnection::onIdleTimeout);
  head_.setSingleShot(true);
  connect(&head_, &QTimer::timeout, this, &HttpConnection::onHeadTimeout);
  body_.setSingleShot(true);
  connect(&body_, &QTimer::timeout, this, [this] {
    if (!gone_ && !lingering_ && current_ && !messageComplete_) timeOutRequest();
  });
  linger_.setSingleShot(true);
  linger_.setInterval(kLingerMs);
  connect(&linger_, &QTimer::timeout, this, [this] { socket_->disconnectFromHost(); });
  connect(socket_, &QSslSocket::encrypted, this, [this] {
    encrypted_ = true;
    idleSince_ = server_->nextSerial();
    updateIdleTimer(false);
    process();
  });
  connect(socket_, &QSslSocket::readyRead, this, [this] {
    updateIdleTimer(true);
    process();
  });
  connect(socket_, &QSslSocket::sslErrors, this, [this] { socket_->ignoreSslErrors(); });
  // A write to a peer that has reset the connection fails inside the write, and the socket reports
  // the error and the disconnect from there. Handling them from the event loop instead means that
  // no caller of a write sees its request or connection torn down under it.
  connect(socket_, &QSslSocket::disconnected, this, &HttpConnection::onDisconnected, Qt::QueuedConnection);
  connect(
      socket_, &QSslSocket::errorOccurred, this,
      [this](QAbstractSocket::SocketError) {
        if (!encrypted_ || socket_->state() != QAbstractSocket::ConnectedState) abort();
      },
      Qt::QueuedConnection);
  idle_.start(server_->limits().handshakeTimeoutMs);
}

HttpConnection::~HttpConnection() {
  if (current_) {
    current_->connected_ = false;
  }
}

const http_parser_settings& HttpConnection::settings() {
  static const http_parser_settings s = [] {
    http_parser_settings v{};
    v.on_message_begin = &HttpConnection::onMessageBegin;
    v.on_url = &HttpConnection::onUrl;
    v.on_header_field = &HttpConnection::onHeaderField;
    v.on_header_value = &HttpConnection::onHeaderValue;
    v.on_headers_complete = &HttpConnection::onHeadersComplete;
    v.on_body = &HttpConnection::onBody;
    v.on_message_complete = &HttpConnection::onMessageComplete;
    return v;
  }();
  return s;
}

bool HttpConnection::countHeaderBytes(size_t length) {
  headerBytes_ += qint64(length);
  if (headerBytes_ > server_->limits().maxHeaderBytes) {
    headerTooLarge_ = true;
    return false;
  }
  return true;
}

int HttpConnection::onMessageBegin(http_parser* p) {
  auto* self = static_cast<HttpConnection*>(p->data);
  self->url_.clear();
  self->field_.clear();
  self->value_.clear();
  self->inValue_ = false;
  self->headers_.clear();
  self->headerBytes_ = 0;
  self->messageComplete_ = false;
  // The whole head must arrive in time, however steadily its bytes trickle in.
  self->head_.start(self->server_->limits().requestHeadTimeoutMs);
  return 0;
}

int HttpConnection::onUrl(http_parser* p, const char* at, size_t length) {
  auto* self = static_cast<HttpConnection*>(p->data);
  if (!self->countHeaderBytes(length)) return 1;
  self->url_.append(at, qsizetype(length));
  return 0;
}

int HttpConnection::onHeaderField(http_parser* p, const char* at, size_t length) {
  auto* self = static_cast<HttpConnection*>(p->data);
  if (!self->countHeaderBytes(length)) return 1;
  if (self->inValue_) {
    self->headers_.push_back({self->field_, self->value_.trimmed()});
    self->field_.clear();
    self->value_.clear();
    self->inValue_ = false;
  }
  self->field_.append(at, qsizetype(length));
  return 0;
}

int HttpConnection::onHeaderValue(http_parser* p, const char* at, size_t length) {
  auto* self = static_cast<HttpConnection*>(p->data);
  if (!self->countHeaderBytes(length)) return 1;
  self->inValue_ = true;
  self->value_.append(at, qsizetype(length));
  return 0;
}

int HttpConnection::onHeadersComplete(http_parser* p) {
  auto* self = static_cast<HttpConnection*>(p->data);
  self->head_.stop();
  if (self->inValue_ || !self->field_.isEmpty()) self->headers_.push_back({self->field_, self->value_.trimmed()});
  self->field_.clear();
  self->value_.clear();
  self->inValue_ = false;

  auto request = std::shared_ptr<HttpRequest>(new HttpRequest());
  request->method_ = http_method_str(http_method(p->method));
  request->target_ = self->url_;
  const QUrl url = QUrl::fromEncoded(self->url_);
  request->path_ = url.path(QUrl::FullyDecoded);
  request->query_ = QUrlQuery(url.query(QUrl::FullyEncoded));
  request->headers_ = std::move(self->headers_);
  self->headers_.clear();
  request->peer_ = self->socket_->peerAddress();
  request->peerCertificate_ = self->socket_->peerCertificate();
  if (auto length = request->header("content-length")) request->contentLength_ = qint64(p->content_length);
  if (auto expect = request->header("expect"); expect && expect->compare("100-continue", Qt::CaseInsensitive) == 0)
    request->expectContinue_ = true;
  request->connection_ = self;
  self->keepAlive_ = http_should_keep_alive(p) != 0;
  self->current_ = std::move(request);
  self->handlerStarted_ = false;
  // However steadily its bytes trickle in, the whole body must arrive in time.
  self->body_.start(self->server_->limits().requestBodyTimeoutMs);
  return 0;
}

int HttpConnection::onBody(http_parser* p, const char* at, size_t length) {
  auto* self = static_cast<HttpConnection*>(p->data);
  if (self->current_) {
    if (self->bodyEnd_ >= 0) {
      // Parsed inside the buffer: the body bytes close up behind those before them.
      char* end = self->current_->buffer_.data() + self->bodyEnd_;
      if (at != end) std::memmove(end, at, length);
      self->bodyEnd_ += qsizetype(length);
    } else if (!self->lingering_) {  // an answered request whose body is still arriving only drains it
      QByteArray& buffer = self->current_->buffer_;
      const QByteArray& pending = self->pending_;
      if (buffer.isEmpty() && at == pending.constData() && qsizetype(length) == pending.size())
        buffer = pending;  // the whole block is body: shared, not copied
      else
        buffer.append(at, qsizetype(length));
    }
    self->current_->received_ += qint64(length);
  }
  return 0;
}

int HttpConnection::onMessageComplete(http_parser* p) {
  auto* self = static_cast<HttpConnection*>(p->data);
  self->messageComplete_ = true;
  self->body_.stop();
  if (self->current_) self->current_->complete_ = true;
  // Answers go out in request order: the next request is parsed only after this one is answered.
  http_parser_pause(p, 1);
  return 0;
}

void HttpConnection::dropParsed(size_t parsed) {
  // All of it: the block's bytes may be shared with the body, which removing would copy.
  if (qsizetype(parsed) >= pending_.size())
    pending_.clear();
  else
    pending_.remove(0, qsizetype(parsed));
}

bool HttpConnection::canParse() const {
  if (gone_) return false;
  if (lingering_) return true;
  if (!current_) return true;
  if (messageComplete_) return false;
  return current_->buffer_.size() < server_->limits().bodyBufferBytes;
}

bool HttpConnection::parseIntoBody() {
  QByteArray& buffer = current_->buffer_;
  const qsizetype start = buffer.size();
  // All that the socket holds, up to the buffer's limit, in one read: the buffer, which the
  // handler takes as it is, is made as large as that and no larger.
  const qint64 wanted =
      std::min(socket_->bytesAvailable(), std::max(kParseSlice, server_->limits().bodyBufferBytes - qint64(start)));
  if (wanted <= 0) return false;
  buffer.resize(start + qsizetype(wanted));
  const qint64 got = socket_->read(buffer.data() + start, wanted);
  if (got <= 0) {
    buffer.resize(start);
    return false;
  }
  bodyEnd_ = start;
  const size_t parsed = http_parser_execute(&parser_, &settings(), buffer.constData() + start, size_t(got));
  // Whatever follows the body (the next request) waits to be parsed like any other block.
  if (qint64(parsed) < got) pending_ = QByteArray(buffer.constData() + start + parsed, qsizetype(got - qint64(parsed)));
  buffer.resize(bodyEnd_);
  bodyEnd_ = -1;
  return true;
}

void HttpConnection::parsePending() {
  while (canParse()) {
    size_t parsed = 0;
    if (pending_.isEmpty() && current_ && current_->streamed_ && !lingering_ && !messageComplete_) {
      if (!parseIntoBody()) break;
    } else {
      if (pending_.isEmpty()) {
        pending_ = socket_->read(kParseSlice);
        if (pending_.isEmpty()) break;
      }
      if (HTTP_PARSER_ERRNO(&parser_) == HPE_PAUSED) http_parser_pause(&parser_, 0);
      if (lingering_ && (drainOnly_ || messageComplete_)) {
        // Everything after an answer that closes the connection is dropped.
        pending_.clear();
        socket_->readAll();
        if (messageComplete_) socket_->disconnectFromHost();
        break;
      }
      parsed = http_parser_execute(&parser_, &settings(), pending_.constData(), size_t(pending_.size()));
    }
    const auto error = HTTP_PARSER_ERRNO(&parser_);
    if (lingering_) {
      dropParsed(parsed);
      if (error != HPE_OK && error != HPE_PAUSED) drainOnly_ = true;
      if (messageComplete_) {
        socket_->disconnectFromHost();
        break;
      }
      continue;
    }
    dropParsed(parsed);
    if (error == HPE_PAUSED) break;
    if (error != HPE_OK) {
      if (headerTooLarge_ || error == HPE_HEADER_OVERFLOW)
        failAndClose(HttpResponse::text(431, "Request Header Fields Too Large"));
      else
        failAndClose(HttpResponse::text(400, "Bad Request"));
      return;
    }
    if (parser_.upgrade) {
      failAndClose(HttpResponse::text(501, "Not Implemented"));
      return;
    }
  }
}

void HttpConnection::scheduleProcess() {
  if (processScheduled_) return;
  processScheduled_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        processScheduled_ = false;
        process();
      },
      Qt::QueuedConnection);
}

qint64 HttpConnection::queuedAnswerBytes() const {
  return socket_->bytesToWrite() + socket_->encryptedBytesToWrite();
}

void HttpConnection::process() {
  if (gone_ || !encrypted_) return;
  // A client that sends requests without reading their answers makes them pile up here.
  if (!current_ && queuedAnswerBytes() > server_->limits().maxQueuedAnswerBytes &&
      (!pending_.isEmpty() || socket_->bytesAvailable() > 0)) {
    abort();
    return;
  }
  const bool hadBody = current_ && !current_->buffer_.isEmpty();
  const bool wasComplete = messageComplete_;
  parsePending();
  if (gone_) return;
  if (current_ && !handlerStarted_ && !lingering_) startHandler();
  if (current_ && ((!hadBody && !current_->buffer_.isEmpty()) || (!wasComplete && messageComplete_))) {
    auto keep = current_;
    emit keep->bodyEvent();
  }
  updateIdleTimer(false);
}

namespace {

// The handler's answer; an error it throws becomes its response, and none when the client left.
QCoro::Task<std::optional<HttpResponse>> answerOf(HttpHandler handler, std::shared_ptr<HttpRequest> request,
                                                  Logger logger) {
  try {
    co_return co_await handler(request);
  } catch (const HttpError& e) {
    co_return e.response();
  } catch (const HttpClientGone&) {
    co_return std::nullopt;
  } catch (const std::exception& e) {
    logger.warning("Error thrown by handler.", QString::fromUtf8(e.what()));
  } catch (...) {
    logger.warning("Error thrown by handler.", QStringLiteral("unknown error"));
  }
  co_return HttpResponse::text(500, "Internal Server Error");
}

}  // namespace

void HttpConnection::startHandler() {
  handlerStarted_ = true;
  const HttpHandler* handler = server_->router().find(current_->method(), current_->path());
  if (!handler) {
    // Unknown routes read nothing; a small body that has arrived with the header is dropped.
    finish(current_.get(), HttpResponse::text(404, "Route not found"));
    return;
  }
  std::shared_ptr<HttpRequest> request = current_;
  QCoro::connect(answerOf(*handler, request, server_->logger()), this,
                 [this, request](std::optional<HttpResponse> response) {
                   if (response) finish(request.get(), std::move(*response));
                 });
}

void HttpConnection::sendContinue(HttpRequest* request) {
  if (gone_ || request != current_.get() || messageComplete_) return;
  send("HTTP/1.1 100 Continue\r\n\r\n");
}

void HttpConnection::bodyStreamed(HttpRequest* request) {
  if (request != current_.get()) return;
  body_.stop();
  if (!largeReads_) {
    largeReads_ = true;
    socket_->setReadBufferSize(kStreamedReadBufferBytes);
  }
}

void HttpConnection::endLargeReads() {
  if (!largeReads_) return;
  largeReads_ = false;
  socket_->setReadBufferSize(kReadBufferBytes);
}

void HttpRequest::askForBody() {
  if (streamed_ && connection_) connection_->bodyStreamed(this);
  if (expectContinue_ && !continueSent_ && !complete_) {
    continueSent_ = true;
    if (connection_) connection_->sendContinue(this);
  }
  if (connection_) connection_->scheduleProcess();
}

void HttpConnection::writeResponse(HttpResponse response, bool close) {
  const bool noBody = response.status == 204 || response.status == 304 || response.status < 200;
  QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + httpReasonPhrase(response.status) + "\r\n";
  for (const auto& [key, value] : response.headers) {
    if (sameHeaderName(key, "content-length") || sameHeaderName(key, "connection")) continue;
    out += key + ": " + value + "\r\n";
  }
  if (!noBody) out += "content-length: " + QByteArray::number(response.body.size()) + "\r\n";
  if (close) out += "connection: close\r\n";
  out += "\r\n";
  if (!noBody) out += response.body;
  send(out);
}

// Encrypted and handed to the system at once: the socket would otherwise wait for the event loop,
// behind whatever the answer's handler queued meanwhile.
void HttpConnection::send(const QByteArray& bytes) {
  if (gone_ || socket_->state() != QAbstractSocket::ConnectedState) return;
  socket_->write(bytes);
  socket_->flush();
}

void HttpConnection::finish(HttpRequest* request, HttpResponse response) {
  if (gone_ || !current_ || request != current_.get()) return;
  if (socket_->state() != QAbstractSocket::ConnectedState) return;
  // A request whose body has not been read to its end cannot be followed by another one on this
  // connection (unless it is already complete): the connection closes after the answer.
  const bool close = !keepAlive_ || !messageComplete_;
  writeResponse(std::move(response), close);
  body_.stop();
  endLargeReads();
  if (close) {
    lingering_ = true;
    current_->connection_ = nullptr;
    current_->buffer_.clear();
    current_.reset();
    idleSince_ = server_->nextSerial();
    if (messageComplete_) {
      socket_->disconnectFromHost();
    } else {
      // The rest of the body is read and dropped, then the connection closes.
      linger_.start();
      scheduleProcess();
    }
    return;
  }
  current_->connection_ = nullptr;
  current_.reset();
  handlerStarted_ = false;
  messageComplete_ = false;
  headerBytes_ = 0;
  idleSince_ = server_->nextSerial();
  scheduleProcess();
}

void HttpConnection::failAndClose(const HttpResponse& response) {
  // A connection gets one closing answer.
  if (gone_ || lingering_) return;
  if (current_ && handlerStarted_) {
    // A handler is working on this request: it learns that the client is gone.
    abort();
    return;
  }
  writeResponse(response, true);
  idle_.stop();
  head_.stop();
  body_.stop();
  lingering_ = true;
  drainOnly_ = true;
  current_.reset();
  pending_.clear();
  socket_->readAll();
  linger_.start();
}

void HttpConnection::updateIdleTimer(bool bytesArrived) {
  if (gone_ || !encrypted_) return;
  if (lingering_) {
    idle_.stop();
    return;
  }
  // The connection waits for the client only when no request is being handled, or when the
  // current request's header or body is still to come and the handler is keeping up with it.
  bool waitsForClient = !current_ || (!messageComplete_ && current_->buffer_.size() < server_->limits().bodyBufferBytes);
  if (!waitsForClient) {
    idle_.stop();
    return;
  }
  const int interval = current_ || headerBytes_ > 0 || !pending_.isEmpty() ? server_->limits().stalledRequestTimeoutMs
                                                                            : server_->limits().keepAliveTimeoutMs;
  if (bytesArrived || !idle_.isActive() || idle_.interval() != interval) idle_.start(interval);
}

void HttpConnection::onIdleTimeout() {
  if (gone_) return;
  const bool headStarted = !current_ && headerBytes_ > 0 && parser_.nread > 0;
  if (encrypted_ && !lingering_ && (headStarted || (current_ && !messageComplete_))) {
    timeOutRequest();
    return;
  }
  abort();
}

void HttpConnection::onHeadTimeout() {
  if (gone_ || lingering_ || current_) return;
  timeOutRequest();
}

void HttpConnection::timeOutRequest() {
  if (current_ && handlerStarted_) {
    // The handler learns that the client is gone; the client gets its answer before the close.
    auto request = std::move(current_);
    request->connected_ = false;
    request->connection_ = nullptr;
    emit request->clientGone();
    emit request->bodyEvent();
  }
  current_.reset();
  failAndClose(HttpResponse::text(408, "Request Timeout"));
}

void HttpConnection::abort() {
  if (gone_) return;
  socket_->abort();
  onDisconnected();
}

void HttpConnection::onDisconnected() {
  if (gone_) return;
  gone_ = true;
  idle_.stop();
  head_.stop();
  body_.stop();
  linger_.stop();
  if (auto request = std::move(current_)) {
    request->connected_ = false;
    request->connection_ = nullptr;
    emit request->clientGone();
    emit request->bodyEvent();
  }
  server_->forget(this);
  deleteLater();
}

// ---------------------------------------------------------------------------------------------
// HttpServer

// Takes every accepted socket itself: nothing waits in a pending queue whose limit could stop
// accepting (QSslServer counts sockets in their handshake against it and never resumes).
class HttpListener : public QTcpServer {
 public:
  explicit HttpListener(HttpServer* owner) : QTcpServer(owner), owner_(owner) {}

 protected:
  void incomingConnection(qintptr descriptor) override { owner_->accept(descriptor); }

 private:
  HttpServer* owner_;
};

HttpServer::HttpServer(HttpRouter router, QSslConfiguration tls, HttpServerLimits limits, QObject* parent)
    : QObject(parent), router_(std::move(router)), tls_(std::move(tls)), limits_(limits),
      server_(new HttpListener(this)) {
  // Every client is asked for its certificate; a self-signed one (or none) is accepted, and the
  // routes compare its fingerprint with the device a request speaks for.
  tls_.setPeerVerifyMode(QSslSocket::QueryPeer);
  applyPeerTlsPolicy(tls_);
  connect(server_, &QTcpServer::acceptError, this, &HttpServer::onAcceptError);
}

HttpServer::~HttpServer() { close(); }

bool HttpServer::listen(const QHostAddress& address, quint16 port) {
  // One announcement brings a hello from every device of the /24 within milliseconds.
  server_->setListenBacklogSize(kListenBacklog);
  return server_->listen(address, port);
}

QString HttpServer::errorString() const { return server_->errorString(); }

bool HttpServer::addressInUse() const { return server_->serverError() == QAbstractSocket::AddressInUseError; }

quint16 HttpServer::serverPort() const { return server_->serverPort(); }

bool HttpServer::isListening() const { return server_->isListening(); }

void HttpServer::close() {
  server_->close();
  const auto open = connections_;
  for (HttpConnection* connection : open) connection->abort();
  connections_.clear();
}

void HttpServer::accept(qintptr descriptor) {
  auto socket = std::make_unique<QSslSocket>();
  if (!socket->setSocketDescriptor(descriptor)) {
    ::close(int(descriptor));
    logger_.warning("Could not take connection.", socket->errorString());
    return;
  }
  if (!server_->isListening()) {
    socket->abort();
    return;
  }
  if (!makeRoom(socket->peerAddress())) {
    ++refused_;
    if (nowMs() - lastRefusalLog_ >= kRefusalLogIntervalMs) {
      lastRefusalLog_ = nowMs();
      logger_.warning(QStringLiteral("Connections refused: too many open (%1 so far).").arg(refused_));
    }
    socket->abort();
    return;
  }
  // An answer goes out whole at once, not its last segment after the client's delayed acknowledgement.
  socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
  socket->setSslConfiguration(tls_);
  QSslSocket* raw = socket.release();
  connections_.insert(new HttpConnection(this, raw));
  raw->startServerEncryption();
}

bool HttpServer::makeRoom(const QHostAddress& peer) {
  // The oldest idle connection goes first; then the oldest one still waiting for its request, so
  // that connections which never complete one cannot keep a peer with a whole request out.
  auto closeOne = [this](auto&& eligible) {
    auto oldestWhere = [&](auto&& which) {
      HttpConnection* oldest = nullptr;
      for (HttpConnection* c : std::as_const(connections_))
        if (eligible(c) && which(c) && (!oldest || c->idleSince() < oldest->idleSince())) oldest = c;
      return oldest;
    };
    HttpConnection* victim = oldestWhere([](HttpConnection* c) { return c->isIdle(); });
    if (!victim) victim = oldestWhere([](HttpConnection* c) { return c->awaitsRequest(); });
    if (!victim) return false;
    victim->abort();
    return true;
  };
  auto sameSource = [&peer](HttpConnection* c) {
    return c->peer().isEqual(peer, QHostAddress::ConvertV4MappedToIPv4);
  };
  const auto fromPeer = std::count_if(connections_.cbegin(), connections_.cend(), sameSource);
  if (fromPeer >= limits_.maxConnectionsPerAddress && !closeOne(sameSource)) return false;
  if (connections_.size() >= limits_.maxConnections && !closeOne([](HttpConnection*) { return true; }))
    return false;
  return true;
}

void HttpServer::onAcceptError() {
  logger_.warning("Could not accept connection.", server_->errorString());
  // QTcpServer pauses after a lasting accept error; accepting must never stop for good.
  server_->pauseAccepting();
  QTimer::singleShot(kAcceptRetryMs, this, [this] {
    if (server_->isListening()) server_->resumeAccepting();
  });
}

void HttpServer::forget(HttpConnection* connection) { connections_.remove(connection); }

}  // namespace qb

#include "HttpServer.moc"
