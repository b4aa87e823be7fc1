/*
 * Rate-limits announcements per source address with token buckets, and runs their call backs
 * through a bounded queue in which each key is held only once. submit queues a job, and startNext
 * starts jobs up to the in-flight limit; each finished job frees its slot and key and starts the
 * next. Drops from both paths share one counter, logged at the first drop and summed up when the
 * single-shot timer fires.
 */
#include "network/discovery/AnnouncementGate.h"

#include <QDateTime>

#include <algorithm>

namespace qb {

namespace {

// Runs `job` to its end; a failure ends it like a success.
QCoro::Task<void> runToEnd(AnnouncementGate::Job job) {
  // Swallowing the exception lets the task complete, so the callback set in startNext still runs
  // and releases the slot and the key.
  try {
    co_await job();
  } catch (...) {
  }
}

}  // namespace

AnnouncementGate::AnnouncementGate(std::function<void(const QString&)> addLogLine, AnnouncementLimits limits,
                                   QObject* parent)
    : QObject(parent), addLogLine_(std::move(addLogLine)), limits_(limits) {
  dropLog_.setSingleShot(true);
  dropLog_.setInterval(limits_.dropLogIntervalMs);
  connect(&dropLog_, &QTimer::timeout, this, &AnnouncementGate::logDrops);
}

bool AnnouncementGate::admit(quint32 source) {
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  auto refilled = [&](const Bucket& b) {
    // Example with the default limits: a bucket left at 2 tokens 3000 ms ago refills to min(10, 2
    // + 3) = 5, so this datagram is admitted and leaves 4.
    return std::min(limits_.burstPerSource, b.tokens + double(now - b.lastMs) / 1000.0 * limits_.perSourcePerSecond);
  };
  if (!buckets_.contains(source) && buckets_.size() >= limits_.maxSources) {
    // Forget the sources that have rested to a full bucket; a flood of new ones forgets all.
    for (auto it = buckets_.begin(); it != buckets_.end();)
      it = refilled(*it) >= limits_.burstPerSource ? buckets_.erase(it) : std::next(it);
    // If every remembered source is still draining, the whole table is cleared, giving each source
    // a fresh full bucket.
    if (buckets_.size() >= limits_.maxSources) buckets_.clear();
  }
  auto it = buckets_.find(source);
  if (it == buckets_.end()) it = buckets_.insert(source, Bucket{limits_.burstPerSource, now});
  it->tokens = refilled(*it);
  it->lastMs = now;
  if (it->tokens < 1) {
    drop();
    return false;
  }
  it->tokens -= 1;
  return true;
}

bool AnnouncementGate::submit(const QString& key, Job job, const std::function<void()>& accepted) {
  if (keys_.contains(key)) return false;  // the same call back is under way: nothing lost
  if (running_ >= limits_.maxInFlight && int(queue_.size()) >= limits_.maxQueued) {
    drop();
    return false;
  }
  if (accepted) accepted();
  keys_.insert(key);
  queue_.push_back({key, std::move(job)});
  startNext();
  return true;
}

void AnnouncementGate::drop() {
  ++droppedTotal_;
  // Only the first drop of an interval logs a line and arms the timer; later drops only count
  // until logDrops resets the count.
  if (droppedSinceLog_++ == 0) {
    addLogLine_(QStringLiteral("[UDP] Too many announcements: dropping some"));
    dropLog_.start();
  }
}

void AnnouncementGate::logDrops() {
  if (droppedSinceLog_ > 1)
    addLogLine_(QStringLiteral("[UDP] Dropped %1 announcements in %2 s")
                    .arg(droppedSinceLog_)
                    .arg(limits_.dropLogIntervalMs / 1000));
  droppedSinceLog_ = 0;
}

void AnnouncementGate::startNext() {
  while (running_ < limits_.maxInFlight && !queue_.empty()) {
    Waiting next = std::move(queue_.front());
    queue_.pop_front();
    ++running_;
    QCoro::connect(runToEnd(std::move(next.job)), this, [this, key = std::move(next.key)] {
      --running_;
      keys_.remove(key);
      startNext();
    });
  }
}

}  // namespace qb
