#include <QtTest>

#include <csignal>

#include "core/Logger.h"
#include "core/Providers.h"
#include "core/SettingsState.h"
#include "desktop/Desktop.h"
#include "network/discovery/DiscoveryProviders.h"
#include "network/server/PeerRoutes.h"
#include "tests/network/DiscoveryFixture.h"
#include "tests/support/AwaitTask.h"
#include "locales/LocaleSettings.h"

using namespace qb;
using qb::testing::await;

namespace {

const QString kExitLine = QStringLiteral("[UDP] Sending exit announcement to 224.0.0.192");
const QString kAnnounceLine = QStringLiteral("[UDP] Announcement of this device to 224.0.0.192");

struct NoCentring : platform::AppWindowsChannel {
  bool centerWindow(QWidget&) override { return true; }
};

// A desktop attached to a container whose discovery talks to a fake world (no socket sends a
// byte); the process exit is recorded instead of made.
struct Setup {
  QTemporaryDir dir;
  qb::testing::World world;
  QList<int> exits;
  // The log position of each exit, to tell what happened before it.
  QList<qsizetype> exitAt;
  std::shared_ptr<PersistenceService> persistence = await(PersistenceService::open(dir.path()));
  std::shared_ptr<LocaleSettings> locales = std::make_shared<LocaleSettings>();
  std::unique_ptr<Desktop> desktop;
  AppContainer container;

  Setup() {
    world.settings.multicastGroup = "224.0.0.192";
    DesktopSeams seams;
    seams.windowChannel = std::make_shared<NoCentring>();
    seams.exitProcess = [this](int code) {
      exits << code;
      exitAt << world.log.size();
    };
    desktop = std::make_unique<Desktop>(seams);
    container.overrideWith(persistenceProvider, persistence);
    container.overrideWith(localeSettingsProvider, locales);
    container.overrideWith(discoveryContextProvider, std::make_shared<DiscoveryContext>(world.context()));
    const MulticastIo io = qb::testing::silentLoopbackIo();
    AppContainer* c = &container;
    container.overrideWith(multicastServiceProvider,
                           std::make_shared<MulticastService>(
                               world.context(), [c]() -> NearbyDevicesNotifier& { return nearbyDevicesOf(*c); }, io));
    container.overrideWith(windowServiceProvider, std::make_shared<WindowService>(persistence));
    container.overrideWith(desktopProvider, std::shared_ptr<Desktop>(std::shared_ptr<Desktop>(), desktop.get()));
  }
  ~Setup() {
    desktop.reset();
  }

  // Start-up's order: tray, window, then the container.
  void start() {
    desktop->initTray();
    desktop->initWindowControl();
    desktop->window()->resize(600, 700);
    desktop->window()->move(50, 60);
    desktop->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(desktop->window()));
    desktop->attach(container);
    QTRY_VERIFY(desktop->preventsClose());
  }

  int menuId(TrayEntry entry) const {
    for (const auto& [id, key] : desktop->trayMenuItems()) {
      if (key == enumName(entry)) return id;
    }
    return -1;
  }
  QStringList menuLabels() const {
    QStringList labels;
    for (QAction* a : desktop->trayMenu()->actions()) labels << a->text();
    return labels;
  }
  std::optional<double> stored(const char* key) const { return persistence->getDouble(key); }
  void setCloseToTray(bool on) { await(container.read(settingsProvider).set(settings::closeToTray, on)); }
};

}  // namespace

