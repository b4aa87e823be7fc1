/*
 * Exercises the nearby-device store and the network scanner through a test fixture whose simulated
 * world records probes, log lines, multicast sends and favourite updates, and answers probes from
 * its peers map. Store tests call addOrUpdateDevice, removeDeviceByIp and the recheck coroutines,
 * then compare the listed addresses, the log and the number of changed signals. Scanner tests set
 * local addresses, settings and favourites, run scanNetwork or a refresh to completion, and count
 * and inspect the recorded probes. Two tests hold probes open to see at most 50 in flight, and to
 * see how a second scan treats a subnet that is still being scanned.
 */
#include <QtTest>

#include "core/Logger.h"
#include "tests/network/DiscoveryFixture.h"

#include <qcoro/qcorotimer.h>

using namespace qb;
using namespace std::chrono_literals;

using namespace qb::testing;

Q_DECLARE_METATYPE(qb::Device)
Q_DECLARE_METATYPE(QList<qb::Device>)

class DiscoveryNearbyTest : public QObject {
  Q_OBJECT
 private slots:
  // Log records are dropped during each test to keep the output quiet; cleanup puts console
  // printing back.
  void init() { setRootLogListener([](const LogRecord&) {}); }
  void cleanup() { setRootLogListener(printLogRecord); }

  void addOrUpdate_data() {
    QTest::addColumn<QList<Device>>("before");
    QTest::addColumn<Device>("incoming");
    QTest::addColumn<QStringList>("listedAfter");
    QTest::addColumn<QString>("line");  // empty: no line, no change
    const Device a = device("10.77.0.11", 1);
    QTest::newRow("new") << QList<Device>{} << a << QStringList{"10.77.0.11"} << "[TCP] Discovered dev1, 10.77.0.11";
    // An identical device changes nothing, so the row expects no log line, and addOrUpdate expects
    // no changed signal.
    QTest::newRow("unchanged") << QList<Device>{a} << a << QStringList{"10.77.0.11"} << "";
    // Device 1 leaves .11 for .13 while device 2 stays at .12, so the list becomes .12 and .13 and
    // the line names both the old and the new address.
    QTest::newRow("moved") << QList<Device>{a, device("10.77.0.12", 2)} << device("10.77.0.13", 1)
                           << QStringList{"10.77.0.12", "10.77.0.13"} << "[TCP] Updated dev1, 10.77.0.11 => 10.77.0.13";
    // The same device at the same address with a new alias still counts as a change; it is logged
    // as Updated with the new name and no arrow.
    QTest::newRow("renamed in place") << QList<Device>{a} << device("10.77.0.11", 1, "new name")
                                      << QStringList{"10.77.0.11"} << "[TCP] Updated new name, 10.77.0.11";
    // A different device at a known address replaces the old entry and is logged as Discovered,
    // not Updated.
    QTest::newRow("other device takes the address")
        << QList<Device>{a} << device("10.77.0.11", 2) << QStringList{"10.77.0.11"} << "[TCP] Discovered dev2, 10.77.0.11";
    // Device 1 moving onto .12 removes device 2 there and also frees .11, so two entries collapse
    // into one at .12.
    QTest::newRow("moves onto an address in use")
        << QList<Device>{a, device("10.77.0.12", 2)} << device("10.77.0.12", 1) << QStringList{"10.77.0.12"}
        << "[TCP] Updated dev1, 10.77.0.11 => 10.77.0.12";
  }
  void addOrUpdate() {
    QFETCH(QList<Device>, before);
    QFETCH(Device, incoming);
    QFETCH(QStringList, listedAfter);
    QFETCH(QString, line);
    Fixture f;
    // Seeding goes through the method under test; the log is cleared afterwards so that only the
    // incoming call's line is compared.
    for (const Device& d : before) f.nearby->addOrUpdateDevice(d);
    f.world.log.clear();
    // The spy is made after seeding, so it counts only signals from the call under test; each row
    // ties one log line to exactly one signal.
    QSignalSpy changed(f.nearby.get(), &StoreBase::changed);
    f.nearby->addOrUpdateDevice(incoming);
    QCOMPARE(f.listed(), listedAfter);
    QCOMPARE(f.world.log, line.isEmpty() ? QStringList{} : QStringList{line});
    QCOMPARE(changed.size(), line.isEmpty() ? 0 : 1);
    // Whatever entry it displaced, the incoming device must end up stored under its own address
    // and equal to what was passed.
    QCOMPARE(*f.nearby->state().devices.find(incoming.ip), incoming);
    // In every row each map key must equal its device's ip and no fingerprint may appear twice;
    // these are the store's invariants.
    QSet<QString> fingerprints;
    for (const auto& [ip, d] : f.nearby->state().devices) {
      QCOMPARE(d.ip, ip);
      QVERIFY2(!fingerprints.contains(d.fingerprint), "one entry per fingerprint");
      fingerprints.insert(d.fingerprint);
    }
  }

