/*
 * Tests turning locale tags and device locale requests into AppLocale values, and the
 * LocaleSettings object that applies a locale, loads text catalogs and follows the device. Each
 * LocaleSettings gets its device locale from a FakeDevice whose fields the test edits; device
 * changes reach it as LocaleChange events sent to the application. Most tests await a
 * LocaleSettings coroutine and then check the current-locale store, the current translations and
 * the default QLocale.
 */
#include "locales/LocaleSettings.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QtTest>

#include "tests/support/AwaitTask.h"

using namespace qb;
using qb::testing::await;

// Both types are QTest column types, so both must be registered metatypes.
Q_DECLARE_METATYPE(qb::AppLocale)
Q_DECLARE_METATYPE(qb::LocaleRequest)

namespace {

// A device whose locale the test sets.
struct FakeDevice {
  // Starts as English for the US, which maps to AppLocale::en.
  LocaleRequest current{QStringLiteral("en"), std::nullopt, QStringLiteral("US")};
  QStringList preferred{QStringLiteral("en-US")};

  DeviceLocaleSource source() {
    // Both lambdas capture this and read the fields on every call, so the FakeDevice must outlive
    // the settings built from it, and later edits to its fields are seen.
    return {[this] { return current; }, [this] { return preferred; }};
  }
};

void sendDeviceLocaleChange() {
  // sendEvent delivers at once, so the check right after already sees how the settings reacted.
  QEvent event(QEvent::LocaleChange);
  QCoreApplication::sendEvent(QCoreApplication::instance(), &event);
}

}  // namespace

class LocalesTest : public QObject {
  Q_OBJECT

 private slots:
  // The rows pin the tag rules: language in lower case, script in title case, country in upper
  // case, "-" or "_" between parts. A tag that breaks a rule falls back: "zh-hant" keeps the
  // language and gives zhHans, while "DE" and "de-de" give en. A country after the script, as in
  // "zh-Hant-TW", also gives zhHans, whereas a numeric region such as "es-419" keeps es.
  void parseTag_data() {
    QTest::addColumn<QString>("tag");
    QTest::addColumn<AppLocale>("expected");
    QTest::newRow("zh") << "zh" << AppLocale::zhHans;
    QTest::newRow("zh-Hans") << "zh-Hans" << AppLocale::zhHans;
    QTest::newRow("zh-Hant") << "zh-Hant" << AppLocale::zhHant;
    QTest::newRow("zh_Hant") << "zh_Hant" << AppLocale::zhHant;
    QTest::newRow("zh-Hant-TW has a country") << "zh-Hant-TW" << AppLocale::zhHans;
    QTest::newRow("zh-TW") << "zh-TW" << AppLocale::zhHans;
    QTest::newRow("script in lower case") << "zh-hant" << AppLocale::zhHans;
    QTest::newRow("en-US") << "en-US" << AppLocale::en;
    QTest::newRow("pt-BR") << "pt-BR" << AppLocale::pt;
    QTest::newRow("de") << "de" << AppLocale::de;
    QTest::newRow("uk_UA") << "uk_UA" << AppLocale::uk;
    QTest::newRow("es-419") << "es-419" << AppLocale::es;
    QTest::newRow("upper-case language") << "EN" << AppLocale::en;
    QTest::newRow("upper-case language de") << "DE" << AppLocale::en;
    QTest::newRow("unsupported language") << "sr" << AppLocale::en;
    QTest::newRow("empty") << "" << AppLocale::en;
    QTest::newRow("lower-case country") << "de-de" << AppLocale::en;
    QTest::newRow("trailing separator") << "de-" << AppLocale::en;
    QTest::newRow("surrounding blank") << " de" << AppLocale::en;
  }
  void parseTag() {
    QFETCH(QString, tag);
    QFETCH(AppLocale, expected);
    QCOMPARE(parseLocaleTag(tag), expected);
  }

  void storedTagsRoundTrip() {
    // Every locale's stored tag must read back to the same locale through both readers.
    for (AppLocale locale : kAppLocales) {
      QCOMPARE(parseLocaleTag(localeTag(locale)), locale);
      QCOMPARE(appLocaleFromTag(localeTag(locale)), std::optional<AppLocale>(locale));
    }
    // appLocaleFromTag is stricter than parseLocaleTag: "zh" gives zhHans there but no locale
    // here.
    QCOMPARE(appLocaleFromTag(u"zh"), std::nullopt);
  }

