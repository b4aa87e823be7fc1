/*
 * Serves this device's own routes and the helpers that every feature's routes share. routes()
 * binds each handler to the ServedDevice of the current start, and addPeerRoutes wraps each
 * handler so the router calls it with its route's body limit. Info answers with this device's
 * description and may queue a probe back through the announcement gate. Hello records the caller
 * as a nearby device and refreshes its favourite address, and notify checks that the caller is
 * paired. Show brings the window forward for a second local start, at most once per interval.
 */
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
  // Any exception from the show action is swallowed here, including one thrown by the call itself,
  // so the show route can start it and never see an error.
  try {
    co_await show();
  } catch (...) {
  }
}

}  // namespace

// Identity comes from the TLS connection's certificate, not from anything the request body says.
QString presentedFingerprint(const HttpRequest& request) { return fingerprintOfCertificate(request.peerCertificate()); }

std::optional<FavoriteDevice> pairedCaller(const QList<FavoriteDevice>& favorites, const HttpRequest& request,
                                           const QString& pairId) {
  // All three must hold: a favourite with this id exists, it has a pairing id, and its stored
  // fingerprint equals the presented one. For example, a favourite with the right id but a
  // different certificate yields none.
  auto favorite = matchesPairId(favorites, pairId);
  if (!favorite || !favorite->pairId || favorite->fingerprint != presentedFingerprint(request)) return std::nullopt;
  return favorite;
}

// Built anew on each call, so the deviceInfo callback's current value shows in every answer, while
// alias, fingerprint and port come from this start.
RegisterDto ownDescription(const ServerContext& context, const ServedDevice& self) {
  return ownRegisterDto(self.alias, self.fingerprint, self.port, context.device().deviceInfo());
}

void addPeerRoutes(const QList<PeerRoute>& routes, HttpRouter& router) {
  for (const PeerRoute& route : routes) {
    router.add(route.method, apiRoutePath(route.route),
               [handler = route.handler, limit = route.bodyLimit](std::shared_ptr<HttpRequest> request) {
                 return handler(std::move(request), limit);
               });
  }
}

DeviceRoutes::DeviceRoutes(ServerContext& context) : context_(context) {}

QList<PeerRoute> DeviceRoutes::routes(const ServedDevice& self) {
  // Handlers hold the feature by raw pointer and self by value, so each start's router answers
  // with the alias and port it was started under.
  DeviceRoutes* h = this;
  // Info and show read no body, so their limit is 0; hello and notify read JSON of at most
  // kSmallJsonBodyLimit (64 KiB).
  return {
      {"GET", ApiRoute::info, 0,
       [h, self](std::shared_ptr<HttpRequest> r, qint64) { return h->handleInfoRequest(std::move(r), self); }},
      {"POST", ApiRoute::hello, kSmallJsonBodyLimit,
       [h, self](std::shared_ptr<HttpRequest> r, qint64 limit) {
         return h->handleHelloRequest(std::move(r), limit, self);
       }},
      {"POST", ApiRoute::notify, kSmallJsonBodyLimit,
       [h](std::shared_ptr<HttpRequest> r, qint64 limit) { return h->handleNotifyRequest(std::move(r), limit); }},
      {"POST", ApiRoute::show, 0,
       [h, self](std::shared_ptr<HttpRequest> r, qint64) { return h->handleShowRequest(std::move(r), self); }},
  };
}

QCoro::Task<HttpResponse> DeviceRoutes::handleInfoRequest(std::shared_ptr<HttpRequest> request, ServedDevice self) {
  const auto deviceId = request->queryValue(QStringLiteral("deviceId"));
  // A deviceId equal to this device's fingerprint is answered 412 before any logging or probing.
  if (deviceId && *deviceId == self.fingerprint) co_return jsonResponse(412, "Self-discovered");
  const RegisterDto dto = ownDescription(context_, self);
  // The probe back targets the caller's address at this server's own port.
  const int port = self.port;
  // Only the presence of "announce" matters; any value, even an empty one, asks for the probe.
  if (request->queryValue(QStringLiteral("announce"))) {
    // Each caller's announcements pass the same limits as multicast ones: at most one probe back
    // per caller at a time, and a rate per address.
    const QString ip = callerIpOf(*request);
    // The gate is keyed by an IPv4 address, so admit() is asked only when the conversion
    // succeeded; IPv6 callers never get a probe back.
    bool v4 = false;
    const quint32 address = request->peerAddress().toIPv4Address(&v4);
    AnnouncementGate& gate = context_.device().announcers();
    if (v4 && gate.admit(address)) {
      context_.device().addLogLine(QStringLiteral("[TCP] Received /INFO from %1").arg(ip));
      QPointer<AnnouncementGate> alive(&gate);
      // The submission is deferred through the event loop with the gate as context, so it runs
      // after this handler returns; the "info|" key plus ip groups the submissions per caller.
      QTimer::singleShot(0, &gate, [this, alive, ip, port] {
        if (alive) alive->submit(QStringLiteral("info|") + ip, [this, ip, port] { return registerAfterInfo(ip, port); });
      });
    }
  }
  co_return jsonResponse(200, dto.toJson());
}

