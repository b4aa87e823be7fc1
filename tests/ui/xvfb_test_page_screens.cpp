// Pictures of the diagnostics, about, help and licence pages and the add-device dialogs in a real
// X window, light and dark, wide and narrow (ScreenshotFolder says where they go); each must show
// more than the background.

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/ui/ScreenshotFolder.h"

#include "UiTestSupport.h"
#include "core/Persistence.h"
#include "core/Providers.h"
#include "network/discovery/DiscoveryProviders.h"
#include "network/state/NetworkLog.h"
#include "tests/support/AwaitTask.h"
#include "ui/pages/about/AboutPages.h"
#include "ui/pages/adddevice/AddDeviceDialogs.h"
#include "ui/pages/networklog/NetworkLogPage.h"

using namespace qb;
using namespace qb::test;

// Takes pictures of the diagnostics, about, help and licence pages and of the add-device and IP
// lookup dialogs. Each data row names a page, a theme and a window size. screens() opens a fresh
// persistence store in a temporary folder, builds an app container whose network state has fixed
// addresses, opens a Shell and then shows the page or dialog that the row names. The dialogs get
// AddDeviceServices built on the test's own nearby and favorites stores. After the transitions,
// the window is grabbed again and again until enough colours show, and shots_ saves the picture;
// initTestCase prepares shots_ before any row runs.
class PageScreensTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    shots_.prepare();
  }

  // There are 11 pages, 2 themes and 2 sizes, which gives 44 rows with tags such as "help-dark"
  // and "help-narrow-light".
  void screens_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QSize>("size");
    for (const char* page : {"log", "log-empty", "info", "about", "help", "licenses", "license-text", "add-device",
                             "add-device-empty", "ip-lookup", "ip-lookup-failed"}) {
      for (bool dark : {false, true}) {
        QTest::addRow("%s-%s", page, dark ? "dark" : "light") << page << dark << QSize(900, 700);
        QTest::addRow("%s-narrow-%s", page, dark ? "dark" : "light") << page << dark << QSize(380, 640);
      }
    }
  }
  void screens() {
    QFETCH(QString, page);
    QFETCH(bool, dark);
    QFETCH(QSize, size);
    // nearby is a member that every row shares, so it is reset here. Without this, the devices and
    // the scanning flag from an add-device row would still be there in the rows that run after it.
    nearby.setState({});
    QTemporaryDir store;
    // The store folder lives until screens() returns, so the persistence opened in it stays usable
    // for the whole row.
    auto persistence = qb::testing::await(PersistenceService::open(store.path()));
    auto container = createAppContainer({.persistence = persistence, .arguments = QStringList{"--hidden"}});
    container->overrideWith(networkStateProvider,
                            std::make_shared<NetworkStateNotifier>(LocalAddressSource{
                                [] { return std::optional<QString>(); }, [] { return QStringList{"10.77.0.2"}; }}));
    Shell shell(size, {}, std::move(container));
    // The state is then set directly to two addresses and true, and this is what the pages draw.
    shell.container->read(networkStateProvider).setState(NetworkState{{"10.77.0.2", "192.168.178.20"}, true});
    shell.root->setThemeSelection({dark ? ThemeMode::dark : ThemeMode::light, std::nullopt});
    const TextCatalog& texts = shell.root->texts();
    auto& log = shell.container->read(networkLogProvider);
    // Only "log" and "info" get log lines. "log-empty" shows the same page with nothing in it.
    if (page == "log" || page == "info") {
      log.addLogLine("[UDP] Announcement from Office PC (10.77.0.3:49282)");
      log.addLogLine("[TCP] Pair request to Office PC (10.77.0.3:49282)");
      log.addLogLine("[TCP] Pair request accepted by Office PC; the device is now a favourite and can copy and "
                     "paste in both directions with this computer");
      log.addLogLine("[TCP] Paste to Office PC: 1 text (42 B)");
    }
    // startsWith("log") matches both "log" and "log-empty".
    if (page.startsWith("log") || page == "info") {
      auto* p = new NetworkLogPage(*shell.container, texts);
      shell.nav().pushPage(p, PageTransition::none());
      if (page == "info") p->tabBar()->setCurrentIndex(1);
    } else if (page == "about") {
      shell.nav().pushPage(new AboutPage(*shell.container, texts), PageTransition::none());
    } else if (page == "help") {
      shell.nav().pushPage(new HelpPage(texts), PageTransition::none());
    } else if (page == "licenses") {
      shell.nav().pushPage(new LicensesPage(texts, linkedLibraryLicenses()), PageTransition::none());
    } else if (page == "license-text") {
      // value(0) gives a default-constructed entry if linkedLibraryLicenses() returns an empty
      // list.
      shell.nav().pushPage(new LicenseTextPage(linkedLibraryLicenses().value(0)), PageTransition::none());
    } else if (page.startsWith("add-device") || page.startsWith("ip-lookup")) {
      // Services that reach no network: the scan only shows its flag, the lookup fails.
      AddDeviceServices services;
      // These are pointers to members of the test object, so they outlive the shell and the
      // dialog, which are both local to this row.
      services.nearby = &nearby;
      services.favorites = &favorites;
      services.port = [] { return 53317; };
      services.scan = [this] {
        NearbyDevicesState s = nearby.state();
        s.scanningNow = true;
        nearby.setState(s);
      };
      services.fetchDeviceInfo = [](QString, int) -> QCoro::Task<std::optional<Device>> { co_return std::nullopt; };
      if (page == "add-device") {
        NearbyDevicesState s;
        const std::pair<const char*, DeviceType> found[] = {
            {"Office PC", DeviceType::windows}, {"Anna's MacBook Pro", DeviceType::mac}, {"Pixel 8", DeviceType::android},
            {"build-server", DeviceType::linux}};
        int n = 3;
        for (const auto& [alias, type] : found) {
          Device d;
          d.ip = QStringLiteral("10.77.0.%1").arg(n++);
          d.port = 53317;
          d.alias = QString::fromUtf8(alias);
          d.deviceType = type;
          // n has already been incremented here, so the first device gets 40 'e's, then 'f', 'g'
          // and 'h'. Each device therefore has its own fingerprint.
          d.fingerprint = QString(40, QChar(u'a' + n));
          s.devices.insert(d.ip, d);
        }
        nearby.setState(s);
      }
      if (page.startsWith("add-device")) {
        openAddDeviceDialog(shell.nav(), texts, services);
      } else {
        openIpLookupDialog(shell.nav(), texts, services);
        // The short wait lets the dialog reach the navigator before topRoute() is read.
        QTest::qWait(50);
        auto* dialog = qobject_cast<IpLookupDialog*>(shell.nav().topRoute());
        QVERIFY(dialog);
        if (page == "ip-lookup-failed") {
          // The add button asks fetchDeviceInfo, which always returns nullopt. QTRY_VERIFY waits
          // until the dialog shows that failure.
          QTest::keyClicks(dialog->field(), "10.77.0.40:53318");
          QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
          QTRY_VERIFY(dialog->hasFailed());
        }
      }
    }
    // Transitions run on the clock: under load the first grabs can still show the page fading in.
    QTest::qWait(400);
    QImage image;
    // The lambda samples every 7th pixel in both directions and counts how many distinct colours
    // it finds. It grabs the window again on each call, so image always holds the last grab.
    const auto colours = [&] {
      image = shell.root->grab().toImage();
      QSet<QRgb> seen;
      for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7) seen.insert(image.pixel(x, y));
      return seen.size();
    };
    // The check retries for up to 10 s until more than 3 colours show, and the image saved is the
    // grab that passed.
    QTRY_VERIFY_WITH_TIMEOUT(colours() > 3, 10000);
    QVERIFY(shots_.save(image));
  }

 private:
  ScreenshotFolder shots_;
  // Both stores live on the test object and are shared by all rows; the lambdas in
  // AddDeviceServices change nearby through this.
  Store<NearbyDevicesState> nearby;
  Store<FavoriteList> favorites;
};

QTEST_MAIN(PageScreensTest)
#include "xvfb_test_page_screens.moc"
