// The settings page through the real shell: entries over the settings state, the switches, the
// value dialogs with their clamping, the device name and the server restart, the theme dialog,
// a store that cannot be written, and the first-run notice.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "desktop/Autostart.h"
#include "tests/ui/SettingsTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "texts/TextCatalog.h"
#include "locales/LocaleSettings.h"
#include "ui/nav/MessageBar.h"
#include "ui/pages/adddevice/AddDeviceDialogs.h"
#include "ui/pages/home/ClipboardPage.h"
#include "ui/pages/home/DeviceListPanel.h"
#include "ui/widgets/Layouts.h"
#include "ui/pages/home/HomePage.h"
#include "ui/pages/settings/AppearanceDialogs.h"
#include "ui/pages/settings/SettingsDialogs.h"
#include "tests/support/Widgets.h"

using qb::testing::named;
using namespace qb;
using namespace qb::test;

namespace {

// Exercises the settings page inside a SettingsShell, with its store, settings state, server and
// navigation. The pure helpers historyDepthFromInput and cleanDeviceName are checked with tables.
// Page tests click entries, answer their dialogs through answerValueDialog or the dialogs' own
// buttons, then wait with QTRY for the store, state, entry subtitles, server or message bar.
// plainEntry and switchEntry cast a named entry to its widget type and give null when it is of
// another type.
SettingsEntry* plainEntry(SettingsPage* page, const char* name) {
  return qobject_cast<SettingsEntry*>(page->entry(QLatin1String(name)));
}

SwitchTile* switchEntry(SettingsPage* page, const char* name) {
  return qobject_cast<SwitchTile*>(page->entry(QLatin1String(name)));
}

// Opens the value dialog of an entry, types `text` and presses "OK" (none: "Cancel").
void answerValueDialog(SettingsShell& shell, SettingsPage* page, const char* entry, std::optional<QString> text) {
  // The click opens the entry's ValueInputDialog; a null dialog stops the helper here.
  QTest::mouseClick(page->entry(QLatin1String(entry)), Qt::LeftButton);
  auto* dialog = shell.top<ValueInputDialog>();
  QVERIFY(dialog);
  if (!text) {
    QTest::mouseClick(named<QPushButton>(dialog, "CancelButton"), Qt::LeftButton);
  } else {
    // Clearing first replaces the shown value, so only the given text is confirmed.
    dialog->field()->clear();
    // Typed, or pasted where it holds characters that no key types.
    if (std::any_of(text->begin(), text->end(), [](QChar c) { return c.category() == QChar::Other_Control; }))
      dialog->field()->insert(*text);
    else
      QTest::keyClicks(dialog->field(), *text);
    QTest::mouseClick(named<QPushButton>(dialog, "OkButton"), Qt::LeftButton);
  }
  // Waiting until the dialog leaves the top means callers see its result, not a dialog still
  // closing.
  QTRY_VERIFY(!shell.top<ValueInputDialog>());
}

}  // namespace

class SettingsPageTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  // Values are clamped to 10..1000: "5" and "0" become 10, and "5000" becomes 1000. Empty text and
  // a cancelled dialog give no value. 12345678901234567890 lies above 9223372036854775807, the
  // largest signed 64-bit number, and yields no value. 1234567890123456789 lies below it and is
  // clamped to 1000.
  void historyDepthInput_data() {
    QTest::addColumn<std::optional<QString>>("result");
    QTest::addColumn<std::optional<int>>("depth");
    QTest::newRow("5 is raised to 10") << std::optional<QString>("5") << std::optional<int>(10);
    QTest::newRow("5000 is cut to 1000") << std::optional<QString>("5000") << std::optional<int>(1000);
    QTest::newRow("inside the range") << std::optional<QString>("250") << std::optional<int>(250);
    QTest::newRow("0 is raised") << std::optional<QString>("0") << std::optional<int>(10);
    QTest::newRow("empty") << std::optional<QString>("") << std::optional<int>();
    QTest::newRow("cancelled") << std::optional<QString>() << std::optional<int>();
    QTest::newRow("20 digits") << std::optional<QString>("12345678901234567890") << std::optional<int>();
    QTest::newRow("19 digits still a number") << std::optional<QString>("1234567890123456789")
                                              << std::optional<int>(1000);
  }
  void historyDepthInput() {
    QFETCH(std::optional<QString>, result);
    QFETCH(std::optional<int>, depth);
    QCOMPARE(historyDepthFromInput(result), depth);
  }

  // Ends are trimmed and inner spaces kept. Each line break, tab or carriage return becomes one
  // space, so "A\t\rB" gives "A  B". The last row has kMaxDeviceNameLength - 1 x plus a two-unit
  // emoji, one unit over the limit, so the whole emoji goes.
  void deviceNameCleaning_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("plain") << "Office PC" << "Office PC";
    QTest::newRow("trimmed, inner spaces kept") << "  Office   PC  " << "Office   PC";
    QTest::newRow("line break") << "Office\nPC" << "Office PC";
    QTest::newRow("tab and carriage return") << "A\t\rB" << "A  B";
    QTest::newRow("only spaces") << "   " << "";
    QTest::newRow("300 characters") << QString(300, QLatin1Char('x')) << QString(kMaxDeviceNameLength, QLatin1Char('x'));
    // An emoji across the cut is dropped whole, not split into half a surrogate pair.
    QTest::newRow("cut before a pair") << QString(kMaxDeviceNameLength - 1, QLatin1Char('x')) + QString::fromUtf8("😀")
                                       << QString(kMaxDeviceNameLength - 1, QLatin1Char('x'));
  }
  void deviceNameCleaning() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QCOMPARE(cleanDeviceName(typed), stored);
  }

  // With nothing stored, language and theme show "System", the colour shows "Dynamic" without a
  // swatch, and depth shows 100. Settings are then changed through the settings object rather than
  // the page, and each entry must update without reopening. 0xFFF44336 is an ARGB colour, shown as
  // "Custom" with that swatch.
  void entriesShowTheState() {
    SettingsShell shell;
    SettingsPage* page = shell.open();
    QVERIFY(page);
    QCOMPARE(page->title(), QStringLiteral("Settings"));
    QStringList titles;
    for (SettingsSection* section : page->sections()) titles << section->title();
    QCOMPARE(titles, (QStringList{"Colors & UI", "Application", "Clipboard", "History", "Network"}));
    QCOMPARE(plainEntry(page, "language")->subtitle(), QStringLiteral("System"));
    QCOMPARE(plainEntry(page, "theme")->subtitle(), QStringLiteral("System"));
    QCOMPARE(plainEntry(page, "primaryColor")->subtitle(), QStringLiteral("Dynamic"));
    QVERIFY(!plainEntry(page, "primaryColor")->trailingColor());
    QCOMPARE(plainEntry(page, "historyDepth")->subtitle(), QStringLiteral("100"));
    QVERIFY(!plainEntry(page, "clearHistory")->hasSubtitle());
    QVERIFY(!plainEntry(page, "networkLog")->hasSubtitle());

    // A change elsewhere shows at once.
    testing::await(shell.settings().set(settings::primaryColor, QColor(0xFFF44336)));
    testing::await(shell.settings().set(settings::themeMode, ThemeMode::dark));
    testing::await(shell.settings().set(settings::port, 50123));
    testing::await(shell.settings().set(settings::locale, AppLocale::en));
    QCOMPARE(plainEntry(page, "primaryColor")->subtitle(), QStringLiteral("Custom"));
    QCOMPARE(plainEntry(page, "primaryColor")->trailingColor(), QColor(0xFFF44336));
    QCOMPARE(plainEntry(page, "theme")->subtitle(), QStringLiteral("Dark"));
    QCOMPARE(plainEntry(page, "portDiscovery")->subtitle(), QStringLiteral("50123"));
    QCOMPARE(plainEntry(page, "language")->subtitle(), QStringLiteral("English"));
  }

  // A 400 px window and a 241-character name force wrapping. processEvents lets the subtitle lay
  // out before its lines are read, and the second line must end with the ellipsis U+2026.
  void longSubtitleIsCutToTwoLines() {
    SettingsShell shell({400, 700});
    SettingsPage* page = shell.open();
    testing::await(shell.settings().set(settings::deviceName, QString(40, QLatin1Char('w')).repeated(1) +
                                                                  QStringLiteral(" ") + QString(200, QLatin1Char('m'))));
    QCoreApplication::processEvents();
    const QStringList lines = plainEntry(page, "deviceName")->subtitleLines();
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.last().endsWith(QChar(0x2026)));
  }

  // Each row pairs an entry name with its store key and default value.
  void switches_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("initial");
    QTest::newRow("keep running") << "closeToTray" << "close_to_tray" << true;
    QTest::newRow("formatting") << "preserveFormatting" << "preserve_formatting" << false;
    QTest::newRow("save history") << "saveHistory" << "save_history" << true;
    QTest::newRow("hide unpaired") << "hideUnpaired" << "hide_unpaired" << false;
    QTest::newRow("block pairing") << "blockUnpaired" << "block_unpaired" << false;
  }
  void switches() {
    QFETCH(QString, name);
    QFETCH(QString, key);
    QFETCH(bool, initial);
    SettingsShell shell;
    SettingsPage* page = shell.open();
    auto* tile = qobject_cast<SwitchTile*>(page->entry(name));
    QVERIFY(tile);
    QCOMPARE(tile->isChecked(), initial);
    // A press anywhere on the tile flips the value, and the store holds it before the state.
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(30, tile->height() / 2));
    QTRY_COMPARE(shell.store().getBool(key), std::optional<bool>(!initial));
    QCOMPARE(tile->isChecked(), !initial);
    // The keyboard flips it back.
    tile->setFocus();
    // Space on the focused tile is the keyboard path and must flip the value back.
    QTest::keyClick(tile, Qt::Key_Space);
    QTRY_COMPARE(shell.store().getBool(key), std::optional<bool>(initial));
    QCOMPARE(tile->isChecked(), initial);
  }

  // A store that cannot be written while a setting changes: the message names the failed write,
  // the entry, the state and the store keep the old value, and a running server keeps its name
  // and port (the port dialog's case is in test_port_discovery_dialog).
  void unwritableStoreKeepsTheOldValue_data() {
    QTest::addColumn<QString>("change");
    for (const char* change : {"blockUnpaired", "historyDepth", "deviceName", "theme", "language", "primaryColor"})
      QTest::newRow(change) << QString::fromLatin1(change);
  }
  // Each row makes one change after breakStore. before holds the whole state and storedBefore the
  // keys present, so after the failure the state must compare equal and no key may appear or
  // vanish. The server's object, alias and port are compared last, since a rename would restart
  // it.
  void unwritableStoreKeepsTheOldValue() {
    QFETCH(QString, change);
    SettingsShell shell;
    SettingsPage* page = shell.open();
    shell.peer.start();
    const int port = shell.server().state()->port;
    const auto server = shell.server().state()->httpServer;
    const SettingsState before = shell.settings().state();
    const QStringList keys = {"block_unpaired", "history_depth", "alias", "theme_mode", "locale", "primary_color"};
    // Lists which of the six keys exist when called; it runs once before the change and once
    // after.
    const auto stored = [&] {
      QStringList present;
      for (const QString& key : keys)
        if (shell.store().contains(key)) present << key;
      return present;
    };
    const QStringList storedBefore = stored();
    shell.breakStore();
    if (change == "blockUnpaired") {
      QTest::mouseClick(switchEntry(page, "blockUnpaired"), Qt::LeftButton);
    } else if (change == "historyDepth") {
      answerValueDialog(shell, page, "historyDepth", QStringLiteral("300"));
    } else if (change == "deviceName") {
      answerValueDialog(shell, page, "deviceName", QStringLiteral("Renamed"));
    } else if (change == "theme") {
      QTest::mouseClick(page->entry(change), Qt::LeftButton);
      QTest::mouseClick(shell.top<ThemeDialog>()->choice(ThemeMode::dark), Qt::LeftButton);
    } else if (change == "language") {
      QTest::mouseClick(page->entry(change), Qt::LeftButton);
      QTest::mouseClick(shell.top<LanguageDialog>()->choice(AppLocale::de), Qt::LeftButton);
    } else {
      QTest::mouseClick(page->entry(change), Qt::LeftButton);
      auto* dialog = shell.top<PrimaryColorDialog>();
      // Turning "DynamicColor" off would pick a custom colour, whose write fails.
      QTest::mouseClick(named<SwitchTile>(dialog, "DynamicColor"), Qt::LeftButton);
      QTRY_VERIFY(shell.message().startsWith(QStringLiteral("Cannot write")));
      // The dialog shows the stored "Dynamic" again, not the colour that was not stored.
      QTRY_VERIFY(named<SwitchTile>(dialog, "DynamicColor")->isChecked());
      // current() gives no colour, so the dialog keeps no custom colour after the failure.
      QVERIFY(!dialog->current());
      QTest::mouseClick(named<QPushButton>(dialog, "OkButton"), Qt::LeftButton);
    }
    QTRY_VERIFY2(shell.message().startsWith(QStringLiteral("Cannot write")), qPrintable(shell.message()));
    // The short wait lets any late update land before the snapshot comparisons.
    QTest::qWait(50);
    QCOMPARE(shell.settings().state(), before);
    QCOMPARE(stored(), storedBefore);
    // Every entry is checked, not only the changed one, so a failed write cannot leave any entry
    // out of step.
    QVERIFY(!switchEntry(page, "blockUnpaired")->isChecked());
    QCOMPARE(plainEntry(page, "historyDepth")->subtitle(), QStringLiteral("100"));
    QCOMPARE(plainEntry(page, "deviceName")->subtitle(), before.deviceName);
    QCOMPARE(plainEntry(page, "theme")->subtitle(), QStringLiteral("System"));
    QCOMPARE(plainEntry(page, "language")->subtitle(), QStringLiteral("System"));
    QCOMPARE(plainEntry(page, "primaryColor")->subtitle(), QStringLiteral("Dynamic"));
    QCOMPARE(page->title(), QStringLiteral("Settings"));
    QVERIFY(!shell.root->theme().isDark());
    QCOMPARE(shell.server().state()->httpServer, server);
    QCOMPARE(shell.server().state()->alias, QStringLiteral("Desk"));
    QCOMPARE(shell.server().state()->port, port);
  }

  // XDG_CONFIG_HOME points at a temporary directory, so the autostart entry is written there. The
  // failing and working paths run on the same switch.
  void autostartFailureIsShownAndKept() {
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    // The autostart folder cannot be made: a file holds its place.
    QFile blocker(config.filePath(QStringLiteral("autostart")));
    // An empty file named "autostart" takes the folder's place, so the folder cannot be created.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SettingsShell shell;
    testing::await(shell.settings().set(settings::autostart, false));
    SettingsPage* page = shell.open();
    SwitchTile* tile = switchEntry(page, "autostart");
    QVERIFY(!tile->isChecked());
    QTest::mouseClick(tile, Qt::LeftButton);
    QTRY_COMPARE(shell.message(), QStringLiteral("Failed to edit autostart"));
    // After the failure the switch stays on and the store holds true; only the message reports the
    // failed entry.
    QVERIFY(tile->isChecked());
    QCOMPARE(shell.store().getBool(QStringLiteral("autostart")), std::optional<bool>(true));

    // With a folder that works the entry is written and no message follows.
    QFile::remove(config.filePath(QStringLiteral("autostart")));
    // Hiding the bar drops the earlier error, so the final empty-message check concerns only the
    // later toggles.
    shell.nav().messageBar()->hide();
    QTest::mouseClick(tile, Qt::LeftButton);
    QTRY_COMPARE(shell.store().getBool(QStringLiteral("autostart")), std::optional<bool>(false));
    QTest::mouseClick(tile, Qt::LeftButton);
    QTRY_COMPARE(shell.store().getBool(QStringLiteral("autostart")), std::optional<bool>(true));
    // The autostart folder now holds something, so switching on wrote the entry.
    QTRY_VERIFY(!QDir(config.filePath(QStringLiteral("autostart"))).isEmpty());
    QCOMPARE(shell.message(), QString());
    // Removing the variable lets later tests use the normal config location.
    qunsetenv("XDG_CONFIG_HOME");
  }

  // Text is typed key by key, so the field drops letters before the value is read: "2a5b0" arrives
  // as "250". Out-of-range values are clamped, while empty text, 20 digits and Cancel leave the
  // default 100.
  void historyDepthDialog_data() {
    QTest::addColumn<std::optional<QString>>("typed");
    QTest::addColumn<int>("stored");
    QTest::newRow("5") << std::optional<QString>("5") << 10;
    QTest::newRow("5000") << std::optional<QString>("5000") << 1000;
    QTest::newRow("letters are filtered out") << std::optional<QString>("2a5b0") << 250;
    QTest::newRow("empty") << std::optional<QString>("") << 100;
    QTest::newRow("20 digits") << std::optional<QString>("12345678901234567890") << 100;
    QTest::newRow("cancel") << std::optional<QString>() << 100;
  }
  void historyDepthDialog() {
    QFETCH(std::optional<QString>, typed);
    QFETCH(int, stored);
    SettingsShell shell;
    SettingsPage* page = shell.open();
    QTest::mouseClick(page->entry(QStringLiteral("historyDepth")), Qt::LeftButton);
    auto* dialog = shell.top<ValueInputDialog>();
    QVERIFY(dialog);
    // The field starts with the value and has the focus, with the hint for an empty field.
    QCOMPARE(dialog->field()->text(), QStringLiteral("100"));
    QCOMPARE(dialog->field()->placeholderText(), QStringLiteral("10-1000"));
    QTRY_VERIFY(dialog->field()->hasFocus());
    // This first dialog only checks its starting state; answerValueDialog then opens a fresh one.
    QTest::mouseClick(named<QPushButton>(dialog, "CancelButton"), Qt::LeftButton);
    answerValueDialog(shell, page, "historyDepth", typed);
    QTRY_COMPARE(shell.settings().state().historyDepth, stored);
    QCOMPARE(plainEntry(page, "historyDepth")->subtitle(), QString::number(stored));
  }

  // 42 lies inside 10..1000, so it is stored unchanged.
  void enterConfirmsTheValue() {
    SettingsShell shell;
    SettingsPage* page = shell.open();
    QTest::mouseClick(page->entry(QStringLiteral("historyDepth")), Qt::LeftButton);
    auto* dialog = shell.top<ValueInputDialog>();
    QTRY_VERIFY(dialog->field()->hasFocus());
    dialog->field()->clear();
    QTest::keyClicks(dialog->field(), QStringLiteral("42"));
    QTest::keyClick(dialog->field(), Qt::Key_Return);
    QTRY_COMPARE(shell.settings().state().historyDepth, 42);
    // The key press that confirmed presses nothing else: no dialog opens again.
    QTest::qWait(50);
    // Two routes, home and settings, show that the confirming Return did not also click the entry
    // behind and reopen the dialog.
    QCOMPARE(shell.nav().routeCount(), 2);
    // Escape dismisses without a result.
    QTest::mouseClick(page->entry(QStringLiteral("historyDepth")), Qt::LeftButton);
    QVERIFY(shell.top<ValueInputDialog>());
    shell.top<ValueInputDialog>()->field()->setText(QStringLiteral("77"));
    // 77 was in the field when Escape came, yet the depth stays 42.
    QTest::keyClick(shell.top<ValueInputDialog>()->field(), Qt::Key_Escape);
    QTRY_VERIFY(!shell.top<ValueInputDialog>());
    QCOMPARE(shell.settings().state().historyDepth, 42);
  }

  // A fake nearby device shows when the list gets emptied, and the httpServer object is kept to
  // tell a restart from none.
  void deviceNameAndRestart() {
    SettingsShell shell;
    SettingsPage* page = shell.open();
    shell.peer.start();
    const int port = shell.server().state()->port;
    testing::await(shell.settings().set(settings::port, port));
    testing::await(shell.settings().set(settings::deviceName, QStringLiteral("Desk")));
    NearbyDevicesNotifier& nearby = nearbyDevicesOf(shell.container());
    Device other;
    other.ip = QStringLiteral("127.0.0.9");
    other.port = 1;
    other.alias = QStringLiteral("Other");
    other.fingerprint = QString(40, QLatin1Char('a'));
    nearby.addOrUpdateDevice(other);
    const auto* before = &*shell.server().state();
    const auto server = shell.server().state()->httpServer;

    // The same name while the server runs: nothing restarts.
    answerValueDialog(shell, page, "deviceName", QStringLiteral("  Desk  "));
    QTest::qWait(50);
    QCOMPARE(shell.server().state()->httpServer, server);
    QCOMPARE(nearby.state().devices.size(), 1);
    (void)before;

    // Only spaces: nothing changes.
    answerValueDialog(shell, page, "deviceName", QStringLiteral("    "));
    QTest::qWait(50);
    QCOMPARE(shell.server().state()->httpServer, server);

    // A new name: stored, the server restarts with it, the nearby list is emptied.
    answerValueDialog(shell, page, "deviceName", QStringLiteral("Study\tPC"));
    QTRY_COMPARE(shell.server().state() ? shell.server().state()->alias : QString(), QStringLiteral("Study PC"));
    QVERIFY(shell.server().state()->httpServer != server);
    QCOMPARE(shell.server().state()->port, port);
    QCOMPARE(shell.store().getString(QStringLiteral("alias")), std::optional<QString>("Study PC"));
    QCOMPARE(plainEntry(page, "deviceName")->subtitle(), QStringLiteral("Study PC"));
    QTRY_COMPARE(nearby.state().devices.size(), 0);

    // The same name while the server is down: stored again, and the server comes up.
    shell.server().stopServer();
    answerValueDialog(shell, page, "deviceName", QStringLiteral("Study PC"));
    QTRY_VERIFY(shell.server().state().has_value());
    QCOMPARE(shell.server().state()->alias, QStringLiteral("Study PC"));
  }

  // The server is not started and the stored port is held by another socket, so the start that the
  // rename triggers fails: a message appears and there is no server state. The store still holds
  // the new alias and the taken port.
  void restartOnATakenPortShowsTheError() {
    SettingsShell shell;
    SettingsPage* page = shell.open();
    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
    testing::await(shell.settings().set(settings::port, int(taken.serverPort())));
    testing::await(shell.settings().set(settings::deviceName, QStringLiteral("Desk")));
    answerValueDialog(shell, page, "deviceName", QStringLiteral("Another"));
    QTRY_VERIFY(!shell.message().isEmpty());
    QVERIFY(!shell.server().state());
    // The name was stored before the restart; the restart rewrote nothing.
    QCOMPARE(shell.store().getString(QStringLiteral("alias")), std::optional<QString>("Another"));
    QCOMPARE(shell.store().getInt(QStringLiteral("port")), std::optional<qint64>(taken.serverPort()));
  }

  // The name's limit is said where it is typed: the field stops at it and counts; what is stored
  // is the typed name, trimmed only.
  void deviceNameDialogSaysItsLimit() {
    SettingsShell shell;
    testing::await(shell.settings().set(settings::deviceName, QStringLiteral("Desk")));
    SettingsPage* page = shell.open();
    QTest::mouseClick(page->entry(QStringLiteral("deviceName")), Qt::LeftButton);
    auto* dialog = shell.top<ValueInputDialog>();
    QVERIFY(dialog && dialog->counter());
    QVERIFY(dialog->counter()->isVisible());
    // "Desk" shows as 4/64: the counter gives the field's length out of the limit.
    QCOMPARE(dialog->counter()->text(), QStringLiteral("4/64"));
    dialog->field()->clear();
    // Ten characters plus 70 x are typed, and the field stops at kMaxDeviceNameLength.
    QTest::keyClicks(dialog->field(), QStringLiteral(" My  Desk ") + QString(70, QLatin1Char('x')));
    QCOMPARE(dialog->field()->text().size(), kMaxDeviceNameLength);
    QCOMPARE(dialog->counter()->text(), QStringLiteral("64/64"));
    // setText with outer spaces counts all 12 characters. OK then stores the trimmed "My  Desk"
    // with its inner double space.
    dialog->field()->setText(QStringLiteral("  My  Desk  "));
    QCOMPARE(dialog->counter()->text(), QStringLiteral("12/64"));
    QTest::mouseClick(named<QPushButton>(dialog, "OkButton"), Qt::LeftButton);
    QTRY_COMPARE(shell.settings().state().deviceName, QStringLiteral("My  Desk"));
    // Other value dialogs have no counter.
    QTest::mouseClick(page->entry(QStringLiteral("historyDepth")), Qt::LeftButton);
    // Another value dialog gives no counter.
    QVERIFY(shell.top<ValueInputDialog>() && !shell.top<ValueInputDialog>()->counter());
  }

  // Picking a choice closes the dialog without OK. The store then holds the mode's lowercase name,
  // and the theme turns dark or light.
  void themeDialog_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("dark");
    QTest::newRow("dark") << int(ThemeMode::dark) << "dark" << true;
    QTest::newRow("light") << int(ThemeMode::light) << "light" << false;
  }
  void themeDialog() {
    QFETCH(int, mode);
    QFETCH(QString, stored);
    QFETCH(bool, dark);
    SettingsShell shell;
    SettingsPage* page = shell.open();
    QTest::mouseClick(page->entry(QStringLiteral("theme")), Qt::LeftButton);
    auto* dialog = shell.top<ThemeDialog>();
    QVERIFY(dialog);
    // With nothing stored, the system choice is checked first.
    QVERIFY(dialog->choice(ThemeMode::system)->isChecked());
    QTest::mouseClick(dialog->choice(ThemeMode(mode)), Qt::LeftButton);
    QTRY_VERIFY(!shell.top<ThemeDialog>());
    QTRY_COMPARE(shell.store().getString(QStringLiteral("theme_mode")), std::optional<QString>(stored));
    QTRY_COMPARE(shell.root->theme().isDark(), dark);
    QCOMPARE(plainEntry(page, "theme")->subtitle(), dark ? QStringLiteral("Dark") : QStringLiteral("Light"));
    // Cancel changes nothing.
    QTest::mouseClick(page->entry(QStringLiteral("theme")), Qt::LeftButton);
    // Reopening shows the stored choice checked, and Cancel leaves the stored value.
    QVERIFY(shell.top<ThemeDialog>()->choice(ThemeMode(mode))->isChecked());
    QTest::mouseClick(named<QPushButton>(shell.top<ThemeDialog>(), "CancelButton"), Qt::LeftButton);
    QTRY_VERIFY(!shell.top<ThemeDialog>());
    QCOMPARE(shell.store().getString(QStringLiteral("theme_mode")), std::optional<QString>(stored));
  }

  // The chosen theme's radio stands out in both themes: a primary ring and dot; the others an
  // empty ring. Right to left, the ring sits at the row's right end.
  void themeRadiosShowTheChoice_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("rtl");
    QTest::newRow("light") << int(ThemeMode::light) << false;
    QTest::newRow("dark") << int(ThemeMode::dark) << false;
    QTest::newRow("dark, right to left") << int(ThemeMode::dark) << true;
  }
  void themeRadiosShowTheChoice() {
    QFETCH(int, mode);
    QFETCH(bool, rtl);
    SettingsShell shell;
    testing::await(shell.settings().set(settings::themeMode, ThemeMode(mode)));
    if (rtl) testing::await(shell.container().read(localeSettingsProvider).setLocale(AppLocale::ar));
    SettingsPage* page = shell.open();
    QTest::mouseClick(page->entry(QStringLiteral("theme")), Qt::LeftButton);
    auto* dialog = shell.top<ThemeDialog>();
    QVERIFY(dialog);
    QTest::qWait(20);
    const ColorScheme& s = shell.root->theme().scheme;
    auto* chosen = static_cast<ChoiceRadioButton*>(dialog->choice(ThemeMode(mode)));
    auto* other = static_cast<ChoiceRadioButton*>(dialog->choice(ThemeMode::system));
    QVERIFY(chosen->isChecked() && !other->isChecked());
    // The ring's centre lies in the right half only in right to left.
    QCOMPARE(chosen->ringCentre().x() > chosen->width() / 2, rtl);
    // Waiting past the theme animation ensures the colours read are final, not a blend.
    QTest::qWait(AppRoot::kThemeAnimationMs + 100);
    // As drawn on the dialog (the radio's own background is transparent).
    auto drawn = [dialog](QWidget* w) { return dialog->grab(QRect(w->mapTo(dialog, QPoint(0, 0)), w->size())).toImage(); };
    const QImage on = drawn(chosen), off = drawn(other);
    const QPoint c = chosen->ringCentre();
    // The unchosen radio's centre shows what lies behind it, which must be surfaceContainer. The
    // chosen centre must be primary, with contrast of at least 3 against it.
    const QColor background = off.pixelColor(other->ringCentre());
    QCOMPARE(on.pixelColor(c).name(), s.primary.name());
    QCOMPARE(background.name(), s.surfaceContainer.name());
    QVERIFY(contrastRatio(on.pixelColor(c), background) >= 3.0);
    // The ring: 20 px across, in the primary colour when chosen and on-surface-variant otherwise.
    QCOMPARE(on.pixelColor(c + QPoint(ChoiceRadioButton::kRing / 2 - 1, 0)).name(), s.primary.name());
    QCOMPARE(off.pixelColor(other->ringCentre() + QPoint(ChoiceRadioButton::kRing / 2 - 1, 0)).name(),
             s.onSurfaceVariant.name());
    QCOMPARE(on.pixelColor(c + QPoint(ChoiceRadioButton::kRing / 2 + 2, 0)).name(), s.surfaceContainer.name());
  }

  void clearNowAsksFirst_data() {
    QTest::addColumn<bool>("confirm");
    QTest::newRow("OK clears") << true;
    QTest::newRow("Cancel keeps") << false;
  }
  // One history entry is added first; OK must leave the history empty, and Cancel must keep it.
  void clearNowAsksFirst() {
    QFETCH(bool, confirm);
    SettingsShell shell;
    auto& history = shell.container().read(historyProvider);
    ClipboardEntry entry;
    entry.id = QStringLiteral("e1");
    entry.text = QStringLiteral("kept or not");
    entry.fingerprint = QStringLiteral("A");
    entry.timestamp = DateTime::currentDateTime();
    testing::await(history.addHistoryEntry(entry));
    SettingsPage* page = shell.open();
    QTest::mouseClick(page->entry(QStringLiteral("clearHistory")), Qt::LeftButton);
    QTRY_VERIFY(shell.top<ConfirmDialog>());
    QTest::mouseClick(confirm ? named<QPushButton>(shell.top<ConfirmDialog>(), "OkButton")
                              : named<QPushButton>(shell.top<ConfirmDialog>(), "CancelButton"),
                      Qt::LeftButton);
    QTRY_VERIFY(!shell.top<ConfirmDialog>());
    QTRY_COMPARE(history.state().isEmpty(), confirm);
  }

  // The home menu's Settings and About, the device list's "Need help?", the devices tab's add
  // button and the settings' "Network log & info" each open their page or dialog; back (or
  // "Cancel") returns to the page below.
  void openersPushTheirPages_data() {
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("routesBelow");
    QTest::newRow("menu settings") << "settings" << "SettingsPage" << 1;
    QTest::newRow("menu about") << "about" << "AboutPage" << 1;
    QTest::newRow("need help") << "help" << "HelpPage" << 1;
    QTest::newRow("network log entry") << "networkLog" << "NetworkLogPage" << 2;
    QTest::newRow("devices tab's add button") << "addDevice" << "AddDeviceDialog" << 1;
  }
  // routesBelow is the route count before opening: 1 for the home page alone, 2 when the settings
  // page is opened first for the network log entry.
  void openersPushTheirPages() {
    QFETCH(QString, opener);
    QFETCH(QString, page);
    QFETCH(int, routesBelow);
    SettingsShell shell;
    auto* home = qobject_cast<HomePage*>(shell.nav().home());
    QVERIFY(home);
    if (opener == QLatin1String("settings")) {
      home->onHomeMenuSelected(HomeDestination::settings);
    } else if (opener == QLatin1String("about")) {
      home->onHomeMenuSelected(HomeDestination::about);
    } else if (opener == QLatin1String("addDevice")) {
      // Index 2 is the devices tab, and the test waits until its floating button is visible before
      // clicking it.
      home->selectHomeTab(2);
      QTRY_VERIFY(named<QToolButton>(home, "HomeFab")->isVisible());
      QTest::mouseClick(named<QToolButton>(home, "HomeFab"), Qt::LeftButton);
    } else if (opener == QLatin1String("help")) {
      auto* clipboard = qobject_cast<ClipboardPage*>(home->tabPage(HomeTab::clipboard));
      QVERIFY(clipboard);
      // The link stands under "Show More".
      DeviceListPanel* list = clipboard->deviceList();
      // The list is expanded, and the test waits until its height limit is lifted before scrolling
      // to the help button.
      list->setExpanded(true);
      QTRY_COMPARE(list->expandable()->maximumHeight(), QWIDGETSIZE_MAX);
      QTest::qWait(1300);  // the list's scroll to its end
      list->scrollArea()->ensureWidgetVisible(list->helpButton());
      QTRY_VERIFY(!list->helpButton()->visibleRegion().isEmpty());
      QTest::mouseClick(list->helpButton(), Qt::LeftButton);
    } else {
      SettingsPage* settings = shell.open();
      QVERIFY(settings);
      QTest::mouseClick(settings->entry(opener), Qt::LeftButton);
    }
    QTRY_COMPARE(shell.nav().topRouteName(), page);
    QCOMPARE(shell.nav().routeCount(), routesBelow + 1);
    // The add-device dialog is left with Cancel; every other target is a PageScaffold left with
    // its back button.
    if (auto* dialog = qobject_cast<AddDeviceDialog*>(shell.nav().topRoute())) {
      QTest::mouseClick(named<QPushButton>(dialog, "CancelButton"), Qt::LeftButton);
    } else {
      auto* top = qobject_cast<PageScaffold*>(shell.nav().topRoute());
      QVERIFY(top);
      QTest::mouseClick(top->backButton(), Qt::LeftButton);
    }
    QTRY_COMPARE(shell.nav().routeCount(), routesBelow);
  }

  void firstRunNotice_data() {
    QTest::addColumn<int>("locale");
    QTest::addColumn<bool>("shown");
    QTest::newRow("English: checked by a person") << int(AppLocale::en) << false;
    QTest::newRow("Italian: checked by a person") << int(AppLocale::it) << false;
    QTest::newRow("German: machine-translated") << int(AppLocale::de) << true;
  }
  // The notice is shown only for a machine-translated locale: German shows it, English and Italian
  // don't.
  void firstRunNotice() {
    QFETCH(int, locale);
    QFETCH(bool, shown);
    SettingsShell shell;
    testing::await(shell.container().read(localeSettingsProvider).setLocale(AppLocale(locale)));
    shell.store().setFirstRun(true);
    QElapsedTimer clock;
    clock.start();
    SettingsPage* page = shell.open();
    QVERIFY(page);
    // With no notice, the first-run flag must stay set after the wait.
    if (!shown) {
      QTest::qWait(1300);
      QVERIFY(!shell.top<ConfirmDialog>());
      QVERIFY(shell.store().isFirstRun());
      return;
    }
    // The flag is already cleared once the page has opened, before the notice appears, so a later
    // opening shows nothing.
    QVERIFY(!shell.store().isFirstRun());
    QTRY_VERIFY_WITH_TIMEOUT(shell.top<ConfirmDialog>(), 3000);
    // The clock started before the page opened, so the notice came no sooner than kNoticeDelayMs.
    QVERIFY(clock.elapsed() >= SettingsPage::kNoticeDelayMs);
    const TextCatalog& t = shell.root->texts();
    // The title is compared with catalog text rather than a literal, so it follows the active
    // locale.
    QCOMPARE(shell.top<ConfirmDialog>()->findChild<QLabel*>("DialogTitle")->text(), t.settings.translation.translatedByMachine);
    // "OK" opens the language dialog.
    QTest::mouseClick(named<QPushButton>(shell.top<ConfirmDialog>(), "OkButton"), Qt::LeftButton);
    QTRY_VERIFY(shell.top<LanguageDialog>());
    QTest::mouseClick(named<QPushButton>(shell.top<LanguageDialog>(), "CancelButton"), Qt::LeftButton);
    QTRY_VERIFY(!shell.top<LanguageDialog>());
    // A later opening shows nothing.
    shell.nav().pop(page);
    shell.open();
    QTest::qWait(1300);
    QVERIFY(!shell.top<ConfirmDialog>());
  }
};

QTEST_MAIN(SettingsPageTest)
#include "test_settings_page.moc"
