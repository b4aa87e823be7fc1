// The add-device and IP-lookup dialogs: the list of nearby unpaired devices, the lookup of an
// address with its failure row, and the pairing requests that each one starts.

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QtTest>

#include <qcoro/qcorotimer.h>

#include "UiTestSupport.h"
#include "core/Identity.h"
#include "network/client/PeerClient.h"
#include "network/client/PeerRequests.h"
#include "ui/pages/adddevice/AddDeviceDialogs.h"
#include "ui/pages/home/ScanButton.h"
#include "tests/support/Widgets.h"

using qb::testing::named;
using namespace qb;
using namespace qb::test;
using namespace std::chrono_literals;

namespace {

// Every device gets the default port 49282 and a 40-character fingerprint made of one repeated
// character, so devices with different characters never share a fingerprint.
Device device(const QString& ip, const QString& alias, QChar fingerprint, DeviceType type = DeviceType::windows) {
  Device d;
  d.ip = ip;
  d.port = 49282;
  d.alias = alias;
  d.fingerprint = QString(40, fingerprint);
  d.deviceType = type;
  return d;
}

// The services of the dialogs, recorded.
struct Peer {
  // The dialogs observe these stores; the tests change them with setState and expect the open
  // dialog to react.
  Store<NearbyDevicesState> nearby;
  Store<FavoriteList> favorites;
  int scans = 0;
  QList<std::pair<Device, bool>> pairRequests;
  QList<std::pair<QString, int>> lookups;
  std::optional<Device> answer;
  std::chrono::milliseconds lookupDelay = 0ms;

  // Each lambda captures this, so the Peer has to outlive any dialog built from these services.
  AddDeviceServices services() {
    AddDeviceServices s;
    s.nearby = &nearby;
    s.favorites = &favorites;
    // The default port, which the lookup hint and the parse of an address without a port both use.
    s.port = [] { return 49282; };
    s.scan = [this] { ++scans; };
    // Records the device and whether confirmation was asked for, and finishes at once.
    s.sendPairRequest = [this](Device d, bool confirm) -> QCoro::Task<void> {
      pairRequests << std::pair{d, confirm};
      co_return;
    };
    // A lookup is recorded before its delay, so it counts even if the dialog closes in the
    // meantime. `answer` is read after the delay, so an empty one means no device found and a
    // change during the delay is seen.
    s.fetchDeviceInfo = [this](QString host, int port) -> QCoro::Task<std::optional<Device>> {
      lookups << std::pair{host, port};
      if (lookupDelay > 0ms) co_await QCoro::sleepFor(lookupDelay);
      co_return std::optional<Device>(answer);
    };
    return s;
  }
  // Devices are keyed by IP, so adding a device at an IP already present replaces it; the whole
  // state is set again so the store publishes the change.
  void addNearby(const Device& d) {
    NearbyDevicesState s = nearby.state();
    s.devices.insert(d.ip, d);
    nearby.setState(s);
  }
};

// Shares only the fingerprint with the nearby device; IP and alias differ, so leaving it out can
// only be a match on the fingerprint.
FavoriteDevice favoriteOf(const Device& d) {
  FavoriteDevice f;
  f.id = "0123456789abcdef0123456789abcdef";
  f.fingerprint = d.fingerprint;
  f.ip = "10.77.0.99";  // another address and name than the nearby entry
  f.port = d.port;
  f.alias = "Renamed";
  return f;
}

// processEvents lets the push take effect; the cast gives nullptr if the top route is not an
// add-device dialog.
AddDeviceDialog* openAdd(Shell& shell, Peer& peer) {
  openAddDeviceDialog(shell.nav(), shell.root->texts(), peer.services());
  QCoreApplication::processEvents();
  return qobject_cast<AddDeviceDialog*>(shell.nav().topRoute());
}

IpLookupDialog* openLookup(Shell& shell, AddDeviceServices services) {
  openIpLookupDialog(shell.nav(), shell.root->texts(), std::move(services));
  QCoreApplication::processEvents();
  return qobject_cast<IpLookupDialog*>(shell.nav().topRoute());
}

// Clears the field, then types key by key, so the dialog gets real input events.
void type(IpLookupDialog* dialog, const QString& text) {
  dialog->field()->setFocus();
  dialog->field()->clear();
  QTest::keyClicks(dialog->field(), text);
}

}  // namespace

class AddDeviceDialogsTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { QStandardPaths::setTestModeEnabled(true); }

  void emptyListThenADeviceFoundWhileOpen() {
    Shell shell;
    Peer peer;
    auto* dialog = openAdd(shell, peer);
    QVERIFY(dialog);
    // Polled, since the first scan starts only after the dialog's first frame, and exactly once.
    QTRY_COMPARE(peer.scans, 1);  // after the first frame, once
    QVERIFY(dialog->emptyLabel()->isVisible());
    QCOMPARE(dialog->emptyLabel()->text(), QStringLiteral("No unpaired devices"));
    QVERIFY(dialog->deviceTiles().isEmpty());
    QVERIFY(named<QPushButton>(dialog, "LookupTile")->isVisible());
    QVERIFY(dialog->emptyLabel()->y() < named<QPushButton>(dialog, "LookupTile")->y());

    NearbyDevicesState scanning = peer.nearby.state();
    scanning.scanningNow = true;
    // Setting scanningNow in the store is enough to switch the open dialog's scan button to its
    // scanning state.
    peer.nearby.setState(scanning);
    QVERIFY(dialog->scanButton()->isScanning());
    peer.addNearby(device("10.77.0.3", "Office PC", u'a'));
    // No wait is needed: the tile appears as soon as the store changes.
    QCOMPARE(dialog->deviceTiles().size(), 1);
    QCOMPARE(dialog->deviceTiles()[0]->text(), QStringLiteral("Office PC"));
    QVERIFY(!dialog->emptyLabel()->isVisible());
    QTest::mouseClick(dialog->scanButton(), Qt::LeftButton);
    QCOMPARE(peer.scans, 2);
  }

  // Tab and Shift+Tab visit the dialog's controls in the order they are shown, also after the
  // list changed while the dialog was open.
  void tabFollowsTheRowsAsShown() {
    Shell shell;
    Peer peer;
    peer.addNearby(device("10.77.0.3", "Office PC", u'a'));
    auto* dialog = openAdd(shell, peer);
    QVERIFY(dialog);
    peer.addNearby(device("10.77.0.4", "Pixel", u'b'));
    QCOMPARE(dialog->deviceTiles().size(), 2);
    QTRY_VERIFY(dialog->deviceTiles()[1]->isVisible());
    // The expected focus order from top to bottom, ending at Cancel; the tiles include the one
    // added after the dialog opened.
    const QList<QWidget*> shown{dialog->scanButton(), dialog->deviceTiles()[0], dialog->deviceTiles()[1],
                                named<QPushButton>(dialog, "LookupTile"), named<QPushButton>(dialog, "CancelButton")};
    dialog->scanButton()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), dialog->scanButton());
    for (qsizetype i = 1; i <= shown.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      // i runs from 1 to size, so the last Tab wraps from Cancel back to index 0, the scan button.
      QCOMPARE(QApplication::focusWidget(), shown[i % shown.size()]);
    }
    // Starting on the scan button, Shift+Tab wraps to Cancel (the last index) first and then walks
    // back up to index 0.
    for (qsizetype i = shown.size() - 1; i >= 0; --i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
      QCOMPARE(QApplication::focusWidget(), shown[i]);
    }
  }

  void favouritesAreLeftOutByFingerprint() {
    Peer peer;
    const Device paired = device("10.77.0.3", "Office PC", u'a');
    const Device other = device("10.77.0.4", "Laptop", u'b', DeviceType::linux);
    peer.favorites.setState({favoriteOf(paired)});
    NearbyDevicesState s;
    s.devices.insert(paired.ip, paired);
    s.devices.insert(other.ip, other);
    // The filter function alone leaves out the paired device, even though its favourite has
    // another IP and alias.
    QCOMPARE(unpairedNearbyDevices(s, peer.favorites.state()), QList<Device>{other});
    Shell shell;
    peer.nearby.setState(s);
    auto* dialog = openAdd(shell, peer);
    QCOMPARE(dialog->listed(), QList<Device>{other});
    // Unpairing it lists it at once.
    peer.favorites.setState({});
    // Clearing the favourites brings the paired device back into the open dialog without reopening
    // it.
    QCOMPARE(dialog->listed(), (QList<Device>{paired, other}));
  }

  void tappingADeviceClosesAndSendsTheRequest() {
    Shell shell;
    Peer peer;
    peer.addNearby(device("10.77.0.3", "Office PC", u'a'));
    auto* dialog = openAdd(shell, peer);
    QTest::mouseClick(dialog->deviceTiles()[0], Qt::LeftButton);
    // Tapping a tile pops the dialog (one route left) and sends one pairing request without
    // confirmation.
    QTRY_COMPARE(shell.nav().routeCount(), 1);
    QCOMPARE(peer.pairRequests.size(), 1);
    QCOMPARE(peer.pairRequests[0].first.alias, QStringLiteral("Office PC"));
    QCOMPARE(peer.pairRequests[0].second, false);
  }

  void lookupEntryOpensTheLookupDialogAndCancelCloses() {
    Shell shell;
    Peer peer;
    auto* dialog = openAdd(shell, peer);
    QTest::mouseClick(named<QPushButton>(dialog, "LookupTile"), Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<IpLookupDialog*>(shell.nav().topRoute()));
    QCOMPARE(shell.nav().routeCount(), 2);
    auto* lookup = qobject_cast<IpLookupDialog*>(shell.nav().topRoute());
    // The hint's port comes from the services' port function.
    QCOMPARE(lookup->hintLabel()->text(), QStringLiteral("Port is optional, default is 49282."));
    QTRY_VERIFY(lookup->field()->hasFocus());
    QTest::mouseClick(named<QPushButton>(lookup, "CancelButton"), Qt::LeftButton);
    QTRY_COMPARE(shell.nav().routeCount(), 1);
    // Cancel closes the dialog without starting a lookup.
    QVERIFY(peer.lookups.isEmpty());
  }

  // A long list scrolls inside the dialog, which keeps 80 above and below in a window higher
  // than 500 (else 24) and at least 40 to the sides.
  void dialogKeepsItsDistanceFromTheWindow_data() {
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("gap");
    // The 80 gap applies only above a height of 500: the 501 and 500 rows pin that limit, and at
    // 500 the gap falls to 24.
    QTest::newRow("high") << QSize(800, 600) << 80;
    QTest::newRow("501 high") << QSize(800, 501) << 80;
    QTest::newRow("500 high") << QSize(800, 500) << 24;
    QTest::newRow("narrow and low") << QSize(330, 400) << 24;
  }
  void dialogKeepsItsDistanceFromTheWindow() {
    QFETCH(QSize, window);
    QFETCH(int, gap);
    Shell shell(window);
    Peer peer;
    for (int i = 0; i < 30; ++i) peer.addNearby(device(QStringLiteral("10.77.0.%1").arg(i + 10), "PC", QChar(u'a' + i % 20)));
    auto* dialog = openAdd(shell, peer);
    QTRY_VERIFY(qAbs(dialog->geometry().top() - gap) <= 1);
    // geometry().bottom() is the last pixel row, so window height - 1 - bottom is the space left
    // below the dialog.
    QVERIFY(qAbs(window.height() - 1 - dialog->geometry().bottom() - gap) <= 1);
    QVERIFY(dialog->geometry().left() >= 40);
    QVERIFY(window.width() - 1 - dialog->geometry().right() >= 40);
  }

  void lookupTargets_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    // The text is split on ':': the first part is the host, the second is the port if it is a
    // number and otherwise 49282, and any further parts are ignored. Nothing is trimmed or
    // range-checked at this step.
    QTest::newRow("address") << "192.168.0.20" << "192.168.0.20" << 49282;
    QTest::newRow("with port") << "192.168.0.20:50000" << "192.168.0.20" << 50000;
    QTest::newRow("port not a number") << "192.168.0.20:abc" << "192.168.0.20" << 49282;
    QTest::newRow("further parts") << "10.0.0.1:1:2" << "10.0.0.1" << 1;
    QTest::newRow("not trimmed") << " 10.0.0.1 " << " 10.0.0.1 " << 49282;
    QTest::newRow("port not range-checked") << "10.0.0.1:99999" << "10.0.0.1" << 99999;
    QTest::newRow("host name") << "host name" << "host name" << 49282;
  }
  void lookupTargets() {
    QFETCH(QString, text);
    QFETCH(QString, host);
    QFETCH(int, port);
    QCOMPARE(parseLookupTarget(text, 49282), (LookupTarget{host, port}));
  }

  // What the field holds decides what is asked: an empty field nothing at all, an IPv4 address
  // that address, anything else nothing, and the dialog says it failed.
  void fieldDecidesTheRequest_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("host");  // empty: no request
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("failed");
    // An empty field sends nothing and shows no failure.
    QTest::newRow("empty") << "" << "" << 0 << false;
    QTest::newRow("address") << "192.168.0.20" << "192.168.0.20" << 49282 << true;
    QTest::newRow("with port") << "192.168.0.20:50000" << "192.168.0.20" << 50000 << true;
    QTest::newRow("port not a number") << "192.168.0.20:abc" << "192.168.0.20" << 49282 << true;
    // Names and other address forms go to the request, which finds out whether they answer.
    QTest::newRow("impossible address") << "999.1.1.1" << "999.1.1.1" << 49282 << true;
    QTest::newRow("resolvable name") << "pc.local" << "pc.local" << 49282 << true;
    QTest::newRow("name with port") << "desk-2.example:50000" << "desk-2.example" << 50000 << true;
    QTest::newRow("short form") << "127.1" << "127.1" << 49282 << true;
    // What could not be a host, or would change the request's path, is not sent.
    QTest::newRow("host name with a blank") << "host name" << "" << 0 << true;
    // The parse keeps the blanks, but the dialog still refuses to send this one and marks it
    // failed.
    QTest::newRow("blank around") << " 10.0.0.1" << "" << 0 << true;
    QTest::newRow("path in the host") << "10.0.0.1/x?y=" << "" << 0 << true;
  }
  void fieldDecidesTheRequest() {
    QFETCH(QString, text);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(bool, failed);
    Shell shell;
    Peer peer;
    auto* dialog = openLookup(shell, peer.services());
    type(dialog, text);
    QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
    // Both the click and Return start a lookup; with no delay the first one has finished before
    // Return, and with no answer set every lookup that was sent fails.
    QTest::keyClick(dialog->field(), Qt::Key_Return);
    QTRY_COMPARE(dialog->hasFailed(), failed);
    QTest::qWait(20);
    QList<std::pair<QString, int>> asked;
    // Two identical entries, one from the click and one from Return.
    if (!host.isEmpty()) asked = {{host, port}, {host, port}};
    QCOMPARE(peer.lookups, asked);
    QVERIFY(!dialog->isBusy());
    // The field keeps exactly what was typed, blanks and all, and the dialog stays open.
    QCOMPARE(dialog->field()->text(), text);
    QCOMPARE(shell.nav().topRoute(), dialog);
  }

  // A failed lookup keeps the dialog and the text and says so; the next one that finds a device
  // closes it and asks for the pairing with confirmation.
  void failedThenSuccessfulLookup() {
    Shell shell;
    Peer peer;
    // The 100 ms delay keeps the lookup running long enough to check the busy state and send a
    // second Return.
    peer.lookupDelay = 100ms;
    auto* dialog = openLookup(shell, peer.services());
    type(dialog, "10.77.0.3:50000");
    QTest::keyClick(dialog->field(), Qt::Key_Return);
    QVERIFY(dialog->isBusy());
    QVERIFY(!dialog->field()->isEnabled());
    QVERIFY(!dialog->addButton()->isEnabled());
    // A second Return while it runs neither cancels nor looks up again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(shell.nav().topRoute(), dialog);
    QTRY_VERIFY(dialog->hasFailed());
    QVERIFY(named<QWidget>(dialog, "FailureRow")->isVisible());
    QVERIFY(dialog->field()->isEnabled());
    QCOMPARE(dialog->field()->text(), QStringLiteral("10.77.0.3:50000"));
    // Only one lookup, so the second Return started nothing.
    QCOMPARE(peer.lookups, (QList<std::pair<QString, int>>{{"10.77.0.3", 50000}}));

    // Set before the click, so the second lookup finds a device.
    peer.answer = device("10.77.0.3", "Office PC", u'a');
    QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
    // The failure row stays while the second lookup runs.
    QVERIFY(named<QWidget>(dialog, "FailureRow")->isVisible());
    QTRY_COMPARE(shell.nav().routeCount(), 1);
    QCOMPARE(peer.pairRequests.size(), 1);
    // A device found by address is paired with confirmation, unlike a tile tap, which sends false.
    QCOMPARE(peer.pairRequests[0].second, true);
  }

  void closedDuringTheLookup_data() {
    QTest::addColumn<bool>("found");
    QTest::newRow("found") << true;
    QTest::newRow("not found") << false;
  }
  void closedDuringTheLookup() {
    QFETCH(bool, found);
    Shell shell;
    Peer peer;
    peer.lookupDelay = 150ms;
    if (found) peer.answer = device("10.77.0.3", "Office PC", u'a');
    auto* dialog = openLookup(shell, peer.services());
    type(dialog, "10.77.0.3");
    QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
    // Escape closes the dialog while the 150 ms lookup is still running; the 300 ms wait outlasts
    // it.
    shell.pressEscape();
    QTRY_COMPARE(shell.nav().routeCount(), 1);
    QTest::qWait(300);
    // A device found after closing is still sent its pairing request, and neither case shows a
    // message.
    QCOMPARE(peer.pairRequests.size(), found ? 1 : 0);
    QVERIFY(!shell.nav().messageBar()->isVisible());
  }

  // The real info probe: each of these ends with "Failed to connect" within the client's
  // time-out, and the dialog stays usable.
  void badAddressesFailWithinTheTimeout_data() {
    QTest::addColumn<QString>("target");
    QTest::newRow("nothing listening") << "127.0.0.1:%closed";
    QTest::newRow("silent listener") << "127.0.0.1:%silent";
    QTest::newRow("another program's HTTPS") << "127.0.0.1:%https";
    QTest::newRow("port above the range") << "127.0.0.1:99999";
    QTest::newRow("negative port") << "127.0.0.1:-1";
  }
  void badAddressesFailWithinTheTimeout() {
    QFETCH(QString, target);
    // A fresh identity serves both as the client's certificate and as the stand-alone web
    // server's.
    const StoredSecurityContext identity = generateSecurityContext();
    // The client times out after 2000 ms, and the test requires the failure within 4000 ms.
    auto client = std::make_shared<PeerClient>(std::chrono::milliseconds(2000), identityCertificate(identity),
                                               identityPrivateKey(identity));
    auto requests = std::make_shared<PeerRequestService>(
        client, identity.certificateHash, [] { return RegisterDto{"Me", std::nullopt, DeviceType::linux, "f", 49282, "2.1"}; },
        [](const QString&) {});
    // A port that nobody listens on, one that accepts and never speaks, and a web server.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 closedPort = closed.serverPort();
    closed.close();
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    QSslServer web;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(identityCertificate(identity));
    tls.setPrivateKey(identityPrivateKey(identity));
    web.setSslConfiguration(tls);
    QVERIFY(web.listen(QHostAddress::LocalHost));
    // The web server answers any data with a plain HTML page instead of a peer's device info.
    connect(&web, &QSslServer::pendingConnectionAvailable, &web, [&web] {
      while (QTcpSocket* socket = web.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, socket, [socket] {
          socket->readAll();
          socket->write("HTTP/1.1 200 OK\r\ncontent-type: text/html\r\ncontent-length: 13\r\n\r\n<html></html>");
        });
      }
    });
    // Fills in the real ports; the rows for 99999 and -1 have no placeholder and keep their text.
    target.replace("%closed", QString::number(closedPort))
        .replace("%silent", QString::number(silent.serverPort()))
        .replace("%https", QString::number(web.serverPort()));

    Shell shell;
    Peer peer;
    AddDeviceServices services = peer.services();
    // Swaps the recording lookup for the real probe through the request service, with the same
    // dialog and the other services unchanged.
    services.fetchDeviceInfo = [requests](QString host, int port) -> QCoro::Task<std::optional<Device>> {
      auto probe = requests->fetchDeviceInfo(true, host, port);
      co_return co_await std::move(probe);
    };
    auto* dialog = openLookup(shell, services);
    type(dialog, target);
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
    // Polls for up to 6000 ms, but the elapsed-time check below requires the failure within 4000.
    QTRY_VERIFY_WITH_TIMEOUT(dialog->hasFailed(), 6000);
    QVERIFY2(clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(named<QWidget>(dialog, "FailureRow")->isVisible());
    // After the failure, the add button works again, so another attempt is possible.
    QVERIFY(dialog->addButton()->isEnabled());
    QCOMPARE(shell.nav().topRoute(), dialog);
    QVERIFY(peer.pairRequests.isEmpty());
  }
};

QTEST_MAIN(AddDeviceDialogsTest)
#include "test_add_device_dialogs.moc"
