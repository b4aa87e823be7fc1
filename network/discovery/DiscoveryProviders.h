#pragma once

// The container's discovery providers and the listener of the network state.

#include "core/AppContainer.h"
#include "network/discovery/DiscoveryContext.h"
#include "network/discovery/MulticastService.h"
#include "network/discovery/NearbyDevicesNotifier.h"
#include "network/discovery/NetworkScanService.h"
#include "network/discovery/NetworkStateNotifier.h"

#include <QObject>
#include <QTimer>

#include <functional>

namespace qb {

// Discovery's view of the rest of the container (settings, server, identity, favourites,
// network log, peer client).
DiscoveryContext containerDiscoveryContext(AppContainer& container);

// The container's nearby-devices notifier and multicast service (they refer to each other).
NearbyDevicesNotifier& nearbyDevicesOf(AppContainer& container);
MulticastService& multicastServiceOf(AppContainer& container);

inline const Provider<DiscoveryContext> discoveryContextProvider{
    "discoveryContextProvider",
    [](AppContainer& c) { return std::make_shared<DiscoveryContext>(containerDiscoveryContext(c)); }};

// The local addresses; right after it is made it reads them once, from the event loop, so that
// listeners registered right after the first read see the first state too.
inline const Provider<NetworkStateNotifier> networkStateProvider{
    "networkStateProvider", [](AppContainer&) { return std::make_shared<NetworkStateNotifier>(); },
    [](AppContainer&, NetworkStateNotifier& notifier) {
      QTimer::singleShot(0, &notifier, [&notifier] { notifier.dispatch(RefreshNetworkAction{}); });
    }};

inline const Provider<MulticastService> multicastServiceProvider{
    "multicastServiceProvider", [](AppContainer& c) {
      return std::make_shared<MulticastService>(c.read(discoveryContextProvider), [&c]() -> NearbyDevicesNotifier& {
        return nearbyDevicesOf(c);
      });
    }};

inline const Provider<NearbyDevicesNotifier> nearbyDevicesProvider{
    "nearbyDevicesProvider", [](AppContainer& c) {
      return std::make_shared<NearbyDevicesNotifier>(c.read(discoveryContextProvider), [&c]() -> MulticastService& {
        return multicastServiceOf(c);
      });
    }};

inline const Provider<NetworkScanService> networkScanServiceProvider{
    "networkScanServiceProvider", [](AppContainer& c) {
      return std::make_shared<NetworkScanService>(c.read(discoveryContextProvider), [&c]() -> NearbyDevicesNotifier& {
        return nearbyDevicesOf(c);
      });
    }};

// Applies the multicast setting; with multicast discovery off, probes the listed devices again.
QCoro::Task<void> onNetworkStateChanged(NearbyDevicesNotifier& nearby);

// Runs onNetworkStateChanged on every new network state, for as long as `context` lives. When the
// first state has been read already, it runs once for it too.
void listenToNetworkState(AppContainer& container, QObject* context);

// The start-up scan once the server runs: favourites and the IP range, not the /24 networks.
QCoro::Task<void> firstScan(AppContainer& container);

// The network side of the start after the first frame, in order: the 5-second refresh of the
// local addresses, the server from the settings (a failure goes to `onServerError`, then the
// start goes on) and the first scan.
QCoro::Task<void> startNetworkServices(AppContainer& container,
                                       std::function<void(const QString& error)> onServerError = {});

}  // namespace qb
