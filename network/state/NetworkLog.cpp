#include "network/state/NetworkLog.h"

namespace qb {

void NetworkLogNotifier::addLogLine(const QString& text) {
  logger_.info(text);
  QList<LogEntry> next = state();
  next.push_back(LogEntry{DateTime::currentDateTime(), text});
  if (next.size() > kNetworkLogCapacity) next.remove(0, next.size() - kNetworkLogCapacity);
  setState(std::move(next));
}

void NetworkLogNotifier::clear() { setState({}); }

}  // namespace qb
