/*
 * Tests the local-address helpers: the private-IPv4 check, ordering of interface and Wi-Fi
 * addresses, dotted-quad conversion to and from numbers, parsing of scan ranges, expansion of a
 * /24, and gathering addresses from two getters that may throw. Most cases are table rows fed
 * through QTest data functions, so each row is a single input with its expected result.
 */
#include <QtTest>

#include "core/Logger.h"
#include "network/discovery/IpAddress.h"
#include "network/discovery/LocalAddresses.h"

#include <stdexcept>

using namespace qb;

// Registers std::optional<QString> with Qt's meta-type system so it can serve as a QTest data
// column in ordering_data.
Q_DECLARE_METATYPE(std::optional<QString>)

class DiscoveryAddressesTest : public QObject {
  Q_OBJECT
 private slots:
  // Rows test the private blocks 10/8, 172.16/12 and 192.168/16 at their edges, with 172.15 and
  // 172.32 just outside. Loopback, link-local, IPv6, IPv4-mapped IPv6 and malformed text must all
  // be rejected.
  void privateIpv4_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("isPrivate");
    QTest::newRow("10/8") << "10.0.0.7" << true;
    QTest::newRow("10 top") << "10.255.255.255" << true;
    QTest::newRow("192.168") << "192.168.1.20" << true;
    QTest::newRow("192.169") << "192.169.1.20" << false;
    QTest::newRow("172.16 low edge") << "172.16.0.0" << true;
    QTest::newRow("172.31 high edge") << "172.31.255.255" << true;
    QTest::newRow("172.15") << "172.15.0.1" << false;
    QTest::newRow("172.32") << "172.32.0.1" << false;
    QTest::newRow("public") << "8.8.8.8" << false;
    QTest::newRow("loopback") << "127.0.0.1" << false;
    QTest::newRow("link-local") << "169.254.3.4" << false;
    QTest::newRow("ipv6") << "fe80::1" << false;
    QTest::newRow("v4-mapped v6") << "::ffff:10.0.0.1" << false;
    QTest::newRow("not an address") << "wifi" << false;
    QTest::newRow("three parts") << "10.0.1" << false;
  }
  void privateIpv4() {
    QFETCH(QString, address);
    QFETCH(bool, isPrivate);
    QCOMPARE(isPrivateIpv4(address), isPrivate);
  }

  // The rows expect the Wi-Fi address first and only once, added even when the list lacks it.
  // Addresses whose last byte is exactly 1 sink behind the rest, Wi-Fi included, and keep their
  // relative order.
  void ordering_data() {
    QTest::addColumn<QStringList>("interfaces");
    QTest::addColumn<std::optional<QString>>("wifi");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("virtual adapter last") << QStringList{"192.168.56.1", "192.168.1.20"} << std::optional<QString>()
                                          << QStringList{"192.168.1.20", "192.168.56.1"};
    QTest::newRow("wifi first, once") << QStringList{"192.168.1.20", "10.0.0.7"} << std::optional<QString>("10.0.0.7")
                                      << QStringList{"10.0.0.7", "192.168.1.20"};
    QTest::newRow("wifi ending .1 not preferred") << QStringList{"172.17.0.5"} << std::optional<QString>("192.168.0.1")
                                                  << QStringList{"172.17.0.5", "192.168.0.1"};
    QTest::newRow("wifi alone") << QStringList{} << std::optional<QString>("10.0.0.1") << QStringList{"10.0.0.1"};
    QTest::newRow(".11 is not .1") << QStringList{"192.168.1.1", "192.168.1.11"} << std::optional<QString>()
                                   << QStringList{"192.168.1.11", "192.168.1.1"};
    QTest::newRow("stable among equals") << QStringList{"10.0.0.3", "10.0.0.1", "10.0.0.2", "10.0.1.1"}
                                         << std::optional<QString>()
                                         << QStringList{"10.0.0.3", "10.0.0.2", "10.0.0.1", "10.0.1.1"};
    QTest::newRow("nothing") << QStringList{} << std::optional<QString>() << QStringList{};
  }
  void ordering() {
    QFETCH(QStringList, interfaces);
    QFETCH(std::optional<QString>, wifi);
    QFETCH(QStringList, expected);
    QCOMPARE(orderLocalIps(interfaces, wifi), expected);
  }

  void ipConversions_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("value");  // -1: fails
    // 192·2^24 + 168·2^16 + 0·2^8 + 1 = 3221225472 + 11010048 + 1 = 3232235521, so the first byte
    // is the most significant.
    QTest::newRow("plain") << "192.168.0.1" << qint64(3232235521);
    QTest::newRow("zero") << "0.0.0.0" << qint64(0);
    QTest::newRow("max") << "255.255.255.255" << qint64(4294967295);
    QTest::newRow("byte over 255") << "10.0.0.256" << qint64(-1);
    QTest::newRow("letters") << "10.0.a.1" << qint64(-1);
    QTest::newRow("sign") << "10.0.-1.1" << qint64(-1);
    QTest::newRow("empty part") << "10..0.1" << qint64(-1);
    QTest::newRow("five parts") << "10.0.0.1.2" << qint64(-1);
  }
  void ipConversions() {
    QFETCH(QString, text);
    QFETCH(qint64, value);
    const auto parsed = ipToInt(text);
    // Success rows also check that ipToString turns the number back into the same text.
    if (value < 0) {
      QVERIFY(!parsed);
      return;
    }
    QVERIFY(parsed);
    QCOMPARE(qint64(*parsed), value);
    QCOMPARE(ipToString(*parsed), text);
  }

  void ranges_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("first");  // empty: invalid
    QTest::addColumn<QString>("last");
    QTest::newRow("last byte") << "192.168.0.1-99" << "192.168.0.1" << "192.168.0.99";
    QTest::newRow("spaces trimmed") << " 10.77.0.5 - 10.77.0.9 " << "10.77.0.5" << "10.77.0.9";
    QTest::newRow("single address") << "10.0.0.4-4" << "10.0.0.4" << "10.0.0.4";
    QTest::newRow("low 8 bits of last byte") << "10.0.0.1-300" << "10.0.0.1" << "10.0.0.44";
    QTest::newRow("across /24") << "10.0.0.200-10.0.1.20" << "10.0.0.200" << "10.0.1.20";
    QTest::newRow("largest allowed") << "10.0.0.0-10.0.3.255" << "10.0.0.0" << "10.0.3.255";
    QTest::newRow("one too many") << "10.0.0.0-10.0.4.0" << "" << "";
    QTest::newRow("whole 10/8") << "10.0.0.0-10.255.255.255" << "" << "";
    QTest::newRow("end before start (byte)") << "192.168.0.50-20" << "" << "";
    QTest::newRow("end before start (full)") << "10.0.1.0-10.0.0.255" << "" << "";
    QTest::newRow("no dash") << "192.168.0.1" << "" << "";
    QTest::newRow("two dashes") << "10.0.0.1-5-9" << "" << "";
    QTest::newRow("three-part start") << "10.0.1-9" << "" << "";
    QTest::newRow("bad end address") << "10.0.0.1-10.0.0" << "" << "";
    QTest::newRow("bad last byte") << "10.0.0.1-x" << "" << "";
    QTest::newRow("empty end") << "10.0.0.1-" << "" << "";
    QTest::newRow("byte over 255") << "10.0.0.300-10.0.0.301" << "" << "";
    QTest::newRow("empty") << "" << "" << "";
  }
  void ranges() {
    QFETCH(QString, text);
    QFETCH(QString, first);
    QFETCH(QString, last);
    const auto range = parseIpRange(text);
    if (first.isEmpty()) {
      QVERIFY2(!range, qPrintable(text));
      return;
    }
    QVERIFY2(range, qPrintable(text));
    QCOMPARE(ipToString(range->start), first);
    QCOMPARE(ipToString(range->end), last);
  }

  // Replaces the last byte with 0 through 255, giving 256 strings in ascending order that include
  // the address itself.
  void subnet() {
    const QStringList all = subnetAddresses("10.77.0.12");
    QCOMPARE(all.size(), 256);
    QCOMPARE(all.first(), QString("10.77.0.0"));
    QCOMPARE(all.last(), QString("10.77.0.255"));
    QVERIFY(all.contains("10.77.0.12"));
  }

  // Only private addresses survive, the Wi-Fi address leads, and a failing source is logged and
  // counts as no address from it.
  void localAddressesFromSources() {
    // Collects records through the root log listener so the test can check the level and logger
    // name of each source failure; the default printer is restored at the end.
    QList<LogRecord> records;
    setRootLogListener([&](const LogRecord& r) { records << r; });

    LocalAddressSource ok{[] { return std::optional<QString>("10.0.0.7"); },
                          [] { return QStringList{"8.8.8.8", "192.168.1.20", "10.0.0.7", "169.254.1.1"}; }};
    QCOMPARE(localIpAddresses(ok), (QStringList{"10.0.0.7", "192.168.1.20"}));

    // A Wi-Fi address that is not private is dropped rather than put first.
    LocalAddressSource publicWifi{[] { return std::optional<QString>("8.8.8.8"); },
                                  [] { return QStringList{"192.168.1.20"}; }};
    QCOMPARE(localIpAddresses(publicWifi), QStringList{"192.168.1.20"});

    LocalAddressSource wifiFails{[]() -> std::optional<QString> { throw std::runtime_error("no wlan api"); },
                                 [] { return QStringList{"192.168.1.20"}; }};
    QCOMPARE(localIpAddresses(wifiFails), QStringList{"192.168.1.20"});
    QVERIFY(!records.isEmpty());
    QCOMPARE(records.last().level, LogLevel::Warning);
    QCOMPARE(records.last().loggerName, QString("NetworkInfo"));
    QCOMPARE(records.last().message, QString("Failed to get wifi IP"));
    QCOMPARE(records.last().error, std::optional<QString>("no wlan api"));

    // A throwing interface getter still leaves the Wi-Fi address, and is logged at Info rather
    // than Warning.
    LocalAddressSource interfacesFail{[] { return std::optional<QString>("10.0.0.7"); },
                                      []() -> QStringList { throw std::runtime_error("getifaddrs failed"); }};
    QCOMPARE(localIpAddresses(interfacesFail), QStringList{"10.0.0.7"});
    QCOMPARE(records.last().level, LogLevel::Info);
    QCOMPARE(records.last().loggerName, QString("NetworkInfo"));

    setRootLogListener(printLogRecord);
  }

  // The real interface list never yields loopback, link-local or IPv6 addresses.
  void systemInterfacesAreIpv4() {
    // Depends on the host: with no usable interfaces the loop runs zero times and the test passes.
    for (const QString& a : systemInterfaceAddresses()) {
      const QHostAddress address(a);
      QCOMPARE(address.protocol(), QAbstractSocket::IPv4Protocol);
      QVERIFY(!address.isLoopback());
      QVERIFY(!address.isLinkLocal());
    }
  }
};

QTEST_GUILESS_MAIN(DiscoveryAddressesTest)
#include "test_discovery_addresses.moc"
