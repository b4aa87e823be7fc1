#include <QtTest>

#include "core/Logger.h"
#include "network/discovery/DiscoveryProviders.h"
#include "tests/network/DiscoveryFixture.h"

using namespace qb;
using namespace qb::testing;

// The listener runs on a loopback socket (the fixture's stand-in for the multicast socket) and
// datagrams are sent to it from another loopback socket.
class DiscoveryMulticastTest : public QObject {
  Q_OBJECT

  static void sendTo(const Fixture& f, const QByteArray& payload) {
    QUdpSocket sender;
    QCOMPARE(sender.writeDatagram(payload, QHostAddress::LocalHost, f.multicast->listenerPort()), payload.size());
  }

  // The listener running, with device 1 answering hellos on loopback.
  static void listenWithPeer(Fixture& f) {
    f.world.peers.insert("127.0.0.1", device("127.0.0.1", 1));
    Fixture::run(f.multicast->startMulticastListener());
  }

 private slots:
  void init() { setRootLogListener([](const LogRecord&) {}); }
  void cleanup() { setRootLogListener(printLogRecord); }

  void listenerStartAndRestart() {
    Fixture f;
    Fixture::run(f.multicast->startMulticastListener());
    QVERIFY(f.multicast->running());
    QCOMPARE(f.world.log, QStringList{"[UDP] Starting multicast listener on 49282"});
    f.world.settings.multicastPort = 40000;
    Fixture::run(f.multicast->startMulticastListener());
    QCOMPARE(f.world.log.last(), QString("[UDP] Restarting multicast listener on 40000"));
    QVERIFY(Fixture::run(f.multicast->stopMulticastListener()));
    QVERIFY(!f.multicast->running());
    QVERIFY(!Fixture::run(f.multicast->stopMulticastListener()));
  }

