// The port and discovery dialog: how its three fields are read, what "OK" stores and in which
// cases it refuses a value, the restart that follows on the settings page, the firewall link
// and cancelling.

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "locales/LocaleSettings.h"
#include "tests/ui/SettingsTestSupport.h"
#include "texts/TextCatalog.h"
#include "ui/pages/settings/PortDiscoveryDialog.h"
#include "ui/widgets/AppWidgets.h"
#include "tests/support/Widgets.h"

using qb::testing::named;
using namespace qb;
using namespace qb::test;

// Checks the port and discovery dialog in two ways. The free functions parsePortDiscoveryFields
// and isMulticastGroup are fed data tables directly. The dialog itself is opened from the settings
// page's "portDiscovery" entry inside a SettingsShell, edited through its named fields and
// switches, then closed with OK, Enter, Escape or Cancel. Each dialog test runs in the same order:
// set up the settings or the server, open the page, open the dialog with openDialog, replace field
// text with fill, press a button, then wait for the dialog to leave the shell's top before reading
// the store, state, server or message bar. The macro registers std::optional<int> so it can serve
// as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(std::optional<int>)

class PortDiscoveryDialogTest : public QObject {
  Q_OBJECT

  // Opens the dialog from the page, fills the fields and presses "OK".
  static PortDiscoveryDialog* openDialog(SettingsShell& shell, SettingsPage* page) {
    // The click goes through the page's own entry, so the dialog is built as a user gets it, from
    // the current settings. top returns the topmost route of that type, or null when none opened,
    // which callers check with QVERIFY.
    QTest::mouseClick(page->entry(QStringLiteral("portDiscovery")), Qt::LeftButton);
    return shell.top<PortDiscoveryDialog>();
  }
  static void fill(QLineEdit* field, const QString& text) {
    field->clear();
    field->insert(text);
  }

