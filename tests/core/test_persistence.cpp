#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <exception>
#include <optional>
#include <vector>

#include "core/Persistence.h"
#include "core/StoreRecovery.h"

#include "tests/core/SettingCases.h"
#include "tests/support/AwaitTask.h"
#include "tests/support/Files.h"
#include "tests/support/SmallDisk.h"

using namespace qb;
using qb::testing::await;
using qb::testing::readFile;
using qb::testing::SmallDisk;

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
  f.write(bytes);
}

QJsonObject storedObject(const QString& supportFolder) {
  const QJsonDocument doc = QJsonDocument::fromJson(readFile(settingsFilePath(supportFolder)));
  return doc.object();
}

PersistenceInitSteps stepsFor(const QString& folder) {
  PersistenceInitSteps steps;
  steps.supportFolder = folder;
  steps.deviceName = [] { return QStringLiteral("Test PC"); };
  steps.seedIdentity = {};  // key generation is tested with the identity
  return steps;
}

// Every preference of an empty store reads as its fallback, as do the other keys' getters.
void verifyDefaults(const PersistenceService& p, bool exceptSeeded) {
  for (const auto& c : qb::testing::settingCases()) {
    if (exceptSeeded && (c.expectedKey == u"alias" || c.expectedKey == u"history_path")) continue;
    QCOMPARE(c.read(p), c.fallback);
  }
  QCOMPARE(p.historyTexts(), QStringList());
  QCOMPARE(p.favoriteDeviceTexts(), QStringList());
  QCOMPARE(p.readWindowGeometry(), WindowGeometry());
}

}  // namespace

