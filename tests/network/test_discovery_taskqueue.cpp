/*
 * Tests TaskQueue<int>, which runs a list of coroutine tasks on a bounded number of workers (50
 * from create(), or the count given) and passes each result to a sink as tasks complete. When its
 * task ends, a worker takes the next waiting task in list order. start launches the workers
 * synchronously, so tasks that never suspend are all done before it returns. The queue closes once
 * the last worker ends, whether the list ran out or cancel was called, and a task that throws
 * yields no result. The Harness tasks wait on per-task gates, so the test decides when each one
 * finishes.
 */
#include <QtTest>

#include "network/discovery/TaskQueue.h"

#include <qcoro/qcorotimer.h>

#include <stdexcept>

using namespace qb;
using namespace std::chrono_literals;

// One gate per task: the task waits until its gate opens.
class Gate : public QObject {
  Q_OBJECT
 public:
  // Tasks check this before awaiting, so a gate opened before its task reaches the wait does not
  // leave the task waiting for a signal that already fired.
  bool isOpen = false;
  void open() {
    isOpen = true;
    emit opened();
  }
 signals:
  void opened();
};

struct Harness {
  // A QObject can be neither copied nor moved, so the gates are held by pointer.
  std::vector<std::unique_ptr<Gate>> gates;
  QList<int> started;
  QList<int> results;

  std::vector<TaskQueue<int>::Task> tasks(int n) {
    std::vector<TaskQueue<int>::Task> out;
    for (int i = 0; i < n; ++i) {
      gates.push_back(std::make_unique<Gate>());
      // Task i records that it started, waits for gate i and returns i, so each result names the
      // task that completed; capturing this means the Harness must outlive every running task.
      out.push_back([this, i]() -> QCoro::Task<int> {
        started << i;
        Gate* gate = gates[i].get();
        if (!gate->isOpen) co_await nextSignal(gate, &Gate::opened);
        co_return i;
      });
    }
    return out;
  }
  TaskQueue<int>::Sink sink() {
    // Appends results in the order the queue delivers them.
    return [this](int r) { results << r; };
  }
};

class DiscoveryTaskQueueTest : public QObject {
  Q_OBJECT
 private slots:
  void runsAtMostFiftyInQueueOrder() {
    Harness h;
    auto queue = TaskQueue<int>::create();
    // 120 tasks on 50 workers: start returns with tasks 0 to 49 running in list order and 70
    // waiting.
    queue->start(h.tasks(120), h.sink());
    QCOMPARE(queue->runningWorkers(), 50);
    QCOMPARE(h.started.size(), 50);
    for (int i = 0; i < 50; ++i) QCOMPARE(h.started[i], i);

    // A finished task frees its worker, which takes the next waiting task.
    h.gates[7]->open();
    QTRY_COMPARE(h.results, QList<int>{7});
    // Exactly one new task starts, and it is the next in order, 50.
    QCOMPARE(h.started.size(), 51);
    QCOMPARE(h.started.last(), 50);
    QCOMPARE(queue->runningWorkers(), 50);

    // Opening every gate lets the remaining 70 run; each of the 120 starts once and delivers once.
    for (auto& g : h.gates) g->open();
    QTRY_VERIFY(queue->isClosed());
    QCOMPARE(h.results.size(), 120);
    QCOMPARE(h.started.size(), 120);
    QCOMPARE(queue->runningWorkers(), 0);
  }

  void resultsInCompletionOrder() {
    Harness h;
    auto queue = TaskQueue<int>::create();
    queue->start(h.tasks(4), h.sink());
    // Gates open in the order 2, 0, 3, 1, waiting each time for that result, to show that results
    // follow completion rather than list order.
    for (int i : {2, 0, 3, 1}) {
      h.gates[i]->open();
      QTRY_VERIFY(!h.results.isEmpty() && h.results.last() == i);
    }
    QCOMPARE(h.results, (QList<int>{2, 0, 3, 1}));
    QVERIFY(queue->isClosed());
  }

  // The stream stays open until the last worker has ended.
  void closesAfterLastResult() {
    Harness h;
    // Two workers: opening 0 frees a worker, which takes task 2, already open, so two results
    // arrive while task 1 still holds the other worker.
    auto queue = TaskQueue<int>::create(2);
    queue->start(h.tasks(3), h.sink());
    bool closed = false;
    queue->untilClosed().then([&] { closed = true; });
    h.gates[0]->open();
    h.gates[2]->open();
    QTRY_COMPARE(h.results.size(), 2);
    // A short wait gives an early close the chance to show.
    QTest::qWait(20);
    QVERIFY(!closed);
    h.gates[1]->open();
    QTRY_VERIFY(closed);
    QCOMPARE(h.results, (QList<int>{0, 2, 1}));
  }

  void failingTaskYieldsNothing() {
    QList<int> results;
    std::vector<TaskQueue<int>::Task> tasks;
    // The first task suspends and then throws; only the second task's 5 is delivered, and the
    // queue still closes.
    tasks.push_back([]() -> QCoro::Task<int> {
      co_await QCoro::sleepFor(1ms);
      throw std::runtime_error("probe failed");
    });
    tasks.push_back([]() -> QCoro::Task<int> { co_return 5; });
    auto queue = TaskQueue<int>::create();
    queue->start(std::move(tasks), [&](int r) { results << r; });
    QTRY_VERIFY(queue->isClosed());
    QCOMPARE(results, QList<int>{5});
  }

  // Cancelling stops handing out waiting tasks and closes the stream when a worker ends;
  // later results are dropped.
  void cancelClosesAndDropsLaterResults() {
    Harness h;
    // Two workers: tasks 0 and 1 start, and 2 to 4 wait.
    auto queue = TaskQueue<int>::create(2);
    queue->start(h.tasks(5), h.sink());
    QCOMPARE(h.started, (QList<int>{0, 1}));
    queue->cancel();
    // After cancel, task 0's result still reaches the sink, and its worker ends without taking
    // task 2, which closes the queue.
    h.gates[0]->open();
    QTRY_VERIFY(queue->isClosed());
    QCOMPARE(h.results, QList<int>{0});
    // Opening every gate changes nothing: task 1's result is dropped, and tasks 2 to 4 never
    // start.
    for (auto& g : h.gates) g->open();
    QTest::qWait(20);
    QCOMPARE(h.started, (QList<int>{0, 1}));
    QCOMPARE(h.results, QList<int>{0});
  }

  void emptyQueueClosesAtOnce() {
    auto queue = TaskQueue<int>::create();
    // With nothing to run the queue is closed as soon as start returns.
    queue->start({}, [](int) {});
    QVERIFY(queue->isClosed());
  }

  // Tasks that finish without waiting do not start extra workers or emit twice.
  void synchronousTasks() {
    QList<int> results;
    std::vector<TaskQueue<int>::Task> tasks;
    // 70 is more than the 50 workers, so workers must take further tasks while still inside start;
    // everything ends before start returns, with results 0 through 69 in order.
    for (int i = 0; i < 70; ++i) tasks.push_back([i]() -> QCoro::Task<int> { co_return i; });
    auto queue = TaskQueue<int>::create();
    queue->start(std::move(tasks), [&](int r) { results << r; });
    QVERIFY(queue->isClosed());
    QCOMPARE(results.size(), 70);
    QCOMPARE(results.first(), 0);
    QCOMPARE(results.last(), 69);
  }
};

QTEST_GUILESS_MAIN(DiscoveryTaskQueueTest)
#include "test_discovery_taskqueue.moc"