  void datagrams_data() {
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<int>("helloPort");  // 0: no hello
    const QByteArray peer = fp(1).toUtf8();
    QTest::newRow("announcement greets and lists")
        << "Q10|" + peer + "|50000"
        << QStringList{"[UDP] Announcement from 127.0.0.1, port 50000", "[TCP] Discovered dev1, 127.0.0.1"}
        << QStringList{"127.0.0.1"} << 50000;
    // A datagram is checked whole before it starts anything: a port or fingerprint of the wrong
    // form starts no hello.
    for (const QByteArray& bad : {QByteArray("soon"), QByteArray("0"), QByteArray("65536"), QByteArray("-5")})
      QTest::newRow(qPrintable("port " + bad)) << "Q10|" + peer + "|" + bad
                                               << QStringList{"[UDP] Invalid announcement from 127.0.0.1"}
                                               << QStringList{} << 0;
    QTest::newRow("fingerprint of the wrong form")
        << QByteArray("Q10|not-a-fingerprint|50000") << QStringList{"[UDP] Invalid announcement from 127.0.0.1"}
        << QStringList{} << 0;
    QTest::newRow("own fingerprint") << "Q10|" + kOwnFp.toUtf8() + "|49282" << QStringList{} << QStringList{} << 0;
    QTest::newRow("another program") << QByteArray("NOTIFY * HTTP/1.1|x|y") << QStringList{} << QStringList{} << 0;
    QTest::newRow("malformed") << QByteArray("Q10|\xc3\x28|1") << QStringList{"[UDP] FormatException: Invalid UTF-8 in datagram"}
                               << QStringList{} << 0;
    QTest::newRow("exit from unknown") << "Q10|" + peer + "|exit" << QStringList{"[UDP] Exit announcement from 127.0.0.1"}
                                       << QStringList{} << 0;
  }
  void datagrams() {
    QFETCH(QByteArray, payload);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, listed);
    QFETCH(int, helloPort);
    Fixture f;
    listenWithPeer(f);
    f.world.log.clear();
    sendTo(f, payload);
    // A marker datagram of another program, handled after the one under test.
    sendTo(f, "marker");
    QTest::qWait(100);
    QCOMPARE(f.world.log, lines);
    QCOMPARE(f.listed(), listed);
    QCOMPARE(f.world.hellos.size(), helloPort ? 1 : 0);
    if (helloPort) {
      QCOMPARE(f.world.hellos[0].port, helloPort);
      // The hello pins the fingerprint that the datagram announced.
      QCOMPARE(f.world.hellos[0].expected, std::optional<QString>(fp(1)));
    }
    if (!listed.isEmpty()) QCOMPARE(f.world.favoriteUpdates, QStringList{"ffff dev1 127.0.0.1:50000"});
  }

  // A hello that fails is tried again after each pause, until the device answers or the pauses
  // run out.
  void failedHellosAreRetried_data() {
    QTest::addColumn<int>("failing");
    QTest::addColumn<int>("hellos");
    QTest::addColumn<bool>("listed");
    QTest::newRow("answers at once") << 0 << 1 << true;
    QTest::newRow("answers the third try") << 2 << 3 << true;
    QTest::newRow("answers the last try") << 3 << 4 << true;
    QTest::newRow("never answers") << 9 << 4 << false;
  }
  void failedHellosAreRetried() {
    QFETCH(int, failing);
    QFETCH(int, hellos);
    QFETCH(bool, listed);
    HelloPacing pacing = HelloPacing::immediate();
    pacing.retryPauses = {std::chrono::milliseconds(20), std::chrono::milliseconds(20), std::chrono::milliseconds(20)};
    pacing.jitter = 0.5;
    Fixture f(pacing);
    f.world.peers.insert("127.0.0.1", device("127.0.0.1", 1));
    f.world.failingHellos = failing;
    Fixture::run(f.multicast->startMulticastListener());
    sendTo(f, "Q10|" + fp(1).toUtf8() + "|50000");
    QTest::qWait(300);
    QCOMPARE(f.world.hellos.size(), hellos);
    QCOMPARE(f.listed(), listed ? QStringList{"127.0.0.1"} : QStringList{});
  }

  // A device found another way while a retry waits is not greeted again.
  void retryStopsWhenFoundMeanwhile() {
    HelloPacing pacing = HelloPacing::immediate();
    pacing.retryPauses = {std::chrono::milliseconds(100)};
    Fixture f(pacing);
    f.world.peers.insert("127.0.0.1", device("127.0.0.1", 1));
    f.world.failingHellos = 1;
    Fixture::run(f.multicast->startMulticastListener());
    sendTo(f, "Q10|" + fp(1).toUtf8() + "|50000");
    QTRY_COMPARE(f.world.hellos.size(), 1);
    f.nearby->addOrUpdateDevice(device("127.0.0.1", 1));
    QTest::qWait(250);
    QCOMPARE(f.world.hellos.size(), 1);
  }

  // An announcer that greets this device while the answer waits is not greeted back; a greeting
  // from before its announcement (it may have restarted since) or in another device's name is no
  // reason to keep quiet.
  void answerSkipsAnnouncerThatGreetedMeanwhile_data() {
    QTest::addColumn<bool>("before");
    QTest::addColumn<int>("greeter");
    QTest::addColumn<int>("hellos");
    QTest::newRow("greeted meanwhile") << false << 1 << 0;
    QTest::newRow("greeted before the announcement") << true << 1 << 1;
    QTest::newRow("another fingerprint greeted meanwhile") << false << 2 << 1;
  }
  void answerSkipsAnnouncerThatGreetedMeanwhile() {
    QFETCH(bool, before);
    QFETCH(int, greeter);
    QFETCH(int, hellos);
    Fixture f;
    listenWithPeer(f);
    const auto greet = [&f, greeter] {
      f.nearby->addOrUpdateDevice(device("127.0.0.1", greeter));
      f.nearby->noteGreeting("127.0.0.1", fp(greeter));
    };
    if (before) {
      greet();
      QTest::qWait(5);
    } else {
      // The greeting comes in once the announcement is taken, before its answer starts.
      f.world.onLogLine = [&greet](const QString& line) {
        if (line.startsWith("[UDP] Announcement from")) greet();
      };
    }
    sendTo(f, "Q10|" + fp(1).toUtf8() + "|50000");
    QTRY_VERIFY(!f.world.log.filter("[UDP] Announcement from").isEmpty());
    QTest::qWait(50);
    QCOMPARE(f.world.hellos.size(), hellos);
  }

  // Announcements close together go out once; exit announcements always go out.
  void repeatedAnnouncementsGoOutOnce() {
    HelloPacing pacing = HelloPacing::immediate();
    pacing.repeatWindow = std::chrono::milliseconds(200);
    Fixture f(pacing);
    Fixture::run(f.multicast->announce());
    Fixture::run(f.multicast->announce());
    QCOMPARE(f.sent.size(), 1);
    Fixture::run(f.multicast->announceExit());
    Fixture::run(f.multicast->announceExit());
    QCOMPARE(f.sent.size(), 3);
    // Another group is another audience.
    f.world.settings.multicastGroup = "239.1.2.3";
    Fixture::run(f.multicast->announce());
    QCOMPARE(f.sent.size(), 4);
    QTest::qWait(250);
    Fixture::run(f.multicast->announce());
    QCOMPARE(f.sent.size(), 5);
  }

  // 1,000 announcements a second used to start as many hellos, each with its own connection,
  // and log a line each. Now one sender gets a few at once and the rest are dropped with one line.
  void floodFromOneSenderIsBounded() {
    Fixture f;
    f.world.holdHellos = true;
    listenWithPeer(f);
    f.world.log.clear();
    const AnnouncementLimits limits = f.multicast->announcers().limits();
    for (int i = 0; i < 500; ++i) sendTo(f, "Q10|" + fp(i + 2).toUtf8() + "|50000");
    QTest::qWait(300);
    QCOMPARE(f.world.hellos.size(), limits.maxInFlight);
    QVERIFY(f.multicast->announcers().queued() <= int(limits.burstPerSource) + 1 - limits.maxInFlight);
    QCOMPARE(f.world.log.filter("Too many announcements").size(), 1);
    QVERIFY2(f.world.log.size() <= int(limits.burstPerSource) + 2, qPrintable(f.world.log.join('\n')));
    for (int round = 0; round < 5; ++round) {
      f.world.release.releaseAll();
      QTest::qWait(20);
    }
    QCOMPARE(f.multicast->announcers().inFlight(), 0);
    QVERIFY(f.world.hellos.size() <= int(limits.burstPerSource) + 2);
    QVERIFY(f.multicast->announcers().droppedTotal() > 0);
  }

  // While a hello to an announcer is under way, its repeated announcements start no other.
  void oneHelloPerAnnouncer() {
    Fixture f;
    f.world.holdHellos = true;
    Fixture::run(f.multicast->startMulticastListener());
    for (int i = 0; i < 5; ++i) sendTo(f, "Q10|" + fp(1).toUtf8() + "|50000");
    QTest::qWait(200);
    QCOMPARE(f.world.hellos.size(), 1);
    f.world.release.releaseAll();
    QTRY_COMPARE(f.multicast->announcers().inFlight(), 0);
    sendTo(f, "Q10|" + fp(1).toUtf8() + "|50000");
    QTRY_COMPARE(f.world.hellos.size(), 2);
    f.world.release.releaseAll();
  }

  void exitRemovesAtOnce() {
    Fixture f;
    Fixture::run(f.multicast->startMulticastListener());
    f.nearby->addOrUpdateDevice(device("127.0.0.1", 1));
    f.nearby->addOrUpdateDevice(device("10.77.0.12", 2));
    sendTo(f, "Q10|" + fp(1).toUtf8() + "|exit");
    QTRY_COMPARE(f.listed(), QStringList{"10.77.0.12"});
    QCOMPARE(f.world.log.last(), QString("[UDP] Exit announcement from 127.0.0.1"));
  }

  // An exit sent from a listed device's address in another device's name leaves it listed.
  void forgedExitKeepsDevice() {
    Fixture f;
    Fixture::run(f.multicast->startMulticastListener());
    f.nearby->addOrUpdateDevice(device("127.0.0.1", 1));
    sendTo(f, "Q10|" + fp(2).toUtf8() + "|exit");
    QTRY_COMPARE(f.world.log.last(), QString("[UDP] Exit announcement from 127.0.0.1"));
    QCOMPARE(f.listed(), QStringList{"127.0.0.1"});
    sendTo(f, "Q10|" + fp(1).toUpper().toUtf8() + "|exit");
    QTRY_COMPARE(f.listed(), QStringList{});
  }

  // A group that is no address: the listener stays stopped, nothing is announced, one warning.
  void invalidGroup() {
    QList<LogRecord> records;
    setRootLogListener([&](const LogRecord& r) { records << r; });
    World world;
    world.settings.multicastGroup = "not-a-group";
    NearbyDevicesNotifier* nearby = nullptr;
    MulticastService service(world.context(), [&]() -> NearbyDevicesNotifier& { return *nearby; });
    Fixture::run(service.startMulticastListener());
    QVERIFY(!service.running());
    Fixture::run(service.announce());
    QVERIFY(world.log.isEmpty());
    QCOMPARE(records.size(), 2);
    for (const LogRecord& r : records) {
      QCOMPARE(r.loggerName, QString("Multicast"));
      QCOMPARE(r.message, QString("Failed to listeing socket"));
    }
  }

  void applySetting() {
    Fixture f;
    f.world.settings.multicastScan = true;
    f.nearby->addOrUpdateDevice(device("10.77.0.12", 2));
    QVERIFY(Fixture::run(f.multicast->applyMulticastSetting()));
    QVERIFY(f.multicast->running());
    QVERIFY(f.listed().isEmpty());  // rechecked: silent
    QCOMPARE(f.sent.size(), 1);

    f.world.settings.multicastScan = false;
    QVERIFY(!Fixture::run(f.multicast->applyMulticastSetting()));
    QVERIFY(!f.multicast->running());
    QCOMPARE(f.sent.size(), 1);

    // Without a server nothing is rechecked or announced.
    f.world.server.reset();
    f.world.settings.multicastScan = true;
    f.nearby->addOrUpdateDevice(device("10.77.0.12", 2));
    QVERIFY(Fixture::run(f.multicast->applyMulticastSetting()));
    QCOMPARE(f.listed(), QStringList{"10.77.0.12"});
    QCOMPARE(f.sent.size(), 1);
  }

  // Multicast off: a change of the addresses rechecks the listed devices instead.
  void networkChangeWithMulticastOff() {
    Fixture f;
    f.world.settings.multicastScan = false;
    f.nearby->addOrUpdateDevice(device("10.77.0.12", 2));
    Fixture::run(onNetworkStateChanged(*f.nearby));
    QVERIFY(f.listed().isEmpty());
    QVERIFY(!f.multicast->running());
    QCOMPARE(f.world.probes.size(), 1);
  }

  void failedSendIsLogged() {
    Fixture f;
    MulticastIo io;
    io.open = [](const QString&, quint16) {
      auto s = std::make_unique<QUdpSocket>();
      s->bind(QHostAddress::LocalHost, 0);
      return s;
    };
    io.send = [](QUdpSocket&, const QByteArray&, const QString&, quint16) -> std::optional<QString> {
      return QString("Network is unreachable");
    };
    MulticastService service(f.world.context(), [&]() -> NearbyDevicesNotifier& { return *f.nearby; }, io);
    Fixture::run(service.announce());
    QCOMPARE(f.world.log, (QStringList{"[UDP] Announcement of this device to 224.0.0.192", "[UDP] Network is unreachable"}));
  }
};

QTEST_GUILESS_MAIN(DiscoveryMulticastTest)
#include "test_discovery_multicast.moc"
