#include "network/server/PeerRoutes.h"

#include "core/LogText.h"
#include "core/Logger.h"
#include "core/Platform.h"
#include "core/model/Json.h"
#include "network/client/PeerRequests.h"
#include "network/discovery/AnnouncementGate.h"
#include "network/discovery/NearbyDevicesNotifier.h"
#include "network/http/JsonResponse.h"
#include "network/server/RouteBodies.h"
#include "network/state/FavoriteDevices.h"

#include <QDateTime>
#include <QTimer>

#include <algorithm>

namespace qb {

namespace {

// Runs the window's show action to its end; whatever it ends with is ignored.
QCoro::Task<void> showIgnoringErrors(std::function<QCoro::Task<void>()> show) {
  try {
    co_await show();
  } catch (...) {
  }
}

}  // namespace

QString presentedFingerprint(const HttpRequest& request) { return fingerprintOfCertificate(request.peerCertificate()); }

std::optional<FavoriteDevice> pairedCaller(const QList<FavoriteDevice>& favorites, const HttpRequest& request,
                                           const QString& pairId) {
  auto favorite = matchesPairId(favorites, pairId);
  if (!favorite || !favorite->pairId || favorite->fingerprint != presentedFingerprint(request)) return std::nullopt;
  return favorite;
}

PeerRouteHandlers::PeerRouteHandlers(ServerContext& context, int receiveIdleTimeoutMs)
    : context_(context), receiveIdleTimeoutMs_(receiveIdleTimeoutMs), receiveWatch_(std::make_unique<QTimer>()) {
  receiveWatch_->setInterval(std::clamp(receiveIdleTimeoutMs_ / 6, 50, 5000));
  QObject::connect(receiveWatch_.get(), &QTimer::timeout, [this] { checkReceiveIdle(); });
}

void PeerRouteHandlers::noteReceiveActivity() {
  receiveActivityMs_ = QDateTime::currentMSecsSinceEpoch();
  if (!receiveWatch_->isActive()) receiveWatch_->start();
}

void PeerRouteHandlers::checkReceiveIdle() {
  const auto state = context_.stateOrNull();
  if (!state || !state->session) {
    receiveWatch_->stop();
    return;
  }
  if (state->session->status != SessionStatus::sending) return;
  if (QDateTime::currentMSecsSinceEpoch() - receiveActivityMs_ < receiveIdleTimeoutMs_) return;
  context_.exchange().addLogLine(QStringLiteral("[TCP] Receive session %1 timed out: no data from %2")
                                     .arg(state->session->sessionId, state->session->sender.ip));
  receiveWatch_->stop();
  cancelReceiveSession();
}

RegisterDto PeerRouteHandlers::ownDescription(const QString& alias, const QString& fingerprint, int port) const {
  return ownRegisterDto(alias, fingerprint, port, context_.exchange().deviceInfo());
}

QCoro::Task<HttpResponse> PeerRouteHandlers::handleInfoRequest(std::shared_ptr<HttpRequest> request, QString alias,
                                                               QString fingerprint, int port) {
  const auto deviceId = request->queryValue(QStringLiteral("deviceId"));
  if (deviceId && *deviceId == fingerprint) co_return jsonResponse(412, "Self-discovered");
  const RegisterDto dto = ownDescription(alias, fingerprint, port);
  if (request->queryValue(QStringLiteral("announce"))) {
    // Each caller's announcements pass the same limits as multicast ones: at most one probe back
    // per caller at a time, and a rate per address.
    const QString ip = callerIpOf(*request);
    bool v4 = false;
    const quint32 address = request->peerAddress().toIPv4Address(&v4);
    AnnouncementGate& gate = context_.exchange().announcers();
    if (v4 && gate.admit(address)) {
      context_.exchange().addLogLine(QStringLiteral("[TCP] Received /INFO from %1").arg(ip));
      QPointer<AnnouncementGate> alive(&gate);
      QTimer::singleShot(0, &gate, [this, alive, ip, port] {
        if (alive) alive->submit(QStringLiteral("info|") + ip, [this, ip, port] { return registerAfterInfo(ip, port); });
      });
    }
  }
  co_return jsonResponse(200, dto.toJson());
}

QCoro::Task<void> PeerRouteHandlers::registerAfterInfo(QString ip, int port) {
  NearbyDevicesNotifier& nearby = context_.exchange().nearby();
  QPointer<StoreBase> alive(&nearby);
  if (nearby.state().devices.contains(ip)) co_return;
  const std::optional<Device> device = co_await nearby.requestDeviceInfo(ip, port, false);
  if (device && alive) nearby.addOrUpdateDevice(*device);
}

QCoro::Task<HttpResponse> PeerRouteHandlers::handleHelloRequest(std::shared_ptr<HttpRequest> request, QString alias,
                                                                QString fingerprint, int port) {
  const RegisterDto body = co_await readJsonBody<RegisterDto>(*request);
  if (body.fingerprint == fingerprint) co_return jsonResponse(412, "Self-discovered");
  if (!body.version.startsWith(QLatin1Char('Q'))) co_return jsonResponse(405, "Not allowed");
  // Only the device itself may say where it is and what it is called.
  if (body.fingerprint != presentedFingerprint(*request)) co_return jsonResponse(403, "No permission");
  const QString ip = callerIpOf(*request);
  const ExchangeContext& exchange = context_.exchange();
  exchange.addLogLine(QStringLiteral("[TCP] Received /HELLO from %1, %2").arg(logSafeText(body.alias), ip));
  const Device device = body.toDevice(ip, port);
  exchange.nearby().addOrUpdateDevice(device);
  co_await exchange.updateFavoriteAddress(body.fingerprint, body.alias, ip, device.port);
  co_return jsonResponse(200, ownDescription(alias, fingerprint, port).toJson());
}

QCoro::Task<HttpResponse> PeerRouteHandlers::handleNotifyRequest(std::shared_ptr<HttpRequest> request) {
  const NotifyDto body = co_await readJsonBody<NotifyDto>(*request);
  const ExchangeContext& exchange = context_.exchange();
  exchange.addLogLine(QStringLiteral("[TCP] Received /NOTIFY:%1 from %2").arg(body.code).arg(callerIpOf(*request)));
  if (!pairedCaller(exchange.favorites(), *request, body.pairId)) co_return jsonResponse(401, "Unpaired devices");
  co_return jsonResponse(200, "OK");
}

QCoro::Task<HttpResponse> PeerRouteHandlers::handleShowRequest(std::shared_ptr<HttpRequest> request) {
  const auto token = request->queryValue(QStringLiteral("token"));
  if (token && *token == QLatin1String(applicationIdentifier) && isDesktop()) {
    showIgnoringErrors(context_.exchange().showWindow);  // not awaited
    co_return jsonResponse(200);
  }
  co_return jsonResponse(403);
}

void registerPeerRoutes(PeerRouteHandlers& handlers, const QString& alias, const QString& fingerprint, int port,
                        HttpRouter& router) {
  PeerRouteHandlers* h = &handlers;
  router.add("GET", apiRoutePath(ApiRoute::info), [h, alias, fingerprint, port](std::shared_ptr<HttpRequest> r) {
    return h->handleInfoRequest(std::move(r), alias, fingerprint, port);
  });
  router.add("POST", apiRoutePath(ApiRoute::hello), [h, alias, fingerprint, port](std::shared_ptr<HttpRequest> r) {
    return h->handleHelloRequest(std::move(r), alias, fingerprint, port);
  });
  router.add("POST", apiRoutePath(ApiRoute::pair), [h, alias, fingerprint, port](std::shared_ptr<HttpRequest> r) {
    return h->handlePairRequest(std::move(r), alias, fingerprint, port);
  });
  router.add("POST", apiRoutePath(ApiRoute::notify),
             [h](std::shared_ptr<HttpRequest> r) { return h->handleNotifyRequest(std::move(r)); });
  router.add("POST", apiRoutePath(ApiRoute::copy),
             [h](std::shared_ptr<HttpRequest> r) { return h->handleCopyRequest(std::move(r)); });
  router.add("POST", apiRoutePath(ApiRoute::paste),
             [h](std::shared_ptr<HttpRequest> r) { return h->handlePasteRequest(std::move(r)); });
  router.add("POST", apiRoutePath(ApiRoute::upload),
             [h](std::shared_ptr<HttpRequest> r) { return h->handleUploadRequest(std::move(r)); });
  router.add("POST", apiRoutePath(ApiRoute::cancel),
             [h](std::shared_ptr<HttpRequest> r) { return h->handleCancelRequest(std::move(r)); });
  router.add("POST", apiRoutePath(ApiRoute::show),
             [h](std::shared_ptr<HttpRequest> r) { return h->handleShowRequest(std::move(r)); });
}

}  // namespace qb
