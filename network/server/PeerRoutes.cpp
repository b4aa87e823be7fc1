#include "network/server/PeerRoutes.h"

#include "core/Platform.h"
#include "core/Providers.h"
#include "core/model/Json.h"
#include "network/discovery/DiscoveryProviders.h"
#include "network/http/JsonResponse.h"
#include "network/state/FavoriteDevices.h"
#include "network/state/NetworkLog.h"

#include <QTimer>

namespace qb {

namespace {

template <class T>
QCoro::Task<std::optional<T>> readBody(const std::shared_ptr<HttpRequest>& request) {
  const QByteArray body = co_await request->readAll(kJsonBodyLimit);
  co_return parseJson<T>(body);
}

HttpResponse malformed() { return jsonResponse(400, "Request body malformed"); }

// Runs the window's show action to its end; whatever it ends with is ignored.
QCoro::Task<void> showIgnoringErrors(std::function<QCoro::Task<void>()> show) {
  try {
    co_await show();
  } catch (...) {
  }
}

}  // namespace

RegisterDto PeerRouteHandlers::ownRegisterDto(const QString& alias, const QString& fingerprint, int port) const {
  const DeviceInfo info = context_.container().read(deviceInfoProvider).state();
  RegisterDto dto;
  dto.alias = alias;
  dto.deviceModel = info.deviceModel;
  dto.deviceType = info.deviceType;
  dto.fingerprint = fingerprint;
  dto.port = port;
  dto.version = QString::fromLatin1(kProtocolVersionText);
  return dto;
}

QCoro::Task<HttpResponse> PeerRouteHandlers::handleInfoRequest(std::shared_ptr<HttpRequest> request, QString alias,
                                                               QString fingerprint, int port) {
  const auto deviceId = request->queryValue(QStringLiteral("deviceId"));
  if (deviceId && *deviceId == fingerprint) co_return jsonResponse(412, "Self-discovered");
  const RegisterDto dto = ownRegisterDto(alias, fingerprint, port);
  if (request->queryValue(QStringLiteral("announce"))) {
    const QString ip = callerIpOf(*request);
    addLogLine(context_.container(), QStringLiteral("[TCP] Received /INFO from %1").arg(ip));
    auto& nearby = context_.container().read(nearbyDevicesProvider);
    QTimer::singleShot(0, &nearby, [this, ip, port] { registerAfterInfo(ip, port); });
  }
  co_return jsonResponse(200, dto.toJson());
}

QCoro::Task<void> PeerRouteHandlers::registerAfterInfo(QString ip, int port) {
  auto& nearby = context_.container().read(nearbyDevicesProvider);
  QPointer<StoreBase> alive(&nearby);
  if (nearby.state().devices.contains(ip)) co_return;
  const std::optional<Device> device = co_await nearby.requestDeviceInfo(ip, port, false);
  if (device && alive) nearby.addOrUpdateDevice(*device);
}

QCoro::Task<HttpResponse> PeerRouteHandlers::handleHelloRequest(std::shared_ptr<HttpRequest> request, QString alias,
                                                                QString fingerprint, int port) {
  const std::optional<RegisterDto> body = co_await readBody<RegisterDto>(request);
  if (!body) co_return malformed();
  if (body->fingerprint == fingerprint) co_return jsonResponse(412, "Self-discovered");
  if (!body->version.startsWith(QLatin1Char('Q'))) co_return jsonResponse(405, "Not allowed");
  const QString ip = callerIpOf(*request);
  AppContainer& container = context_.container();
  addLogLine(container, QStringLiteral("[TCP] Received /HELLO from %1, %2").arg(body->alias, ip));
  const Device device = body->toDevice(ip, port);
  container.read(nearbyDevicesProvider).addOrUpdateDevice(device);
  // Named first: g++ 12 destroys an aggregate temporary of a co_await expression twice.
  UpdateFavoriteAddressAction update{body->fingerprint, body->alias, ip, device.port};
  co_await container.read(favoriteDevicesProvider).dispatch(std::move(update));
  co_return jsonResponse(200, ownRegisterDto(alias, fingerprint, port).toJson());
}

QCoro::Task<HttpResponse> PeerRouteHandlers::handleNotifyRequest(std::shared_ptr<HttpRequest> request) {
  const std::optional<NotifyDto> body = co_await readBody<NotifyDto>(request);
  if (!body) co_return malformed();
  AppContainer& container = context_.container();
  addLogLine(container, QStringLiteral("[TCP] Received /NOTIFY:%1 from %2").arg(body->code).arg(callerIpOf(*request)));
  const auto favorite = matchesPairId(container.read(favoriteDevicesProvider).state(), body->pairId);
  if (!favorite || !favorite->pairId) co_return jsonResponse(401, "Unpaired devices");
  co_return jsonResponse(200, "OK");
}

QCoro::Task<HttpResponse> PeerRouteHandlers::handleShowRequest(std::shared_ptr<HttpRequest> request) {
  const auto token = request->queryValue(QStringLiteral("token"));
  if (token && *token == QLatin1String(applicationIdentifier) && isDesktop()) {
    const auto& hooks = context_.container().read(peerWindowHooksProvider);
    if (hooks.showWindow) showIgnoringErrors(hooks.showWindow);  // not awaited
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