  void removeByIp() {
    Fixture f;
    f.nearby->addOrUpdateDevice(device("10.77.0.11", 1));
    QSignalSpy changed(f.nearby.get(), &StoreBase::changed);
    // Removing an address that is not listed emits nothing; removing the listed one empties the
    // store and emits once.
    f.nearby->removeDeviceByIp("10.77.0.99");
    QCOMPARE(changed.size(), 0);
    f.nearby->removeDeviceByIp("10.77.0.11");
    QVERIFY(f.listed().isEmpty());
    QCOMPARE(changed.size(), 1);
  }

  // Silent devices go, answering ones stay or move; the probe announces and pins the fingerprint.
  void recheckKnownDevices() {
    Fixture f;
    f.nearby->addOrUpdateDevice(device("10.77.0.11", 1));
    f.nearby->addOrUpdateDevice(device("10.77.0.12", 2));
    f.nearby->addOrUpdateDevice(device("10.77.0.13", 3));
    // The world answers .11 unchanged, .12 with a new alias, and .13 with a different device's
    // fingerprint.
    f.world.peers.insert("10.77.0.11", device("10.77.0.11", 1));
    f.world.peers.insert("10.77.0.12", device("10.77.0.12", 2, "renamed"));
    f.world.peers.insert("10.77.0.13", device("10.77.0.13", 9));  // another device now has the address
    f.world.log.clear();
    Fixture::run(f.nearby->recheckKnownDevices());
    // .13 is dropped because the answer does not carry the fingerprint the probe expected. .11 is
    // kept silently, and .12 is kept with its new alias and gives the only log line, so dropping
    // .13 logs nothing.
    QCOMPARE(f.listed(), (QStringList{"10.77.0.11", "10.77.0.12"}));
    QCOMPARE(f.nearby->state().devices.find("10.77.0.12")->alias, QString("renamed"));
    QCOMPARE(f.world.log, QStringList{"[TCP] Updated renamed, 10.77.0.12"});
    // There is one probe per listed device, each announcing and expecting the stored fingerprint;
    // for the dropped .13 that is the fingerprint it was seeded with, fp(3).
    QCOMPARE(f.world.probes.size(), 3);
    for (const Probe& p : f.world.probes) {
      QVERIFY(p.announce);
      QCOMPARE(p.expected, std::optional<QString>(f.nearby->state().devices.contains(p.ip)
                                                      ? f.nearby->state().devices.find(p.ip)->fingerprint
                                                      : fp(3)));
    }
    QVERIFY2(f.world.favoriteUpdates.isEmpty(), "the recheck updates no favourite");
  }

