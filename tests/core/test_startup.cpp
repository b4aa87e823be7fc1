/*
 * Tests command-line parsing and the order of the start-up sequence. runStartup is driven with
 * recording steps that append a tag to a shared list whenever they run, so each test compares the
 * calls made: locale, identity, plural rules, desktop start, page transition, colours and
 * overrides. The desktop step's result decides whether start-up goes on to build a container, and
 * a store that cannot be written must throw before the desktop step is reached. Every case uses
 * its own temporary folder as the support folder.
 */
#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QPixmapCache>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <exception>
#include <optional>

#include "core/AppContainer.h"
#include "core/Logger.h"
#include "core/Persistence.h"
#include "core/Platform.h"
#include "core/Providers.h"
#include "core/Startup.h"

#include "tests/support/AwaitTask.h"

using namespace qb;
using qb::testing::await;

namespace {

// Start-up steps that record the order in which they run; no real identity, locale or desktop.
StartupSteps recordingSteps(const QString& folder, QStringList& order) {
  // Each step captures order by reference, so the list must outlive the awaited runStartup call,
  // which every test ensures.
  StartupSteps steps;
  steps.persistence.supportFolder = folder;
  steps.persistence.deviceName = [] { return QStringLiteral("Test PC"); };
  steps.persistence.applyLocale = [&order](PersistenceService&) -> QCoro::Task<void> {
    order << "locale";
    co_return;
  };
  steps.persistence.seedIdentity = [&order](PersistenceService& p) -> QCoro::Task<void> {
    order << "identity";
    // Seeding fingerprint "f" lets the desktop tag show whether the identity was stored before the
    // desktop started.
    co_await p.setFingerprint("f");
  };
  steps.installPluralRules = [&order]() -> QCoro::Task<void> {
    order << "plural";
    co_return;
  };
  steps.desktopStart = [&order](std::shared_ptr<PersistenceService> p, const QStringList& args) -> QCoro::Task<bool> {
    // The store is seeded before the desktop starts (the probe presents the identity).
    order << QStringLiteral("desktop:%1:%2").arg(p->getFingerprint().value_or("-"), args.join(' '));
    // A second start that found the first instance stops here.
    co_return !args.contains("second");
  };
  steps.setDefaultPageTransition = [&order] { order << "transition"; };
  steps.systemColorSchemes = [&order] {
    order << "colors";
    // Fixed schemes let the container's systemColorSchemesProvider be compared exactly.
    return std::optional<SystemColorSchemes>(SystemColorSchemes{QColor(0xff336699), QColor(0xff112233)});
  };
  steps.addOverrides = [&order](AppContainer& container) {
    // Records "store" if persistenceProvider is already built when the overrides are added, "-"
    // otherwise.
    order << QStringLiteral("overrides:%1").arg(container.isBuilt(persistenceProvider) ? "store" : "-");
  };
  return steps;
}

}  // namespace

class TestStartup : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  // A verbose start-up raises the root level, so it is reset to Info after every test.
  void cleanup() { setRootLogLevel(LogLevel::Info); }

  void commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("verbose");
    QTest::addColumn<bool>("hidden");
    QTest::newRow("none") << QStringList{} << false << false;
    QTest::newRow("-v") << QStringList{"-v"} << true << false;
    QTest::newRow("--verbose") << QStringList{"--verbose"} << true << false;
    QTest::newRow("/startup") << QStringList{"/startup"} << false << true;
    QTest::newRow("-startup") << QStringList{"-startup"} << false << true;
    QTest::newRow("both, anywhere") << QStringList{"x", "/startup", "y", "-v"} << true << true;
    // Matching is case-sensitive, so none of these count.
    QTest::newRow("upper case") << QStringList{"-V", "--VERBOSE", "/STARTUP", "-Startup"} << false << false;
    QTest::newRow("near misses")
        << QStringList{"-verbose", "--v", "-v=1", " -v", "--startup", "startup", "/startup/", "-vv"} << false << false;
    QTest::newRow("unknown ignored") << QStringList{"--port", "1", "-platform"} << false << false;
  }
  void commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, verbose);
    QFETCH(bool, hidden);
    QCOMPARE(verboseLogging(arguments), verbose);
    QCOMPARE(startHidden(arguments), hidden);
  }

  // The steps run in order, and the container holds the store, the arguments and the platform.
  void runsStepsInOrder_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<LogLevel>("level");
    QTest::newRow("quiet") << QStringList{"/startup"} << LogLevel::Info;
    QTest::newRow("verbose") << QStringList{"--verbose", "/startup"} << LogLevel::All;
  }
  void runsStepsInOrder() {
    QFETCH(QStringList, arguments);
    QFETCH(LogLevel, level);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QStringList order;
    // A limit of 1 beforehand shows that 307200 afterwards was set by start-up itself.
    QPixmapCache::setCacheLimit(1);
    auto container = await(runStartup(arguments, recordingSteps(tmp.path(), order)));
    QCOMPARE(order, (QStringList{"locale", "identity", "plural", "desktop:f:" + arguments.join(' '), "transition",
                                 "colors", "overrides:store"}));
    QCOMPARE(rootLogLevel(), level);
    QCOMPARE(QPixmapCache::cacheLimit(), 307200);

    PersistenceService& p = container->read(persistenceProvider);
    // A fresh folder is a first run, and the device name is seeded from the step's deviceName.
    QVERIFY(p.isFirstRun());
    QCOMPARE(p.value(settings::deviceName), QString("Test PC"));
    QCOMPARE(p.store().filePath(), settingsFilePath(tmp.path()));
    QCOMPARE(container->read(argumentsProvider), arguments);
    QCOMPARE(container->read(deviceRawInfoProvider), rawDeviceInfo());
    QCOMPARE(container->read(systemColorSchemesProvider),
             std::optional<SystemColorSchemes>(SystemColorSchemes{QColor(0xff336699), QColor(0xff112233)}));
  }

  // A desktop start that found another instance ends the start-up: no image cache, no container.
  void secondInstanceStopsAtDesktop() {
    QTemporaryDir tmp;
    QStringList order;
    auto container = await(runStartup({"second"}, recordingSteps(tmp.path(), order)));
    // The desktop step returned false for "second", so no container comes back and the steps after
    // desktop never run.
    QVERIFY(!container);
    QCOMPARE(order, (QStringList{"locale", "identity", "plural", "desktop:f:second"}));
  }

  // An empty store file starts with every default; a store that cannot be written at all (a
  // file where its folder goes) ends the start before the desktop (no window).
  void brokenStores() {
    QTemporaryDir tmp;
    QStringList order;
    {
      // Creates an empty settings file, which must read as every default.
      QFile f(settingsFilePath(tmp.path()));
      QVERIFY(f.open(QIODevice::WriteOnly));
    }
    auto container = await(runStartup({}, recordingSteps(tmp.path(), order)));
    // 49282 is the default port.
    QCOMPARE(container->read(persistenceProvider).value(settings::port), 49282);

    QTemporaryDir blocked;
    // A plain file takes the path the support folder needs, so the store cannot be created there.
    QFile blocker(blocked.filePath("support"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    order.clear();
    QVERIFY_THROWS_EXCEPTION(SettingsStoreError,
                             await(runStartup({}, recordingSteps(blocked.filePath("support"), order))));
    // The failure must come before the desktop step, so no window appears.
    QVERIFY2(!order.join(' ').contains("desktop"), qPrintable(order.join(' ')));
  }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
