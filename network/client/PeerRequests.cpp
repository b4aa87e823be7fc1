/*
 * Builds the addresses and failure texts used for peer requests and runs the small discovery
 * requests: the info probe, the hello and the probe of this machine's own server. Every request
 * goes through a shared PeerClient. A failure is caught as an exception_ptr and turned into user
 * text by peerErrorText and into a kind and status by classifyPeerFailure. Info and hello answers
 * become a Device through deviceFromAnswer, which can also insist on a fingerprint. The service's
 * coroutines copy the client and the log callback before they suspend.
 */
#include "network/client/PeerRequests.h"

#include "core/model/Json.h"

namespace qb {

QString peerUrl(ApiRoute route, const QString& ip, int port) {
  return QStringLiteral("https://") + ip + QLatin1Char(':') + QString::number(port) + apiRoutePath(route);
}

// Keys and values are joined as given, with no encoding: {("deviceId","ab"),("announce","true")}
// gives "<peerUrl>?deviceId=ab&announce=true".
QString peerUrlWithQuery(ApiRoute route, const QString& ip, int port,
                         const std::optional<QList<QPair<QString, QString>>>& query) {
  QString url = peerUrl(route, ip, port);
  // With no query the URL has no "?" at all.
  if (!query) return url;
  QStringList parts;
  for (const auto& [key, value] : *query) parts.push_back(key + QLatin1Char('=') + value);
  return url + QLatin1Char('?') + parts.join(QLatin1Char('&'));
}

RegisterDto ownRegisterDto(const QString& alias, const QString& fingerprint, int port, const DeviceInfo& info) {
  RegisterDto dto;
  dto.alias = alias;
  dto.deviceModel = info.deviceModel;
  dto.deviceType = info.deviceType;
  dto.fingerprint = fingerprint;
  dto.port = port;
  dto.version = QString::fromLatin1(kProtocolVersionText);
  return dto;
}

// For a bad-status failure the message is a string "message" field of the JSON answer, if there is
// one, else the raw body. For example, 409 with {"message":"busy"} gives "[409] busy". Other
// client failures give their own text; any other exception gives what().
QString peerErrorText(const std::exception& error) {
  if (const auto* failure = dynamic_cast<const PeerRequestError*>(&error)) {
    if (!failure->hasAnswer()) return failure->text();
    QString message;
    const auto& json = failure->json();
    if (json && json->is_object() && json->contains("message") && (*json)["message"].is_string()) {
      message = json::qstr((*json)["message"].get<std::string>());
    } else {
      message = QString::fromUtf8(failure->body());
    }
    return QStringLiteral("[%1] %2").arg(failure->status()).arg(message);
  }
  return QString::fromUtf8(error.what());
}

// A null pointer, or an exception that is not a std::exception, gives "Unknown error".
QString peerErrorText(std::exception_ptr error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return peerErrorText(e);
  } catch (...) {
  }
  return QStringLiteral("Unknown error");
}

// Only a PeerRequestError fills the result; a null pointer or any other exception leaves
// fromClient false, kind other and status 0.
PeerFailure classifyPeerFailure(std::exception_ptr failure) {
  PeerFailure out;
  try {
    if (failure) std::rethrow_exception(failure);
  } catch (const PeerRequestError& e) {
    out.fromClient = true;
    out.kind = e.kind();
    out.status = e.hasAnswer() ? e.status() : 0;
  } catch (...) {
  }
  return out;
}

namespace {

// The shared client is held by value in the coroutine frame, so it lives until send finishes;
// every failure is swallowed.
QCoro::Task<void> sendIgnoringOutcome(std::shared_ptr<PeerClient> client, PeerRequest request) {
  try {
    co_await client->send(std::move(request));
  } catch (...) {
  }
}

}  // namespace

void postCancel(std::shared_ptr<PeerClient> client, const Device& peer, const std::optional<QString>& sessionId) {
  std::optional<QList<QPair<QString, QString>>> query;
  // Without a session id the cancel URL carries no query.
  if (sessionId) query = QList<QPair<QString, QString>>{{QStringLiteral("sessionId"), *sessionId}};
  PeerRequest request;
  request.method = "POST";
  request.url = peerUrlWithQuery(ApiRoute::cancel, peer.ip, peer.port, query);
  request.expectedFingerprint = peer.fingerprint;
  // The task is not awaited; the caller returns at once.
  sendIgnoringOutcome(std::move(client), std::move(request));
}