  void recheckDeviceAndProbeUpdatesFavourite() {
    Fixture f;
    f.world.peers.insert("10.77.0.11", device("10.77.0.11", 1));
    // A single recheck returns true when the peer answers, sends one favourite update, and probes
    // without announcing, unlike the bulk recheck.
    QVERIFY(Fixture::run(f.nearby->recheckDevice(device("10.77.0.11", 1))));
    QCOMPARE(f.world.favoriteUpdates, QStringList{"ffff dev1 10.77.0.11:49282"});
    QCOMPARE(f.world.probes.last().announce, false);
    f.world.peers.clear();
    // With no peer it returns false, and the address is left unlisted.
    QVERIFY(!Fixture::run(f.nearby->recheckDevice(device("10.77.0.11", 1))));
    QVERIFY(f.listed().isEmpty());
  }

  void noServerNoScan() {
    Fixture f;
    // Without a running server neither the scan nor the refresh probes anything, not even the
    // favourite, and the scanning flag is not left set.
    f.world.server.reset();
    f.world.localIps = {"10.77.0.11"};
    f.world.favorites = {FavoriteDevice{"id", fp(1), "10.77.0.12", 49282, "fav"}};
    Fixture::run(f.scan->scanNetwork(false));
    Fixture::run(f.scan->refreshAndAnnounce());
    QVERIFY(f.world.probes.isEmpty());
    QVERIFY(!f.nearby->state().scanningNow);
  }

  // Favourites are probed before anything else, with their stored fingerprint, one per address,
  // and are not probed again by the /24 scan.
  void favouritesFirst() {
    Fixture f;
    f.world.localIps = {"10.77.0.11"};
    // Favourites a and b share .50, so only the first in the list is probed, with its port 50000
    // and fp(5). c at .60 is already listed and is skipped.
    f.world.favorites = {FavoriteDevice{"a", fp(5), "10.77.0.50", 50000, "fav"},
                         FavoriteDevice{"b", fp(6), "10.77.0.50", 49282, "same address"},
                         FavoriteDevice{"c", fp(7), "10.77.0.60", 49282, "listed already"}};
    f.nearby->addOrUpdateDevice(device("10.77.0.60", 7));
    f.world.peers.insert("10.77.0.50", Device{"10.77.0.50", 50000, fp(5), "fav", std::nullopt, DeviceType::windows});
    Fixture::run(f.scan->scanNetwork(false));
    QCOMPARE(f.world.probes.first().ip, QString("10.77.0.50"));
    QCOMPARE(f.world.probes.first().port, 50000);
    QCOMPARE(f.world.probes.first().expected, std::optional<QString>(fp(5)));
    const QStringList ips = f.world.probedIps();
    QCOMPARE(ips.count("10.77.0.50"), 1);
    QCOMPARE(ips.count("10.77.0.60"), 0);
    QCOMPARE(ips.count("10.77.0.11"), 0);  // own address
    // Worked count: 1 favourite probe plus 256 addresses of the /24, less .50 (already probed),
    // .60 (listed) and own .11, gives 1 + 253 = 254.
    QCOMPARE(ips.size(), 1 + 256 - 3);
    // The favourite answers with a Device, so it becomes listed; when the scan ends it clears both
    // the scanning flag and its running-subnet entry.
    QVERIFY(f.listed().contains("10.77.0.50"));
    QVERIFY(!f.nearby->state().scanningNow);
    QVERIFY(f.nearby->state().runningIps.isEmpty());
  }

