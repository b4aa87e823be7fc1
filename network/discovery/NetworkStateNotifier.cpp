/*
 * Reduces the two network actions. A refresh reads the local addresses and yields a new state only
 * on the first read or when the list changed. Scheduling starts a repeating timer that dispatches
 * a refresh on each tick.
 */
#include "network/discovery/NetworkStateNotifier.h"

#include "core/Logger.h"

namespace qb {

namespace {
const Logger& networkInfoLog() {
  static const Logger log(QStringLiteral("NetworkInfo"));
  return log;
}
}  // namespace

QCoro::Task<NetworkState> RefreshNetworkAction::reduce(NetworkStateNotifier& notifier) {
  const QStringList ips = localIpAddresses(notifier.source());
  const NetworkState& current = notifier.state();
  // The first refresh always logs and stores its result, even an empty list, because initialized
  // starts false.
  if (current.initialized && current.localIps == ips) co_return current;
  networkInfoLog().info(QStringLiteral("Network state: [%1]").arg(ips.join(QStringLiteral(", "))));
  co_return NetworkState{ips, true};
}

NetworkState ScheduleNetworkRefreshAction::reduce(NetworkStateNotifier& notifier) {
  notifier.schedule();
  // Scheduling leaves the state as it is.
  return notifier.state();
}

NetworkStateNotifier::NetworkStateNotifier(LocalAddressSource source, std::chrono::milliseconds refreshInterval)
    : ActionStore(NetworkState{}), source_(std::move(source)), interval_(refreshInterval) {}

void NetworkStateNotifier::schedule() {
  timer_ = std::make_unique<QTimer>();  // replaces (and so stops) the previous tick
  timer_->setInterval(interval_);
  // The timer is owned by timer_, so replacing it also drops its connection.
  QObject::connect(timer_.get(), &QTimer::timeout, this, [this] { dispatch(RefreshNetworkAction{}); });
  timer_->start();
}

}  // namespace qb
