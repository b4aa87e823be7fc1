/*
 * Fills the nearby list by sending info probes, which announce this device, and hands the devices
 * found to the nearby notifier. Each batch of probes runs through a task queue. scanNetwork is the
 * main path: an optional multicast announce and a half-second pause, then the favourites not yet
 * listed, then, for a full scan, either the set range or the /24 network of each local address.
 * Addresses already listed or held as favourites are skipped. The notifier's scanning flag and
 * running addresses mark scans under way, and the subnet queues are kept per local address so a
 * rescan can cancel the earlier one.
 */
#include "network/discovery/NetworkScanService.h"

#include "network/discovery/IpAddress.h"
#include "network/discovery/NearbyDevicesNotifier.h"

#include <qcoro/qcorotimer.h>

namespace qb {

using namespace std::chrono_literals;

NetworkScanService::NetworkScanService(DiscoveryContext context, std::function<NearbyDevicesNotifier&()> nearby)
    : context_(std::move(context)), nearby_(std::move(nearby)) {}

// Each task captures this, so the service has to outlive the queue. The queue starts at once, and
// an empty result (no answer, or a probe that threw) never reaches onDevice.
std::shared_ptr<NetworkScanService::ProbeQueue> NetworkScanService::probeAddresses(
    const QStringList& addresses, int port, std::function<void(const Device&)> onDevice) {
  std::vector<ProbeQueue::Task> tasks;
  tasks.reserve(std::size_t(addresses.size()));
  for (const QString& address : addresses) {
    tasks.push_back([this, address, port]() -> QCoro::Task<std::optional<Device>> {
      std::optional<Device> device = co_await nearby_().requestDeviceInfo(address, port, true);
      co_return device;
    });
  }
  auto queue = ProbeQueue::create();
  queue->start(std::move(tasks), [onDevice = std::move(onDevice)](std::optional<Device> device) {
    if (device) onDevice(*device);
  });
  return queue;
}

// A favourite address that appears twice is probed once, with the port and fingerprint of its
// first favourite.
QCoro::Task<void> NetworkScanService::probeFavorites(QList<FavoriteDevice> favorites) {
  NearbyDevicesNotifier& nearby = nearby_();
  QSet<QString> seen;
  std::vector<ProbeQueue::Task> tasks;
  for (const FavoriteDevice& favorite : favorites) {
    if (seen.contains(favorite.ip)) continue;
    seen.insert(favorite.ip);
    if (nearby.state().devices.contains(favorite.ip)) continue;
    tasks.push_back([this, favorite]() -> QCoro::Task<std::optional<Device>> {
      std::optional<Device> device = co_await nearby_().requestDeviceInfo(favorite.ip, favorite.port, true, favorite.fingerprint);
      co_return device;
    });
  }
  // With nothing to probe, no queue is made and the call ends at once.
  if (tasks.empty()) co_return;
  auto queue = ProbeQueue::create();
  queue->start(std::move(tasks), [this](std::optional<Device> device) {
    if (device) nearby_().addOrUpdateDevice(*device);
  });
  co_await queue->untilClosed();
}

// A range of 10 addresses holding 3 favourites and 2 listed devices sends 5 probes. A range whose
// addresses are all skipped returns false, and scanNetwork then falls back to the subnets.
QCoro::Task<bool> NetworkScanService::scanIpRange(QSet<QString> excluded, int port, QString range) {
  const auto parsed = parseIpRange(range);
  if (!parsed) co_return false;
  const NearbyDevicesState& state = nearby_().state();
  QStringList addresses;
  // The counter is 64 bits wide so the loop still ends when the range reaches the top IPv4
  // address.
  for (std::uint64_t n = parsed->start; n <= parsed->end; ++n) {
    const QString address = ipToString(std::uint32_t(n));
    if (excluded.contains(address) || state.devices.contains(address)) continue;
    addresses << address;
  }
  if (addresses.isEmpty()) co_return false;
  auto queue = probeAddresses(addresses, port, [this](const Device& device) { nearby_().addOrUpdateDevice(device); });
  co_await queue->untilClosed();
  co_return true;
}

QCoro::Task<void> NetworkScanService::scanSubnet(QSet<QString> excluded, QString localIp, int port) {
  NearbyDevicesNotifier& nearby = nearby_();
  // A local address that is already being scanned is left alone; otherwise it stays in runningIps
  // until its queue closes.
  if (nearby.state().runningIps.contains(localIp)) co_return;
  nearby.addRunningIp(localIp);

  QStringList addresses;
  for (const QString& address : subnetAddresses(localIp)) {
    if (address == localIp || excluded.contains(address) || nearby.state().devices.contains(address)) continue;
    addresses << address;
  }
  if (addresses.isEmpty()) addresses << localIp;  // answered 412 by this device's own server
  // The earlier queue only stops handing out probes; probes already running still finish.
  if (auto previous = subnetQueues_.value(localIp)) previous->cancel();
  auto queue = probeAddresses(addresses, port, [this](const Device& device) { nearby_().addOrUpdateDevice(device); });
  subnetQueues_.insert(localIp, queue);
  co_await queue->untilClosed();
  nearby_().removeRunningIp(localIp);
}

QCoro::Task<void> NetworkScanService::scanNetwork(bool skipSubnet) {
  // Without a running server, nothing is scanned and the scanning flag stays untouched.
  if (!context_.server()) co_return;
  nearby_().setScanning(true);
  try {
    const DiscoverySettings settings = context_.settings();
    if (settings.multicastScan) {
      nearby_().announce();  // not waited for
      co_await QCoro::sleepFor(500ms);
    }
    const QList<FavoriteDevice> favorites = context_.favorites();
    co_await probeFavorites(favorites);
    if (settings.fullNetScan) {
      // The port and the excluded favourites are read again here, so a favourite saved while the
      // favourites were probed is also skipped.
      const int port = context_.settings().port;
      QSet<QString> excluded;
      for (const FavoriteDevice& favorite : context_.favorites()) excluded.insert(favorite.ip);
      bool rangeDone = false;
      if (settings.scanIpRange) {
        rangeDone = co_await scanIpRange(excluded, port, *settings.scanIpRange);
      }
      // The subnets are scanned when no range is set, or the range was invalid or left nothing to
      // probe, unless skipSubnet is set.
      if (!rangeDone && !skipSubnet) {
        std::vector<QCoro::Task<void>> scans;
        // QCoro tasks start when they are created, so every subnet is scanned side by side and the
        // next loop only waits for all of them.
        for (const QString& localIp : context_.localIps()) scans.push_back(scanSubnet(excluded, localIp, port));
        for (auto& scan : scans) co_await scan;
      }
    }
  } catch (...) {
    // A failed scan ends silently; the flag is reset below.
  }
  // Reached after success and after a caught failure alike.
  nearby_().setScanning(false);
}

QCoro::Task<void> NetworkScanService::refreshAndAnnounce() {
  if (!context_.server()) co_return;
  try {
    co_await nearby_().recheckKnownDevices();
    if (context_.settings().multicastScan) co_await nearby_().announce();
  } catch (...) {
  }
}

QCoro::Task<void> NetworkScanService::refreshDevices() {
  // Emptying the list first means a device has to answer this scan to be listed again.
  nearby_().clearNearbyDevices();
  co_await scanNetwork(false);
}

QCoro::Task<void> NetworkScanService::refreshUnlessScanning() {
  // Does nothing while scanNetwork's scanning flag is on.
  if (nearby_().state().scanningNow) co_return;
  co_await refreshAndAnnounce();
}

}  // namespace qb