  void scanSteps_data() {
    QTest::addColumn<QString>("range");  // empty: unset
    QTest::addColumn<bool>("skipSubnet");
    QTest::addColumn<bool>("fullNetScan");
    QTest::addColumn<QStringList>("localIps");
    QTest::addColumn<int>("probes");
    // skipSubnet with no range leaves nothing to probe.
    QTest::newRow("start-up scan skips /24") << "" << true << true << QStringList{"10.77.0.11"} << 0;
    // skipSubnet does not stop a set range; .20 to .29 inclusive is 10 probes.
    QTest::newRow("start-up scan probes a range") << "10.77.0.20-29" << true << true << QStringList{"10.77.0.11"} << 10;
    // A range outside the local network is still probed: 1 to 99 is 99 probes.
    QTest::newRow("range probes 99") << "192.168.0.1-99" << false << true << QStringList{"10.77.0.11"} << 99;
    // Range probes do not skip the own address: .10, .11 and .12 give 3.
    QTest::newRow("range includes own address") << "10.77.0.10-12" << false << true << QStringList{"10.77.0.11"} << 3;
    // A start above the end makes the range invalid, so the /24 is scanned instead: 256 less own
    // .11 and listed .40 and .41 gives 253.
    QTest::newRow("invalid range: /24 instead") << "192.168.0.50-20" << false << true << QStringList{"10.77.0.11"} << 255 - 2;
    // A range whose addresses are all listed leaves nothing to probe and also falls back to the
    // /24, again 253.
    QTest::newRow("range all known: /24 instead") << "10.77.0.40-41" << false << true << QStringList{"10.77.0.11"}
                                                  << 255 - 2;
    // 10.78.0.x has nothing listed, so the second /24 adds 256 - 1 = 255 to the first one's 253.
    QTest::newRow("two local networks") << "" << false << true << QStringList{"10.77.0.11", "10.78.0.5"} << 255 - 2 + 255;
    QTest::newRow("no local address") << "" << false << true << QStringList{} << 0;
    // With fullNetScan off nothing is probed, the range included.
    QTest::newRow("full scan off") << "10.77.0.20-29" << false << false << QStringList{"10.77.0.11"} << 0;
  }
  void scanSteps() {
    QFETCH(QString, range);
    QFETCH(bool, skipSubnet);
    QFETCH(bool, fullNetScan);
    QFETCH(QStringList, localIps);
    QFETCH(int, probes);
    Fixture f;
    f.world.localIps = localIps;
    f.world.settings.fullNetScan = fullNetScan;
    if (!range.isEmpty()) f.world.settings.scanIpRange = range;
    // These two listed addresses are excluded from every /24 scan in the rows.
    f.nearby->addOrUpdateDevice(device("10.77.0.40", 1));
    f.nearby->addOrUpdateDevice(device("10.77.0.41", 2));
    Fixture::run(f.scan->scanNetwork(skipSubnet));
    QCOMPARE(f.world.probes.size(), probes);
    // Scan probes announce, carry no expected fingerprint and always use port 49282.
    for (const Probe& p : f.world.probes) {
      QVERIFY(p.announce);
      QVERIFY(!p.expected);
      QCOMPARE(p.port, 49282);
    }
    QVERIFY(!f.nearby->state().scanningNow);
  }

  // A found device answers from the range and is listed; at most 50 probes run at once.
  void rangeFindsAndBoundsConcurrency() {
    Fixture f;
    f.world.settings.scanIpRange = "10.77.0.1-200";
    f.world.peers.insert("10.77.0.13", device("10.77.0.13", 3));
    // Held probes stay pending until released, so QTRY can see the pool fill up to exactly 50.
    f.world.holdProbes = true;
    bool done = false;
    f.scan->scanNetwork(true).then([&] { done = true; });
    QTRY_COMPARE(f.world.inFlight, 50);
    QVERIFY(f.nearby->state().scanningNow);
    // Release the held probes and turn the event loop until the scan's continuation runs;
    // maxInFlight records the peak, which must be exactly 50.
    while (!done) {
      f.world.release.releaseAll();
      QCoreApplication::processEvents();
    }
    QCOMPARE(f.world.maxInFlight, 50);
    // 200 probes is the range .1 to .200 inclusive; only .13 answers and is listed.
    QCOMPARE(f.world.probes.size(), 200);
    QCOMPARE(f.listed(), QStringList{"10.77.0.13"});
    QVERIFY(!f.nearby->state().scanningNow);
  }

