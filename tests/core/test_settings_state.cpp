// The settings state: read from the store with its defaults, changed only by setters that store
// first and replace the state afterwards.

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>

#include "core/Providers.h"
#include "core/SettingsState.h"

#include "tests/core/SettingCases.h"
#include "tests/support/AwaitTask.h"

using namespace qb;
using qb::testing::await;

namespace {

using qb::testing::SettingCase;
using qb::testing::settingCases;
// The same sample colour the setting cases use, so the positional state and the selection watcher
// below compare against what the samples store.
const QColor kColor = qb::testing::kSampleColor;

// Each data row carries the case's index rather than the case itself; with nullableOnly set, cases
// whose setNone is empty get no row, so only settings that can be cleared reach noneRemovesTheKey.
void addCaseRows(bool nullableOnly = false) {
  QTest::addColumn<int>("index");
  for (int i = 0; i < int(settingCases().size()); ++i) {
    if (nullableOnly && !settingCases()[i].setNone) continue;
    QTest::newRow(qPrintable(settingCases()[i].name)) << i;
  }
}

// A container over a store in its own folder.
struct Fixture {
  // Declared first so the folder exists before the store opens in it and is removed only after the
  // store and container are destroyed, since members are built in declaration order and destroyed
  // in reverse.
  QTemporaryDir folder;
  std::shared_ptr<PersistenceService> persistence = await(PersistenceService::open(folder.path()));
  // Every fixture builds its own container over its own store, so no test sees another's writes.
  std::unique_ptr<AppContainer> container = createAppContainer({.persistence = persistence});
  SettingsNotifier& settings() { return container->read(settingsProvider); }
  // The store as the next start finds it.
  std::shared_ptr<PersistenceService> reopened() { return await(PersistenceService::open(folder.path())); }
};

}  // namespace

class SettingsStateTest : public QObject {
  Q_OBJECT

 private slots:
  // Test mode points the standard locations at test folders instead of the user's real ones.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  // Each description has its key and its fallback, and the empty store's state holds the fallbacks.
  void emptyStoreGivesTheDefaults_data() { addCaseRows(); }
  // Four views must agree for each case: the key, the raw store read, the field of the notifier's
  // state and the same field of a default-built state.
  void emptyStoreGivesTheDefaults() {
    QFETCH(int, index);
    const SettingCase& c = settingCases()[index];
    Fixture f;
    QCOMPARE(c.key, c.expectedKey);
    QCOMPARE(c.read(*f.persistence), c.fallback);
    QCOMPARE(c.field(f.settings().state()), c.fallback);
    QCOMPARE(c.field(SettingsState{}), c.fallback);
    // The whole state of a fresh container equals a default-built one, not only the field under
    // test.
    QCOMPARE(f.settings().state(), SettingsState{});
  }

