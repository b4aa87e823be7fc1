#pragma once

// The network log: the last 300 protocol events of this run, oldest first. Each line also goes to
// the program's log at INFO on "Network".

#include "core/AppContainer.h"
#include "core/Logger.h"
#include "core/State.h"
#include "core/model/States.h"

#include <QList>
#include <QPointer>

#include <functional>

namespace qb {

inline constexpr int kNetworkLogCapacity = 300;

class NetworkLogNotifier : public Store<QList<LogEntry>> {
 public:
  void addLogLine(const QString& text);
  void clear();

 private:
  Logger logger_{"Network"};
};

inline const Provider<NetworkLogNotifier> networkLogProvider{
    "networkLogProvider", [](AppContainer&) { return std::make_shared<NetworkLogNotifier>(); }};

// The one way the peer network writes the network log.
inline void addLogLine(AppContainer& container, const QString& text) {
  container.read(networkLogProvider).addLogLine(text);
}

// addLogLine as a function for calls that may outlive the container: then lines are dropped.
inline std::function<void(const QString&)> networkLogWriter(AppContainer& container) {
  QPointer<NetworkLogNotifier> log(&container.read(networkLogProvider));
  return [log](const QString& text) {
    if (log) log->addLogLine(text);
  };
}

}  // namespace qb
