// The settings state: read from the store with its defaults, changed only by setters that store
// first and replace the state afterwards.

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include "core/Providers.h"
#include "core/SettingsState.h"

#include "tests/support/AwaitTask.h"

using namespace qb;
using qb::testing::await;

namespace {

// One setter call, what it must store under its key (null: the key is removed), and the state
// that must follow from the defaults.
struct SetterCase {
  const char* name;
  std::function<QCoro::Task<void>(SettingsNotifier&)> call;
  const char* key;
  nlohmann::ordered_json stored;
  std::function<void(SettingsState&)> change;
};

const QColor kColor = QColor::fromRgba(0x80336699);

const std::vector<SetterCase>& setterCases() {
  using J = nlohmann::ordered_json;
  static const std::vector<SetterCase> cases = {
      {"deviceName", [](auto& n) { return n.setDeviceName("Desk"); }, "alias", J("Desk"),
       [](auto& s) { s.deviceName = "Desk"; }},
      {"deviceName empty", [](auto& n) { return n.setDeviceName(""); }, "alias", J(""),
       [](auto& s) { s.deviceName = ""; }},
      {"port", [](auto& n) { return n.setPort(50123); }, "port", J(50123), [](auto& s) { s.port = 50123; }},
      {"multicastScan", [](auto& n) { return n.setMulticastScan(false); }, "multicast_scan", J(false),
       [](auto& s) { s.multicastScan = false; }},
      {"multicastGroup", [](auto& n) { return n.setMulticastGroup("224.0.0.200"); }, "multicast_group",
       J("224.0.0.200"), [](auto& s) { s.multicastGroup = "224.0.0.200"; }},
      {"multicastPort", [](auto& n) { return n.setMulticastPort(53317); }, "multicast_port", J(53317),
       [](auto& s) { s.multicastPort = 53317; }},
      {"fullNetScan", [](auto& n) { return n.setFullNetScan(false); }, "full_net_scan", J(false),
       [](auto& s) { s.fullNetScan = false; }},
      {"scanIpRange", [](auto& n) { return n.setScanIpRange("10.77.0.1-10.77.0.9"); }, "scan_ip_range",
       J("10.77.0.1-10.77.0.9"), [](auto& s) { s.scanIpRange = "10.77.0.1-10.77.0.9"; }},
      {"themeMode dark", [](auto& n) { return n.setThemeMode(ThemeMode::dark); }, "theme_mode", J("dark"),
       [](auto& s) { s.themeMode = ThemeMode::dark; }},
      {"themeMode light", [](auto& n) { return n.setThemeMode(ThemeMode::light); }, "theme_mode", J("light"),
       [](auto& s) { s.themeMode = ThemeMode::light; }},
      {"primaryColor", [](auto& n) { return n.setPrimaryColor(kColor); }, "primary_color", J(0x80336699),
       [](auto& s) { s.primaryColor = kColor; }},
      {"locale zhHant", [](auto& n) { return n.storeLocaleChoice(AppLocale::zhHant); }, "locale", J("zh-Hant"),
       [](auto& s) { s.locale = AppLocale::zhHant; }},
      {"historyDepth", [](auto& n) { return n.setHistoryDepth(10); }, "history_depth", J(10),
       [](auto& s) { s.historyDepth = 10; }},
      {"autostart", [](auto& n) { return n.setAutostart(false); }, "autostart", J(false),
       [](auto& s) { s.autostart = false; }},
      {"closeToTray", [](auto& n) { return n.setCloseToTray(false); }, "close_to_tray", J(false),
       [](auto& s) { s.closeToTray = false; }},
      {"saveHistory", [](auto& n) { return n.setSaveHistory(false); }, "save_history", J(false),
       [](auto& s) { s.saveHistory = false; }},
      {"preserveFormatting", [](auto& n) { return n.setPreserveFormatting(true); }, "preserve_formatting", J(true),
       [](auto& s) { s.preserveFormatting = true; }},
      {"blockUnpaired", [](auto& n) { return n.setBlockUnpaired(true); }, "block_unpaired", J(true),
       [](auto& s) { s.blockUnpaired = true; }},
      {"hideUnpaired", [](auto& n) { return n.setHideUnpaired(true); }, "hide_unpaired", J(true),
       [](auto& s) { s.hideUnpaired = true; }},
      {"hidden android+ios",
       [](auto& n) { return n.setHiddenDeviceTypes({DeviceType::android, DeviceType::ios}); }, "hide_device_types",
       J(3), [](auto& s) { s.hideDeviceTypes = 3; }},
      {"hidden thisDevice+linux",
       [](auto& n) { return n.setHiddenDeviceTypes({DeviceType::thisDevice, DeviceType::linux}); },
       "hide_device_types", J(64 + 16), [](auto& s) { s.hideDeviceTypes = 80; }},
      {"hidden none", [](auto& n) { return n.setHiddenDeviceTypes({}); }, "hide_device_types", J(0),
       [](auto&) {}},
      {"shortenIp", [](auto& n) { return n.setShortenIp(true); }, "shorten_ip", J(true),
       [](auto& s) { s.shortenIp = true; }},
      {"splitSize", [](auto& n) { return n.setSplitSize(301.5); }, "split_size", J(301.5),
       [](auto& s) { s.splitSize = 301.5; }},
  };
  return cases;
}

// Setters whose none removes the key, each after the key was stored.
struct RemovalCase {
  const char* name;
  std::function<QCoro::Task<void>(SettingsNotifier&)> store;
  std::function<QCoro::Task<void>(SettingsNotifier&)> clear;
  const char* key;
};

const std::vector<RemovalCase>& removalCases() {
  static const std::vector<RemovalCase> cases = {
      {"multicastPort", [](auto& n) { return n.setMulticastPort(5000); },
       [](auto& n) { return n.setMulticastPort(std::nullopt); }, "multicast_port"},
      {"scanIpRange", [](auto& n) { return n.setScanIpRange("10.77.0.1"); },
       [](auto& n) { return n.setScanIpRange(std::nullopt); }, "scan_ip_range"},
      {"primaryColor", [](auto& n) { return n.setPrimaryColor(kColor); },
       [](auto& n) { return n.setPrimaryColor(std::nullopt); }, "primary_color"},
      {"locale", [](auto& n) { return n.storeLocaleChoice(AppLocale::de); },
       [](auto& n) { return n.storeLocaleChoice(std::nullopt); }, "locale"},
  };
  return cases;
}

// A container over a store in its own folder.
struct Fixture {
  QTemporaryDir folder;
  std::shared_ptr<PersistenceService> persistence = await(PersistenceService::open(folder.path()));
  std::unique_ptr<AppContainer> container = createAppContainer({.persistence = persistence});
  SettingsNotifier& settings() { return container->read(settingsProvider); }
  // The store as the next start finds it.
  std::shared_ptr<PersistenceService> reopened() { return await(PersistenceService::open(folder.path())); }
};

}  // namespace

class SettingsStateTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void emptyStoreGivesTheDefaults() {
    Fixture f;
    const SettingsState s = f.settings().state();
    QCOMPARE(s.deviceName, QStringLiteral("My Device"));
    QCOMPARE(s.port, 49282);
    QVERIFY(s.multicastScan);
    QCOMPARE(s.multicastGroup, QStringLiteral("224.0.0.192"));
    QCOMPARE(s.multicastPort, std::nullopt);
    QVERIFY(s.fullNetScan);
    QCOMPARE(s.scanIpRange, std::nullopt);
    QVERIFY(s.themeMode == ThemeMode::system);
    QCOMPARE(s.primaryColor, std::nullopt);
    QVERIFY(!s.locale.has_value());
    QCOMPARE(s.historyPath, QString());
    QCOMPARE(s.historyDepth, 100);
    QVERIFY(s.autostart);
    QVERIFY(s.closeToTray);
    QVERIFY(s.saveHistory);
    QVERIFY(!s.preserveFormatting);
    QVERIFY(!s.blockUnpaired);
    QVERIFY(!s.hideUnpaired);
    QCOMPARE(s.hideDeviceTypes, 0);
    QVERIFY(!s.shortenIp);
    QCOMPARE(s.splitSize, 236.0);
    QCOMPARE(s, SettingsState{});
  }

  void storedValuesAreRead() {
    Fixture f;
    auto& p = *f.persistence;
    await(p.setString("alias", "Desk"));
    await(p.setInt("port", 50000));
    await(p.setBool("multicast_scan", false));
    await(p.setString("multicast_group", "224.0.0.1"));
    await(p.setInt("multicast_port", 50001));
    await(p.setBool("full_net_scan", false));
    await(p.setString("scan_ip_range", "10.77.0.1-10.77.0.5"));
    await(p.setString("theme_mode", "light"));
    await(p.setInt("primary_color", 0xff112233));
    await(p.setString("locale", "zh-Hans"));
    await(p.setString("history_path", "/h"));
    await(p.setInt("history_depth", 20));
    await(p.setBool("autostart", false));
    await(p.setBool("close_to_tray", false));
    await(p.setBool("save_history", false));
    await(p.setBool("preserve_formatting", true));
    await(p.setBool("block_unpaired", true));
    await(p.setBool("hide_unpaired", true));
    await(p.setInt("hide_device_types", 5));
    await(p.setBool("shorten_ip", true));
    await(p.setDouble("split_size", 300.25));
    const SettingsState expected{"Desk",  50000, false, "224.0.0.1", 50001, false, "10.77.0.1-10.77.0.5",
                                 ThemeMode::light, QColor::fromRgba(0xff112233), AppLocale::zhHans, "/h", 20,
                                 false, false, false, true, true, true, 5, true, 300.25};
    QCOMPARE(f.settings().state(), expected);
    QCOMPARE(loadSettingsState(*f.reopened()), expected);
  }

  void setterStoresThenReplacesItsField_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(setterCases().size()); ++i) QTest::newRow(setterCases()[i].name) << i;
  }
  void setterStoresThenReplacesItsField() {
    QFETCH(int, index);
    const SetterCase& c = setterCases()[index];
    Fixture f;
    SettingsNotifier& settings = f.settings();
    QSignalSpy spy(&settings, &StoreBase::changed);
    // When the state is replaced, the value is in the store already.
    std::optional<nlohmann::ordered_json> storedWhenNotified;
    QObject context;
    settings.listen(&context, [&](const SettingsState&) {
      const auto* v = f.persistence->store().value(c.key);
      storedWhenNotified = v ? *v : nlohmann::ordered_json();
    });
    await(c.call(settings));

    SettingsState expected;
    c.change(expected);
    QCOMPARE(settings.state(), expected);
    QCOMPARE(spy.count(), expected == SettingsState{} ? 0 : 1);
    if (spy.count()) QCOMPARE(QString::fromStdString(storedWhenNotified->dump()), QString::fromStdString(c.stored.dump()));
    auto reopened = f.reopened();
    const auto* onDisk = reopened->store().value(c.key);
    QVERIFY2(onDisk, c.key);
    QCOMPARE(QString::fromStdString(onDisk->dump()), QString::fromStdString(c.stored.dump()));
    QCOMPARE(loadSettingsState(*reopened), expected);
  }

  void noneRemovesTheKey_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(removalCases().size()); ++i) QTest::newRow(removalCases()[i].name) << i;
  }
  void noneRemovesTheKey() {
    QFETCH(int, index);
    const RemovalCase& c = removalCases()[index];
    Fixture f;
    await(c.store(f.settings()));
    QVERIFY(f.persistence->contains(c.key));
    await(c.clear(f.settings()));
    QVERIFY(!f.persistence->contains(c.key));
    QCOMPARE(f.settings().state(), SettingsState{});
    auto reopened = f.reopened();
    QVERIFY(!reopened->contains(c.key));
    QCOMPARE(loadSettingsState(*reopened), SettingsState{});
  }

  void failedWriteLeavesTheState() {
    QTemporaryDir tmp;
    const QString folder = tmp.filePath("support");
    auto persistence = await(PersistenceService::open(folder));
    auto container = createAppContainer({.persistence = persistence});
    SettingsNotifier& settings = container->read(settingsProvider);
    await(settings.setPort(50000));
    // A file where the store's folder was: nothing can be written any more (also as root).
    QVERIFY(QDir(folder).removeRecursively());
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QSignalSpy spy(&settings, &StoreBase::changed);
    QVERIFY_THROWS_EXCEPTION(SettingsStoreError, await(settings.setPort(50001)));
    QVERIFY_THROWS_EXCEPTION(SettingsStoreError, await(settings.setHiddenDeviceTypes({DeviceType::mac})));
    QCOMPARE(settings.state().hideDeviceTypes, 0);
    QCOMPARE(settings.state().port, 50000);
    QCOMPARE(spy.count(), 0);
  }

  void quickSuccessionKeepsBothChanges() {
    Fixture f;
    SettingsNotifier& settings = f.settings();
    auto first = settings.setPort(50100);
    auto second = settings.setDeviceName("Laptop");
    auto third = settings.setShortenIp(true);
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
    settings.watchSelect(&context, settingsSelection, [&](const SettingsSelection& s) { seen.push_back(s); });
    await(settings.setPort(50200));
    await(settings.setDeviceName("Other"));
    await(settings.setSplitSize(100));
    await(settings.storeLocaleChoice(AppLocale::fr));
    QVERIFY(seen.empty());
    await(settings.setThemeMode(ThemeMode::dark));
    await(settings.setPrimaryColor(kColor));
    await(settings.setThemeMode(ThemeMode::dark));
    QCOMPARE(seen.size(), size_t(2));
    QVERIFY(seen[0] == (SettingsSelection{ThemeMode::dark, std::nullopt}));
    QVERIFY(seen[1] == (SettingsSelection{ThemeMode::dark, kColor}));
  }

  void eachContainerHasItsOwnSettings() {
    Fixture one;
    Fixture two;
    await(one.settings().setDeviceName("One"));
    QCOMPARE(two.settings().state().deviceName, QStringLiteral("My Device"));
  }

  void shortLabel_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("label");
    QTest::newRow("ipv4") << "192.168.1.23" << "#23";
    QTest::newRow("one digit") << "10.77.0.5" << "#5";
    QTest::newRow("no dot") << "localhost" << "#localhost";
    QTest::newRow("trailing dot") << "10.0.0." << "#";
    QTest::newRow("empty") << "" << "#";
  }
  void shortLabel() {
    QFETCH(QString, address);
    QFETCH(QString, label);
    QCOMPARE(shortIpLabel(address), label);
  }
};

QTEST_GUILESS_MAIN(SettingsStateTest)
#include "test_settings_state.moc"
