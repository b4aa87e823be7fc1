// Awaiting a signal that is emitted again before the event loop runs.

#include "core/NextSignal.h"

#include <QTest>

#include <qcoro/qcorotask.h>

using namespace qb;

namespace {

class Source : public QObject {
  Q_OBJECT
 signals:
  void ping();
};

// Awaits one emission in a frame of its own that ends right after it resumes.
QCoro::Task<void> awaitOnce(Source* source, int* resumed) {
  co_await nextSignal(source, &Source::ping);
  ++*resumed;
}

}  // namespace

class NextSignalTest : public QObject {
  Q_OBJECT

 private slots:
  // Each emission used to post its own resume into the awaiter's frame; the second one then ran
  // on a frame that the first had already ended (AddressSanitizer: heap-use-after-free).
  void emissionsBeforeTheLoopRunsResumeOnce_data() {
    QTest::addColumn<int>("emissions");
    QTest::newRow("one") << 1;
    QTest::newRow("two") << 2;
    QTest::newRow("many") << 50;
  }

  void emissionsBeforeTheLoopRunsResumeOnce() {
    QFETCH(int, emissions);
    Source source;
    int resumed = 0;
    awaitOnce(&source, &resumed);
    for (int i = 0; i < emissions; ++i) emit source.ping();
    QCOMPARE(resumed, 0);  // never inside the emission
    QTRY_COMPARE(resumed, 1);
    QTest::qWait(20);
    QCOMPARE(resumed, 1);
    emit source.ping();  // nobody awaits any more
    QTest::qWait(20);
    QCOMPARE(resumed, 1);
  }
};

QTEST_MAIN(NextSignalTest)
#include "test_next_signal.moc"
