/*
 * Checks the announcement datagram format and the multicast socket helper without sending traffic
 * off the host. Payloads are built and parsed against a fixed own fingerprint. Socket opening is
 * checked for its options and address reuse, and for a single warning on each way it can fail.
 */
#include <QtTest>

#include "core/Logger.h"
#include "network/discovery/Announcement.h"
#include "network/discovery/MulticastSocket.h"

using namespace qb;

namespace {
// Two different 40-character fingerprints, one treated as this device's and one as a peer's.
const QString kOwn = QString(40, QLatin1Char('a'));
const QString kPeer = QString(40, QLatin1Char('b'));
}  // namespace

// Lets ParsedAnnouncement::Kind be used as a QTest data column.
Q_DECLARE_METATYPE(ParsedAnnouncement::Kind)

class DiscoveryDatagramTest : public QObject {
  Q_OBJECT
 private slots:
  void payload() {
    QCOMPARE(announcementPayload(kPeer, 49282, false), ("Q10|" + kPeer + "|49282").toUtf8());
    QCOMPARE(announcementPayload(kPeer, 49282, true), ("Q10|" + kPeer + "|exit").toUtf8());
  }

  // By these rows, a datagram counts only if it starts with upper-case Q and has at least three
  // |-separated fields. The digits after Q and any fields past the third are ignored. A
  // non-numeric or empty port still parses as Announce with port -1. Anything in kOwn's name is
  // Ignored, even exit, and only undecodable UTF-8 is Malformed with an error.
  void parse_data() {
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<ParsedAnnouncement::Kind>("kind");
    QTest::addColumn<int>("port");
    using K = ParsedAnnouncement::Kind;
    const QByteArray peer = kPeer.toUtf8();
    QTest::newRow("announce") << "Q10|" + peer + "|49282" << K::Announce << 49282;
    QTest::newRow("exit") << "Q10|" + peer + "|exit" << K::Exit << -1;
    QTest::newRow("other Q version accepted") << "Q99|" + peer + "|5000" << K::Announce << 5000;
    QTest::newRow("extra fields ignored") << "Q10|" + peer + "|5000|x|y" << K::Announce << 5000;
    QTest::newRow("port not a number") << "Q10|" + peer + "|abc" << K::Announce << -1;
    QTest::newRow("empty port") << "Q10|" + peer + "|" << K::Announce << -1;
    QTest::newRow("own fingerprint") << "Q10|" + kOwn.toUtf8() + "|49282" << K::Ignored << -1;
    QTest::newRow("own fingerprint exit") << "Q10|" + kOwn.toUtf8() + "|exit" << K::Ignored << -1;
    QTest::newRow("other letter") << "L10|" + peer + "|49282" << K::Ignored << -1;
    QTest::newRow("lower-case q") << "q10|" + peer + "|49282" << K::Ignored << -1;
    QTest::newRow("two fields") << "Q10|" + peer << K::Ignored << -1;
    QTest::newRow("another program") << QByteArray("M-SEARCH * HTTP/1.1\r\n") << K::Ignored << -1;
    QTest::newRow("empty") << QByteArray() << K::Ignored << -1;
    QTest::newRow("invalid utf-8") << QByteArray("Q10|\xff\xfe|49282") << K::Malformed << -1;
  }
  void parse() {
    QFETCH(QByteArray, payload);
    QFETCH(ParsedAnnouncement::Kind, kind);
    QFETCH(int, port);
    const ParsedAnnouncement parsed = parseAnnouncement(payload, kOwn);
    QCOMPARE(parsed.kind, kind);
    // Port is compared only for announcements and the fingerprint only for announce or exit, since
    // the rows give no meaningful value for the other kinds.
    if (kind == ParsedAnnouncement::Kind::Announce) QCOMPARE(parsed.port, port);
    if (kind == ParsedAnnouncement::Kind::Announce || kind == ParsedAnnouncement::Kind::Exit)
      QCOMPARE(parsed.fingerprint, kPeer);
    if (kind == ParsedAnnouncement::Kind::Malformed) QVERIFY(!parsed.error.isEmpty());
  }

  // Socket set-up without joining any group (no interface is given), so nothing leaves the host.
  void socketOptions() {
    // Port 0 lets the system pick a free port; the checks expect a multicast TTL of 1 and
    // multicast loopback off.
    auto socket = openMulticastSocketOn("224.0.0.192", 0, {});
    QVERIFY(socket);
    QCOMPARE(socket->localAddress(), QHostAddress(QHostAddress::AnyIPv4));
    QVERIFY(socket->localPort() != 0);
    QCOMPARE(socket->socketOption(QAbstractSocket::MulticastTtlOption).toInt(), 1);
    QCOMPARE(socket->socketOption(QAbstractSocket::MulticastLoopbackOption).toInt(), 0);

    // Address reuse: a second listener may bind the same port.
    auto second = openMulticastSocketOn("224.0.0.192", socket->localPort(), {});
    QVERIFY(second);
  }

  void failuresWarn_data() {
    QTest::addColumn<QString>("group");
    QTest::addColumn<bool>("portTaken");
    QTest::newRow("not an address") << "not-a-group" << false;
    QTest::newRow("unicast address") << "10.77.0.1" << false;
    QTest::newRow("ipv6 group") << "ff02::1" << false;
    // Binding the holder with DontShareAddress first makes the reuse bind in openMulticastSocketOn
    // fail on that same port.
    QTest::newRow("port held without reuse") << "224.0.0.192" << true;
  }
  void failuresWarn() {
    QFETCH(QString, group);
    QFETCH(bool, portTaken);
    QList<LogRecord> records;
    setRootLogListener([&](const LogRecord& r) { records << r; });
    QUdpSocket holder;
    quint16 port = 0;
    if (portTaken) {
      QVERIFY(holder.bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress));
      port = holder.localPort();
    }
    auto socket = openMulticastSocketOn(group, port, {});
    // The capturing listener refers to the local records list, so it is replaced before any check
    // can return from the test early.
    setRootLogListener(printLogRecord);
    QVERIFY(!socket);
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].level, LogLevel::Warning);
    QCOMPARE(records[0].loggerName, QString("Multicast"));
    QCOMPARE(records[0].message, QString("Failed to listeing socket"));
    QVERIFY(records[0].error && !records[0].error->isEmpty());
  }
};

QTEST_GUILESS_MAIN(DiscoveryDatagramTest)
#include "test_discovery_datagram.moc"
