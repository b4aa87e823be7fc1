#pragma once

// Scans that fill the nearby list: the favourites, a set IP range and the /24 networks of the
// local addresses.

#include "network/discovery/DiscoveryContext.h"
#include "network/discovery/TaskQueue.h"

#include <QHash>
#include <QSet>

#include <functional>
#include <memory>

namespace qb {

class NearbyDevicesNotifier;

class NetworkScanService {
 public:
  using ProbeQueue = TaskQueue<std::optional<Device>>;

  NetworkScanService(DiscoveryContext context, std::function<NearbyDevicesNotifier&()> nearby);

  QCoro::Task<void> scanNetwork(bool skipSubnet = false);
  QCoro::Task<void> refreshAndAnnounce();
  QCoro::Task<void> refreshDevices();
  QCoro::Task<void> refreshUnlessScanning();

  QCoro::Task<void> probeFavorites(QList<FavoriteDevice> favorites);
  // True when the range was valid, had addresses left to probe and all were probed.
  QCoro::Task<bool> scanIpRange(QSet<QString> excluded, int port, QString range);
  QCoro::Task<void> scanSubnet(QSet<QString> excluded, QString localIp, int port);

  // A started queue of info probes (announce on), one per address; found devices go to onDevice.
  std::shared_ptr<ProbeQueue> probeAddresses(const QStringList& addresses, int port,
                                             std::function<void(const Device&)> onDevice);

  // The queue of the last /24 scan of a local address.
  std::shared_ptr<ProbeQueue> subnetQueue(const QString& localIp) const { return subnetQueues_.value(localIp); }

 private:
  DiscoveryContext context_;
  std::function<NearbyDevicesNotifier&()> nearby_;
  QHash<QString, std::shared_ptr<ProbeQueue>> subnetQueues_;
};

}  // namespace qb