class TestDesktop : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    setRootLogListener([](const LogRecord&) {});
  }

  // The menu in the start-up language, rebuilt in a new language as one new icon.
  void trayMenu() {
    Setup s;
    s.start();
    QVERIFY(s.desktop->trayIcon());
    QVERIFY(!s.desktop->trayIcon()->icon().isNull());
    QCOMPARE(s.desktop->trayIcon()->toolTip(), QString("Quillbay"));
    QCOMPARE(s.menuLabels(), (QStringList{"Show Quillbay", "Quit"}));
    QPointer<QSystemTrayIcon> first = s.desktop->trayIcon();
    const int oldOpen = s.menuId(TrayEntry::open);

    await(s.locales->setLocale(AppLocale::de));
    QTRY_VERIFY(!first);
    const TextCatalog& de = s.locales->currentTranslations();
    QCOMPARE(de.locale(), AppLocale::de);
    QCOMPARE(s.menuLabels(), (QStringList{de.tray.showApp, de.tray.quit}));
    QCOMPARE(s.desktop->trayMenuItems().size(), size_t(2));

    // An identifier of the old menu, or of none, does nothing.
    s.desktop->hideWindow();
    s.desktop->handleTrayMenuItem(oldOpen);
    s.desktop->handleTrayMenuItem(12345);
    QVERIFY(!s.desktop->window()->isVisible());
    s.desktop->handleTrayMenuItem(s.menuId(TrayEntry::open));
    QVERIFY(s.desktop->window()->isVisible());
  }

  // "Quit": the icon goes, peers hear the exit, then the process ends with 0; the geometry is not
  // stored; a second "Quit" meanwhile changes nothing.
  void quitFromTray() {
    Setup s;
    s.start();
    QTest::qWait(50);
    await(s.persistence->setWindowPositionX(7));
    s.desktop->window()->move(120, 130);
    QTest::qWait(50);
    await(s.persistence->setWindowPositionX(7));
    const int close = s.menuId(TrayEntry::close);
    s.desktop->handleTrayMenuItem(close);
    s.desktop->handleTrayMenuItem(close);
    QTRY_COMPARE(s.exits, QList<int>{0});
    QVERIFY(!s.desktop->trayIcon());
    QCOMPARE(s.world.log.mid(0, s.exitAt[0]).count(kExitLine), 1);
    QCOMPARE(s.stored("window_pos_x"), 7.0);
    QTest::qWait(50);
    QCOMPARE(s.exits, QList<int>{0});
  }

  // Closing stores the bounds, then hides to the tray or quits.
  void closeWindow_data() {
    QTest::addColumn<bool>("closeToTray");
    QTest::newRow("close to tray") << true;
    QTest::newRow("quit") << false;
  }
  void closeWindow() {
    QFETCH(bool, closeToTray);
    Setup s;
    s.setCloseToTray(closeToTray);
    s.start();
    QTest::qWait(50);
    QVERIFY(!s.desktop->window()->close());
    if (closeToTray) {
      QTRY_VERIFY(!s.desktop->window()->isVisible());
      QVERIFY(s.exits.isEmpty());
      QVERIFY(s.desktop->trayIcon());
    } else {
      QTRY_COMPARE(s.exits, QList<int>{0});
      QCOMPARE(s.world.log.count(kExitLine), 1);
    }
    QCOMPARE(s.persistence->readWindowGeometry(), (WindowGeometry{QSizeF(600, 700), QPointF(50, 60)}));
    if (!closeToTray) return;

    // Back through the tray's click and the show route of a second start, at the same place.
    s.desktop->handleTrayIconClick();
    QVERIFY(s.desktop->window()->isVisible());
    QCOMPARE(s.desktop->window()->pos(), QPoint(50, 60));
    s.desktop->hideWindow();
    await(s.container.read(peerWindowHooksProvider).showWindow());
    QVERIFY(s.desktop->window()->isVisible());
  }

  // A window that is minimised comes back restored.
  void showMinimised() {
    Setup s;
    s.start();
    s.desktop->window()->showMinimized();
    QTRY_VERIFY(s.desktop->window()->isMinimized());
    s.desktop->handleTrayIconClick();
    QTRY_VERIFY(!s.desktop->window()->isMinimized());
    QVERIFY(s.desktop->window()->isVisible());
  }

  // Moves store the position only on screen; resizes store the size anywhere.
  void watcher() {
    Setup s;
    s.start();
    s.desktop->window()->move(-300, 40);
    s.desktop->window()->resize(610, 720);
    QTRY_COMPARE(s.stored("window_width"), 610.0);
    QCOMPARE(s.stored("window_height"), 720.0);
    QTest::qWait(50);
    QCOMPARE(s.stored("window_pos_x"), std::nullopt);
    s.desktop->window()->move(70, 80);
    QTRY_COMPARE(s.stored("window_pos_x"), 70.0);
    QCOMPARE(s.stored("window_pos_y"), 80.0);
  }

  // The system's events once the handler is registered: before, they are lost.
  void sleepEvents_data() {
    QTest::addColumn<QString>("event");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("ends");
    QTest::newRow("sleep") << "sleep" << QStringList{kExitLine} << false;
    QTest::newRow("woke_up") << "woke_up" << QStringList{kAnnounceLine} << false;
    QTest::newRow("terminate_app") << "terminate_app" << QStringList{kExitLine} << true;
    QTest::newRow("other") << "hibernate" << QStringList{} << false;
  }
  void sleepEvents() {
    QFETCH(QString, event);
    QFETCH(QStringList, lines);
    QFETCH(bool, ends);
    Setup s;
    s.world.settings.multicastScan = true;
    s.start();
    s.desktop->sleepEvents().deliver(event);
    QTest::qWait(50);
    QVERIFY(s.world.log.filter("[UDP]").isEmpty());

    s.desktop->registerSleepHandler();
    s.desktop->sleepEvents().deliver(event);
    if (ends) {
      QTRY_COMPARE(s.exits, QList<int>{0});
      // Closed, not hidden to the tray, and only after the announcement.
      QVERIFY(!s.desktop->window()->isVisible());
      QCOMPARE(s.world.log.mid(0, s.exitAt[0]).filter("[UDP]"), lines);
    } else {
      QTest::qWait(100);
      QCOMPARE(s.world.log.filter("[UDP]"), lines);
      QVERIFY(s.exits.isEmpty());
      QVERIFY(s.desktop->window()->isVisible());
    }
  }

  // SIGTERM reaches the program as "terminate_app" once the handler is registered.
  void terminationSignal() {
    Setup s;
    s.start();
    s.desktop->registerSleepHandler();
    ::raise(SIGTERM);
    QTRY_COMPARE(s.exits, QList<int>{0});
    QCOMPARE(s.world.log.count(kExitLine), 1);
  }

  // A tray whose icon cannot be found: the warning, no icon, the window still works.
  void trayFailure() {
    QStringList warnings;
    setRootLogListener([&](const LogRecord& r) {
      if (r.level == LogLevel::Warning) warnings << r.loggerName + ": " + r.message;
    });
    DesktopSeams seams;
    seams.iconPath = "/nonexistent/app_icon.ico";
    Desktop desktop(seams);
    desktop.initTray();
    setRootLogListener([](const LogRecord&) {});
    QCOMPARE(warnings, QStringList{"TrayHelper: Failed to init tray"});
    QVERIFY(!desktop.trayIcon());
  }
};

QTEST_MAIN(TestDesktop)
#include "test_desktop.moc"
