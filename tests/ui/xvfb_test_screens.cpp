// Draws the shell's frames in a real X window and keeps pictures of them: light and dark, at the
// default size, at the minimum size and with the keyboard focus ring showing. The pictures go to
// $QB_SCREENSHOT_DIR when it is set (for looking at them), else to a temporary folder. Run with
// QT_SCALE_FACTOR=2 for the pictures of a high-density display.

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTcpServer>
#include <QToolButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include "tests/ui/ScreenshotFolder.h"

#include "HomeTestSupport.h"
#include "clipboard/History.h"
#include "network/pairing/OutgoingPairings.h"
#include "network/transfer/SendSessions.h"
#include "ui/dialogs/EditDeviceDialog.h"
#include "ui/pages/home/DevicesPage.h"
#include "network/NetworkProviders.h"
#include "ui/widgets/StayOpenMenu.h"
#include "ui/pages/home/DeviceTypeFilterButton.h"
#include "ui/pages/home/HistoryPage.h"
#include "ui/pages/home/HomeNavigation.h"
#include "ui/pages/home/ScanButton.h"
#include "UiTestSupport.h"
#include "locales/LocaleSettings.h"
#include "ui/dialogs/Frames.h"
#include "ui/pages/PairingRequestPage.h"
#include "ui/widgets/FocusRing.h"
#include "ui/widgets/PageScaffold.h"

using namespace qb;
using namespace qb::test;