  void deviceLocale_data() {
    QTest::addColumn<LocaleRequest>("device");
    QTest::addColumn<AppLocale>("expected");
    // A null pointer leaves that part of the request unset.
    auto req = [](const char* language, const char* script, const char* country) {
      LocaleRequest r{QString::fromLatin1(language), std::nullopt, std::nullopt};
      if (script) r.script = QString::fromLatin1(script);
      if (country) r.country = QString::fromLatin1(country);
      return r;
    };
    // Outdated language codes still match: "in" gives id and "mo" gives ro.
    QTest::newRow("outdated Indonesian code") << req("in", nullptr, "ID") << AppLocale::id;
    QTest::newRow("outdated Moldavian code") << req("mo", nullptr, nullptr) << AppLocale::ro;
    QTest::newRow("outdated Hebrew code, unsupported") << req("iw", nullptr, "IL") << AppLocale::en;
    // As with tags, a country after the Hant script gives zhHans; only the script without a
    // country gives zhHant.
    QTest::newRow("Traditional Chinese for Taiwan") << req("zh", "Hant", "TW") << AppLocale::zhHans;
    QTest::newRow("Traditional Chinese, no country") << req("zh", "Hant", nullptr) << AppLocale::zhHant;
    QTest::newRow("German with script and outdated country") << req("de", "Latn", "DD") << AppLocale::de;
    QTest::newRow("English for the US") << req("en", "Latn", "US") << AppLocale::en;
    QTest::newRow("unsupported") << req("sr", "Cyrl", "RS") << AppLocale::en;
  }
  void deviceLocale() {
    QFETCH(LocaleRequest, device);
    QFETCH(AppLocale, expected);
    FakeDevice fake;
    fake.current = device;
    LocaleSettings settings(fake.source());
    // useDeviceLocale reads the current request, not the preferred list (left at en-US here),
    // returns the locale it applied and makes the settings follow the device.
    QCOMPARE(await(settings.useDeviceLocale()), expected);
    QCOMPARE(settings.currentLocale().state(), std::optional<AppLocale>(expected));
    QVERIFY(settings.followsDeviceLocale());
  }

  void outdatedCountryCodes() {
    // withCurrentCodes replaces outdated codes in both the language and the country part.
    const LocaleRequest r = withCurrentCodes({QStringLiteral("jw"), std::nullopt, QStringLiteral("ZR")});
    QCOMPARE(r, (LocaleRequest{QStringLiteral("jv"), std::nullopt, QStringLiteral("CD")}));
  }

