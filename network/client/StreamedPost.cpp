#include "network/client/StreamedPost.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QNetworkProxy>
#include <QScopeGuard>
#include <QTimer>
#include <QUrl>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>

#include <http_parser.h>

#include <climits>

namespace qb {

using namespace std::chrono_literals;

namespace {

// One block per write (read from the device, or taken where a body in memory lies), encrypted
// and handed to the kernel at once; blocks follow while less than the queue limit waits in the
// socket, so only a full send buffer waits for the event loop. Blocks stay below the heap's mapping threshold (platform/LargeBuffer.h):
// the socket's buffers for them come from the heap and are reused, instead of being mapped and
// faulted in fresh for every block.
constexpr qint64 kBlockBytes = 128 * 1024;
constexpr qint64 kQueueLimitBytes = 512 * 1024;
// While the kernel takes every block, the loop yields to the event loop after this long.
constexpr qint64 kSliceNs = 4'000'000;

bool isConnectionError(QAbstractSocket::SocketError error) {
  switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::RemoteHostClosedError:
    case QAbstractSocket::HostNotFoundError:
    case QAbstractSocket::NetworkError:
      return true;
    default:
      return false;
  }
}

// One request on one socket, from the first byte of its head to the end of its answer.
class StreamedPost : public QObject {
  Q_OBJECT
 public:
  enum class End { running, answered, pinFailed, timedOut, cancelled, lost, failed };

