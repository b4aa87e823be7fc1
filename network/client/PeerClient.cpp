#include "network/client/PeerClient.h"

#include "core/model/Json.h"
#include "network/client/StreamedPost.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

#include <qcoro/qcoronetworkreply.h>
#include <qcoro/qcorotimer.h>

#include <climits>

namespace qb {

using namespace std::chrono_literals;

QString fingerprintOfCertificate(const QSslCertificate& certificate) {
  if (certificate.isNull()) return {};
  return QString::fromLatin1(QCryptographicHash::hash(certificate.toDer(), QCryptographicHash::Sha1).toHex());
}

PeerRequestError::PeerRequestError(PeerFailureKind kind, QString text, int status, QByteArray body,
                                   std::optional<nlohmann::ordered_json> json, bool cancelled)
    : std::runtime_error(text.toStdString()),
      kind_(kind),
      text_(std::move(text)),
      status_(status),
      body_(std::move(body)),
      json_(std::move(json)),
      cancelled_(cancelled) {}

PeerClient::PeerClient(std::chrono::milliseconds connectSendTimeout, QSslCertificate certificate, QSslKey privateKey,
                       QObject* parent)
    : QObject(parent),
      timeout_(connectSendTimeout),
      certificate_(std::move(certificate)),
      privateKey_(std::move(privateKey)),
      streamed_(new StreamedConnections(this)) {
  manager_.setAutoDeleteReplies(false);
  manager_.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

namespace {

struct Flight {
  bool pinFailed = false;
  bool timedOut = false;
  bool cancelled = false;
  bool sent = false;
  QString serverFingerprint;
};

bool isConnectionError(QNetworkReply::NetworkError error) {
  switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::UnknownNetworkError:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::optional<nlohmann::ordered_json> parseJsonAnswer(const QByteArray& contentType, const QByteArray& body) {
  if (!contentType.toLower().contains("application/json")) return std::nullopt;
  auto json = nlohmann::ordered_json::parse(body.begin(), body.end(), nullptr, false);
  if (json.is_discarded()) return std::nullopt;
  return json;
}

PeerRequestError cancelledFailure() {
  return PeerRequestError(PeerFailureKind::other, "Request cancelled", 0, {}, std::nullopt, true);
}

PeerRequestError pinFailure(const QString& presented, const QString& expected) {
  return PeerRequestError(PeerFailureKind::certificate,
                          QStringLiteral("Certificate failure: the server presented %1, expected %2").arg(presented, expected));
}

PeerRequestError timeoutFailure(std::chrono::milliseconds connectSendTimeout) {
  return PeerRequestError(PeerFailureKind::timeout,
                          QStringLiteral("Time-out: not connected or request not sent within %1 ms")
                              .arg(qlonglong(connectSendTimeout.count())));
}

PeerRequestError badStatusFailure(const PeerResponse& response) {
  return PeerRequestError(PeerFailureKind::badStatus,
                          QStringLiteral("Bad status %1: %2")
                              .arg(response.status)
                              .arg(QString::fromUtf8(response.body.left(500))),
                          response.status, response.body, response.json);
}

QSslConfiguration PeerClient::tlsConfiguration() const {
  QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
  tls.setCaCertificates({});
  tls.setLocalCertificate(certificate_);
  tls.setPrivateKey(privateKey_);
  tls.setPeerVerifyMode(QSslSocket::VerifyNone);
  tls.setProtocol(QSsl::TlsV1_2OrLater);
  return tls;
}

namespace {
// How long the manager keeps an idle connection (Qt's own 120 s), with a margin.
constexpr qint64 kManagerKeepsMs = 125'000;
const QString kNoPin = QStringLiteral("pin-none");
}  // namespace

// The manager keeps a connection per pin key, and the keys come from the network (any
// announcement names one). Only keys that a server has answered for are kept, and only a few at a
// time: other calls close their connection when they end.

bool PeerClient::isPooled(const QString& pinKey) {
  if (pinKey == kNoPin) return true;
  auto it = pooledPins_.find(pinKey);
  if (it == pooledPins_.end()) return false;
  *it = QDateTime::currentMSecsSinceEpoch();
  return true;
}

void PeerClient::answeredWith(const QString& pinKey) {
  if (isPooled(pinKey)) return;
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  pooledPins_.removeIf([now](const auto& entry) { return now - entry.value() > kManagerKeepsMs; });
  if (pooledPins_.size() < kPooledFingerprints) pooledPins_.insert(pinKey, now);
}

QCoro::Task<PeerResponse> PeerClient::send(PeerRequest request) {
  QPointer<PeerClient> self(this);
  if (request.cancelToken && request.cancelToken->isCancelled()) throw cancelledFailure();
  // Bodies from a device bypass the manager, which copies and hands over every 16 KiB between
  // two threads.
  if (request.bodyDevice) {
    co_return co_await sendStreamed(streamed_, tlsConfiguration(), timeout_, std::move(request));
  }

  QNetworkRequest req{QUrl(request.url)};
  req.setSslConfiguration(tlsConfiguration());
  // The manager pools connections by host, port and verify name: giving every expected
  // fingerprint a name of its own keeps a request off a connection that was checked against
  // another fingerprint (the certificate test runs only when a connection is made).
  const QString pinKey = request.expectedFingerprint ? QStringLiteral("pin-") + *request.expectedFingerprint : kNoPin;
  req.setPeerVerifyName(pinKey);
  if (!isPooled(pinKey)) req.setAttribute(QNetworkRequest::ConnectionCacheExpiryTimeoutSecondsAttribute, 0);
  req.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
  req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  const bool hasBody = !request.body.isEmpty();
  if (hasBody && !request.contentType.isEmpty()) req.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);

  QNetworkReply* reply = nullptr;
  if (request.method == "GET")
    reply = manager_.get(req);
  else
    reply = manager_.sendCustomRequest(req, request.method, request.body);
  std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owner(reply, [](QNetworkReply* r) { r->deleteLater(); });

  auto flight = std::make_shared<Flight>();
  const std::optional<QString> expected = request.expectedFingerprint;
  connect(reply, &QNetworkReply::encrypted, reply, [reply, flight, expected] {
    flight->serverFingerprint = fingerprintOfCertificate(reply->sslConfiguration().peerCertificate());
    if (expected && flight->serverFingerprint != *expected) {
      flight->pinFailed = true;
      reply->abort();
    }
  });

  QTimer* timer = nullptr;
  if (timeout_.count() <= INT_MAX) {
    timer = new QTimer(reply);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, reply, [reply, flight] {
      if (flight->sent || reply->isFinished()) return;
      flight->timedOut = true;
      reply->abort();
    });
    timer->start(int(timeout_.count()));
  }
  auto markSent = [timer, flight] {
    flight->sent = true;
    if (timer) timer->stop();
  };
  connect(reply, &QNetworkReply::requestSent, reply, [markSent, hasBody] {
    if (!hasBody) markSent();
  });
  connect(reply, &QNetworkReply::uploadProgress, reply,
          [markSent, progress = request.onUploadProgress](qint64 sent, qint64 total) {
            // The manager ends every upload with a (0, 0) report; it carries nothing.
            if (sent == 0 && total == 0) return;
            if (progress) progress(sent, total);
            if (total > 0 && sent == total) markSent();
          });
  connect(reply, &QNetworkReply::metaDataChanged, reply, markSent);
  if (request.cancelToken) {
    connect(request.cancelToken.get(), &CancelToken::cancelled, reply, [reply, flight] {
      flight->cancelled = true;
      reply->abort();
    });
  }

  if (!reply->isFinished()) co_await reply;
  // Leave the reply's finished() signal before anything touches the manager again.
  co_await QCoro::sleepFor(0ms);

  if (flight->pinFailed) throw pinFailure(flight->serverFingerprint, expected.value_or(QString()));
  if (flight->timedOut) throw timeoutFailure(timeout_);
  if (flight->cancelled) throw cancelledFailure();

  PeerResponse response;
  response.serverFingerprint = flight->serverFingerprint.isEmpty()
                                   ? fingerprintOfCertificate(reply->sslConfiguration().peerCertificate())
                                   : flight->serverFingerprint;
  if (expected && !response.serverFingerprint.isEmpty() && response.serverFingerprint != *expected)
    throw pinFailure(response.serverFingerprint, *expected);

  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (status.isValid()) {
    if (self) self->answeredWith(pinKey);  // also restarts its time, which runs from the call's end
    response.status = status.toInt();
    response.body = reply->readAll();
    response.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    response.json = parseJsonAnswer(response.contentType, response.body);
    if (response.status >= 200 && response.status <= 299) co_return response;
    throw badStatusFailure(response);
  }
  const auto error = reply->error();
  if (error == QNetworkReply::TimeoutError)
    throw PeerRequestError(PeerFailureKind::timeout, QStringLiteral("Time-out: %1").arg(reply->errorString()));
  if (isConnectionError(error))
    throw PeerRequestError(PeerFailureKind::connection, QStringLiteral("Connection error: %1").arg(reply->errorString()));
  throw PeerRequestError(PeerFailureKind::other, QStringLiteral("Request failed: %1").arg(reply->errorString()));
}

QCoro::Task<PeerResponse> PeerClient::get(QString url, std::optional<QString> expectedFingerprint) {
  PeerRequest request;
  request.method = "GET";
  request.url = std::move(url);
  request.expectedFingerprint = std::move(expectedFingerprint);
  co_return co_await send(std::move(request));
}

QCoro::Task<PeerResponse> PeerClient::postJson(QString url, std::optional<QString> expectedFingerprint,
                                               const nlohmann::ordered_json& body,
                                               std::shared_ptr<CancelToken> cancelToken) {
  PeerRequest request;
  request.method = "POST";
  request.url = std::move(url);
  request.expectedFingerprint = std::move(expectedFingerprint);
  request.contentType = "application/json";
  request.body = toJsonText(body);
  request.cancelToken = std::move(cancelToken);
  co_return co_await send(std::move(request));
}

}  // namespace qb
