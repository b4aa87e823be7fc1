/*
 * Keeps the local address list in a store that changes only through two actions.
 * ScheduleNetworkRefreshAction starts the periodic tick, and each tick dispatches
 * RefreshNetworkAction, which reads source() for the addresses.
 */
#pragma once

// This machine's private IPv4 addresses, re-read every 5 seconds.

#include "core/State.h"
#include "core/model/States.h"
#include "network/discovery/LocalAddresses.h"

#include <QTimer>

#include <memory>

namespace qb {

class NetworkStateNotifier;

struct RefreshNetworkAction {
  QCoro::Task<NetworkState> reduce(NetworkStateNotifier& notifier);
};

struct ScheduleNetworkRefreshAction {
  NetworkState reduce(NetworkStateNotifier& notifier);
};

class NetworkStateNotifier : public ActionStore<NetworkStateNotifier, NetworkState> {
 public:
  static constexpr std::chrono::milliseconds kRefreshInterval{5000};

  // Both the address source and the interval can be passed in; the defaults read the system and
  // use kRefreshInterval.
  explicit NetworkStateNotifier(LocalAddressSource source = LocalAddressSource::system(),
                                std::chrono::milliseconds refreshInterval = kRefreshInterval);

  const LocalAddressSource& source() const { return source_; }
  // True once a schedule action has run, since schedule only ever sets the timer.
  bool refreshScheduled() const { return timer_ != nullptr; }

 private:
  // Only the schedule action may start or restart the timer.
  friend struct ScheduleNetworkRefreshAction;
  void schedule();

  LocalAddressSource source_;
  std::chrono::milliseconds interval_;
  std::unique_ptr<QTimer> timer_;
};

}  // namespace qb