 private slots:
  // Test mode points QStandardPaths at test locations, so the settings written here stay apart
  // from the user's real ones.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void fields_data() {
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("multicast");
    QTest::addColumn<int>("storedPort");
    QTest::addColumn<QString>("group");
    QTest::addColumn<std::optional<int>>("multicastPort");
    QTest::newRow("empty port") << "" << "224.0.0.192" << 49282 << "224.0.0.192" << std::optional<int>();
    QTest::newRow("port above 65535") << "65536" << "224.0.0.192" << 49282 << "224.0.0.192" << std::optional<int>();
    QTest::newRow("port 0") << "0" << "224.0.0.192" << 0 << "224.0.0.192" << std::optional<int>();
    QTest::newRow("negative port") << "-1" << "224.0.0.192" << 49282 << "224.0.0.192" << std::optional<int>();
    QTest::newRow("port with letters") << "80abc" << "224.0.0.192" << 49282 << "224.0.0.192" << std::optional<int>();
    QTest::newRow("port of 20 digits") << "12345678901234567890" << "" << 49282 << "" << std::optional<int>();
    QTest::newRow("spaces around") << " 50000 " << " 239.1.2.3:5000 " << 50000 << "239.1.2.3" << std::optional<int>(5000);
    QTest::newRow("group with port") << "1" << "239.1.2.3:5000" << 1 << "239.1.2.3" << std::optional<int>(5000);
    QTest::newRow("port not a number") << "1" << "239.1.2.3:abc" << 1 << "239.1.2.3" << std::optional<int>();
    QTest::newRow("group port too big") << "1" << "239.1.2.3:65536" << 1 << "239.1.2.3" << std::optional<int>();
    QTest::newRow("colon and nothing") << "1" << "239.1.2.3:" << 1 << "239.1.2.3" << std::optional<int>();
    QTest::newRow("only colon and port") << "1" << ":5000" << 1 << "" << std::optional<int>(5000);
    QTest::newRow("further parts ignored") << "1" << "239.1.2.3:5000:6000" << 1 << "239.1.2.3" << std::optional<int>(5000);
  }
  void fields() {
    QFETCH(QString, port);
    QFETCH(QString, multicast);
    QFETCH(int, storedPort);
    QFETCH(QString, group);
    QFETCH(std::optional<int>, multicastPort);
    // The range is always passed with surrounding spaces, so every row also checks that it comes
    // back trimmed.
    const PortDiscoveryValues values = parsePortDiscoveryFields(port, multicast, QStringLiteral(" 10.77.0.10-20 "));
    QCOMPARE(values.port, storedPort);
    QCOMPARE(values.multicastGroup, group);
    QCOMPARE(values.multicastPort, multicastPort);
    QCOMPARE(values.range, QStringLiteral("10.77.0.10-20"));
  }

  void multicastGroups_data() {
    QTest::addColumn<QString>("group");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("default") << "224.0.0.192" << true;
    QTest::newRow("top of the block") << "239.255.255.255" << true;
    QTest::newRow("one host") << "10.0.0.1" << false;
    QTest::newRow("just above") << "240.0.0.1" << false;
    QTest::newRow("not an address") << "300.1.1.1" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("a name") << "localhost" << false;
  }
  void multicastGroups() {
    QFETCH(QString, group);
    QFETCH(bool, accepted);
    QCOMPARE(isMulticastGroup(group), accepted);
  }

  void opensWithTheStoredValues() {
    SettingsShell shell;
    testing::await(shell.settings().set(settings::multicastPort, 50000));
    testing::await(shell.settings().set(settings::scanIpRange, QStringLiteral("10.77.0.10-20")));
    testing::await(shell.settings().set(settings::fullNetScan, false));
    SettingsPage* page = shell.open();
    PortDiscoveryDialog* dialog = openDialog(shell, page);
    QVERIFY(dialog);
    QCOMPARE(named<QLineEdit>(dialog, "PortField")->text(), QStringLiteral("49282"));
    QCOMPARE(named<QLineEdit>(dialog, "MulticastField")->text(), QStringLiteral("224.0.0.192:50000"));
    QCOMPARE(named<QLineEdit>(dialog, "RangeField")->text(), QStringLiteral("10.77.0.10-20"));
    QVERIFY(named<SwitchTile>(dialog, "MulticastSwitch")->isChecked());
    QVERIFY(!named<SwitchTile>(dialog, "ScanSwitch")->isChecked());
    QVERIFY(named<QLineEdit>(dialog, "MulticastField")->isEnabled());
    QVERIFY(!named<QLineEdit>(dialog, "RangeField")->isEnabled());
    QCOMPARE(named<QLineEdit>(dialog, "PortField")->placeholderText(), QStringLiteral("#port (e.g. 49282)"));
    // Only digits go into the port field.
    named<QLineEdit>(dialog, "PortField")->clear();
    // keyClicks sends one key per character, so the field's filter sees each one and drops the
    // letters and the minus: "5a0-0b1" ends as "5001".
    QTest::keyClicks(named<QLineEdit>(dialog, "PortField"), QStringLiteral("5a0-0b1"));
    QCOMPARE(named<QLineEdit>(dialog, "PortField")->text(), QStringLiteral("5001"));
    // A switch changes the dialog only.
    QTest::mouseClick(named<SwitchTile>(dialog, "MulticastSwitch"), Qt::LeftButton);
    // The field is disabled at once, yet the settings state still says multicastScan is on,
    // because nothing is written before OK.
    QVERIFY(!named<QLineEdit>(dialog, "MulticastField")->isEnabled());
    QCOMPARE(shell.settings().state().multicastScan, true);
    // After Cancel, the typed 5001 and the switch change are both dropped, so port and
    // multicastScan keep their earlier values.
    QTest::mouseClick(named<QPushButton>(dialog, "CancelButton"), Qt::LeftButton);
    QTRY_VERIFY(!shell.top<PortDiscoveryDialog>());
    QCOMPARE(shell.settings().state().port, 49282);
    QCOMPARE(shell.settings().state().multicastScan, true);
  }

  // Each field's info button sits at its end, the left one right to left, and the text keeps
  // clear of it.
  void infoButtonsKeepClearOfTheText_data() {
    // Each row builds the dialog in one text direction; Arabic supplies right to left.
    QTest::addColumn<bool>("rtl");
    QTest::newRow("left to right") << false;
    QTest::newRow("Arabic, right to left") << true;
  }
  void infoButtonsKeepClearOfTheText() {
    QFETCH(bool, rtl);
    SettingsShell shell;
    // The locale is set before the page opens, so the dialog is created already mirrored.
    if (rtl) testing::await(shell.container().read(localeSettingsProvider).setLocale(AppLocale::ar));
    SettingsPage* page = shell.open();
    PortDiscoveryDialog* dialog = openDialog(shell, page);
    QVERIFY(dialog);
    // The short wait lets the dialog lay out before geometry is read.
    QTest::qWait(50);
    for (QLineEdit* field : {named<QLineEdit>(dialog, "PortField"), named<QLineEdit>(dialog, "MulticastField"), named<QLineEdit>(dialog, "RangeField")}) {
      const QRect info = named<InfoButton>(field, "InfoButton")->geometry();
      QVERIFY(!info.isEmpty());
      // Left to right, the button's centre lies in the right half; right to left, in the left
      // half. Comparing with rtl covers both rows.
      QCOMPARE(info.center().x() < field->width() / 2, rtl);
      // The cursor is placed at the text's start and end, and its rectangle must not overlap the
      // button, so the field's margins must reserve the button's width. For an empty field both
      // positions are 0.
      for (int position : {0, int(field->text().size())}) {
        field->setCursorPosition(position);
        const QRect cursor = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        QVERIFY2(!cursor.intersects(info), qPrintable(QStringLiteral("%1 at %2").arg(field->text()).arg(position)));
      }
    }
  }

  // The explanation bubbles inside the real window's frame: drawn on the theme's inverse surface
  // within the window, reached with Tab, opened with Space or Return, closed by Escape alone.
  void infoBubblesAreThemedAndKeyboardDriven() {
    QWidget frame;  // the desktop's window around the shell; outlives it
    SettingsShell shell({460, 520});
    auto* layout = new QVBoxLayout(&frame);
    layout->setContentsMargins(0, 0, 0, 0);
    // The shell's root sits inside an outer window, so the containment check below covers the
    // surrounding window, not the shell alone.
    layout->addWidget(shell.root.get());
    frame.resize(460, 520);
    frame.show();
    frame.activateWindow();
    // Focus and key clicks only reach widgets once the window is active, so the test stops here if
    // it never becomes active.
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    SettingsPage* page = shell.open();
    PortDiscoveryDialog* dialog = openDialog(shell, page);
    QVERIFY(dialog);
    QTest::qWait(50);
    auto* port = named<InfoField>(dialog, "PortField");
    InfoButton* info = named<InfoButton>(port, "InfoButton");
    // Tab from the focused field must land on that field's info button, so the button follows the
    // field in the tab chain.
    port->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), info);
    // Each pass ends with Escape, so the second key opens a closed bubble again instead of
    // toggling an open one.
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
      QTest::keyClick(info, key);
      QVERIFY2(info->bubbleShown(), qPrintable(QKeySequence(key).toString()));
      QLabel* bubble = info->bubble();
      const QRect inWindow(bubble->mapTo(&frame, QPoint(0, 0)), bubble->size());
      QVERIFY(frame.rect().contains(inWindow));
      QVERIFY(bubble->width() <= InfoButton::kMaxBubbleWidth);
      // One pixel, 4 px from the left at mid-height, is read from a grab of the bubble; it must
      // match the theme's inverse surface.
      const QColor background = bubble->grab().toImage().pixelColor(4, bubble->height() / 2);
      QCOMPARE(background.name(), shell.root->theme().scheme.inverseSurface.name());
      QTest::keyClick(info, Qt::Key_Escape);
      QVERIFY(!info->bubbleShown());
      // Escape with a bubble open closes only the bubble; the dialog stays on top.
      QCOMPARE(shell.top<PortDiscoveryDialog>(), dialog);
    }
    // A click opens it and a second one closes it.
    QTest::mouseClick(info, Qt::LeftButton);
    QVERIFY(info->bubbleShown());
    QTest::mouseClick(info, Qt::LeftButton);
    QVERIFY(!info->bubbleShown());
    // With the bubble already closed, Escape reaches the dialog and dismisses it.
    QTest::keyClick(info, Qt::Key_Escape);
    QTRY_VERIFY(!shell.top<PortDiscoveryDialog>());
  }

  // A nearby device is added so the test can see the restart empty the list. The old port is
  // written to the settings so the stored value starts equal to the port the server runs on.
  // Values are then read from the store by key, showing that OK writes every field, including the
  // multicast field while its switch is off.
  void okStoresEverythingAndRestarts() {
    SettingsShell shell;
    SettingsPage* page = shell.open();
    shell.peer.start();
    const int oldPort = shell.server().state()->port;
    testing::await(shell.settings().set(settings::port, oldPort));
    Device other;
    other.ip = QStringLiteral("127.0.0.9");
    other.alias = QStringLiteral("Other");
    other.fingerprint = QString(40, QLatin1Char('b'));
    nearbyDevicesOf(shell.container()).addOrUpdateDevice(other);

    const int newPort = freeLocalPort();
    PortDiscoveryDialog* dialog = openDialog(shell, page);
    fill(named<QLineEdit>(dialog, "PortField"), QString::number(newPort));
    fill(named<QLineEdit>(dialog, "MulticastField"), QStringLiteral("239.1.2.3:5000"));
    fill(named<QLineEdit>(dialog, "RangeField"), QStringLiteral("10.77.0.10-20"));
    QTest::mouseClick(named<SwitchTile>(dialog, "ScanSwitch"), Qt::LeftButton);  // off
    QTest::mouseClick(named<SwitchTile>(dialog, "MulticastSwitch"), Qt::LeftButton);  // off: the field is still read
    shell.multicastOpens->clear();
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(named<QPushButton>(dialog, "OkButton"), Qt::LeftButton);
    QTRY_VERIFY(!shell.top<PortDiscoveryDialog>());
    QCOMPARE(shell.store().getInt(QStringLiteral("port")), std::optional<qint64>(newPort));
    QCOMPARE(shell.store().getString(QStringLiteral("multicast_group")), std::optional<QString>("239.1.2.3"));
    QCOMPARE(shell.store().getInt(QStringLiteral("multicast_port")), std::optional<qint64>(5000));
    QCOMPARE(shell.store().getBool(QStringLiteral("multicast_scan")), std::optional<bool>(false));
    QCOMPARE(shell.store().getBool(QStringLiteral("full_net_scan")), std::optional<bool>(false));
    QCOMPARE(shell.store().getString(QStringLiteral("scan_ip_range")), std::optional<QString>("10.77.0.10-20"));
    // The server answers on the new port, not on the old one; the nearby list is empty.
    QTRY_COMPARE(shell.server().state() ? shell.server().state()->port : -1, newPort);
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, quint16(newPort));
    // A connection on the new port must succeed within 2 s and one on the old port must fail
    // within 1 s, so the server really moved rather than only reporting a new number.
    QVERIFY(probe.waitForConnected(2000));
    QTcpSocket old;
    old.connectToHost(QHostAddress::LocalHost, quint16(oldPort));
    QVERIFY(!old.waitForConnected(1000));
    QTRY_COMPARE(nearbyDevicesOf(shell.container()).state().devices.size(), 0);
    // The entry's accessible description carries the port, so the page updated without being
    // reopened.
    QCOMPARE(page->entry(QStringLiteral("portDiscovery"))->accessibleDescription(), QString::number(newPort));
    // An empty message means the save and restart showed no error.
    QCOMPARE(shell.message(), QString());
  }

  // Enter in the range field acts as OK with every field untouched. A different httpServer object
  // afterwards proves a restart happened all the same, while nothing was written for the range or
  // the group port, so those keys stay absent.
  void okWithoutChangesStillRestartsAndReappliesMulticast() {
    SettingsShell shell;
    SettingsPage* page = shell.open();
    shell.peer.start();
    testing::await(shell.settings().set(settings::port, shell.server().state()->port));
    const auto server = shell.server().state()->httpServer;
    shell.multicastOpens->clear();
    PortDiscoveryDialog* dialog = openDialog(shell, page);
    QElapsedTimer clock;
    clock.start();
    // Enter in a field is "OK".
    named<QLineEdit>(dialog, "RangeField")->setFocus();
    QTest::keyClick(named<QLineEdit>(dialog, "RangeField"), Qt::Key_Return);
    QTRY_VERIFY(!shell.top<PortDiscoveryDialog>());
    QTRY_VERIFY(shell.server().state() && shell.server().state()->httpServer != server);
    QVERIFY(!shell.store().contains(QStringLiteral("scan_ip_range")));
    QVERIFY(!shell.store().contains(QStringLiteral("multicast_port")));
    // The listener is opened again on the group a second later (multicast discovery is on).
    QTRY_VERIFY_WITH_TIMEOUT(!shell.multicastOpens->isEmpty(), 3000);
    // The clock started before Return, so an elapsed time of at least kMulticastDelayMs shows the
    // listener reopens only after that delay.
    QVERIFY(clock.elapsed() >= SettingsPage::kMulticastDelayMs);
    // Each recorded open is a "group:port" string; section 0 keeps the part before the first
    // colon.
    QCOMPARE(shell.multicastOpens->first().section(QLatin1Char(':'), 0, 0), QStringLiteral("224.0.0.192"));
    // Two routes remain, the home page and the settings page: the dialog is gone and nothing else
    // was pushed.
    QCOMPARE(shell.nav().routeCount(), 2);
  }

  void refusedValuesKeepTheStoredOnes_data() {
    QTest::addColumn<QString>("multicast");
    QTest::addColumn<QString>("range");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("group");
    QTest::addColumn<std::optional<QString>>("storedRange");
    const std::optional<QString> old(QStringLiteral("10.77.0.1-5"));
    QTest::newRow("end below start") << "224.0.0.192" << "192.168.0.50-10" << "Invalid IP range" << "224.0.0.192" << old;
    QTest::newRow("letters") << "224.0.0.192" << "10.77.0.x-20" << "Invalid IP range" << "224.0.0.192" << old;
    QTest::newRow("too many addresses") << "224.0.0.192" << "10.0.0.0-10.255.255.255" << "Invalid IP range"
                                        << "224.0.0.192" << old;
    QTest::newRow("full end address") << "224.0.0.192" << "10.77.0.10-10.77.0.20" << "" << "224.0.0.192"
                                      << std::optional<QString>("10.77.0.10-10.77.0.20");
    QTest::newRow("empty range removes it") << "224.0.0.192" << "" << "" << "224.0.0.192" << std::optional<QString>();
    QTest::newRow("group of one host") << "10.0.0.1" << "10.77.0.1-5" << "Invalid multicast group" << "239.9.9.9" << old;
    QTest::newRow("group no address") << "300.1.1.1" << "10.77.0.1-5" << "Invalid multicast group" << "239.9.9.9" << old;
    // The messages are the catalog's, in the current language.
    QTest::newRow("de: group of one host") << "10.0.0.1" << "10.77.0.1-5" << "Ungültige Multicast-Gruppe" << "239.9.9.9"
                                           << old;
    QTest::newRow("de: letters") << "224.0.0.192" << "10.77.0.x-20" << "Ungültiger IP-Bereich" << "224.0.0.192" << old;
  }
  void refusedValuesKeepTheStoredOnes() {
    QFETCH(QString, multicast);
    QFETCH(QString, range);
    QFETCH(QString, message);
    QFETCH(QString, group);
    QFETCH(std::optional<QString>, storedRange);
    SettingsShell shell;
    // A data tag starting with "de:" switches to German before the page opens, so the message is
    // compared with the German catalog text.
    if (QString::fromLatin1(QTest::currentDataTag()).startsWith(QStringLiteral("de:")))
      testing::await(shell.container().read(localeSettingsProvider).setLocale(AppLocale::de));
    testing::await(shell.settings().set(settings::scanIpRange, QStringLiteral("10.77.0.1-5")));
    testing::await(shell.settings().set(settings::multicastGroup, QStringLiteral("239.9.9.9")));
    SettingsPage* page = shell.open();
    PortDiscoveryDialog* dialog = openDialog(shell, page);
    fill(named<QLineEdit>(dialog, "PortField"), QStringLiteral("50001"));
    fill(named<QLineEdit>(dialog, "MulticastField"), multicast);
    fill(named<QLineEdit>(dialog, "RangeField"), range);
    QTest::mouseClick(named<QPushButton>(dialog, "OkButton"), Qt::LeftButton);
    // The dialog closes with the port all the same, which is stored.
    QTRY_VERIFY(!shell.top<PortDiscoveryDialog>());
    QCOMPARE(shell.message(), message);
    QCOMPARE(shell.settings().state().multicastGroup, group);
    QCOMPARE(shell.settings().state().scanIpRange, storedRange);
    // 50001 is stored in every row, whichever other field was refused.
    QCOMPARE(shell.settings().state().port, 50001);
  }

  // A QTcpServer bound to port 0 gets a free port from the system and holds it, so entering that
  // port makes the restart fail.
  void takenPortKeepsTheServerOnTheOldOne() {
    SettingsShell shell;
    SettingsPage* page = shell.open();
    shell.peer.start();
    const int oldPort = shell.server().state()->port;
    testing::await(shell.settings().set(settings::port, oldPort));
    QTcpServer other;
    QVERIFY(other.listen(QHostAddress::LocalHost, 0));
    PortDiscoveryDialog* dialog = openDialog(shell, page);
    fill(named<QLineEdit>(dialog, "PortField"), QString::number(other.serverPort()));
    QTest::mouseClick(named<QPushButton>(dialog, "OkButton"), Qt::LeftButton);
    // QTRY waits because the failure only arrives once the restart has been tried.
    QTRY_VERIFY(!shell.message().isEmpty());
    // The program's message about the taken port, the old port stored again, the server on it.
    QVERIFY2(shell.message().contains(QString::number(other.serverPort())) ||
                 shell.message().contains(QStringLiteral("address"), Qt::CaseInsensitive),
             qPrintable(shell.message()));
    // The server returns to the old port, and the store holds the old port again rather than the
    // taken one.
    QTRY_COMPARE(shell.server().state() ? shell.server().state()->port : -1, oldPort);
    QCOMPARE(shell.store().getInt(QStringLiteral("port")), std::optional<qint64>(oldPort));
  }

  // breakStore makes writes fail, so the message starts with "Cannot write". The httpServer object
  // is compared before and after, since a different one would mean a restart.
  void unwritableStoreKeepsDialogAndServer() {
    SettingsShell shell;
    SettingsPage* page = shell.open();
    shell.peer.start();
    const int oldPort = shell.server().state()->port;
    testing::await(shell.settings().set(settings::port, oldPort));
    const auto server = shell.server().state()->httpServer;
    shell.breakStore();
    PortDiscoveryDialog* dialog = openDialog(shell, page);
    fill(named<QLineEdit>(dialog, "PortField"), QString::number(freeLocalPort()));
    QTest::mouseClick(named<QPushButton>(dialog, "OkButton"), Qt::LeftButton);
    QTRY_VERIFY(shell.message().startsWith(QStringLiteral("Cannot write")));
    // What was typed stays on screen; nothing is stored; the server runs on as it was.
    QVERIFY(shell.top<PortDiscoveryDialog>());
    QCOMPARE(shell.settings().state().port, oldPort);
    QCOMPARE(shell.server().state()->httpServer, server);
    // Cancel after the failed OK still leaves the same server object, so the failed attempt left
    // no restart pending.
    QTest::mouseClick(named<QPushButton>(dialog, "CancelButton"), Qt::LeftButton);
    QTRY_VERIFY(!shell.top<PortDiscoveryDialog>());
    QCOMPARE(shell.server().state()->httpServer, server);
  }

  // The link keeps the dialog open with 50002 typed. After Cancel the port is still the default
  // 49282 and the store has no "port" key at all, so the link wrote nothing.
  void firewallLinkStoresNothing() {
    SettingsShell shell;
    SettingsPage* page = shell.open();
    PortDiscoveryDialog* dialog = openDialog(shell, page);
    QCOMPARE(named<QPushButton>(dialog, "FirewallLink")->text(), QStringLiteral("Update Firewall Rules"));
    QVERIFY(named<QPushButton>(dialog, "FirewallLink")->font().underline());
    fill(named<QLineEdit>(dialog, "PortField"), QStringLiteral("50002"));
    QTest::mouseClick(named<QPushButton>(dialog, "FirewallLink"), Qt::LeftButton);
    QTest::qWait(50);
    QVERIFY(shell.top<PortDiscoveryDialog>());
    QTest::mouseClick(named<QPushButton>(dialog, "CancelButton"), Qt::LeftButton);
    QTRY_VERIFY(!shell.top<PortDiscoveryDialog>());
    QCOMPARE(shell.settings().state().port, 49282);
    QVERIFY(!shell.store().contains(QStringLiteral("port")));
  }
};

QTEST_MAIN(PortDiscoveryDialogTest)
#include "test_port_discovery_dialog.moc"