  StreamedPost(QSslSocket* socket, bool reused, const PeerRequest& request, QByteArray head, qint64 total,
               std::chrono::milliseconds timeout)
      : socket_(socket), reused_(reused), request_(request), head_(std::move(head)), remaining_(total), total_(total) {
    socket_->setParent(this);
    // A body in memory is written to the socket from where it lies; a file's is read into a block.
    memory_ = qobject_cast<QBuffer*>(request_.bodyDevice.get());
    if (!memory_) buffer_.resize(kBlockBytes);
    http_parser_init(&parser_, HTTP_RESPONSE);
    parser_.data = this;
    if (timeout.count() <= INT_MAX) {
      timer_.setSingleShot(true);
      connect(&timer_, &QTimer::timeout, this, [this] {
        if (!sent_) end(End::timedOut);
      });
      timer_.start(int(timeout.count()));
    }
    if (request_.cancelToken)
      connect(request_.cancelToken.get(), &CancelToken::cancelled, this, [this] { end(End::cancelled); });
    // Without Nagle's delay: the last small segment of a body or head would otherwise wait for
    // the peer's delayed acknowledgement of the one before it (40 ms on Linux).
    connect(socket_, &QSslSocket::connected, this, [this] { socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1); });
    connect(socket_, &QSslSocket::encrypted, this, &StreamedPost::onEncrypted);
    connect(socket_, &QSslSocket::bytesWritten, this, &StreamedPost::pump);
    connect(socket_, &QSslSocket::encryptedBytesWritten, this, &StreamedPost::pump);
    connect(socket_, &QSslSocket::readyRead, this, &StreamedPost::readAnswer);
    connect(socket_, &QSslSocket::disconnected, this, &StreamedPost::onLost);
    connect(socket_, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
      socketError_ = error;
      errorText_ = socket_->errorString();
      if (socket_->state() != QAbstractSocket::ConnectedState) onLost();
    });
  }

  // A reused connection was checked when it was made: the request goes out at once.
  void start() {
    if (reused_) {
      serverFingerprint_ = fingerprintOfCertificate(socket_->peerCertificate());
      writeHead();
    }
  }

  End outcome() const { return end_; }
  const QString& serverFingerprint() const { return serverFingerprint_; }
  const QString& errorText() const { return errorText_; }
  QAbstractSocket::SocketError socketError() const { return socketError_; }
  PeerResponse& response() { return response_; }
  // True when the socket carried one whole exchange and may carry the next.
  bool reusable() const { return end_ == End::answered && sent_ && keepAlive_ && !extraBytes_; }
  QSslSocket* releaseSocket() {
    socket_->disconnect(this);
    socket_->setParent(nullptr);
    return std::exchange(socket_, nullptr);
  }

 signals:
  void ended();

 private:
  qint64 queued() const { return socket_->bytesToWrite() + socket_->encryptedBytesToWrite(); }

  void onEncrypted() {
    if (end_ != End::running) return;
    serverFingerprint_ = fingerprintOfCertificate(socket_->peerCertificate());
    if (request_.expectedFingerprint && serverFingerprint_ != *request_.expectedFingerprint) {
      end(End::pinFailed);
      return;
    }
    writeHead();
  }

  void writeHead() {
    headWritten_ = true;
    socket_->write(head_);
    pump();
  }

  void pump() {
    // Flushing emits the socket's written signals, which lead back here.
    if (end_ != End::running || !headWritten_ || pumping_) return;
    pumping_ = true;
    const auto done = qScopeGuard([this] { pumping_ = false; });
    // A head without a body goes out with the first flush, like a body's first block.
    if (remaining_ == 0) socket_->flush();
    QElapsedTimer slice;
    slice.start();
    while (end_ == End::running && remaining_ > 0 && queued() < kQueueLimitBytes) {
      if (slice.nsecsElapsed() >= kSliceNs) {
        // Nothing waits in the socket to bring a written signal: the next turn goes on.
        if (!resumeQueued_) {
          resumeQueued_ = true;
          QMetaObject::invokeMethod(this, [this] {
            resumeQueued_ = false;
            pump();
          }, Qt::QueuedConnection);
        }
        break;
      }
      const char* block = buffer_.constData();
      qint64 got = 0;
      if (memory_) {
        const QByteArray& data = memory_->data();
        const qint64 at = memory_->pos();
        got = qBound<qint64>(0, qint64(data.size()) - at, qMin(remaining_, kBlockBytes));
        block = data.constData() + at;
        if (got > 0) memory_->seek(at + got);
      } else {
        got = request_.bodyDevice->read(buffer_.data(), qMin(remaining_, kBlockBytes));
      }
      if (got <= 0) {
        // The file shrank or cannot be read: the receiver must not take the shorter body for the whole.
        errorText_ = QStringLiteral("Request failed: the body ended after %1 of %2 bytes")
                         .arg(total_ - remaining_)
                         .arg(total_);
        end(End::failed);
        return;
      }
      socket_->write(block, got);
      remaining_ -= got;
      socket_->flush();
      // The caller may cancel from its progress callback.
      if (end_ == End::running) reportProgress();
    }
    if (end_ != End::running) return;
    reportProgress();
    if (remaining_ == 0 && queued() == 0 && !sent_) {
      sent_ = true;
      timer_.stop();
    }
  }

  void reportProgress() {
    const qint64 sent = qMax<qint64>(0, total_ - remaining_ - queued());
    if (sent != reported_ && request_.onUploadProgress) {
      reported_ = sent;
      request_.onUploadProgress(sent, total_);
    }
  }

  void readAnswer() {
    while (end_ == End::running && socket_->bytesAvailable() > 0) {
      const QByteArray bytes = socket_->read(16 * 1024);
      feed(bytes.constData(), size_t(bytes.size()));
    }
  }

  void feed(const char* data, size_t length) {
    if (complete_) {
      extraBytes_ = extraBytes_ || length > 0;
      return;
    }
    // A peer cannot make the answer grow, or go on, beyond what the call expects.
    const size_t allowed = size_t(qBound<qint64>(0, request_.maxAnswerBytes - answerBytes_, qint64(length)));
    answerBytes_ += qint64(allowed);
    // No bytes at all tell the parser that the answer has ended.
    const size_t parsed = allowed > 0 || length == 0 ? http_parser_execute(&parser_, &settings(), data, allowed) : 0;
    const auto error = HTTP_PARSER_ERRNO(&parser_);
    if (error == HPE_PAUSED) {
      extraBytes_ = parsed < length;
    } else if (error != HPE_OK) {
      errorText_ = QStringLiteral("Request failed: invalid answer (%1)").arg(QString::fromLatin1(http_errno_name(error)));
      end(End::failed);
      return;
    } else if (!complete_ && allowed < length) {
      errorText_ = QStringLiteral("Request failed: the answer is too large (more than %1 bytes)")
                       .arg(request_.maxAnswerBytes);
      end(End::failed);
      return;
    }
    if (complete_) {
      response_.json = parseJsonAnswer(response_.contentType, response_.body);
      keepAlive_ = http_should_keep_alive(&parser_) != 0;
      end(End::answered);
    }
  }

  void onLost() {
    if (end_ != End::running) return;
    readAnswer();
    // An answer without a length ends with the connection.
    if (end_ == End::running && answerStarted_) feed(nullptr, 0);
    if (end_ == End::running) {
      if (errorText_.isEmpty()) errorText_ = socket_->errorString();
      end(End::lost);
    }
  }

  void end(End how) {
    if (end_ != End::running) return;
    end_ = how;
    timer_.stop();
    // Anything short of a whole exchange leaves the socket in an unknown state.
    if (!reusable()) socket_->abort();
    emit ended();
  }

  static StreamedPost* of(http_parser* p) { return static_cast<StreamedPost*>(p->data); }
  static const http_parser_settings& settings() {
    static const http_parser_settings s = [] {
      http_parser_settings v{};
      v.on_message_begin = [](http_parser* p) {
        StreamedPost* self = of(p);
        self->answerStarted_ = true;
        self->response_ = PeerResponse{};
        self->field_.clear();
        self->value_.clear();
        return 0;
      };
      v.on_header_field = [](http_parser* p, const char* at, size_t length) {
        StreamedPost* self = of(p);
        if (!self->value_.isEmpty()) self->takeHeader();
        self->field_.append(at, qsizetype(length));
        return 0;
      };
      v.on_header_value = [](http_parser* p, const char* at, size_t length) {
        StreamedPost* self = of(p);
        self->value_.append(at, qsizetype(length));
        return 0;
      };
      v.on_headers_complete = [](http_parser* p) {
        StreamedPost* self = of(p);
        self->takeHeader();
        self->response_.status = int(p->status_code);
        return 0;
      };
      v.on_body = [](http_parser* p, const char* at, size_t length) {
        StreamedPost* self = of(p);
        self->response_.body.append(at, qsizetype(length));
        return 0;
      };
      v.on_message_complete = [](http_parser* p) {
        StreamedPost* self = of(p);
        // "100 Continue" and other interim answers precede the real one.
        if (p->status_code >= 200) {
          self->complete_ = true;
          http_parser_pause(p, 1);
        }
        return 0;
      };
      return v;
    }();
    return s;
  }

  void takeHeader() {
    if (field_.compare("content-type", Qt::CaseInsensitive) == 0) response_.contentType = value_.trimmed();
    field_.clear();
    value_.clear();
  }

  QSslSocket* socket_;
  const bool reused_;
  const PeerRequest& request_;
  const QByteArray head_;
  QBuffer* memory_ = nullptr;
  QByteArray buffer_;
  qint64 remaining_;
  const qint64 total_;
  qint64 reported_ = -1;
  bool headWritten_ = false;
  bool pumping_ = false;
  bool resumeQueued_ = false;
  bool sent_ = false;
  QTimer timer_;
  End end_ = End::running;
  QString serverFingerprint_;
  QString errorText_;
  QAbstractSocket::SocketError socketError_ = QAbstractSocket::UnknownSocketError;

  http_parser parser_{};
  PeerResponse response_;
  QByteArray field_, value_;
  qint64 answerBytes_ = 0;
  bool answerStarted_ = false;
  bool complete_ = false;
  bool keepAlive_ = false;
  bool extraBytes_ = false;
};