class TestPersistence : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  // First start: the steps run in order and seed exactly version, history folder, identity and name.
  void firstStartSeedsInOrder() {
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QStringList order;
    PersistenceInitSteps steps = stepsFor(tmp.path());
    steps.applyLocale = [&](PersistenceService& p) -> QCoro::Task<void> {
      order << QStringLiteral("locale:%1").arg(p.store().keys().join(','));
      co_return;
    };
    steps.seedIdentity = [&](PersistenceService& p) -> QCoro::Task<void> {
      order << QStringLiteral("identity:%1").arg(p.store().keys().join(','));
      co_await p.setPrivateKey("K");
      co_await p.setCertificate("C");
      co_await p.setFingerprint("F");
    };
    auto p = await(initPersistence(steps));
    QCOMPARE(order, (QStringList{"locale:", "identity:version,history_path"}));
    QVERIFY(p->isFirstRun());
    QCOMPARE(p->getInt(keys::version), std::optional<qint64>(1));
    QCOMPARE(p->value(settings::historyPath), QDir::toNativeSeparators(tmp.filePath("History")));
    QCOMPARE(p->value(settings::deviceName), QString("Test PC"));
    QCOMPARE(p->getFingerprint(), std::optional<QString>("F"));
    verifyDefaults(*p, true);

    // What was seeded is in the file, not only in memory.
    const QJsonObject stored = storedObject(tmp.path());
    QCOMPARE(stored.keys(), (QStringList{"alias", "cert", "fingerprint", "history_path", "key", "version"}));
    QCOMPARE(stored.value("version").toInt(), 1);

    // A second start finds everything and changes nothing.
    const QByteArray before = readFile(settingsFilePath(tmp.path()));
    auto again = await(initPersistence(stepsFor(tmp.path())));
    QVERIFY(!again->isFirstRun());
    QCOMPARE(readFile(settingsFilePath(tmp.path())), before);
  }

  void computerNameFallback() {
    QTemporaryDir tmp;
    PersistenceInitSteps steps;
    steps.supportFolder = tmp.path();
    auto p = await(initPersistence(steps));
    QVERIFY(!p->value(settings::deviceName).isEmpty());
    QCOMPARE(p->value(settings::deviceName), defaultDeviceName());
  }

  // Present keys are never changed by the seeding, whatever their value.
  void presentKeysKept() {
    QTemporaryDir tmp;
    writeFile(settingsFilePath(tmp.path()), R"({"alias":"","version":7,"history_path":"/data/h"})");
    auto p = await(initPersistence(stepsFor(tmp.path())));
    QVERIFY(!p->isFirstRun());
    QCOMPARE(p->value(settings::deviceName), QString(""));
    QCOMPARE(p->getInt(keys::version), std::optional<qint64>(7));
    QCOMPARE(p->value(settings::historyPath), QString("/data/h"));
  }

  // A store file that cannot be used is replaced by an empty store, which starts as a first start.
  void brokenFileRecovers_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("blank") << QByteArray(" \n\t ");
    QTest::newRow("not json") << QByteArray("port=49282");
    QTest::newRow("truncated") << QByteArray(R"({"alias":"PC","port":49)");
    QTest::newRow("array") << QByteArray(R"(["alias","PC"])");
    QTest::newRow("string") << QByteArray(R"("alias")");
    QTest::newRow("null") << QByteArray("null");
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe{\x01", 5);
    QTest::newRow("trailing garbage") << QByteArray(R"({"alias":"PC"} x)");
  }
  void brokenFileRecovers() {
    QFETCH(QByteArray, content);
    QTemporaryDir tmp;
    writeFile(settingsFilePath(tmp.path()), content);
    auto p = await(initPersistence(stepsFor(tmp.path())));
    QVERIFY(p->isFirstRun());
    QCOMPARE(p->value(settings::deviceName), QString("Test PC"));
    QCOMPARE(p->value(settings::historyPath), defaultHistoryFolder(tmp.path()));
    verifyDefaults(*p, true);
    QCOMPARE(storedObject(tmp.path()).value("alias").toString(), QString("Test PC"));
    // A file that held something is never deleted: it may hold the identity and the pairings.
    const QStringList aside = QDir(tmp.path()).entryList({"settings.json.damaged-*"}, QDir::Files);
    if (content.trimmed().isEmpty()) {
      QVERIFY(aside.isEmpty());
      QVERIFY(!p->contains(kDamagedStoreCopyKey));
    } else {
      QCOMPARE(aside.size(), 1);
      QCOMPARE(readFile(tmp.filePath(aside.first())), content);
      QCOMPARE(p->getString(kDamagedStoreCopyKey), std::optional<QString>(tmp.filePath(aside.first())));
    }
  }

  // Values of the wrong type read as the key's default; the file is kept (the keys are present).
  void wrongValueTypesReadAsDefaults() {
    QTemporaryDir tmp;
    writeFile(settingsFilePath(tmp.path()), R"({
      "alias": 5, "port": "49282", "multicast_scan": 1, "multicast_group": null, "multicast_port": "x",
      "full_net_scan": "yes", "scan_ip_range": [], "theme_mode": 2, "primary_color": "red", "locale": {},
      "history_path": "/h", "history_depth": 1.5, "autostart": null, "close_to_tray": 0, "save_history": "true",
      "preserve_formatting": [true], "block_unpaired": {}, "hide_unpaired": 1, "hide_device_types": 4294967296,
      "shorten_ip": "false", "split_size": "236", "history": [3, "{}", null, {}], "devices": "[]",
      "window_width": "800", "window_height": 600, "window_pos_x": true, "window_pos_y": 1
    })");
    auto p = await(initPersistence(stepsFor(tmp.path())));
    QVERIFY(!p->isFirstRun());
    for (const auto& c : qb::testing::settingCases()) {
      if (c.expectedKey != u"history_path") QCOMPARE(c.read(*p), c.fallback);
    }
    QCOMPARE(p->readWindowGeometry(), WindowGeometry());
    QCOMPARE(p->value(settings::deviceName), QString("My Device"));  // present, so not reseeded
    // A list keeps its texts when some elements are damaged; a list that is no list reads empty.
    QCOMPARE(p->historyTexts(), QStringList{"{}"});
    QCOMPARE(p->favoriteDeviceTexts(), QStringList());
    QCOMPARE(storedObject(tmp.path()).value("port").toString(), QString("49282"));
  }

  // Lists and the window keys (the preferences have a table of their own in the settings-state test).
  void setterRoundTrip() {
    QTemporaryDir tmp;
    {
      auto p = await(PersistenceService::open(tmp.path()));
      await(p->setHistoryTexts({R"({"id":"a"})", R"({"id":"b"})"}));
      await(p->setFavoriteDeviceTexts({R"({"ip":"10.77.0.2"})"}));
      await(p->setWindowWidth(800));
      await(p->setWindowHeight(600.5));
      await(p->setWindowPositionX(-20));
      await(p->setWindowPositionY(10));
    }
    auto p = await(PersistenceService::open(tmp.path()));
    QCOMPARE(p->historyTexts(), (QStringList{R"({"id":"a"})", R"({"id":"b"})"}));
    QCOMPARE(p->favoriteDeviceTexts(), QStringList{R"({"ip":"10.77.0.2"})"});
    QCOMPARE(p->readWindowGeometry(), (WindowGeometry{QSizeF(800, 600.5), QPointF(-20, 10)}));
  }

  // Doubles stay doubles, integers integers, texts that look like numbers texts.
  void storedTypesSurviveReopen() {
    QTemporaryDir tmp;
    {
      auto p = await(PersistenceService::open(tmp.path()));
      await(p->setDouble("d", 236.0));
      await(p->setInt("i", 5'000'000'000LL));
      await(p->setString("s", "12"));
      await(p->setStringList("l", {}));
      await(p->setString("u", QString::fromUtf8("Büro \xE2\x9C\x93 \"q\"\n")));
    }
    auto p = await(PersistenceService::open(tmp.path()));
    QCOMPARE(p->getDouble("d"), std::optional<double>(236.0));
    QCOMPARE(p->getInt("d"), std::optional<qint64>());
    QCOMPARE(p->getInt("i"), std::optional<qint64>(5'000'000'000LL));
    QCOMPARE(p->getDouble("i"), std::optional<double>(5e9));
    QCOMPARE(p->getString("s"), std::optional<QString>("12"));
    QCOMPARE(p->getInt("s"), std::optional<qint64>());
    QCOMPARE(p->getStringList("l"), std::optional<QStringList>(QStringList()));
    QCOMPARE(p->getString("u"), std::optional<QString>(QString::fromUtf8("Büro \xE2\x9C\x93 \"q\"\n")));
    QCOMPARE(p->value(settings::port), 49282);  // out of int range reads as default, not truncated
    await(p->setInt(settings::port.key, 5'000'000'000LL));
    QCOMPARE(p->value(settings::port), 49282);
  }

  void themeAndLocaleByName_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<ThemeMode>("theme");
    QTest::addColumn<int>("locale");  // -1: none
    QTest::newRow("light, de") << QByteArray(R"({"theme_mode":"light","locale":"de"})") << ThemeMode::light
                               << int(AppLocale::de);
    QTest::newRow("dark, zh-Hans") << QByteArray(R"({"theme_mode":"dark","locale":"zh-Hans"})") << ThemeMode::dark
                                   << int(AppLocale::zhHans);
    QTest::newRow("system, en") << QByteArray(R"({"theme_mode":"system","locale":"en"})") << ThemeMode::system
                                << int(AppLocale::en);
    QTest::newRow("unknown names") << QByteArray(R"({"theme_mode":"sepia","locale":"xx"})") << ThemeMode::system
                                   << -1;
    QTest::newRow("case differs") << QByteArray(R"({"theme_mode":"Dark","locale":"DE"})") << ThemeMode::system << -1;
    QTest::newRow("zh without script") << QByteArray(R"({"locale":"zh"})") << ThemeMode::system << -1;
    QTest::newRow("empty texts") << QByteArray(R"({"theme_mode":"","locale":""})") << ThemeMode::system << -1;
  }
  void themeAndLocaleByName() {
    QFETCH(QByteArray, json);
    QFETCH(ThemeMode, theme);
    QFETCH(int, locale);
    QTemporaryDir tmp;
    writeFile(settingsFilePath(tmp.path()), json);
    auto p = await(PersistenceService::open(tmp.path()));
    QCOMPARE(p->value(settings::themeMode), theme);
    QCOMPARE(p->value(settings::locale), locale < 0 ? std::optional<AppLocale>() : std::optional(AppLocale(locale)));
  }

  void windowGeometryNeedsBothKeys_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<WindowGeometry>("expected");
    QTest::newRow("nothing") << QByteArray("{}") << WindowGeometry{};
    QTest::newRow("width only") << QByteArray(R"({"window_width":800})") << WindowGeometry{};
    QTest::newRow("x only") << QByteArray(R"({"window_pos_x":5.5,"window_width":1,"window_height":2})")
                            << WindowGeometry{QSizeF(1, 2), std::nullopt};
    QTest::newRow("position only") << QByteArray(R"({"window_pos_x":5.5,"window_pos_y":0})")
                                   << WindowGeometry{std::nullopt, QPointF(5.5, 0)};
  }
  void windowGeometryNeedsBothKeys() {
    QFETCH(QByteArray, json);
    QFETCH(WindowGeometry, expected);
    QTemporaryDir tmp;
    writeFile(settingsFilePath(tmp.path()), json);
    auto p = await(PersistenceService::open(tmp.path()));
    QCOMPARE(p->readWindowGeometry(), expected);
  }

  // A write that fails reaches the caller, and memory keeps the stored value.
  void failedWriteKeepsOldValue() {
    QTemporaryDir tmp;
    const QString folder = tmp.filePath("support");
    auto p = await(PersistenceService::open(folder));
    await(p->setValue(settings::port, 50000));
    await(p->setValue(settings::multicastPort, 50001));
    // A file where the folder was: neither the folder nor the file can be written.
    QVERIFY(QDir(folder).removeRecursively());
    writeFile(folder, "x");
    QVERIFY_THROWS_EXCEPTION(SettingsStoreError, await(p->setValue(settings::port, 50001)));
    QCOMPARE(p->value(settings::port), 50000);
    QVERIFY_THROWS_EXCEPTION(SettingsStoreError, await(p->setValue(settings::multicastPort, std::nullopt)));
    QVERIFY_THROWS_EXCEPTION(SettingsStoreError, await(p->clearSettingsStore()));
    QCOMPARE(p->value(settings::port), 50000);
    QCOMPARE(p->value(settings::multicastPort), std::optional<int>(50001));
  }

  // Changes asked for while a write runs are written after it, together and in order: none is
  // lost and the last one asked for wins, also when the store ends before they are written (its
  // end writes them; their waiters, gone with it, are not resumed).
  void changesAskedForTogetherAllLand_data() {
    QTest::addColumn<bool>("storeEndsFirst");
    QTest::newRow("awaited") << false;
    QTest::newRow("store ends first") << true;
  }
  void changesAskedForTogetherAllLand() {
    QFETCH(bool, storeEndsFirst);
    QTemporaryDir tmp;
    std::vector<QCoro::Task<void>> changes;
    auto p = await(PersistenceService::open(tmp.path()));
    for (int i = 0; i < 20; ++i) changes.push_back(p->setInt(QStringLiteral("k%1").arg(i % 5), i));
    changes.push_back(p->removeSettingsKey("k0"));
    changes.push_back(p->removeSettingsKey("absent"));
    if (storeEndsFirst) {
      p.reset();
      QTest::qWait(20);
      for (const auto& change : changes) QVERIFY(!change.isReady());
    } else {
      for (auto& change : changes) await(std::move(change));
      QCOMPARE(p->getInt("k4"), std::optional<qint64>(19));
      p.reset();
    }
    auto reopened = await(PersistenceService::open(tmp.path()));
    QCOMPARE(reopened->store().keys(), (QStringList{"k1", "k2", "k3", "k4"}));
    for (int k = 1; k < 5; ++k) QCOMPARE(reopened->getInt(QStringLiteral("k%1").arg(k)), std::optional<qint64>(15 + k));
  }

  // The file holds the values in the order their keys were first set, a key set again in its
  // place with its new value, also after the store was opened again.
  void fileTextFollowsEveryChange() {
    QTemporaryDir tmp;
    {
      auto p = await(PersistenceService::open(tmp.path()));
      await(p->setString("a", "one"));
      await(p->setInt("b", 2));
      await(p->setStringList("c", {QString::fromUtf8("x\n\"\xC3\xBC")}));
      await(p->setString("b", "two"));
      await(p->removeSettingsKey("a"));
      QCOMPARE(readFile(settingsFilePath(tmp.path())), QByteArray("{\"b\":\"two\",\"c\":[\"x\\n\\\"\xC3\xBC\"]}"));
    }
    auto p = await(PersistenceService::open(tmp.path()));
    await(p->setInt("c", 3));
    await(p->setDouble("d", 0.5));
    QCOMPARE(readFile(settingsFilePath(tmp.path())), QByteArray(R"({"b":"two","c":3,"d":0.5})"));
    await(p->clearSettingsStore());
    QCOMPARE(readFile(settingsFilePath(tmp.path())), QByteArray("{}"));
  }

  // Changes written together fail together; none of them reaches memory or a later write.
  void failedChangesStayOutOfLaterWrites() {
    QTemporaryDir tmp;
    const QString folder = tmp.filePath("support");
    auto p = await(PersistenceService::open(folder));
    await(p->setValue(settings::port, 50000));
    QVERIFY(QDir(folder).removeRecursively());
    writeFile(folder, "x");
    std::vector<QCoro::Task<void>> failing;
    failing.push_back(p->setValue(settings::port, 50001));
    failing.push_back(p->setInt("lost", 1));
    failing.push_back(p->setInt("lost too", 2));
    for (auto& change : failing) QVERIFY_THROWS_EXCEPTION(SettingsStoreError, await(std::move(change)));
    QCOMPARE(p->value(settings::port), 50000);
    QVERIFY(!p->contains("lost") && !p->contains("lost too"));
    QVERIFY(QFile::remove(folder));
    await(p->setInt("later", 3));
    const QJsonObject stored = storedObject(folder);
    QCOMPARE(stored.keys(), (QStringList{"later", "port"}));
    QCOMPARE(stored.value("port").toInt(), 50000);
  }

  // A folder where the file goes used to end the start (exit 1); it is moved aside like a damaged file.
  void folderInPlaceOfTheFileIsMovedAside() {
    QTemporaryDir tmp;
    QVERIFY(QDir().mkpath(settingsFilePath(tmp.path()) + "/inner"));
    auto p = await(initPersistence(stepsFor(tmp.path())));
    QCOMPARE(p->value(settings::deviceName), QString("Test PC"));
    QVERIFY(QFileInfo(settingsFilePath(tmp.path())).isFile());
    QVERIFY(QFileInfo(p->getString(kDamagedStoreCopyKey).value_or("") + "/inner").isDir());
  }

  // A full disk: the write fails with its reason, and the file on disk and the values in memory
  // stay as they were. A buffered save used to lose the error of its last flush and rename a
  // short (often empty) file over the store, so that the next start made a new identity.
  // Mounts a small tmpfs (CTest runs the test with mounts of its own).
  void fullDiskKeepsTheStore() {
    SmallDisk disk(256 * 1024);
    QVERIFY2(disk.mounted(), qPrintable(disk.error()));
    const QString folder = disk.path() + "/support";
    auto p = await(PersistenceService::open(folder));
    await(p->setString(keys::fingerprint, "identity"));
    const QByteArray before = readFile(settingsFilePath(folder));
    QVERIFY(disk.fillLeaving(8192));
    // Small enough to sit in a write buffer whole: the failing case.
    const QString value(12000, 'v');
    try {
      await(p->setValue(settings::deviceName, value));
      QFAIL("a write to a full disk succeeded");
    } catch (const SettingsStoreError& e) {
      QVERIFY2(QString::fromUtf8(e.what()).contains("No space left on device"), e.what());
    }
    QCOMPARE(readFile(settingsFilePath(folder)), before);
    QVERIFY(!p->contains(QString::fromLatin1(settings::deviceName.key)));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"settings.json"});
    auto reopened = await(PersistenceService::open(folder));
    QCOMPARE(reopened->getString(keys::fingerprint), std::optional<QString>("identity"));
  }

  // The file holds the private key: only its owner may read it, also after a rewrite.
  void fileReadableByOwnerOnly() {
    QTemporaryDir tmp;
    auto p = await(initPersistence(stepsFor(tmp.path())));
    await(p->setPrivateKey("secret"));
    const auto perms = QFileInfo(settingsFilePath(tmp.path())).permissions();
    QCOMPARE(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                      QFileDevice::WriteOther),
             QFileDevice::Permissions());
    QVERIFY(perms & QFileDevice::ReadOwner);
  }

  // A store file that is a link: the file it leads to is replaced and the link stays.
  void linkedFileReplaced() {
    QTemporaryDir tmp;
    const QString real = tmp.filePath("elsewhere/settings.json");
    writeFile(real, "{}");
    QVERIFY(QDir().mkpath(tmp.filePath("support")));
    QVERIFY(QFile::link(real, settingsFilePath(tmp.filePath("support"))));
    auto p = await(PersistenceService::open(tmp.filePath("support")));
    await(p->setInt("k", 1));
    QVERIFY(QFileInfo(settingsFilePath(tmp.filePath("support"))).isSymLink());
    QCOMPARE(readFile(real), QByteArray(R"({"k":1})"));
    QCOMPARE(QDir(tmp.filePath("elsewhere")).entryList(QDir::Files), QStringList{"settings.json"});
  }

  void resetDeletesHistoryAndClearsStore_data() {
    QTest::addColumn<QString>("historyPath");  // "<default>": key absent; "<tmp>/x": below the temp folder
    QTest::newRow("stored folder") << "<tmp>/MyHistory";
    QTest::newRow("default folder") << "<default>";
    QTest::newRow("missing folder") << "<tmp>/does-not-exist";
    QTest::newRow("empty path") << "";
    QTest::newRow("relative path") << "History";
  }
  void resetDeletesHistoryAndClearsStore() {
    QFETCH(QString, historyPath);
    QTemporaryDir tmp;
    const QString support = tmp.filePath("support");
    // The working directory holds a History folder that a reset must not reach through an
    // empty or relative path.
    const QString cwd = QDir::currentPath();
    QVERIFY(QDir::setCurrent(tmp.path()));
    writeFile(tmp.filePath("History/keep.txt"), "keep");
    writeFile(tmp.filePath("keep.txt"), "keep");

    auto p = await(initPersistence(stepsFor(support)));
    await(p->setFavoriteDeviceTexts({"{}"}));
    QString folder;
    if (historyPath == "<default>") {
      await(p->removeSettingsKey(QString::fromLatin1(settings::historyPath.key)));
      folder = defaultHistoryFolder(support);
    } else {
      folder = QString(historyPath).replace("<tmp>", tmp.path());
      await(p->setValue(settings::historyPath, folder));
    }
    if (QDir::isAbsolutePath(folder) && !folder.contains("does-not-exist")) {
      writeFile(folder + "/IMG_1.png", "png");
      writeFile(folder + "/session/a.txt", "a");
    }

    await(p->resetAllData());
    QDir::setCurrent(cwd);

    if (QDir::isAbsolutePath(folder)) QVERIFY(!QFileInfo::exists(folder));
    QVERIFY(QFileInfo::exists(tmp.filePath("History/keep.txt")));
    QVERIFY(QFileInfo::exists(tmp.filePath("keep.txt")));
    QVERIFY(p->store().keys().isEmpty());
    QVERIFY(storedObject(support).isEmpty());
    QCOMPARE(readFile(settingsFilePath(support)).trimmed(), QByteArray("{}"));
    // The next start is a first start again.
    auto next = await(initPersistence(stepsFor(support)));
    QVERIFY(next->isFirstRun());
  }
};

QTEST_GUILESS_MAIN(TestPersistence)
#include "test_persistence.moc"
