/*
 * Tests NetworkStateNotifier, a store whose state holds the local addresses and an initialised
 * flag. Dispatching RefreshNetworkAction reads the addresses from the LocalAddressSource; the
 * changed signal fires only on the first refresh, even with an empty list, or when the stored list
 * differs, and the first refresh logs one Info record. ScheduleNetworkRefreshAction arms a
 * periodic refresh at the interval given to the constructor, and a repeated schedule must not
 * raise the refresh rate.
 */
#include <QtTest>

#include "core/Logger.h"
#include "network/discovery/NetworkStateNotifier.h"

#include <qcoro/qcorotask.h>

using namespace qb;
using namespace std::chrono_literals;

class DiscoveryNetworkStateTest : public QObject {
  Q_OBJECT
 private slots:
  // Each test installs its own listener; console printing is restored afterwards.
  void cleanup() { setRootLogListener(printLogRecord); }

  // The first refresh initialises the state; the same list again notifies nobody, the same
  // addresses in another order do.
  void refreshNotifiesOnlyOnChange() {
    QList<LogRecord> records;
    setRootLogListener([&](const LogRecord& r) { records << r; });
    QStringList interfaces{"192.168.56.1", "192.168.1.20"};
    // The lambda captures interfaces by reference, so reassigning the list below changes what the
    // next refresh reads.
    NetworkStateNotifier notifier(LocalAddressSource{{}, [&] { return interfaces; }});
    QSignalSpy changed(&notifier, &StoreBase::changed);

    // Before any refresh the list is empty and not initialised.
    QCOMPARE(notifier.state(), (NetworkState{{}, false}));
    QCoro::waitFor(notifier.dispatch(RefreshNetworkAction{}));
    // The stored order is not the source's: 56.1 then 1.20 is stored as 1.20 then 56.1, and the
    // message lists them in stored order.
    QCOMPARE(notifier.state(), (NetworkState{{"192.168.1.20", "192.168.56.1"}, true}));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].loggerName, QString("NetworkInfo"));
    QCOMPARE(records[0].level, LogLevel::Info);
    QCOMPARE(records[0].message, QString("Network state: [192.168.1.20, 192.168.56.1]"));

    // Identical input gives no signal and no new log record.
    QCoro::waitFor(notifier.dispatch(RefreshNetworkAction{}));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(records.size(), 1);

    // .30 takes the place of .56.1, a real change.
    interfaces = {"192.168.1.30", "192.168.1.20"};
    QCoro::waitFor(notifier.dispatch(RefreshNetworkAction{}));
    QCOMPARE(changed.size(), 2);
    interfaces = {"192.168.1.20", "192.168.1.30"};
    QCoro::waitFor(notifier.dispatch(RefreshNetworkAction{}));
    QCOMPARE(changed.size(), 3);
  }

  // No address at all still initialises the state, once.
  void emptyListInitialises() {
    setRootLogListener([](const LogRecord&) {});
    NetworkStateNotifier notifier(LocalAddressSource{{}, [] { return QStringList{}; }});
    QSignalSpy changed(&notifier, &StoreBase::changed);
    // The first refresh only flips initialised from false to true, which is the one change; the
    // second finds nothing new.
    QCoro::waitFor(notifier.dispatch(RefreshNetworkAction{}));
    QCoro::waitFor(notifier.dispatch(RefreshNetworkAction{}));
    QCOMPARE(notifier.state(), (NetworkState{{}, true}));
    QCOMPARE(changed.size(), 1);
  }

  // Scheduling again replaces the tick instead of adding one. Timers only ever fire late, so the
  // upper bound holds on a slow machine too.
  void scheduleTwiceKeepsOneTick() {
    setRootLogListener([](const LogRecord&) {});
    int reads = 0;
    NetworkStateNotifier notifier(LocalAddressSource{{}, [&] {
                                    ++reads;
                                    return QStringList{};
                                  }},
                                  40ms);
    const NetworkState before = notifier.state();
    // dispatchNow returns the state synchronously, and scheduling alone leaves it unchanged.
    QCOMPARE(notifier.dispatchNow(ScheduleNetworkRefreshAction{}), before);
    notifier.dispatchNow(ScheduleNetworkRefreshAction{});
    // 400 ms at 40 ms per tick allows about 10 reads from one timer and about 20 from two, so a
    // bound of 11 catches doubling with one read of slack.
    QTest::qWait(400);
    QVERIFY2(reads >= 1, "the tick refreshes");
    QVERIFY2(reads <= 11, qPrintable(QString::number(reads)));
  }
};

QTEST_GUILESS_MAIN(DiscoveryNetworkStateTest)
#include "test_discovery_network_state.moc"
