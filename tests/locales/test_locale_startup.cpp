/*
 * Checks how start-up picks the interface language: a locale text found in the store wins over the
 * device, and with no stored text the device's current locale request is followed. Each Start
 * opens a store in a temporary folder and runs the locale step of persistence start-up, so
 * building a second Start over the same folder acts as a restart that sees what the first one
 * wrote. The last test routes the language choice through a container that is given one Start's
 * store and locale settings.
 */
#include "core/Persistence.h"
#include "core/SettingsState.h"
#include "locales/LocaleChoice.h"
#include "locales/LocaleStartup.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/support/AwaitTask.h"

using namespace qb;
using qb::testing::await;

// QTest::addColumn needs AppLocale registered as a metatype before it can be a column type.
Q_DECLARE_METATYPE(qb::AppLocale)

namespace {

DeviceLocaleSource deviceWith(LocaleRequest current) {
  // The preferred list says de-DE, yet every test here expects the locale of the current request,
  // so start-up reads the current request and not this list.
  return {[current] { return current; }, [] { return QStringList{QStringLiteral("de-DE")}; }};
}

// Language code "in" with country ID; each test here expects it to resolve to AppLocale::id.
const LocaleRequest kIndonesianOldCode{QStringLiteral("in"), std::nullopt, QStringLiteral("ID")};

// One program start over the store in `folder`: opens it, applies the locale as start-up does.
struct Start {
  std::shared_ptr<LocaleSettings> locales;
  // Both are shared pointers so choosingALanguage can hand these same instances to a container.
  std::shared_ptr<PersistenceService> persistence;

  Start(const QString& folder, LocaleRequest device) : locales(std::make_shared<LocaleSettings>(deviceWith(device))) {
    PersistenceInitSteps steps;
    steps.supportFolder = folder;
    // The lambda holds its own copy of the pointer, so the settings it applies to stay alive while
    // start-up runs.
    steps.applyLocale = [l = locales](PersistenceService& p) { return applyStoredOrDeviceLocale(*l, p); };
    // Identity seeding is skipped; the task finishes at once.
    steps.seedIdentity = [](PersistenceService&) -> QCoro::Task<void> { co_return; };
    // Blocks until start-up, including the locale step, has finished.
    persistence = await(initPersistence(std::move(steps)));
  }
};

}  // namespace

class LocaleStartupTest : public QObject {
  Q_OBJECT

 private slots:
  // Makes QStandardPaths answer with test locations, so the user's real folders are left alone.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void storedLocale_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<AppLocale>("expected");
    QTest::newRow("zh-Hans") << "zh-Hans" << AppLocale::zhHans;
    QTest::newRow("zh-Hant") << "zh-Hant" << AppLocale::zhHant;
    QTest::newRow("no longer a tag: zh") << "zh" << AppLocale::zhHans;
    QTest::newRow("not matching gives en") << "EN-us" << AppLocale::en;
    // An empty stored text gives en, not the device's id, and storedLocale still expects the
    // device not to be followed: the presence of the key, not its content, decides.
    QTest::newRow("empty text") << "" << AppLocale::en;
  }
  // A stored text is parsed; the device is not followed.
  void storedLocale() {
    QFETCH(QString, stored);
    QFETCH(AppLocale, expected);
    QTemporaryDir dir;
    {
      // The block ends this first Start before the next one opens the same folder.
      Start first(dir.path(), kIndonesianOldCode);
      await(first.persistence->setString(settings::locale.key, stored));
    }
    Start next(dir.path(), kIndonesianOldCode);
    QCOMPARE(next.locales->currentLocale().state(), std::optional<AppLocale>(expected));
    QVERIFY(!next.locales->followsDeviceLocale());
  }

  void noStoredLocaleFollowsDevice() {
    QTemporaryDir dir;
    Start start(dir.path(), kIndonesianOldCode);
    QCOMPARE(start.locales->currentLocale().state(), std::optional<AppLocale>(AppLocale::id));
    QVERIFY(start.locales->followsDeviceLocale());
  }

  // Choosing a language stores its tag; choosing System removes it and the next start follows the device.
  void savedChoiceSurvivesRestart() {
    QTemporaryDir dir;
    {
      Start start(dir.path(), kIndonesianOldCode);
      await(saveLocaleSetting(*start.persistence, AppLocale::zhHans));
      QCOMPARE(start.persistence->getString(settings::locale.key), QStringLiteral("zh-Hans"));
    }
    {
      Start start(dir.path(), kIndonesianOldCode);
      QCOMPARE(start.locales->currentLocale().state(), std::optional<AppLocale>(AppLocale::zhHans));
      await(saveLocaleSetting(*start.persistence, std::nullopt));
      // Choosing System removes the key rather than storing an empty text, which by the
      // storedLocale rows would give en instead of following the device.
      QVERIFY(!start.persistence->contains(settings::locale.key));
    }
    Start start(dir.path(), kIndonesianOldCode);
    QCOMPARE(start.locales->currentLocale().state(), std::optional<AppLocale>(AppLocale::id));
    QVERIFY(start.locales->followsDeviceLocale());
  }

  // The language dialog's choice: stored, in the settings state, applied; System follows the device.
  void choosingALanguage() {
    QTemporaryDir dir;
    Start start(dir.path(), kIndonesianOldCode);
    // The overrides make chooseLocale work on this Start's store and locale settings rather than
    // instances of its own.
    AppContainer container;
    container.overrideWith(persistenceProvider, start.persistence);
    container.overrideWith(localeSettingsProvider, start.locales);
    const QString key = settings::locale.key;

    QCOMPARE(QCoro::waitFor(chooseLocale(container, AppLocale::zhHant)), AppLocale::zhHant);
    QCOMPARE(start.persistence->getString(key), QStringLiteral("zh-Hant"));
    QCOMPARE(container.read(settingsProvider).state().locale, std::optional<AppLocale>(AppLocale::zhHant));
    QCOMPARE(currentTranslations(container).locale(), AppLocale::zhHant);
    QVERIFY(!start.locales->followsDeviceLocale());

    // With no choice, chooseLocale returns the locale taken from the device request, id here.
    QCOMPARE(QCoro::waitFor(chooseLocale(container, std::nullopt)), AppLocale::id);
    QVERIFY(!start.persistence->contains(key));
    QCOMPARE(container.read(settingsProvider).state().locale, std::nullopt);
    QCOMPARE(currentTranslations(container).locale(), AppLocale::id);
    QVERIFY(start.locales->followsDeviceLocale());
  }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(LocaleStartupTest)
#include "test_locale_startup.moc"
