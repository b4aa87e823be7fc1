/*
 * Exercises the clipboard history: loading and saving entries through the persistence-backed
 * store, clamping the history depth, removing entries together with their files, and keeping file
 * deletion inside the history folder. Each fixture opens a persistence service in a temporary
 * directory with the history path and depth set, optionally seeds stored history texts, and
 * registers it in a fresh container. HistoryNotifier is then read from that container, and tests
 * that need slow or failing writes swap in SlowHistoryStore before that first read. A coroutine
 * helper turns a task's exception into text so failing operations can be checked.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <qcoro/qcorotimer.h>

#include "clipboard/History.h"
#include "core/Persistence.h"
#include "core/Providers.h"
#include "tests/clipboard/FakeClipboard.h"

using namespace qb;
using namespace std::chrono_literals;

namespace {

// Builds an entry whose text is derived from its id and whose timestamp is fixed, so two calls
// with the same arguments give equal entries for the load-versus-state comparisons.
ClipboardEntry entry(const QString& id, std::optional<QString> imageFile = std::nullopt,
                     std::optional<QString> textFile = std::nullopt, QStringList files = {},
                     std::optional<QString> fingerprint = std::nullopt) {
  ClipboardEntry e;
  e.id = id;
  e.text = QStringLiteral("text of ") + id;
  e.textFile = std::move(textFile);
  e.imageFile = std::move(imageFile);
  e.files = std::move(files);
  e.fingerprint = std::move(fingerprint);
  e.timestamp = DateTime::fromQDateTime(QDateTime(QDate(2024, 3, 1), QTime(12, 0), QTimeZone::utc()));
  return e;
}

QStringList idsOf(const QList<ClipboardEntry>& entries) {
  QStringList ids;
  for (const ClipboardEntry& e : entries) ids.append(e.id);
  return ids;
}

// True only when the file opened and its one byte was written, so QVERIFY(touch(...)) catches a
// fixture that could not be created.
bool touch(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

// A store that keeps the list in memory, waits a little before every write, and can fail.
struct SlowHistoryStore : HistoryStore {
  // Returned by load and replaced only after a successful save, so a failed save leaves it as it
  // was.
  QList<ClipboardEntry> stored;
  // Counts completed saves only; a failing save throws before incrementing.
  int saves = 0;
  bool fail = false;
  QList<ClipboardEntry> load() override { return stored; }
  QCoro::Task<void> save(QList<ClipboardEntry> entries) override {
    // The 20 ms pause keeps each save suspended long enough for operations started meanwhile to
    // overlap it.
    co_await QCoro::sleepFor(20ms);
    if (fail) throw std::runtime_error("disk full");
    ++saves;
    stored = std::move(entries);
  }
};

// The failure text of a task, empty when it succeeds (QCoro::waitFor itself never returns when
// the task throws after suspending).
QCoro::Task<QString> failureOf(QCoro::Task<> task) {
  try {
    co_await std::move(task);
  } catch (const std::exception& error) {
    co_return QString::fromUtf8(error.what());
  }
  co_return QString();
}

struct Fixture {
  QTemporaryDir dir;
  QString historyFolder;
  std::shared_ptr<PersistenceService> persistence;
  std::unique_ptr<AppContainer> container = std::make_unique<AppContainer>();

  // withStoredHistory writes storedTexts even when empty, so a fixture can have an empty stored
  // list as distinct from no history key at all.
  explicit Fixture(int depth = 100, QStringList storedTexts = {}, bool withStoredHistory = false) {
    historyFolder = dir.filePath("History");
    QDir().mkpath(historyFolder);
    persistence = QCoro::waitFor(PersistenceService::open(dir.path()));
    QCoro::waitFor(persistence->setValue(settings::historyPath, historyFolder));
    QCoro::waitFor(persistence->setValue(settings::historyDepth, depth));
    if (withStoredHistory) QCoro::waitFor(persistence->setHistoryTexts(storedTexts));
    container->overrideWith(persistenceProvider, persistence);
  }
  // Reads the notifier from the container, so a store override has to be made before the first
  // call, as the tests here do.
  HistoryNotifier& history() { return container->read(historyProvider); }
  QString file(const QString& name) const { return QDir(historyFolder).filePath(name); }
  bool exists(const QString& name) const { return QFile::exists(file(name)); }
};

}  // namespace

class HistoryTest : public QObject {
  Q_OBJECT

 private slots:
  void storeWithoutHistoryKeyIsEmpty() {
    Fixture f;
    QVERIFY(!f.persistence->contains(keys::history));
    QCOMPARE(f.history().state().size(), 0);
  }

  void loadKeepsValidEntriesInStoredOrder() {
    const QString valid1 = QString::fromUtf8(toJsonText(entry("one").toJson()));
    const QString valid2 = QString::fromUtf8(toJsonText(entry("two").toJson()));
    test::LogCapture log;
    // Of four texts, the unparsable one and the one without a timestamp are skipped with a warning
    // each, and the valid two keep their stored order, two before one.
    Fixture f(100, {valid2, "{not json", R"({"id":"no timestamp"})", valid1}, true);
    QCOMPARE(idsOf(f.history().state()), (QStringList{"two", "one"}));
    QCOMPARE(log.count("Skipped history entry", LogLevel::Warning), 2);
  }

  void saveWritesOneJsonTextPerEntry() {
    Fixture f;
    const QList<ClipboardEntry> entries{entry("b", "IMG.png"), entry("a", std::nullopt, "TXT.txt", {"f1"})};
    QCoro::waitFor(PersistenceHistoryStore(*f.persistence).save(entries));
    const QStringList texts = f.persistence->historyTexts();
    QCOMPARE(texts.size(), 2);
    // The stored text begins with id and then text, in that order.
    QVERIFY(texts[0].startsWith(R"({"id":"b","text":"text of b",)"));
    QCOMPARE(PersistenceHistoryStore(*f.persistence).load(), entries);
  }

  // The store reuses the texts of entries it loaded or saved before: an entry that changed under
  // its id is stored as it is now, an unchanged one keeps its stored text, and a fresh store over
  // the same file reads them all back.
  void savedEntriesAreStoredAsTheyAreNow() {
    ClipboardEntry kept = entry("kept");
    // Stored by an earlier run with a field this version does not know: the text stays as it was.
    QString keptText = QString::fromUtf8(toJsonText(kept.toJson()));
    // Inserting after the opening brace gives a text that no longer equals what this version would
    // write for the same entry.
    keptText.insert(1, QStringLiteral(R"("extra":1,)"));
    Fixture f(100, {keptText}, true);
    PersistenceHistoryStore store(*f.persistence);
    QCOMPARE(store.load(), QList<ClipboardEntry>{kept});
    ClipboardEntry changed = entry("changed");
    QCoro::waitFor(store.save({changed, kept}));
    changed.text = QStringLiteral("edited");
    changed.files = {"f1"};
    QCoro::waitFor(store.save({changed, kept}));
    // Index 1 is kept: after two saves its text still contains the unknown field, while changed,
    // at index 0, is stored with its edits.
    QCOMPARE(f.persistence->historyTexts().value(1), keptText);
    // Loaded twice by fresh stores to check that reading the stored texts is repeatable.
    QCOMPARE(PersistenceHistoryStore(*f.persistence).load(), (QList<ClipboardEntry>{changed, kept}));
    QCOMPARE(PersistenceHistoryStore(*f.persistence).load(), (QList<ClipboardEntry>{changed, kept}));
  }

  void depthIsClamped_data() {
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("kept");
    // Depths below 10 act as 10 and above 1000 as 1000; 10 and 12 are kept as given.
    QTest::newRow("5 keeps 10") << 5 << 10;
    QTest::newRow("10") << 10 << 10;
    QTest::newRow("12") << 12 << 12;
    QTest::newRow("5000 keeps 1000") << 5000 << 1000;
  }
  void depthIsClamped() {
    QFETCH(int, depth);
    QFETCH(int, kept);
    // A full history of `kept` entries is in the store already; three more arrive.
    QStringList stored;
    // Stored newest first: for kept 10 the ids run 9 down to 0.
    for (int i = kept - 1; i >= 0; --i) stored.append(QString::fromUtf8(toJsonText(entry(QString::number(i)).toJson())));
    Fixture f(depth, stored, true);
    HistoryNotifier& history = f.history();
    QCOMPARE(history.state().size(), kept);
    for (int i = kept; i < kept + 3; ++i) QCoro::waitFor(history.addHistoryEntry(entry(QString::number(i))));
    QCOMPARE(history.state().size(), kept);
    QCOMPARE(history.state().front().id, QString::number(kept + 2));
    // Adding ids 10, 11 and 12 to a full history of 10 pushes out 0, 1 and 2, leaving 12 at the
    // front and 3 at the back.
    QCOMPARE(history.state().back().id, QString::number(3));
    QCOMPARE(PersistenceHistoryStore(*f.persistence).load(), history.state());
  }

  void entryFallingOffKeepsItsFile() {
    Fixture f(10);
    HistoryNotifier& history = f.history();
    QVERIFY(f.exists("IMG-old.png") || touch(f.file("IMG-old.png")));
    QCoro::waitFor(history.addHistoryEntry(entry("old", "IMG-old.png")));
    for (int i = 0; i < 10; ++i) QCoro::waitFor(history.addHistoryEntry(entry(QString::number(i))));
    QVERIFY(!idsOf(history.state()).contains("old"));
    QVERIFY(!idsOf(PersistenceHistoryStore(*f.persistence).load()).contains("old"));
    // Falling off the end through depth removes the entry from state and store but leaves its
    // image file on disk, unlike an explicit removal.
    QVERIFY(f.exists("IMG-old.png"));
  }

  void entryFileNamesInOrder() {
    ClipboardEntry e = entry("x", "I.png", "T.txt", {"a.bin", "b.bin"});
    e.htmlFile = "H.txt";
    // Order is text file, HTML file, image file, then the other files as listed.
    QCOMPARE(entryFileNames(e), (QStringList{"T.txt", "H.txt", "I.png", "a.bin", "b.bin"}));
    QCOMPARE(entryFileNames(entry("y")), QStringList{});
  }

  void removeEntryAndItsFiles() {
    Fixture f;
    HistoryNotifier& history = f.history();
    for (const char* name : {"T1.txt", "I1.png", "I2.png"}) QVERIFY(touch(f.file(name)));
    QCoro::waitFor(history.addHistoryEntry(entry("1", "I1.png", "T1.txt")));
    QCoro::waitFor(history.addHistoryEntry(entry("2", "I2.png")));
    // With one of its files already gone, removing entry 1 still succeeds and still deletes its
    // remaining image.
    QFile::remove(f.file("T1.txt"));  // deleted by hand
    QCoro::waitFor(history.removeHistoryEntry("1"));
    QCOMPARE(idsOf(history.state()), QStringList{"2"});
    QCOMPARE(idsOf(PersistenceHistoryStore(*f.persistence).load()), QStringList{"2"});
    QVERIFY(!f.exists("I1.png"));
    QVERIFY(f.exists("I2.png"));
  }

  void removeUnknownIdWritesNothing() {
    Fixture f;
    auto store = std::make_shared<SlowHistoryStore>();
    store->stored = {entry("a"), entry("b")};
    f.container->overrideWith<HistoryStore>(historyStoreProvider, store);
    HistoryNotifier& history = f.history();
    QSignalSpy changes(&history, &StoreBase::changed);
    QCoro::waitFor(history.removeHistoryEntry("nope"));
    QCOMPARE(store->saves, 0);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(idsOf(history.state()), (QStringList{"a", "b"}));
  }

  void clearEmptyHistoryStoresEmptyList() {
    Fixture f;
    QCoro::waitFor(f.history().clearHistory());
    QVERIFY(f.persistence->contains(keys::history));
    // Clearing an empty history still writes the key, as an empty list.
    QCOMPARE(f.persistence->historyTexts(), QStringList{});
  }

  // Only files inside the history folder are deleted.
  void clearDeletesOnlyInsideTheFolder() {
    Fixture f;
    const QString outside = f.dir.filePath("outside.txt");
    const QString elsewhere = f.dir.filePath("elsewhere");
    QVERIFY(QDir().mkpath(elsewhere));
    QVERIFY(touch(outside));
    QVERIFY(touch(elsewhere + "/secret.txt"));
    // A symbolic link inside the history folder that points outside; its target file must survive
    // the clear.
    QVERIFY(QFile::link(elsewhere, f.file("link")));
    QVERIFY(QDir().mkpath(f.file("sub")));
    for (const char* name : {"T.txt", "I.png", "sub/part.bin", "shared.png"}) QVERIFY(touch(f.file(name)));
    HistoryNotifier& history = f.history();
    QCoro::waitFor(history.addHistoryEntry(entry("ok", "I.png", "T.txt", {"sub/part.bin"})));
    // The same file is named twice by one entry; it is deleted and the clear still completes.
    QCoro::waitFor(history.addHistoryEntry(entry("twice", "shared.png", std::nullopt, {"shared.png"})));
    // Paths that climb out, an absolute path and a path through the link are all skipped, so
    // outside.txt and secret.txt remain.
    QCoro::waitFor(history.addHistoryEntry(entry("climbs", std::nullopt, "../outside.txt", {"sub/../../outside.txt"})));
    QCoro::waitFor(history.addHistoryEntry(entry("absolute", outside)));
    QCoro::waitFor(history.addHistoryEntry(entry("through link", std::nullopt, std::nullopt, {"link/secret.txt"})));
    QCoro::waitFor(history.clearHistory());
    QCOMPARE(history.state().size(), 0);
    QCOMPARE(PersistenceHistoryStore(*f.persistence).load().size(), 0);
    for (const char* name : {"T.txt", "I.png", "sub/part.bin", "shared.png"}) QVERIFY2(!f.exists(name), name);
    QVERIFY(QFile::exists(outside));
    QVERIFY(QFile::exists(elsewhere + "/secret.txt"));
  }

  void historyFilePaths_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("inside");
    QTest::newRow("plain") << "IMG_1.png" << true;
    QTest::newRow("sub-folder") << "session/a.bin" << true;
    // Dot segments that stay inside the folder are accepted; a name resolving to the folder
    // itself, an empty one, or one leaving it is refused.
    QTest::newRow("dot segments inside") << "session/../b.txt" << true;
    QTest::newRow("parent") << "../x" << false;
    QTest::newRow("deep climb") << "a/../../x" << false;
    QTest::newRow("absolute") << "/etc/passwd" << false;
    QTest::newRow("the folder itself") << "." << false;
    QTest::newRow("empty") << "" << false;
    // Resolves to a sibling whose path begins with the folder's path, so the check has to compare
    // whole path segments rather than a string prefix.
    QTest::newRow("sibling with the folder's name as prefix") << "../History2/x" << false;
  }
  void historyFilePaths() {
    QFETCH(QString, name);
    QFETCH(bool, inside);
    QTemporaryDir dir;
    const QString folder = dir.filePath("History");
    QVERIFY(QDir().mkpath(folder + "/session"));
    QCOMPARE(historyFilePath(folder, name).has_value(), inside);
  }

  void removeEntriesOfOneDevice() {
    Fixture f;
    for (const char* name : {"A.png", "B.png", "C.png"}) QVERIFY(touch(f.file(name)));
    HistoryNotifier& history = f.history();
    QCoro::waitFor(history.addHistoryEntry(entry("a", "A.png", std::nullopt, {}, QString("fp1"))));
    QCoro::waitFor(history.addHistoryEntry(entry("b", "B.png", std::nullopt, {}, QString("fp2"))));
    QCoro::waitFor(history.addHistoryEntry(entry("c", "C.png", std::nullopt, {}, QString("fp1"))));
    // Removes every entry whose fingerprint matches, a and c here, deleting their images and
    // keeping b's.
    QCoro::waitFor(history.removeHistoryEntries([](const ClipboardEntry& e) { return e.fingerprint == "fp1"; }));
    QCOMPARE(idsOf(history.state()), QStringList{"b"});
    QCOMPARE(idsOf(PersistenceHistoryStore(*f.persistence).load()), QStringList{"b"});
    QVERIFY(!f.exists("A.png"));
    QVERIFY(f.exists("B.png"));
    QVERIFY(!f.exists("C.png"));
  }

  // Operations started while another waits for its store write each start from its result.
  void overlappingOperationsLoseNothing() {
    Fixture f;
    auto store = std::make_shared<SlowHistoryStore>();
    store->stored = {entry("old1", std::nullopt, std::nullopt, {}, QString("gone")), entry("old2")};
    f.container->overrideWith<HistoryStore>(historyStoreProvider, store);
    HistoryNotifier& history = f.history();
    // Five operations are started without awaiting; each must apply to the result of the ones
    // before it, so all five save and the list ends as C, B, A with old1 removed by fingerprint
    // and old2 by id.
    auto addA = history.addHistoryEntry(entry("A"));
    auto addB = history.addHistoryEntry(entry("B"));
    auto removeOld2 = history.removeHistoryEntry("old2");
    auto removeGone = history.removeHistoryEntries([](const ClipboardEntry& e) { return e.fingerprint == "gone"; });
    auto addC = history.addHistoryEntry(entry("C"));
    // Awaited out of start order to show that completion order does not change the outcome.
    QCoro::waitFor(std::move(addC));
    QCoro::waitFor(std::move(addA));
    QCoro::waitFor(std::move(addB));
    QCoro::waitFor(std::move(removeOld2));
    QCoro::waitFor(std::move(removeGone));
    QCOMPARE(idsOf(history.state()), (QStringList{"C", "B", "A"}));
    QCOMPARE(idsOf(store->stored), (QStringList{"C", "B", "A"}));
    QCOMPARE(store->saves, 5);
  }

  void failedStoreWriteLeavesTheList() {
    Fixture f;
    auto store = std::make_shared<SlowHistoryStore>();
    store->stored = {entry("kept", "I.png")};
    f.container->overrideWith<HistoryStore>(historyStoreProvider, store);
    HistoryNotifier& history = f.history();
    QVERIFY(touch(f.file("I.png")));
    store->fail = true;
    // Both the add and the clear fail with the store's message; the clear deletes no file and the
    // list stays as it was.
    QCOMPARE(QCoro::waitFor(failureOf(history.addHistoryEntry(entry("new")))), QString("disk full"));
    QCOMPARE(QCoro::waitFor(failureOf(history.clearHistory())), QString("disk full"));
    QVERIFY(QFile::exists(f.file("I.png")));
    QCOMPARE(idsOf(history.state()), QStringList{"kept"});
    // The failed operations gave their turn back.
    store->fail = false;
    // Succeeding here shows the failed operations did not keep later ones waiting.
    QCoro::waitFor(history.addHistoryEntry(entry("next")));
    QCOMPARE(idsOf(history.state()), (QStringList{"next", "kept"}));
  }
};

QTEST_MAIN(HistoryTest)
#include "test_history.moc"
