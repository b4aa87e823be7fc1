/*
 * Gives access to the container's nearby-devices notifier and multicast service, and ties
 * network-state changes to them: each new state re-applies the multicast setting and, with
 * multicast off, rechecks listed devices.
 */
#include "network/discovery/DiscoveryProviders.h"

#include "core/Logger.h"
#include "core/SettingsState.h"
#include "network/state/NetworkLog.h"

#include <stdexcept>

namespace qb {

NearbyDevicesNotifier& nearbyDevicesOf(AppContainer& container) { return container.read(nearbyDevicesProvider); }
MulticastService& multicastServiceOf(AppContainer& container) { return container.read(multicastServiceProvider); }

// The QPointer guards the notifier across the await, so the recheck is skipped if it is destroyed
// meanwhile; with multicast on, applyMulticastSetting rechecks listed devices itself while the
// server runs.
QCoro::Task<void> onNetworkStateChanged(NearbyDevicesNotifier& nearby) {
  QPointer<StoreBase> alive(&nearby);
  const bool multicastOn = co_await nearby.applyMulticastSetting();
  if (!multicastOn && alive) co_await nearby.recheckKnownDevices();
}

void listenToNetworkState(AppContainer& container, QObject* context) {
  NetworkStateNotifier& network = container.read(networkStateProvider);
  AppContainer* c = &container;
  network.listen(context, [c](const NetworkState&) { onNetworkStateChanged(c->read(nearbyDevicesProvider)); });
  // A state read before listen was called raises no event, so it is handled once from the event
  // loop; the timer is tied to context.
  if (network.state().initialized)
    QTimer::singleShot(0, context, [c] { onNetworkStateChanged(c->read(nearbyDevicesProvider)); });
}

QCoro::Task<void> firstScan(AppContainer& container) {
  co_await container.read(networkScanServiceProvider).scanNetwork(true);
}

}  // namespace qb