  void toolkitLocaleRequest() {
    // localeRequestOf splits a QLocale into its language, script and country codes.
    const LocaleRequest r = localeRequestOf(QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan));
    QCOMPARE(r, (LocaleRequest{QStringLiteral("zh"), QStringLiteral("Hant"), QStringLiteral("TW")}));
    const QList<QLocale> supported = supportedToolkitLocales();
    QCOMPARE(supported.size(), 22);
    QCOMPARE(supported.front().language(), QLocale::English);
    QCOMPARE(supported.back().script(), QLocale::TraditionalHanScript);
  }

  // Before any locale is applied the current-locale store is empty, yet the translations are
  // English and no German catalog is loaded.
  void englishUntilALocaleIsApplied() {
    FakeDevice fake;
    LocaleSettings settings(fake.source());
    QCOMPARE(settings.currentLocale().state(), std::nullopt);
    QCOMPARE(settings.currentTranslations().locale(), AppLocale::en);
    QVERIFY(!settings.loadedCatalog(AppLocale::de));
  }

  // Listeners of the current locale hear only changes; the interface rebuilds on every apply.
  void applyingNotifies() {
    FakeDevice fake;
    LocaleSettings settings(fake.source());
    QSignalSpy changed(&settings.currentLocale(), &StoreBase::changed);
    QSignalSpy applied(&settings, &LocaleSettings::translationsApplied);

    // setLocale also sets the default QLocale, which reports German afterwards.
    QCOMPARE(await(settings.setLocale(AppLocale::de)), AppLocale::de);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(applied.size(), 1);
    QCOMPARE(settings.currentTranslations().locale(), AppLocale::de);
    QCOMPARE(settings.currentTranslations().settings.translation.languageName, QStringLiteral("Deutsch"));
    QCOMPARE(QLocale().language(), QLocale::German);

    // Applying the same locale again rebuilds the interface, so translationsApplied counts a
    // second time, but the store reports no change.
    await(settings.setLocale(AppLocale::de));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(applied.size(), 2);

    // setLocaleFromTag reads the tag as parseLocaleTag does and, like setLocale, stops any
    // following of the device.
    await(settings.setLocaleFromTag(QStringLiteral("zh-Hant")));
    QCOMPARE(changed.size(), 2);
    QCOMPARE(settings.currentLocale().state(), std::optional<AppLocale>(AppLocale::zhHant));
    QCOMPARE(QLocale().script(), QLocale::TraditionalHanScript);
    QVERIFY(!settings.followsDeviceLocale());
  }

  void loadsACatalogOnce() {
    FakeDevice fake;
    LocaleSettings settings(fake.source());
    await(settings.loadLocale(AppLocale::fr));
    const TextCatalog* first = settings.loadedCatalog(AppLocale::fr);
    QVERIFY(first);
    await(settings.loadLocale(AppLocale::fr));
    await(settings.setLocale(AppLocale::fr));
    // The same pointer after a second load and a setLocale shows that each locale's catalog is
    // loaded once and kept.
    QCOMPARE(settings.loadedCatalog(AppLocale::fr), first);
  }

  // Only while following the device does a change of the system language switch the interface.
  void deviceLocaleChanges() {
    FakeDevice fake;
    LocaleSettings settings(fake.source());
    // The settings do not follow the device yet, so the event changes nothing.
    sendDeviceLocaleChange();
    QCOMPARE(settings.currentLocale().state(), std::nullopt);

    // useDeviceLocale takes the current request, en here; the change events below read the
    // preferred list instead, where fr-FR ahead of en-US gives fr.
    await(settings.useDeviceLocale());
    QCOMPARE(settings.currentLocale().state(), std::optional<AppLocale>(AppLocale::en));
    fake.preferred = {QStringLiteral("fr-FR"), QStringLiteral("en-US")};
    sendDeviceLocaleChange();
    QCOMPARE(settings.currentLocale().state(), std::optional<AppLocale>(AppLocale::fr));
    QVERIFY(settings.followsDeviceLocale());

    // An empty preferred list falls back to en.
    fake.preferred = {};
    sendDeviceLocaleChange();
    QCOMPARE(settings.currentLocale().state(), std::optional<AppLocale>(AppLocale::en));

    // The preferred tag goes through the tag rules, so the country after the script gives zhHans.
    fake.preferred = {QStringLiteral("zh-Hant-TW")};
    sendDeviceLocaleChange();
    QCOMPARE(settings.currentLocale().state(), std::optional<AppLocale>(AppLocale::zhHans));

    // Choosing a locale ends the following, so the later German preference is ignored.
    await(settings.setLocale(AppLocale::it));
    fake.preferred = {QStringLiteral("de-DE")};
    sendDeviceLocaleChange();
    QCOMPARE(settings.currentLocale().state(), std::optional<AppLocale>(AppLocale::it));
  }

  void preloadLoadsEveryLanguage() {
    FakeDevice fake;
    LocaleSettings settings(fake.source());
    // Loads a catalog for every locale in kAppLocales, each reporting its own locale and a
    // non-empty language name.
    await(settings.preloadAllLocales());
    for (AppLocale locale : kAppLocales) {
      const TextCatalog* catalog = settings.loadedCatalog(locale);
      QVERIFY(catalog);
      QCOMPARE(catalog->locale(), locale);
      QVERIFY(!catalog->settings.translation.languageName.isEmpty());
    }
  }

  // Start-up installs the CLDR rule for 20 locales; German stays unloaded unless it is current.
  void pluralResolversAtStartUp() {
    FakeDevice fake;
    LocaleSettings settings(fake.source());
    // Russian is made current first, so the current translations are a Russian catalog that the
    // last checks watch being replaced.
    await(settings.setLocale(AppLocale::ru));
    const TextCatalog& before = settings.currentTranslations();
    await(settings.installPluralResolvers());
    for (AppLocale locale : kAppLocales) {
      const TextCatalog* catalog = settings.loadedCatalog(locale);
      // German is neither current nor given a resolver, so no catalog for it exists after the
      // install.
      if (locale == AppLocale::de) {
        QVERIFY(!catalog);
      } else if (locale == AppLocale::en) {
        // English is expected to be loaded but to carry no cardinal resolver.
        QVERIFY(!catalog->meta().cardinalResolver);
      } else {
        QVERIFY2(catalog && catalog->meta().cardinalResolver, qPrintable(localeTag(locale)));
      }
    }
    // Installing resolvers replaces the current catalog object instead of changing it in place.
    QVERIFY(&settings.currentTranslations() != &before);
    // A reference taken before the replacement still reads.
    QCOMPARE(before.settings.translation.languageName, QStringLiteral("Русский"));
  }

  // The current locale lives in each container; two containers do not share it.
  void perContainer() {
    FakeDevice fake;
    AppContainer a, b;
    // Each container gets its own LocaleSettings; sharing one FakeDevice does not link them.
    a.overrideWith(localeSettingsProvider, std::make_shared<LocaleSettings>(fake.source()));
    b.overrideWith(localeSettingsProvider, std::make_shared<LocaleSettings>(fake.source()));
    await(a.read(localeSettingsProvider).setLocale(AppLocale::sv));
    QCOMPARE(currentTranslations(a).locale(), AppLocale::sv);
    // b never had a locale applied, so it shows the English default.
    QCOMPARE(currentTranslations(b).locale(), AppLocale::en);
  }
};

// Runs the tests under a QCoreApplication, with no GUI; LocaleChange events are sent to that
// instance.
QTEST_GUILESS_MAIN(LocalesTest)
#include "test_locales.moc"
