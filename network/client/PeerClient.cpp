/*
 * Sends HTTPS requests to peers with this device's own certificate and key, and turns failures
 * into PeerRequestError values carrying a kind, status, body and optional JSON. get and postJson
 * fill a PeerRequest and pass it to send. send checks cancellation, gives a byte body a readable
 * device and hands the request to sendStreamed with the cached TLS configuration and the timeout.
 */
#include "network/client/PeerClient.h"

#include "core/model/Json.h"
#include "network/client/StreamedPost.h"
#include "network/http/TlsPolicy.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QSslConfiguration>

namespace qb {

using namespace std::chrono_literals;

// SHA-1 of the DER encoding as lowercase hex, 40 characters; a null certificate gives an empty
// string.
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
}

// The content-type test ignores case and matches a substring, so application/json; charset=utf-8
// qualifies. Parsing with exceptions off turns a malformed body into no JSON instead of a throw.
std::optional<nlohmann::ordered_json> parseJsonAnswer(const QByteArray& contentType, const QByteArray& body) {
  if (!contentType.toLower().contains("application/json")) return std::nullopt;
  auto json = nlohmann::ordered_json::parse(body.begin(), body.end(), nullptr, false);
  if (json.is_discarded()) return std::nullopt;
  return json;
}

// The cancelled flag, not the kind, tells a cancel apart from other failures.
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

// The message keeps at most 500 bytes of the body, while the error still carries the full body and
// any parsed JSON.
PeerRequestError badStatusFailure(const PeerResponse& response) {
  return PeerRequestError(PeerFailureKind::badStatus,
                          QStringLiteral("Bad status %1: %2")
                              .arg(response.status)
                              .arg(QString::fromUtf8(response.body.left(500))),
                          response.status, response.body, response.json);
}

// Built on the first call and cached in tls_. The CA list is cleared and peer verification is off,
// so no chain is checked here. applyPeerTlsPolicy runs last and sees all of these settings.
const QSslConfiguration& PeerClient::tlsConfiguration() const {
  if (tls_) return *tls_;
  QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
  tls.setCaCertificates({});
  tls.setLocalCertificate(certificate_);
  tls.setPrivateKey(privateKey_);
  tls.setPeerVerifyMode(QSslSocket::VerifyNone);
  applyPeerTlsPolicy(tls);
  tls_ = std::move(tls);
  return *tls_;
}

QCoro::Task<PeerResponse> PeerClient::send(PeerRequest request) {
  // A token that is already cancelled throws before any connection is made.
  if (request.cancelToken && request.cancelToken->isCancelled()) throw cancelledFailure();
  // sendStreamed always gets a device: an in-memory body is wrapped in a read-only buffer, while a
  // caller's own device is passed through.
  if (!request.bodyDevice) {
    auto body = std::make_shared<QBuffer>();
    body->setData(request.body);
    body->open(QIODevice::ReadOnly);
    request.bodyDevice = std::move(body);
  }
  co_return co_await sendStreamed(streamed_, tlsConfiguration(), timeout_, std::move(request));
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
                                               std::shared_ptr<CancelToken> cancelToken, qint64 maxAnswerBytes) {
  PeerRequest request;
  request.method = "POST";
  request.url = std::move(url);
  request.expectedFingerprint = std::move(expectedFingerprint);
  request.contentType = "application/json";
  request.body = toJsonText(body);
  request.cancelToken = std::move(cancelToken);
  request.maxAnswerBytes = maxAnswerBytes;
  co_return co_await send(std::move(request));
}

}  // namespace qb