// Takes pictures of the shell's frames, the home page, and the clipboard, history and devices tabs
// in light and dark, at several sizes, in some rows also in another language. It also checks that
// the window's icon reaches the X server. Every picture function builds its own Shell or HomeShell
// for the row, sets the theme, applies a locale where the row asks for one, builds the state it
// needs through the container's providers, and waits for the transitions to finish. keepPicture
// then checks the size and that more than the background is drawn, and saves the picture through
// shots_. initTestCase has to prepare shots_ before any row saves.
class ScreensTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    shots_.prepare();
  }

  // The window carries its icon for the task bar and Alt+Tab (_NET_WM_ICON).
  void windowIconReachesWindowManager() {
    Shell shell;
    QVERIFY(!shell.root->windowIcon().isNull());
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {"-id", QString::number(shell.root->winId()), "_NET_WM_ICON"});
    // The test fails if xprop has not finished within 10 s, for example when it is not installed.
    QVERIFY2(xprop.waitForFinished(10000), "xprop (x11-utils) is needed");
    const QString out = QString::fromLocal8Bit(xprop.readAllStandardOutput());
    // The output must name the property with its CARDINAL type. If it does not, the first 200
    // characters of the output show in the failure.
    QVERIFY2(out.contains(QStringLiteral("_NET_WM_ICON(CARDINAL)")), qPrintable(out.left(200)));
  }

  void screens_data() {
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QSize>("size");
    // tabs decides which control has the focus ring when the picture is taken. For example,
    // "confirm" with 0 Tab presses and with 1 Tab press gives two different pictures.
    QTest::addColumn<int>("tabs");  // Tab presses before the picture: the focus ring shows
    const QSize normal(900, 640);
    for (bool dark : {false, true}) {
      const QString mode = dark ? "dark" : "light";
      // There are 11 rows per theme, which is 22 in all, plus the 4 language rows below.
      QTest::newRow(qPrintable("page-" + mode)) << "page" << dark << normal << 2;
      QTest::newRow(qPrintable("message-error-" + mode)) << "message-error" << dark << normal << 2;
      QTest::newRow(qPrintable("message-info-3-lines-" + mode)) << "message-info" << dark << QSize(420, 640) << 2;
      QTest::newRow(qPrintable("sheet-error-" + mode)) << "sheet-error" << dark << normal << 0;
      QTest::newRow(qPrintable("sheet-question-" + mode)) << "sheet-question" << dark << QSize(600, 640) << 1;
      QTest::newRow(qPrintable("confirm-" + mode)) << "confirm" << dark << normal << 0;
      QTest::newRow(qPrintable("confirm-focus-cancel-" + mode)) << "confirm" << dark << normal << 1;
      QTest::newRow(qPrintable("pairing-" + mode)) << "pairing" << dark << normal << 0;
      QTest::newRow(qPrintable("pairing-focus-approve-" + mode)) << "pairing" << dark << normal << 3;
      QTest::newRow(qPrintable("pairing-compact-" + mode)) << "pairing" << dark << QSize(700, 500) << 0;
      QTest::newRow(qPrintable("pairing-minimum-" + mode)) << "pairing" << dark << QSize(320, 320) << 0;
    }
    // The longest languages, one of the CJK fonts, and a mirrored one.
    for (const char* tag : {"de", "fi", "ja", "ar"})
      QTest::newRow(qPrintable(QStringLiteral("pairing-") + QLatin1String(tag))) << "pairing" << false << QSize(700, 560) << 0;
  }
  void screens() {
    QFETCH(QString, frame);
    QFETCH(bool, dark);
    QFETCH(QSize, size);
    QFETCH(int, tabs);
    Shell shell(size);
    shell.root->setThemeSelection({dark ? ThemeMode::dark : ThemeMode::light, std::nullopt});
    // The second dash-separated field of the row tag is tried as a locale: "pairing-ja" gives
    // "ja", and "page-light" gives "light". A locale is set only when appLocaleFromTag returns a
    // value.
    if (const auto locale = appLocaleFromTag(QString::fromLatin1(QTest::currentDataTag()).section(u'-', 1))) {
      // capture keeps the task's result so that QTRY_VERIFY can wait until the locale change has
      // finished.
      auto applied = capture(shell.container->read(localeSettingsProvider).setLocale(*locale));
      QTRY_VERIFY(applied->done);
    }
    const TextCatalog& texts = shell.root->texts();
    // The page frame and both message frames draw over the same scaffold page, which has a title,
    // a help action, a label and a button.
    if (frame == "page" || frame.startsWith("message")) {
      auto* page = new PageScaffold(QStringLiteral("Settings"));
      page->addAction(new IconButton(Glyph::help, QStringLiteral("Help")));
      auto* body = new QWidget;
      auto* layout = new QVBoxLayout(body);
      layout->setContentsMargins(24, 16, 24, 16);
      layout->addWidget(new QLabel(QStringLiteral("Device name")));
      layout->addWidget(new QPushButton(QStringLiteral("Change")), 0, Qt::AlignLeft);
      layout->addStretch(1);
      page->setBody(body);
      shell.nav().pushPage(page, PageTransition::none());
    }
    if (frame == "message-error") {
      // The Retry action is there only so its button shows; its callback does nothing.
      showMessage(shell.nav(), "Office PC: Pairing request declined", MessageAction{"Retry", [] {}});
    } else if (frame == "message-info") {
      showInfoMessage(shell.nav(), "Paired with Office PC. From now on the clipboard of this computer and the clipboard "
                                   "of Office PC can be shared in both directions.");
    } else if (frame == "sheet-error") {
      // The last argument is true for the error sheet and false for the question sheet.
      showMessageSheet(shell.nav(), "Server could not start",
                       "Port 49282 is used by another program. Choose another port in the settings.", "OK", true);
    } else if (frame == "sheet-question") {
      showMessageSheet(shell.nav(), "Pair with Office PC?",
                       "As soon as your pairing request is approved, you will be able to copy and paste clipboard "
                       "data between devices.",
                       "Send Pairing Request", false);
    } else if (frame == "confirm") {
      showConfirmDialog(shell.nav(), texts, "Delete Office PC?", QString("This action cannot be undone."));
    } else if (frame == "pairing") {
      FavoriteDevice device;
      device.alias = "Office PC";
      device.ip = "10.77.0.2";
      device.deviceType = DeviceType::windows;
      PairingPageActions actions;
      actions.respond = [](bool) {};
      // The device editor ends at once with no device, so nothing can be edited from the pairing
      // page.
      shell.root->pairingPresenter().setDeviceEditor(
          [](Navigator&, FavoriteDevice) -> QCoro::Task<std::optional<FavoriteDevice>> { co_return std::nullopt; });
      shell.root->pairingPresenter().showPairingRequest(device, actions);
    }
    QTest::qWait(450);  // transitions finish
    // The Tab presses go to the window after the transitions have finished. When there is at least
    // one press, the check waits until the focus ring has a target, and the extra 50 ms lets it
    // draw.
    for (int i = 0; i < tabs; ++i) QTest::keyClick(shell.root->windowHandle(), Qt::Key_Tab);
    if (tabs > 0) QTRY_VERIFY(shell.root->focusRing().target() != nullptr);
    QTest::qWait(50);
    keepPicture(*shell.root, size);
    // Any message bar is closed before the shell is destroyed at the end of the row.
    shell.nav().messageBar()->dismiss();
  }

  // The real home page around a peer's container, with a device listed; narrow and wide with
  // three devices, a text on the clipboard and a paste to the paired one under way.
  void home_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<QString>("locale");  // a language other than English
    for (bool dark : {false, true}) {
      const QString mode = dark ? "dark" : "light";
      // An empty locale keeps the default language; only "ar" is used in these rows.
      QTest::newRow(qPrintable("home-" + mode)) << dark << QSize(900, 640) << false << "";
      QTest::newRow(qPrintable("home-minimum-" + mode)) << dark << QSize(320, 320) << false << "";
      QTest::newRow(qPrintable("home-narrow-transfer-" + mode)) << dark << QSize(600, 800) << true << "";
      QTest::newRow(qPrintable("home-wide-transfer-" + mode)) << dark << QSize(1200, 800) << true << "";
      QTest::newRow(qPrintable("home-400x500-transfer-" + mode)) << dark << QSize(400, 500) << true << "";
      QTest::newRow(qPrintable("home-1400x900-transfer-" + mode)) << dark << QSize(1400, 900) << true << "";
    }
    // The two "pulling" rows are picked out by their tag in home() and mix busy and plain states.
    QTest::newRow("home-pulling-light") << false << QSize(600, 800) << true << "";
    QTest::newRow("home-pulling-dark") << true << QSize(400, 500) << false << "";
    QTest::newRow("home-transfer-ar") << false << QSize(600, 800) << true << "ar";
    QTest::newRow("home-narrow-transfer-ar-dark") << true << QSize(400, 500) << true << "ar";
  }
  void home() {
    QFETCH(bool, dark);
    QFETCH(QSize, size);
    QFETCH(bool, busy);
    QFETCH(QString, locale);
    HomeShell shell(size);
    shell.root->setThemeSelection({dark ? ThemeMode::dark : ThemeMode::light, std::nullopt});
    if (!locale.isEmpty()) {
      // The * assumes the tag names a known locale, which "ar" does.
      auto applied = capture(shell.container().read(localeSettingsProvider).setLocale(*appLocaleFromTag(locale)));
      QTRY_VERIFY(applied->done);
    }
    // Office PC is listed in every row. A busy row makes it a favourite and adds two more devices,
    // clipboard text, a send session and a pending pair request.
    const Device office = nearbyDevice(QStringLiteral("Office PC"), QStringLiteral("10.77.0.2"));
    shell.addNearby(office);
    if (busy) {
      shell.setFavorites({favoriteOf(office)});
      shell.addNearby(nearbyDevice(QStringLiteral("Kitchen laptop"), QStringLiteral("10.77.0.3"), DeviceType::linux));
      shell.addNearby(nearbyDevice(QStringLiteral("Pixel 8"), QStringLiteral("10.77.0.4"), DeviceType::android));
      shell.setClipboard(ClipboardState{.text = QStringLiteral("Meeting notes for Thursday: https://example.org/notes")});
      SendSessionState session;
      session.sessionId = QStringLiteral("s1");
      session.target = office;
      SendingFile file;
      file.file.id = QStringLiteral("image");
      // A 4000-byte file at progress 0.42 shows the paste to Office PC as under way.
      file.file.size = 4000;
      file.token = QStringLiteral("t");
      session.files.insert(file.file.id, file);
      shell.container().read(sendSessionsProvider).put(session);
      shell.container().read(transferProgressProvider).setTransferProgress(QStringLiteral("s1"), file.file.id, 0.42);
      // A pair request to the kitchen laptop waits for its user.
      shell.container().read(outgoingPairingsProvider).begin(nearbyDevice("Kitchen laptop", "10.77.0.3").fingerprint);
    }
    QTest::qWait(450);
    // Halfway through a pull to refresh of the device list.
    const bool pulling = QString::fromLatin1(QTest::currentDataTag()).contains(QStringLiteral("pulling"));
    QWindow* window = shell.root->windowHandle();
    // The press starts 40 px to the left of and 10 px below the scan button's top-left corner, in
    // the root widget's coordinates.
    const QPoint start = shell.list()->scanButton()->mapTo(shell.root.get(), QPoint(-40, 10));
    if (pulling) {
      QTest::mousePress(window, Qt::LeftButton, {}, start);
      // Nine moves of 10 px, each delayed by 10 ms, bring the pointer 90 px below the start. The
      // button stays down while the picture is taken and is released only afterwards.
      for (int dy = 10; dy <= 90; dy += 10) QTest::mouseMove(window, start + QPoint(0, dy), 10);
      QTest::qWait(50);
    }
    keepPicture(*shell.root, size);
    if (pulling) QTest::mouseRelease(window, Qt::LeftButton, {}, start);
  }

  // The clipboard tab's card with secret content, masked and shown; the list's end scrolled
  // above the floating button with a message; the filter menu; right to left in Arabic.
  void clipboardTab_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("state");
    for (bool dark : {false, true}) {
      const QString mode = dark ? "dark" : "light";
      // There are 8 states per theme, which gives 16 rows.
      QTest::newRow(qPrintable("clipboard-secret-" + mode)) << dark << QSize(900, 640) << "secret";
      QTest::newRow(qPrintable("clipboard-secret-shown-" + mode)) << dark << QSize(900, 640) << "shown";
      QTest::newRow(qPrintable("clipboard-end-400x500-" + mode)) << dark << QSize(400, 500) << "end";
      QTest::newRow(qPrintable("clipboard-filter-" + mode)) << dark << QSize(900, 640) << "filter";
      QTest::newRow(qPrintable("clipboard-secret-wide-" + mode)) << dark << QSize(1400, 900) << "secret";
      QTest::newRow(qPrintable("clipboard-secret-arabic-" + mode)) << dark << QSize(900, 640) << "arabic";
      QTest::newRow(qPrintable("clipboard-port-taken-" + mode)) << dark << QSize(900, 640) << "port";
      QTest::newRow(qPrintable("clipboard-drawer-" + mode)) << dark << QSize(400, 640) << "drawer";
    }
  }
  void clipboardTab() {
    QFETCH(bool, dark);
    QFETCH(QSize, size);
    QFETCH(QString, state);
    HomeShell shell(size);
    shell.root->setThemeSelection({dark ? ThemeMode::dark : ThemeMode::light, std::nullopt});
    if (state == "arabic") {
      // applyLocale is awaited directly. The check then waits until the root really lays out right
      // to left.
      testing::await(shell.container().read(localeSettingsProvider).applyLocale(AppLocale::ar, false));
      QTRY_COMPARE(shell.root->layoutDirection(), Qt::RightToLeft);
    }
    // The "end" state lists 6 devices so that the list can scroll, and the other states list 2.
    // Odd i gives a linux device and even i a windows one, with addresses starting at 10.77.0.2.
    for (int i = 1; i <= (state == "end" ? 6 : 2); ++i)
      shell.addNearby(nearbyDevice(QStringLiteral("Desk %1").arg(i), QStringLiteral("10.77.0.%1").arg(i + 1),
                                   i % 2 ? DeviceType::linux : DeviceType::windows));
    // Only these three states put secret text on the clipboard. Without a click on the reveal
    // button the card shows it masked.
    if (state == "secret" || state == "shown" || state == "arabic")
      shell.setClipboard(ClipboardState{.text = QStringLiteral("hunter2-correct-horse"), .secret = true});
    QTest::qWait(100);
    ClipboardCard* card = shell.clipboardPage()->card();
    if (state == "shown") card->revealButton()->click();
    if (state == "end") {
      showMessage(shell.nav(), QStringLiteral("Desk 1: Pasted to clipboard"));
      QTest::qWait(50);
      // The list's first QScrollArea is scrolled to its maximum so that its end shows under the
      // message.
      QScrollBar* bar = shell.list()->findChild<QScrollArea*>()->verticalScrollBar();
      bar->setValue(bar->maximum());
    }
    if (state == "filter") shell.list()->filterButton()->click();
    if (state == "port") {
      // Listening on port 0 takes a free port chosen by the system. That port is saved as the
      // app's port while other still holds it, so starting the server from the settings fails. The
      // exception is ignored, and the row waits until the home page reports that the server is
      // down.
      QTcpServer other;
      QVERIFY(other.listen(QHostAddress::LocalHost, 0));
      testing::await(shell.settings().set(settings::port, int(other.serverPort())));
      try {
        testing::await(shell.container().read(serverProvider).startServerFromSettings());
      } catch (const std::exception&) {
      }
      QTRY_VERIFY(shell.home()->isServerDown());
      shell.home()->sideMenu()->item(5)->click();
    }
    if (state == "drawer") shell.home()->openDrawer();
    QTest::qWait(450);
    // The filter menu is its own window, so root->grab() does not include it. The menu's grab is
    // painted onto the root picture at its global top-left corner minus the root's global origin.
    // This picture skips keepPicture's size and colour checks.
    if (state == "filter") {
      QWidget* menu = shell.list()->filterButton()->typeMenu();
      QImage image = shell.root->grab().toImage();
      QPainter painter(&image);
      painter.drawImage(menu->geometry().topLeft() - shell.root->mapToGlobal(QPoint()), menu->grab().toImage());
      painter.end();
      QVERIFY(shots_.save(image));
      menu->close();
      return;
    }
    keepPicture(*shell.root, size);
  }

  // The history tab with 30 entries of every kind from three devices and this one; also in
  // selection mode and in a narrow window.
  void history_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("selecting");
    for (bool dark : {false, true}) {
      const QString mode = dark ? "dark" : "light";
      // There are 4 rows per theme, which gives 8 rows.
      QTest::newRow(qPrintable("history-" + mode)) << dark << QSize(900, 640) << false;
      QTest::newRow(qPrintable("history-selecting-" + mode)) << dark << QSize(900, 640) << true;
      QTest::newRow(qPrintable("history-narrow-" + mode)) << dark << QSize(400, 640) << false;
      QTest::newRow(qPrintable("history-wide-" + mode)) << dark << QSize(1400, 860) << false;
    }
  }
  void history() {
    QFETCH(bool, dark);
    QFETCH(QSize, size);
    QFETCH(bool, selecting);
    HomeShell shell(size);
    shell.root->setThemeSelection({dark ? ThemeMode::dark : ThemeMode::light, std::nullopt});
    const QStringList names{"Office PC", "Anna's phone", "Living room Mac"};
    const QList<DeviceType> types{DeviceType::windows, DeviceType::android, DeviceType::mac};
    QList<FavoriteDevice> favorites;
    for (int i = 0; i < 3; ++i) {
      Device d = nearbyDevice(names[i], QStringLiteral("10.77.0.%1").arg(i + 2), types[i]);
      favorites << favoriteOf(d);
    }
    shell.setFavorites(favorites);
    auto& history = shell.container().read(historyProvider);
    const QStringList texts{
        "Meeting moved to 3 pm, room 2.14",
        "https://example.org/a/very/long/link/that/goes/on/and/on/index.html?with=query&and=more",
        "First line\nSecond line\nThird line\nFourth line\nFifth line that is cut",
        QString("Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut labore et "
                "dolore magna aliqua. Ut enim ad minim veniam, quis nostrud exercitation ullamco laboris."),
        "42", "Grüße aus Köln — «quotes» and emoji ✓"};
    // Entries are added from i = 29 down to 0, each 7 hours later than the one before. That makes
    // id "0" the newest and id "29" 203 hours older.
    for (int i = 29; i >= 0; --i) {
      ClipboardEntry e;
      e.id = QString::number(i);
      e.timestamp = DateTime::fromMSecsSinceEpoch(1767366240000 - qint64(i) * 3600 * 1000 * 7);
      // Every third entry is marked as pasted.
      e.pasted = i % 3 == 0;
      // Entries with i % 4 == 3 (3, 7, 11 and so on) have no fingerprint or alias. The others take
      // one of the three favourites in turn.
      if (i % 4 != 3) {
        e.fingerprint = favorites[i % 3].fingerprint;
        e.alias = favorites[i % 3].alias;
      }
      // Image entries are i = 1, 6, 11, 16, 21 and 26. Each is 500 px high and 800 + 40·i px wide,
      // for example 1840 px for i = 26. The hue starts at (i·37) % 360, which is 222 for i = 6,
      // and ends 120 degrees further on.
      if (i % 5 == 1) {
        QImage image(QSize(800 + 40 * i, 500), QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient g(0, 0, image.width(), image.height());
        g.setColorAt(0, QColor::fromHsv((i * 37) % 360, 160, 220));
        g.setColorAt(1, QColor::fromHsv((i * 37 + 120) % 360, 200, 120));
        p.fillRect(image.rect(), g);
        p.end();
        e.imageFile = QStringLiteral("img%1.png").arg(i);
        image.save(QDir(shell.peer.historyPath()).filePath(*e.imageFile));
      } else if (i == 7) {
        // Entry 7 names an image file that is never written.
        e.imageFile = QStringLiteral("missing.png");
      } else if (i % 7 == 4) {
        // A long text kept in its file, sent with two files.
        QString whole;
        while (whole.size() < 4000) whole += QStringLiteral("A long text pasted from a report, sentence after sentence. ");
        // The entry keeps the first 512 characters, and its text file holds the whole text of at
        // least 4000 characters.
        e.text = whole.left(512);
        e.textFile = QStringLiteral("text%1.txt").arg(i);
        QFile file(QDir(shell.peer.historyPath()).filePath(*e.textFile));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(whole.toUtf8());
        e.files = {QStringLiteral("report%1.pdf").arg(i), QStringLiteral("notes%1.txt").arg(i)};
      } else {
        // Plain text entries cycle through the six texts. Entries with i % 6 == 2 also get an HTML
        // copy in bold.
        e.text = texts[i % texts.size()];
        if (i % 6 == 2) e.html = "<b>" + *e.text + "</b>";
      }
      // Each entry is awaited before the next one is built, so all 30 are stored before the tab
      // opens.
      testing::await(history.addHistoryEntry(e));
    }
    shell.home()->selectHomeTab(int(HomeTab::history));
    auto* page = qobject_cast<HistoryPage*>(shell.home()->tabPage(HomeTab::history));
    QVERIFY(page);
    if (selecting) {
      // Selection starts at the entry with id "0", and the third and fourth shown entries are
      // added to it.
      page->startHistorySelection("0");
      page->toggleHistorySelection(page->shownEntries()[2]);
      page->toggleHistorySelection(page->shownEntries()[3]);
    }
    QTest::qWait(700);
    keepPicture(*shell.root, size);
  }

  // The devices tab with five devices (one with a long name), while one is dragged, with the edit
  // dialog open, and without devices.
  void devices_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("locale");  // a language other than English
    // The four Arabic rows come first, then 8 rows per theme, which gives 20 rows in all.
    QTest::newRow("devices-ar") << false << QSize(900, 640) << "list" << "ar";
    QTest::newRow("devices-narrow-ar-dark") << true << QSize(400, 500) << "list" << "ar";
    QTest::newRow("devices-edit-ar") << false << QSize(900, 640) << "edit" << "ar";
    QTest::newRow("devices-edit-narrow-ar-dark") << true << QSize(400, 500) << "edit" << "ar";
    for (bool dark : {false, true}) {
      const QString mode = dark ? "dark" : "light";
      QTest::newRow(qPrintable("devices-" + mode)) << dark << QSize(900, 640) << "list" << "";
      QTest::newRow(qPrintable("devices-dragging-" + mode)) << dark << QSize(900, 640) << "drag" << "";
      QTest::newRow(qPrintable("devices-edit-" + mode)) << dark << QSize(900, 640) << "edit" << "";
      QTest::newRow(qPrintable("devices-narrow-" + mode)) << dark << QSize(400, 640) << "list" << "";
      QTest::newRow(qPrintable("devices-empty-" + mode)) << dark << QSize(900, 640) << "empty" << "";
      QTest::newRow(qPrintable("devices-message-" + mode)) << dark << QSize(900, 640) << "message" << "";
      QTest::newRow(qPrintable("devices-narrow-message-" + mode)) << dark << QSize(400, 640) << "message" << "";
      QTest::newRow(qPrintable("devices-wide-" + mode)) << dark << QSize(1400, 860) << "list" << "";
    }
  }
  void devices() {
    QFETCH(bool, dark);
    QFETCH(QSize, size);
    QFETCH(QString, state);
    QFETCH(QString, locale);
    HomeShell shell(size);
    shell.root->setThemeSelection({dark ? ThemeMode::dark : ThemeMode::light, std::nullopt});
    if (!locale.isEmpty()) {
      auto applied = capture(shell.container().read(localeSettingsProvider).setLocale(*appLocaleFromTag(locale)));
      QTRY_VERIFY(applied->done);
    }
    const QStringList names{"Office PC", "Anna's phone", "Living room Mac",
                            "A device whose name is far too long to fit on one line of the list", "iPad"};
    const QList<DeviceType> types{DeviceType::windows, DeviceType::android, DeviceType::mac, DeviceType::linux,
                                  DeviceType::ios};
    QList<FavoriteDevice> favorites;
    // The "empty" state skips the loop, so the devices tab shows no favourites.
    for (int i = 0; i < 5 && state != "empty"; ++i)
      favorites << favoriteOf(nearbyDevice(names[i], QStringLiteral("10.77.0.%1").arg(i + 2), types[i]));
    shell.setFavorites(favorites);
    shell.home()->selectHomeTab(int(HomeTab::devices));
    auto* page = qobject_cast<DevicesPage*>(shell.home()->tabPage(HomeTab::devices));
    QVERIFY(page);
    QTest::qWait(100);
    QWindow* window = shell.root->windowHandle();
    if (state == "drag") {
      // The drag starts at the centre of the second tile's handle. Eleven moves of 8 px take it 88
      // px down, and the button stays down while the picture is taken.
      QWidget* handle = page->list()->handleOf(1);
      const QPoint start = handle->mapTo(shell.root.get(), handle->rect().center());
      QTest::mousePress(window, Qt::LeftButton, {}, start);
      for (int dy = 8; dy <= 88; dy += 8) QTest::mouseMove(window, start + QPoint(0, dy), 10);
    }
    if (state == "message") showInfoMessage(shell.nav(), QStringLiteral("Deleted permanently"));
    if (state == "edit") {
      // A click on the second tile opens the edit dialog, and the row waits until the dialog
      // exists.
      QTest::mouseClick(page->tiles()[1], Qt::LeftButton);
      QTRY_VERIFY(shell.root->findChild<EditDeviceDialog*>());
    }
    QTest::qWait(450);
    keepPicture(*shell.root, size);
    // The button is released only after the picture, so the drag shows in it.
    if (state == "drag") QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(10, 10));
  }

 private:
  // Checks that something besides the background is drawn and keeps the picture under the row's name.
  void keepPicture(QWidget& root, QSize size) {
    const QImage image = root.grab().toImage();
    // The grab is in device pixels. At 900×640 with QT_SCALE_FACTOR=2 it must therefore be
    // 1800×1280.
    QCOMPARE(image.size(), size * image.devicePixelRatio());
    QSet<QRgb> colours;
    // Only every 7th pixel in both directions is sampled. More than 3 distinct colours show that
    // something besides the background is drawn.
    for (int y = 0; y < image.height(); y += 7)
      for (int x = 0; x < image.width(); x += 7) colours.insert(image.pixel(x, y));
    QVERIFY(colours.size() > 3);
    QVERIFY(shots_.save(image));
  }

  ScreenshotFolder shots_;
};

QTEST_MAIN(ScreensTest)
#include "xvfb_test_screens.moc"
