#include "network/state/NetworkLog.h"

#include "core/LogText.h"

namespace qb {

void NetworkLogNotifier::addLogLine(const QString& text) {
  // Lines carry texts of peers: escaped and cut here, so that none can forge or flood a line.
  const QString line = logSafeText(text, kLogLineLimit);
  logger_.info(line);
  QList<LogEntry> next = state();
  next.push_back(LogEntry{DateTime::currentDateTime(), line});
  if (next.size() > kNetworkLogCapacity) next.remove(0, next.size() - kNetworkLogCapacity);
  setState(std::move(next));
}

void NetworkLogNotifier::clear() { setState({}); }

}  // namespace qb