QCoro::Task<PeerCall> callPeer(std::shared_ptr<PeerClient> client, std::function<void(const QString&)> log,
                               ApiRoute route, QString label, Device target, nlohmann::ordered_json body,
                               QString errorLine, std::shared_ptr<CancelToken> cancelToken) {
  log(QStringLiteral("[TCP] Sending %1 to %2, %3").arg(label, target.alias, target.ip));
  PeerCall call;
  try {
    // Only a paste answer may be as large as 1 MiB, since it can list a token for each part; every
    // other route is limited to 64 KiB.
    const qint64 answerLimit = route == ApiRoute::paste ? kPasteAnswerBytes : kSmallAnswerBytes;
    call.response = co_await client->postJson(peerUrl(route, target.ip, target.port), target.fingerprint, body,
                                              std::move(cancelToken), answerLimit);
  } catch (...) {
    call.failure = std::current_exception();
  }
  // On success error stays empty and what keeps its defaults, and nothing is logged.
  if (!call.failure) co_return call;
  call.error = peerErrorText(call.failure);
  call.what = classifyPeerFailure(call.failure);
  log(errorLine.arg(target.alias, call.error));
  co_return call;
}

PeerRequestService::PeerRequestService(std::shared_ptr<PeerClient> shortClient, QString ownFingerprint,
                                       std::function<RegisterDto()> ownRegisterDto,
                                       std::function<void(const QString&)> addLogLine)
    : client_(std::move(shortClient)),
      ownFingerprint_(std::move(ownFingerprint)),
      ownRegisterDto_(std::move(ownRegisterDto)),
      addLogLine_(std::move(addLogLine)) {}

std::optional<Device> deviceFromAnswer(const PeerResponse& response, const QString& ip, int port,
                                       const std::optional<QString>& requiredFingerprint) {
  // Answers that do not declare JSON still count when their body is a JSON object.
  const std::optional<Json> value = response.json ? response.json : parseJsonText(response.body);
  // A body that is not a JSON object, or does not read as a RegisterDto, yields none.
  if (!value || !value->is_object()) return std::nullopt;
  const auto dto = tryFromJson<RegisterDto>(*value);
  if (!dto) return std::nullopt;
  // When fetchDeviceInfo or sendHello has no expected fingerprint, they pass the certificate's
  // fingerprint here, so a peer that names a fingerprint other than its certificate's is rejected.
  if (requiredFingerprint && dto->fingerprint != *requiredFingerprint) return std::nullopt;
  return dto->toDevice(ip, port);
}

QCoro::Task<std::optional<Device>> PeerRequestService::fetchDeviceInfo(bool announce, QString ip, int port,
                                                                       std::optional<QString> expected) {
  // Everything the request needs is copied: the service may be replaced while it runs.
  QList<QPair<QString, QString>> query{{QStringLiteral("deviceId"), ownFingerprint_}};
  if (announce) query.push_back({QStringLiteral("announce"), QStringLiteral("true")});
  // The copy keeps the client alive across the await even if the service is destroyed.
  auto client = client_;
  try {
    const PeerResponse response = co_await client->get(peerUrlWithQuery(ApiRoute::info, ip, port, query), expected);
    // Without an expected fingerprint the answer must name the certificate it came with.
    co_return deviceFromAnswer(response, ip, port, expected ? expected : response.serverFingerprint);
  } catch (const std::exception&) {
    co_return std::nullopt;
  }
}

QCoro::Task<std::optional<Device>> PeerRequestService::sendHello(QString ip, int port,
                                                                 std::optional<QString> expected) {
  const QString url = peerUrl(ApiRoute::hello, ip, port);
  // Copies: the service may be replaced while the request runs.
  auto log = addLogLine_;
  auto client = client_;
  log(QStringLiteral("[TCP] Sending /HELLO to %1").arg(ip));
  try {
    const PeerResponse response = co_await client->postJson(url, expected, ownRegisterDto_().toJson());
    auto device = deviceFromAnswer(response, ip, port, expected ? expected : response.serverFingerprint);
    // Thrown into the catch below so that a bad answer is logged the same way as a transport
    // failure.
    if (!device) throw PeerRequestError(PeerFailureKind::other, QStringLiteral("Answer is not a device description"));
    co_return device;
  } catch (const std::exception& e) {
    const auto* failure = dynamic_cast<const PeerRequestError*>(&e);
    // A client failure logs its own text; any other exception logs what().
    log(QStringLiteral("[TCP] Failed /HELLO to %1: %2")
                    .arg(ip, failure ? failure->text() : QString::fromUtf8(e.what())));
    co_return std::nullopt;
  }
}

QCoro::Task<bool> PeerRequestService::probeOwnServer(int port) {
  const QString url = peerUrlWithQuery(ApiRoute::info, QStringLiteral("127.0.0.1"), port,
                                       QList<QPair<QString, QString>>{{QStringLiteral("deviceId"), ownFingerprint_}});
  auto client = client_;
  try {
    // Pinning to this device's own fingerprint means a server with a different certificate fails
    // with a certificate error and gives false. Any 2xx answer also gives false; only a bad-status
    // answer of 412 gives true.
    co_await client->get(url, ownFingerprint_);
    co_return false;
  } catch (const PeerRequestError& e) {
    co_return e.hasAnswer() && e.status() == 412;
  } catch (const std::exception&) {
    co_return false;
  }
}

}  // namespace qb