  // Every field of the state is described once, under a key of its own.
  void everyFieldHasItsOwnKey() {
    QStringList keys;
    QStringList names;
    forEachSettingField([&](const auto& field) {
      keys << QString::fromLatin1(field.setting.key);
      names << QString::fromLatin1(field.name);
    });
    // A duplicate key would make the set smaller than the list, so 21 keys and 21 distinct keys
    // together mean no key is shared.
    QCOMPARE(keys.size(), 21);
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), 21);
    // The two loops check both directions: every case names a described key, and every described
    // key has at least one case.
    for (const SettingCase& c : settingCases()) QVERIFY2(keys.contains(c.key), qPrintable(c.name));
    for (const QString& key : keys) {
      QVERIFY2(std::any_of(settingCases().begin(), settingCases().end(), [&](const auto& c) { return c.key == key; }),
               qPrintable(key));
    }
    // The walk starts at deviceName and ends at splitSize, matching the first value "Desk" and the
    // last value 301.5 of the positional state below.
    QCOMPARE(names.first(), QStringLiteral("deviceName"));
    QCOMPARE(names.last(), QStringLiteral("splitSize"));
  }

  // The file's JSON form of each sample reads as the sample, in the state of the next start too.
  void storedValuesAreRead() {
    Fixture f;
    SettingsState expected;
    QSet<QString> seen;
    // Several cases can share a key; only the first case for each key writes, so later samples
    // cannot overwrite earlier ones.
    for (const SettingCase& c : settingCases()) {
      if (seen.contains(c.key)) continue;  // one sample per key
      seen << c.key;
      // The raw JSON goes straight into the store, bypassing the setters, so this checks only the
      // reading side.
      await(f.persistence->store().set(c.key, c.stored));
      c.applySample(expected);
    }
    // Both the notifier's state and a state loaded from a reopened store must decode the raw JSON
    // the same way.
    QCOMPARE(f.settings().state(), expected);
    QCOMPARE(loadSettingsState(*f.reopened()), expected);
    // Brace initialisation in field order pins both the order of the fields and every sample value
    // at once.
    const SettingsState positional{"Desk",  50123, false, "224.0.0.200", 53317, false, "10.77.0.1-10.77.0.9",
                                   ThemeMode::dark, kColor, AppLocale::zhHant, "/h", 10,
                                   false, false, false, true, true, true, 3, true, 301.5};
    QCOMPARE(expected, positional);
  }

  void setterStoresThenReplacesItsField_data() { addCaseRows(); }
  void setterStoresThenReplacesItsField() {
    QFETCH(int, index);
    const SettingCase& c = settingCases()[index];
    Fixture f;
    SettingsNotifier& settings = f.settings();
    // Counts replacements of the state, each emitted as changed.
    QSignalSpy spy(&settings, &StoreBase::changed);
    // When the state is replaced, the value is in the store already.
    std::optional<nlohmann::ordered_json> storedWhenNotified;
    QObject context;
    // Runs when the state is replaced and records what the store holds for this key at that
    // moment; a missing key is recorded as JSON null so the later comparison fails instead of
    // dereferencing nothing.
    settings.listen(&context, [&](const SettingsState&) {
      const auto* v = f.persistence->store().value(c.key);
      storedWhenNotified = v ? *v : nlohmann::ordered_json();
    });
    await(c.setSample(settings));

    SettingsState expected;
    c.applySample(expected);
    QCOMPARE(settings.state(), expected);
    // A sample equal to the default leaves the state as it was, so no signal is expected; any
    // other sample gives exactly one.
    QCOMPARE(spy.count(), expected == SettingsState{} ? 0 : 1);
    // Only checked when a signal came, since otherwise the listener never ran.
    if (spy.count()) QCOMPARE(QString::fromStdString(storedWhenNotified->dump()), QString::fromStdString(c.stored.dump()));
    auto reopened = f.reopened();
    const auto* onDisk = reopened->store().value(c.key);
    QVERIFY2(onDisk, qPrintable(c.key));
    // The exact JSON text on disk must match, not only the decoded value.
    QCOMPARE(QString::fromStdString(onDisk->dump()), QString::fromStdString(c.stored.dump()));
    QCOMPARE(loadSettingsState(*reopened), expected);
    QCOMPARE(c.read(*reopened), c.sample);
  }

  // The store's own writer gives the same JSON form as the notifier, read back as the sample.
  void persistenceWritesTheJsonForm_data() { addCaseRows(); }
  void persistenceWritesTheJsonForm() {
    QFETCH(int, index);
    const SettingCase& c = settingCases()[index];
    Fixture f;
    // Writes through the persistence service itself, not the notifier, so both writers are held to
    // the same stored form.
    await(c.storeSample(*f.persistence));
    QCOMPARE(c.read(*f.persistence), c.sample);
    auto reopened = f.reopened();
    const auto* onDisk = reopened->store().value(c.key);
    QVERIFY2(onDisk, qPrintable(c.key));
    QCOMPARE(QString::fromStdString(onDisk->dump()), QString::fromStdString(c.stored.dump()));
    QCOMPARE(c.read(*reopened), c.sample);
  }

  void hiddenDeviceTypesAreABitSet_data() {
    QTest::addColumn<QList<DeviceType>>("types");
    QTest::addColumn<int>("bits");
    // Each type adds its own value to the set; for example thisDevice and linux give 64 + 16 = 80.
    QTest::newRow("android+ios") << QList<DeviceType>{DeviceType::android, DeviceType::ios} << 3;
    QTest::newRow("thisDevice+linux") << QList<DeviceType>{DeviceType::thisDevice, DeviceType::linux} << 64 + 16;
    QTest::newRow("none") << QList<DeviceType>{} << 0;
  }
  void hiddenDeviceTypesAreABitSet() {
    QFETCH(QList<DeviceType>, types);
    QFETCH(int, bits);
    Fixture f;
    // Starting from 7 shows the list replaces the set instead of merging with it: with no types
    // the result must be 0, not 7.
    await(f.settings().set(settings::hideDeviceTypes, 7));
    // The list replaces the whole set.
    await(f.settings().setHiddenDeviceTypes(types));
    QCOMPARE(f.settings().state().hideDeviceTypes, bits);
    // The reopened store must hold the same integer that the in-memory state holds.
    QCOMPARE(f.reopened()->value(settings::hideDeviceTypes), bits);
  }

  void noneRemovesTheKey_data() { addCaseRows(true); }
  void noneRemovesTheKey() {
    QFETCH(int, index);
    const SettingCase& c = settingCases()[index];
    Fixture f;
    await(c.setSample(f.settings()));
    // The sample write must create the key first, or its removal would prove nothing.
    QVERIFY(f.persistence->contains(c.key));
    await(c.setNone(f.settings()));
    QVERIFY(!f.persistence->contains(c.key));
    // Only this field was ever set, so clearing it returns the whole state to the defaults.
    QCOMPARE(f.settings().state(), SettingsState{});
    auto reopened = f.reopened();
    QVERIFY(!reopened->contains(c.key));
    // The removal reaches the disk too, so the next start sees the defaults.
    QCOMPARE(loadSettingsState(*reopened), SettingsState{});
  }

  void failedWriteLeavesTheState() {
    QTemporaryDir tmp;
    const QString folder = tmp.filePath("support");
    auto persistence = await(PersistenceService::open(folder));
    auto container = createAppContainer({.persistence = persistence});
    SettingsNotifier& settings = container->read(settingsProvider);
    // A first write succeeds, so port holds 50000 and the folder exists before it is replaced by a
    // file.
    await(settings.set(settings::port, 50000));
    // A file where the store's folder was: nothing can be written any more (also as root).
    QVERIFY(QDir(folder).removeRecursively());
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QSignalSpy spy(&settings, &StoreBase::changed);
    // Setters store before replacing the state, so a failed store must throw and leave the state
    // and signal untouched: port stays 50000 and the hidden set stays 0.
    QVERIFY_THROWS_EXCEPTION(SettingsStoreError, await(settings.set(settings::port, 50001)));
    QVERIFY_THROWS_EXCEPTION(SettingsStoreError, await(settings.setHiddenDeviceTypes({DeviceType::mac})));
    QCOMPARE(settings.state().hideDeviceTypes, 0);
    QCOMPARE(settings.state().port, 50000);
    QCOMPARE(spy.count(), 0);
  }

  void quickSuccessionKeepsBothChanges() {
    Fixture f;
    SettingsNotifier& settings = f.settings();
    // All three writes start before any is awaited, then they are awaited out of order; no write
    // may undo another's field in memory or on disk.
    auto first = settings.set(settings::port, 50100);
    auto second = settings.set(settings::deviceName, "Laptop");
    auto third = settings.set(settings::shortenIp, true);
    await(std::move(third));
    await(std::move(first));
    await(std::move(second));
    QCOMPARE(settings.state().port, 50100);
    QCOMPARE(settings.state().deviceName, QStringLiteral("Laptop"));
    QVERIFY(settings.state().shortenIp);
    QCOMPARE(loadSettingsState(*f.reopened()), settings.state());
  }

  void selectionWatcherIgnoresOtherSettings() {
    Fixture f;
    SettingsNotifier& settings = f.settings();
    QObject context;
    std::vector<SettingsSelection> seen;
    // The listener receives only the selected part of the state.
    settings.watchSelect(&context, settingsSelection, [&](const SettingsSelection& s) { seen.push_back(s); });
    await(settings.set(settings::port, 50200));
    await(settings.set(settings::deviceName, "Other"));
    await(settings.set(settings::splitSize, 100));
    await(settings.storeLocaleChoice(AppLocale::fr));
    // Port, name, split size and the stored locale choice are outside the selection, so the
    // watcher stays silent.
    QVERIFY(seen.empty());
    await(settings.set(settings::themeMode, ThemeMode::dark));
    await(settings.set(settings::primaryColor, kColor));
    // Setting dark again leaves the selection unchanged, so it adds no third call.
    await(settings.set(settings::themeMode, ThemeMode::dark));
    QCOMPARE(seen.size(), size_t(2));
    // The colour is still unset at the first call, hence nullopt.
    QVERIFY(seen[0] == (SettingsSelection{ThemeMode::dark, std::nullopt}));
    QVERIFY(seen[1] == (SettingsSelection{ThemeMode::dark, kColor}));
  }

  void eachContainerHasItsOwnSettings() {
    Fixture one;
    Fixture two;
    await(one.settings().set(settings::deviceName, "One"));
    // "My Device" is the default name, untouched by the write to the first container.
    QCOMPARE(two.settings().state().deviceName, QStringLiteral("My Device"));
  }

  // The text form names the locale as an enum value, like the theme mode beside it.
  void textFormNamesTheLocale_data() {
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("field");
    // An empty tag gives no locale, which the text form prints as null.
    QTest::newRow("none") << "" << "locale: null,";
    QTest::newRow("de") << "de" << "locale: AppLocale.de,";
    QTest::newRow("zh-Hans") << "zh-Hans" << "locale: AppLocale.zhHans,";
  }
  void textFormNamesTheLocale() {
    QFETCH(QString, tag);
    QFETCH(QString, field);
    SettingsState s;
    s.locale = appLocaleFromTag(tag);
    const QString text = s.toString();
    QVERIFY2(text.contains(field), qPrintable(text));
    QVERIFY(text.startsWith(QStringLiteral("SettingsState(deviceName: ")));
    QVERIFY(text.contains(QStringLiteral("themeMode: ThemeMode.")));
  }
};

QTEST_GUILESS_MAIN(SettingsStateTest)
#include "test_settings_state.moc"
