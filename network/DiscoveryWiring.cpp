#include "network/discovery/DiscoveryProviders.h"

#include "core/Identity.h"
#include "core/Logger.h"
#include "core/SettingsState.h"
#include "network/NetworkProviders.h"
#include "network/state/FavoriteDevices.h"
#include "network/state/NetworkLog.h"

// The container's discovery context and the start of the network services: the place where
// discovery meets the server, the identity and the peer client.

namespace qb {

namespace {

// Free coroutines: the context's functions only forward to them, so no coroutine refers to the
// captures of a function object.
QCoro::Task<void> updateFavorite(AppContainer* c, QString fingerprint, QString alias, QString ip, int port) {
  try {
    auto update = c->read(favoriteDevicesProvider).dispatch(UpdateFavoriteAddressAction{fingerprint, alias, ip, port});
    co_await update;
  } catch (const std::exception& e) {
    // The device stays listed; only its favourite keeps the old address.
    Logger(QStringLiteral("NearbyDevices")).warning(QStringLiteral("Failed to update favourite address"),
                                                    QString::fromUtf8(e.what()));
  }
}

QCoro::Task<std::optional<Device>> fetchInfo(AppContainer* c, bool announce, QString ip, int port,
                                             std::optional<QString> expected) {
  // Held until the answer: a change of identity makes a new service meanwhile.
  const std::shared_ptr<PeerRequestService> service = peerRequests(*c);
  std::optional<Device> device = co_await service->fetchDeviceInfo(announce, ip, port, expected);
  co_return device;
}

QCoro::Task<std::optional<Device>> hello(AppContainer* c, QString ip, int port, std::optional<QString> expected) {
  const std::shared_ptr<PeerRequestService> service = peerRequests(*c);
  std::optional<Device> device = co_await service->sendHello(ip, port, expected);
  co_return device;
}

}  // namespace

QCoro::Task<void> startNetworkServices(AppContainer& container, std::function<void(const QString&)> onServerError) {
  container.read(networkStateProvider).dispatchNow(ScheduleNetworkRefreshAction{});
  try {
    co_await startServerFromSettings(container);
  } catch (const std::exception& e) {
    if (onServerError) onServerError(QString::fromUtf8(e.what()));
  }
  co_await firstScan(container);
}

DiscoveryContext containerDiscoveryContext(AppContainer& container) {
  AppContainer* c = &container;
  DiscoveryContext context;
  context.settings = [c] {
    const SettingsState& s = c->read(settingsProvider).state();
    return DiscoverySettings{s.port, s.multicastScan, s.multicastGroup, s.multicastPort, s.fullNetScan, s.scanIpRange};
  };
  context.server = [c]() -> std::optional<RunningServer> {
    const std::optional<ServerState>& server = c->read(serverProvider).state();
    if (!server) return std::nullopt;
    return RunningServer{server->alias, server->port};
  };
  context.ownFingerprint = [c] { return c->read(securityContextProvider).state().certificateHash; };
  context.localIps = [c] { return c->read(networkStateProvider).state().localIps; };
  context.favorites = [c] { return c->read(favoriteDevicesProvider).state(); };
  context.updateFavoriteAddress = [c](QString fingerprint, QString alias, QString ip, int port) {
    return updateFavorite(c, std::move(fingerprint), std::move(alias), std::move(ip), port);
  };
  context.addLogLine = [c](const QString& line) { addLogLine(*c, line); };
  context.fetchDeviceInfo = [c](bool announce, QString ip, int port, std::optional<QString> expected) {
    return fetchInfo(c, announce, std::move(ip), port, std::move(expected));
  };
  context.sendHello = [c](QString ip, int port, std::optional<QString> expected) {
    return hello(c, std::move(ip), port, std::move(expected));
  };
  return context;
}

}  // namespace qb
