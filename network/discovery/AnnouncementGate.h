#pragma once

// What one source on the network can make discovery do. Every announcement (multicast or an
// info request with "announce") that would make this device call back passes through here: a
// rate limit per source address, at most one call back in flight or waiting per key (address and
// fingerprint), a bounded number in flight and waiting in all. What is dropped is counted and
// logged once per interval with its count, not line by line.

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <deque>
#include <functional>

namespace qb {

struct AnnouncementLimits {
  // Token bucket per source address: this many at once, refilled at this rate.
  double burstPerSource = 10;
  double perSourcePerSecond = 1;
  // Call backs running at once, and waiting behind them.
  int maxInFlight = 8;
  int maxQueued = 64;
  // Source addresses remembered by the rate limit; beyond it, the rested ones are forgotten.
  int maxSources = 4096;
  int dropLogIntervalMs = 10'000;
};

class AnnouncementGate : public QObject {
  Q_OBJECT
 public:
  using Job = std::function<QCoro::Task<void>()>;

  explicit AnnouncementGate(std::function<void(const QString&)> addLogLine, AnnouncementLimits limits = {},
                            QObject* parent = nullptr);

  // Takes one announcement from `source`: false when its rate is exceeded. Use before any work.
  bool admit(quint32 source);
  // Runs `job` now or later, unless one for `key` is running or waiting or the queue is full
  // (then false, counted as dropped). `accepted` runs first when it is taken.
  bool submit(const QString& key, Job job, const std::function<void()>& accepted = {});
  // Counts a datagram dropped before submit (rate, form).
  void drop();

  int inFlight() const { return running_; }
  int queued() const { return int(queue_.size()); }
  qint64 droppedTotal() const { return droppedTotal_; }
  const AnnouncementLimits& limits() const { return limits_; }

 private:
  struct Bucket {
    double tokens;
    qint64 lastMs;
  };
  struct Waiting {
    QString key;
    Job job;
  };
  void startNext();
  void logDrops();

  std::function<void(const QString&)> addLogLine_;
  AnnouncementLimits limits_;
  QHash<quint32, Bucket> buckets_;
  QSet<QString> keys_;  // running or waiting
  std::deque<Waiting> queue_;
  int running_ = 0;
  qint64 droppedSinceLog_ = 0;
  qint64 droppedTotal_ = 0;
  QTimer dropLog_;
};

}  // namespace qb
