#pragma once

// Helpers for the interface benchmarks: the longest stall of the event loop while something runs,
// and the process's resident memory.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <functional>

namespace qb::bench {

// The running time of the calling thread in nanoseconds: unlike the clock, it does not go on
// while the thread waits for a processor on a loaded machine.
inline qint64 threadCpuNs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The longest gap between two turns of the event loop while it runs, and the longest time the
// thread ran between two turns (the part of a stall that is the program's own work).
struct StallMeter {
  QElapsedTimer clock;
  qint64 last = 0;
  qint64 lastCpu = 0;
  qint64 longest = 0;
  qint64 longestRunning = 0;
  QTimer tick;
  StallMeter() {
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [this] { turn(); });
  }
  void start() {
    clock.start();
    last = 0;
    lastCpu = threadCpuNs();
    longest = 0;
    longestRunning = 0;
    tick.start();
  }
  // The longest stall in milliseconds.
  double stop() {
    turn();
    tick.stop();
    return double(longest) / 1e6;
  }
  double longestRunningMs() const { return double(longestRunning) / 1e6; }

 private:
  void turn() {
    const qint64 now = clock.nsecsElapsed();
    const qint64 cpu = threadCpuNs();
    longest = std::max(longest, now - last);
    longestRunning = std::max(longestRunning, cpu - lastCpu);
    last = now;
    lastCpu = cpu;
  }
};

// What `until` measured: the milliseconds it took, the longest stall and the longest running
// stretch of the thread meanwhile.
struct Timed {
  double ms = 0;
  double stall = 0;
  double running = 0;
};

// Calls `begin`, runs the event loop until `done`, and measures it.
inline Timed until(const std::function<bool()>& done, const std::function<void()>& begin) {
  StallMeter stall;
  QElapsedTimer clock;
  stall.start();
  clock.start();
  begin();
  while (!done()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  const double ms = double(clock.nsecsElapsed()) / 1e6;
  const double longest = stall.stop();
  return {ms, longest, stall.longestRunningMs()};
}

// VmRSS of this process in bytes (0 where /proc is missing).
inline qint64 residentBytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
  return 0;
}

}  // namespace qb::bench
