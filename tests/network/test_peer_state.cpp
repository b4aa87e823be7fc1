// The favourite devices and the network log.

#include "core/Persistence.h"
#include "core/model/Json.h"
#include "network/state/FavoriteDevices.h"
#include "network/state/NetworkLog.h"
#include "tests/network/AwaitTask.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace qb;

namespace {

using qb::testing::await;

// Builds a favourite whose id is derived from the fingerprint ("A" gives "id-A"), so two calls
// with equal arguments compare equal. The port is always 49282, which the "all three unchanged"
// row below depends on.
FavoriteDevice favorite(const QString& fingerprint, const QString& alias = "dev", const QString& ip = "10.77.0.2") {
  FavoriteDevice f;
  f.id = "id-" + fingerprint;
  f.fingerprint = fingerprint;
  f.ip = ip;
  f.port = 49282;
  f.alias = alias;
  return f;
}

// Reduces a list to its fingerprints in order, so the order checks compare plain string lists and
// ignore every other field.
QStringList fingerprints(const FavoriteList& list) {
  QStringList out;
  for (const auto& f : list) out << f.fingerprint;
  return out;
}

}  // namespace

class PeerStateTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  // Replaced in init before each test function and each data row, so every case gets a store of
  // its own.
  std::shared_ptr<PersistenceService> persistence_;

  // Reads the list back from persistence rather than from a notifier, so comparing it with
  // notifier.state() shows that the change was really written.
  FavoriteList stored() { return loadFavoriteDevices(*persistence_); }

 private slots:
  // The static counter gives each run a new subfolder ("1", "2", …) of the one temporary
  // directory, so no case sees favourites left by an earlier one; test mode keeps the standard
  // locations away from the user's real folders.
  void init() {
    QStandardPaths::setTestModeEnabled(true);
    static int run = 0;
    persistence_ = await(PersistenceService::open(dir_.filePath(QString::number(++run))));
  }

  // Each row starts from A, B, C and moves the entry at `from` so that it ends up at index `to`:
  // moving 0 to 2 takes A out and puts it last, giving B, C, A.
  void moveFavorite_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("first to last") << 0 << 2 << QStringList{"B", "C", "A"};
    QTest::newRow("last to first") << 2 << 0 << QStringList{"C", "A", "B"};
    QTest::newRow("in place") << 1 << 1 << QStringList{"A", "B", "C"};
    QTest::newRow("one towards the end") << 0 << 1 << QStringList{"B", "A", "C"};
  }

  // The list is stored before the notifier is built, and the notifier's state already holds it;
  // the spy is attached after construction, so loading is not counted as a change.
  void moveFavorite() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, expected);
    await(persistFavorites(*persistence_, {favorite("A"), favorite("B"), favorite("C")}));
    FavoriteDevicesNotifier notifier(*persistence_);
    QSignalSpy changed(&notifier, &StoreBase::changed);
    const FavoriteList result = await(notifier.dispatch(MoveFavoriteAction{from, to}));
    QCOMPARE(fingerprints(result), expected);
    QCOMPARE(fingerprints(stored()), expected);
    QCOMPARE(changed.count(), from == to ? 0 : 1);  // an equal list does not notify
  }

  // Both indexes are checked against the list size: with two entries, `to` = 2 and `from` = -1
  // each make the dispatch fail with std::out_of_range through await, and the list is left as it
  // was.
  void moveOutsideTheListChangesNothing() {
    await(persistFavorites(*persistence_, {favorite("A"), favorite("B")}));
    FavoriteDevicesNotifier notifier(*persistence_);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, await(notifier.dispatch(MoveFavoriteAction{0, 2})));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, await(notifier.dispatch(MoveFavoriteAction{-1, 0})));
    QCOMPARE(fingerprints(notifier.state()), (QStringList{"A", "B"}));
    // The queue is free again after a failed action.
    QCOMPARE(fingerprints(await(notifier.dispatch(DeleteFavoriteAction{"A"}))), QStringList{"B"});
  }

  // Saving a fingerprint that is not yet in the list appends it. Saving one that is already there
  // replaces that entry in place with the whole new value, including a different id and
  // allowPaste, so A stays in first place.
  void saveAppendsOrReplacesInPlace() {
    FavoriteDevicesNotifier notifier(*persistence_);
    QVERIFY(notifier.state().isEmpty());  // no "devices" key
    await(notifier.dispatch(SaveFavoriteAction{favorite("A")}));
    await(notifier.dispatch(SaveFavoriteAction{favorite("B")}));
    FavoriteDevice replacement = favorite("A", "renamed");
    replacement.id = "another id";
    replacement.allowPaste = false;
    await(notifier.dispatch(SaveFavoriteAction{replacement}));
    QCOMPARE(notifier.state(), (FavoriteList{replacement, favorite("B")}));
    QCOMPARE(stored(), notifier.state());
  }

  // An address update replaces alias, ip and port only: editedAlias, allowCopy, hideDevice and
  // pairId come through unchanged, in memory and in the store alike.
  void addressUpdateChangesOnlyAliasIpAndPort() {
    FavoriteDevice a = favorite("A");
    a.editedAlias = "My laptop";
    a.allowCopy = false;
    a.hideDevice = true;
    a.pairId = "theirs";
    await(persistFavorites(*persistence_, {a}));
    FavoriteDevicesNotifier notifier(*persistence_);
    await(notifier.dispatch(UpdateFavoriteAddressAction{"A", "new name", "10.77.0.9", 50000}));
    FavoriteDevice expected = a;
    expected.alias = "new name";
    expected.ip = "10.77.0.9";
    expected.port = 50000;
    QCOMPARE(notifier.state(), FavoriteList{expected});
    QCOMPARE(stored(), FavoriteList{expected});
  }

  void addressUpdateWithoutChangeWritesNothing_data() {
    QTest::addColumn<QString>("fingerprint");
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<int>("port");
    // A fingerprint that is not in the list matches nothing, so the values given in the row do not
    // matter.
    QTest::newRow("unknown fingerprint") << "Z" << "dev" << "10.77.0.5" << 1;
    // The same alias, ip and port that favorite("A") has, so the update finds nothing to change.
    QTest::newRow("all three unchanged") << "A" << "dev" << "10.77.0.2" << 49282;
  }

  void addressUpdateWithoutChangeWritesNothing() {
    QFETCH(QString, fingerprint);
    QFETCH(QString, alias);
    QFETCH(QString, ip);
    QFETCH(int, port);
    await(persistFavorites(*persistence_, {favorite("A")}));
    FavoriteDevicesNotifier notifier(*persistence_);
    // A store that cannot be written shows that no write is attempted.
    const QString folder = persistence_->supportFolder();
    QVERIFY(QDir(folder).removeRecursively());
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QSignalSpy changed(&notifier, &StoreBase::changed);
    const FavoriteList before = notifier.state();
    // Because of the blocked store, any write would fail, and a failed write makes await throw
    // (see failedWriteKeepsTheOldList); getting past this line already shows that nothing was
    // written.
    await(notifier.dispatch(UpdateFavoriteAddressAction{fingerprint, alias, ip, port}));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(notifier.state(), before);
    QVERIFY(notifier.state().constData() == before.constData());  // the same list object
  }

  // A write that fails leaves the state unchanged: the save of B throws through await, and the
  // state still holds only A.
  void failedWriteKeepsTheOldList() {
    await(persistFavorites(*persistence_, {favorite("A")}));
    FavoriteDevicesNotifier notifier(*persistence_);
    const QString folder = persistence_->supportFolder();
    QVERIFY(QDir(folder).removeRecursively());
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY_THROWS_EXCEPTION(std::exception, await(notifier.dispatch(SaveFavoriteAction{favorite("B")})));
    QCOMPARE(fingerprints(notifier.state()), QStringList{"A"});
  }

  // The store holds A twice, and one delete removes both entries. Deleting a fingerprint that is
  // not in the list leaves both the state and the store as they were.
  void deleteRemovesEveryEntryOfTheFingerprint() {
    await(persistFavorites(*persistence_, {favorite("A"), favorite("B"), favorite("A", "twin")}));
    FavoriteDevicesNotifier notifier(*persistence_);
    await(notifier.dispatch(DeleteFavoriteAction{"A"}));
    QCOMPARE(fingerprints(notifier.state()), QStringList{"B"});
    await(notifier.dispatch(DeleteFavoriteAction{"none"}));
    QCOMPARE(fingerprints(stored()), QStringList{"B"});
  }

  // Actions dispatched together run one after the other, each on the list the one before made.
  void actionsAreAppliedOneAtATime() {
    // Trace: save A gives [A], save B gives [A, B], the move of 1 to 0 gives [B, A], and the
    // address update changes A in place, so the result is [B, A'].
    FavoriteDevicesNotifier notifier(*persistence_);
    auto first = notifier.dispatch(SaveFavoriteAction{favorite("A")});
    auto second = notifier.dispatch(SaveFavoriteAction{favorite("B")});
    auto third = notifier.dispatch(MoveFavoriteAction{1, 0});
    auto fourth = notifier.dispatch(UpdateFavoriteAddressAction{"A", "moved", "10.77.0.3", 1});
    // Only the last task is awaited; the first three being ready by then shows that they were
    // applied in the order they were dispatched.
    await(std::move(fourth));
    QVERIFY(first.isReady() && second.isReady() && third.isReady());
    FavoriteDevice a = favorite("A", "moved", "10.77.0.3");
    a.port = 1;
    QCOMPARE(notifier.state(), (FavoriteList{favorite("B"), a}));
    QCOMPARE(stored(), notifier.state());
  }

  // Of the four stored texts, one is not JSON and one is JSON with no fingerprint. Loading keeps A
  // and B in their order and drops the other two without failing.
  void unreadableStoredEntryIsSkipped() {
    await(persistence_->setFavoriteDeviceTexts(
        {QString::fromUtf8(toJsonText(favorite("A").toJson())), "not json", R"({"alias":"no fingerprint"})",
         QString::fromUtf8(toJsonText(favorite("B").toJson()))}));
    FavoriteDevicesNotifier notifier(*persistence_);
    QCOMPARE(fingerprints(notifier.state()), (QStringList{"A", "B"}));
  }

  // b is given a's id, so two entries match; the first match in list order is returned (C has id-C
  // and is passed over), and an unknown id gives a false result.
  void matchesPairIdFindsTheFirstById() {
    FavoriteDevice a = favorite("A"), b = favorite("B");
    b.id = a.id;
    QCOMPARE(matchesPairId({favorite("C"), a, b}, a.id)->fingerprint, QString("A"));
    QVERIFY(!matchesPairId({a}, "unknown"));
  }

  void networkLogKeepsTheLast300Lines() {
    NetworkLogNotifier log;
    QList<LogRecord> printed;
    setRootLogListener([&](const LogRecord& r) { printed.push_back(r); });
    for (int i = 1; i <= 301; ++i) log.addLogLine(QString("[TCP] line %1").arg(i));
    // The listener is reset before the checks, because its lambda refers to `printed`, which stops
    // existing when the function returns.
    setRootLogListener({});
    QCOMPARE(log.state().size(), 300);
    QCOMPARE(log.state().first().log, QString("[TCP] line 2"));
    QCOMPARE(log.state().last().log, QString("[TCP] line 301"));
    QCOMPARE(printed.size(), 301);
    QCOMPARE(printed.last().loggerName, QString("Network"));
    QCOMPARE(printed.last().level, LogLevel::Info);
    QCOMPARE(printed.last().message, QString("[TCP] line 301"));
    QSignalSpy changed(&log, &StoreBase::changed);
    log.clear();
    QVERIFY(log.state().isEmpty());
    // A clear that empties the log notifies exactly once.
    QCOMPARE(changed.count(), 1);
  }
};

QTEST_MAIN(PeerStateTest)
#include "test_peer_state.moc"