QCoro::Task<void> DeviceRoutes::registerAfterInfo(QString ip, int port) {
  NearbyDevicesNotifier& nearby = context_.device().nearby();
  // Taken before the await, so the result is dropped if the notifier is destroyed while the info
  // request runs.
  QPointer<StoreBase> alive(&nearby);
  // A caller already listed under its ip is not probed again.
  if (nearby.state().devices.contains(ip)) co_return;
  const std::optional<Device> device = co_await nearby.requestDeviceInfo(ip, port, false);
  if (device && alive) nearby.addOrUpdateDevice(*device);
}

QCoro::Task<HttpResponse> DeviceRoutes::handleHelloRequest(std::shared_ptr<HttpRequest> request, qint64 bodyLimit,
                                                           ServedDevice self) {
  // readJsonBody throws HttpError for oversized or malformed bodies, so the checks below only ever
  // see a parsed RegisterDto.
  const RegisterDto body = co_await readJsonBody<RegisterDto>(*request, bodyLimit);
  if (body.fingerprint == self.fingerprint) co_return jsonResponse(412, "Self-discovered");
  // The version check runs before the certificate check; for example, "2.0" gets 405 while "Q1"
  // goes on.
  if (!body.version.startsWith(QLatin1Char('Q'))) co_return jsonResponse(405, "Not allowed");
  // Only the device itself may say where it is and what it is called.
  if (body.fingerprint != presentedFingerprint(*request)) co_return jsonResponse(403, "No permission");
  const QString ip = callerIpOf(*request);
  const DeviceRoutesContext& routes = context_.device();
  routes.addLogLine(QStringLiteral("[TCP] Received /HELLO from %1, %2").arg(logSafeText(body.alias), ip));
  const Device device = body.toDevice(ip, self.port);
  routes.nearby().addOrUpdateDevice(device);
  routes.nearby().noteGreeting(ip, body.fingerprint);
  // This is awaited, so the reply goes out only after the favourite change has finished.
  co_await routes.updateFavoriteAddress(body.fingerprint, body.alias, ip, device.port);
  co_return jsonResponse(200, ownDescription(context_, self).toJson());
}

QCoro::Task<HttpResponse> DeviceRoutes::handleNotifyRequest(std::shared_ptr<HttpRequest> request, qint64 bodyLimit) {
  const NotifyDto body = co_await readJsonBody<NotifyDto>(*request, bodyLimit);
  const DeviceRoutesContext& routes = context_.device();
  // The request is logged before the pairing check, so notifies from unpaired callers also appear
  // in the log.
  routes.addLogLine(QStringLiteral("[TCP] Received /NOTIFY:%1 from %2").arg(body.code).arg(callerIpOf(*request)));
  if (!pairedCaller(routes.favorites(), *request, body.pairId)) co_return jsonResponse(401, "Unpaired devices");
  co_return jsonResponse(200, "OK");
}

QCoro::Task<HttpResponse> DeviceRoutes::handleShowRequest(std::shared_ptr<HttpRequest> request, ServedDevice self) {
  const auto token = request->queryValue(QStringLiteral("token"));
  // The token is no secret: the caller must be a start of this program on this machine, which
  // presents this device's own key.
  const bool ownStart = request->peerAddress().isLoopback() && presentedFingerprint(*request) == self.fingerprint;
  // All four must hold; on a platform that is not a desktop, even a correct local start gets 403.
  if (token && *token == QLatin1String(applicationIdentifier) && ownStart && isDesktop()) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The first show always passes, and later ones pass once kShowIntervalMs (1000 ms) has
    // elapsed. For example, calls at 0, 400 and 1200 ms raise the window at 0 and 1200 only. Calls
    // inside the interval still get 200.
    if (!lastShowMs_ || now - *lastShowMs_ >= kShowIntervalMs) {
      lastShowMs_ = now;
      showIgnoringErrors(context_.device().showWindow);  // not awaited
    }
    co_return jsonResponse(200);
  }
  co_return jsonResponse(403);
}

}  // namespace qb