QString hostHeader(const QUrl& url) {
  const QString host = url.host(QUrl::FullyEncoded);
  return (host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host) + QLatin1Char(':') +
         QString::number(url.port(443));
}

}  // namespace

StreamedConnections::~StreamedConnections() {
  for (auto& sockets : idle_)
    for (const QPointer<QSslSocket>& socket : sockets)
      if (socket) socket->abort();
}

QSslSocket* StreamedConnections::take(const QString& key) {
  auto it = idle_.find(key);
  if (it == idle_.end()) return nullptr;
  QSslSocket* found = nullptr;
  while (!it->isEmpty() && !found) {
    QPointer<QSslSocket> socket = it->takeLast();
    if (!socket) continue;
    if (socket->state() == QAbstractSocket::ConnectedState && socket->isEncrypted() && socket->bytesAvailable() == 0) {
      found = socket;
      oldestFirst_.removeAll(found);
      found->disconnect(this);
      found->setParent(nullptr);
      delete found->findChild<QTimer*>(QStringLiteral("idle"), Qt::FindDirectChildrenOnly);
    } else {
      drop(socket);
    }
  }
  if (it->isEmpty()) idle_.erase(it);
  return found;
}

void StreamedConnections::put(const QString& key, QSslSocket* socket) {
  QList<QPointer<QSslSocket>>& sockets = idle_[key];
  sockets.removeAll(nullptr);
  while (sockets.size() >= kMaxIdlePerKey) drop(sockets.first());
  oldestFirst_.removeAll(nullptr);
  while (oldestFirst_.size() >= kMaxIdle) drop(oldestFirst_.first());
  idle_.removeIf([](const auto& entry) { return entry.value().isEmpty(); });
  QList<QPointer<QSslSocket>>& kept = idle_[key];
  socket->setParent(this);
  auto* timer = new QTimer(socket);
  timer->setObjectName(QStringLiteral("idle"));
  timer->setSingleShot(true);
  connect(timer, &QTimer::timeout, this, [this, socket] { drop(socket); });
  timer->start(kIdleMs);
  connect(socket, &QSslSocket::disconnected, this, [this, socket] { drop(socket); });
  connect(socket, &QSslSocket::readyRead, this, [this, socket] { drop(socket); });
  kept.push_back(socket);
  oldestFirst_.push_back(socket);
}