  void secondScanDoesNotRescanRunningSubnet() {
    Fixture f;
    f.world.localIps = {"10.77.0.11"};
    // The first scan of .11's /24 stalls with 50 probes held, and its subnet is recorded in
    // runningIps under the local address.
    f.world.holdProbes = true;
    int finished = 0;
    f.scan->scanNetwork(false).then([&] { ++finished; });
    QTRY_COMPARE(f.world.inFlight, 50);
    QVERIFY(f.nearby->state().runningIps.contains("10.77.0.11"));
    // The second scan finds that subnet running, probes nothing and ends at once, so the probe
    // count stays at 50.
    f.scan->scanNetwork(false).then([&] { ++finished; });
    QTRY_COMPARE(finished, 1);  // the second scan found the subnet busy and ended
    QCOMPARE(f.world.probes.size(), 50);
    // The first to end clears the scanning flag although the first scan still runs.
    QVERIFY(!f.nearby->state().scanningNow);
    while (finished < 2) {
      f.world.release.releaseAll();
      QCoreApplication::processEvents();
    }
    // 255 is the whole /24 less own .11, probed only once over both scans.
    QCOMPARE(f.world.probes.size(), 255);
    QVERIFY(f.nearby->state().runningIps.isEmpty());
  }

  // With multicast on, a scan announces first; refresh rechecks and announces.
  void scanAndRefreshAnnounce() {
    Fixture f;
    f.world.settings.multicastScan = true;
    // The first announcement goes to settings.port 50001, while its payload carries the running
    // server's port 50002 and the own fingerprint.
    f.world.settings.port = 50001;
    f.world.server = RunningServer{"me", 50002};
    Fixture::run(f.scan->scanNetwork(true));
    QCOMPARE(f.sent.size(), 1);
    QCOMPARE(f.sent[0].payload, ("Q10|" + kOwnFp + "|50002").toUtf8());
    QCOMPARE(f.sent[0].group, QString("224.0.0.192"));
    QCOMPARE(f.sent[0].port, quint16(50001));
    QVERIFY(f.world.log.contains("[UDP] Announcement of this device to 224.0.0.192"));

    // Once multicastPort is set, announcements go there instead of settings.port.
    f.world.settings.multicastPort = 40000;
    f.nearby->addOrUpdateDevice(device("10.77.0.11", 1));
    Fixture::run(f.scan->refreshAndAnnounce());
    QCOMPARE(f.sent.size(), 2);
    QCOMPARE(f.sent[1].port, quint16(40000));
    QVERIFY(f.listed().isEmpty());  // the silent device was dropped

    // With the scanning flag set, refreshUnlessScanning does nothing, not even announce.
    f.nearby->setScanning(true);
    Fixture::run(f.scan->refreshUnlessScanning());
    QCOMPARE(f.sent.size(), 2);
  }

  void refreshDevicesEmptiesTheList() {
    Fixture f;
    f.nearby->addOrUpdateDevice(device("10.77.0.11", 1));
    // .11 has no peer and disappears; .12 is found by scanning the /24 of local address .20.
    f.world.localIps = {"10.77.0.20"};
    f.world.peers.insert("10.77.0.12", device("10.77.0.12", 2));
    Fixture::run(f.scan->refreshDevices());
    QCOMPARE(f.listed(), QStringList{"10.77.0.12"});
  }

  void exitAnnouncementIgnoresSetting() {
    Fixture f;
    f.world.settings.multicastScan = false;
    // The exit announcement is sent and logged even with multicast scanning off.
    Fixture::run(f.nearby->announceExit());
    QCOMPARE(f.sent.size(), 1);
    QVERIFY(f.sent[0].payload.endsWith("|exit"));
    QCOMPARE(f.world.log, QStringList{"[UDP] Sending exit announcement to 224.0.0.192"});
  }
};

// Creates a QCoreApplication, whose event loop the coroutines and QTRY macros rely on.
QTEST_GUILESS_MAIN(DiscoveryNearbyTest)
#include "test_discovery_nearby.moc"