int StreamedConnections::idleCount() const {
  int count = 0;
  for (const auto& sockets : idle_)
    for (const QPointer<QSslSocket>& socket : sockets) count += socket ? 1 : 0;
  return count;
}

void StreamedConnections::drop(QSslSocket* socket) {
  if (!socket) return;
  for (auto& sockets : idle_) sockets.removeAll(socket);
  oldestFirst_.removeAll(socket);
  socket->disconnect(this);
  socket->abort();
  socket->deleteLater();
}

QCoro::Task<PeerResponse> sendStreamed(QPointer<StreamedConnections> connections, QSslConfiguration tls,
                                       std::chrono::milliseconds timeout, PeerRequest request) {
  if (request.cancelToken && request.cancelToken->isCancelled()) throw cancelledFailure();
  QIODevice& device = *request.bodyDevice;
  if (device.isSequential() || !device.isReadable())
    throw PeerRequestError(PeerFailureKind::other, QStringLiteral("Request failed: the body has no known length"));

  const QUrl url(request.url);
  const qint64 total = qMax<qint64>(0, device.size() - device.pos());
  QByteArray head = request.method + ' ' +
                    url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment) +
                    " HTTP/1.1\r\nHost: " + hostHeader(url).toLatin1() + "\r\n";
  if (total > 0 && !request.contentType.isEmpty()) head += "Content-Type: " + request.contentType + "\r\n";
  if (total > 0 || request.method != "GET") head += "Content-Length: " + QByteArray::number(total) + "\r\n";
  head += "Connection: keep-alive\r\n\r\n";

  const QString key = hostHeader(url) + QLatin1Char('|') + request.expectedFingerprint.value_or(QStringLiteral("none"));
  QSslSocket* socket = connections ? connections->take(key) : nullptr;
  const bool reused = socket != nullptr;
  if (!socket) {
    socket = new QSslSocket();
    socket->setProxy(QNetworkProxy::NoProxy);
    socket->setSslConfiguration(tls);
  }
  StreamedPost post(socket, reused, request, std::move(head), total, timeout);
  if (!reused) socket->connectToHostEncrypted(url.host(), quint16(url.port(443)));
  post.start();
  if (post.outcome() == StreamedPost::End::running) co_await qCoro(&post, &StreamedPost::ended);
  // Leave the socket's signal before the socket is kept or deleted.
  co_await QCoro::sleepFor(0ms);

  switch (post.outcome()) {
    case StreamedPost::End::pinFailed:
      throw pinFailure(post.serverFingerprint(), request.expectedFingerprint.value_or(QString()));
    case StreamedPost::End::timedOut:
      throw timeoutFailure(timeout);
    case StreamedPost::End::cancelled:
      throw cancelledFailure();
    case StreamedPost::End::lost:
      if (isConnectionError(post.socketError()))
        throw PeerRequestError(PeerFailureKind::connection, QStringLiteral("Connection error: %1").arg(post.errorText()));
      throw PeerRequestError(PeerFailureKind::other, QStringLiteral("Request failed: %1").arg(post.errorText()));
    case StreamedPost::End::failed:
    case StreamedPost::End::running:
      throw PeerRequestError(PeerFailureKind::other, post.errorText());
    case StreamedPost::End::answered:
      break;
  }
  PeerResponse response = std::move(post.response());
  response.serverFingerprint = post.serverFingerprint();
  if (post.reusable() && connections) connections->put(key, post.releaseSocket());
  if (response.status >= 200 && response.status <= 299) co_return response;
  throw badStatusFailure(response);
}

}  // namespace qb

#include "StreamedPost.moc"
