/*
 * Tests the history tab of the home page: device chips, filtering by chip, selection mode,
 * sharing, deletion, thumbnails and lazy text-file loading. Before each test, init builds a
 * HomeShell and replaces the share facility with FakeShare, which records every share call and
 * returns a result the test sets. The test then fills the history through setHistory and drives
 * the page with clicks, long presses and keys on the list viewport. Helpers write files into the
 * peer's history folder and read back page state such as chip texts, shown ids and the message bar
 * text. A few tests call free functions directly instead of going through the page; cleanup
 * destroys the shell after every test.
 */
#include <QtTest>

#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QSemaphore>
#include <QThreadPool>

#include "clipboard/History.h"
#include "texts/DateFormats.h"
#include "tests/ui/HomeTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/Sharing.h"
#include "ui/dialogs/Frames.h"
#include "ui/nav/MessageBar.h"
#include "ui/pages/home/HistoryChipRow.h"
#include "ui/pages/home/HistoryDelegate.h"
#include "ui/pages/home/HistoryListView.h"
#include "ui/pages/home/HistoryPage.h"
#include "ui/pages/home/HomeTabs.h"
#include "ui/widgets/FocusRing.h"
#include "ui/widgets/PageScaffold.h"
#include "tests/support/Widgets.h"

using qb::testing::named;
using namespace qb;
using namespace qb::test;

namespace {

// Forty-character fingerprints made of one repeated letter, distinct per peer so chips and filters
// can tell the peers apart.
const QString kFpA = QString(40, QLatin1Char('a'));
const QString kFpB = QString(40, QLatin1Char('b'));
const QString kFpC = QString(40, QLatin1Char('c'));

// Builds an entry with a fixed timestamp so headers are reproducible; a null text is used for
// image entries, and a null fingerprint marks an entry from this device.
ClipboardEntry entryOf(QString id, std::optional<QString> text, std::optional<QString> fingerprint = std::nullopt,
                       std::optional<QString> alias = std::nullopt, bool pasted = false) {
  ClipboardEntry e;
  e.id = std::move(id);
  e.text = std::move(text);
  e.fingerprint = std::move(fingerprint);
  e.alias = std::move(alias);
  e.pasted = pasted;
  e.timestamp = DateTime::fromMSecsSinceEpoch(1767366240000);  // 2026-01-02 15:04 UTC
  return e;
}

// The id is derived from the alias; edited stays empty unless a renamed favourite is wanted, and
// the device type defaults to android.
FavoriteDevice favoriteWith(QString fingerprint, QString alias, std::optional<QString> edited = std::nullopt,
                            DeviceType type = DeviceType::android) {
  FavoriteDevice f;
  f.id = QStringLiteral("id-") + alias;
  f.fingerprint = std::move(fingerprint);
  f.alias = std::move(alias);
  f.editedAlias = std::move(edited);
  f.deviceType = type;
  return f;
}

QStringList labels(const QList<HistoryChip>& chips) {
  QStringList out;
  for (const HistoryChip& c : chips) out << c.label;
  return out;
}

// Records each share request as a file list plus optional text; shareText records an empty file
// list. Both return whatever result holds at the time of the call.
struct FakeShare : platform::ShareFacility {
  struct Call {
    QStringList files;
    std::optional<QString> text;
  };
  QList<Call> calls;
  platform::ShareResult result = platform::ShareResult::success;
  // Finishes at once with the preset result; the rect argument is ignored.
  QCoro::Task<platform::ShareResult> shareFiles(QStringList paths, std::optional<QString> text, QRect) override {
    calls << Call{paths, text};
    co_return result;
  }
  QCoro::Task<platform::ShareResult> shareText(QString text, QRect) override {
    calls << Call{{}, text};
    co_return result;
  }
};

}  // namespace

// Registers the list types so they can be used as QTest data columns.
Q_DECLARE_METATYPE(QList<ClipboardEntry>)
Q_DECLARE_METATYPE(QList<FavoriteDevice>)

class TestHistoryPage : public QObject {
  Q_OBJECT

  std::unique_ptr<HomeShell> shell_;
  // Shared because the shell's container holds the same object through the override set in init.
  std::shared_ptr<FakeShare> share_;

  // The tab page is looked up on every call rather than cached in a member.
  HistoryPage* page() { return qobject_cast<HistoryPage*>(shell_->home()->tabPage(HomeTab::history)); }
  HistoryNotifier& history() { return shell_->container().read(historyProvider); }

  // Stores `entries` as the history, first one newest.
  void setHistory(const QList<ClipboardEntry>& entries) {
    // Adds the oldest entry first, so entries[0], added last, ends up as the newest.
    testing::await(history().clearHistory());
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) testing::await(history().addHistoryEntry(*it));
    // Lets the page process the history changes before the test reads it.
    QCoreApplication::processEvents();
  }
  QString writeHistoryFile(const QString& name, const QByteArray& bytes) {
    // qFatal aborts the whole run if the file cannot be created; the absolute path is returned so
    // share calls can be compared against it.
    QFile f(QDir(shell_->peer.historyPath()).filePath(name));
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(f.fileName()));
    f.write(bytes);
    return f.fileName();
  }
  // Encodes a solid red image of the given size as PNG bytes in memory.
  QByteArray pngBytes(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
  }
  // Aims at the centre of the delegate's body rect within the row, in viewport coordinates, so
  // clicks land on the entry itself.
  QPoint rowCenter(int row) {
    const QRect rect = page()->listView()->visualRect(page()->listView()->model()->index(row, 0));
    return page()->delegate()->bodyRect(rect).center();
  }
  void clickRow(int row) { QTest::mouseClick(page()->listView()->viewport(), Qt::LeftButton, {}, rowCenter(row)); }
  void longPressRow(int row) {
    QWidget* viewport = page()->listView()->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, rowCenter(row));
    // Holds the press 150 ms beyond kLongPressMs so the long-press timer has surely fired before
    // release.
    QTest::qWait(HistoryPage::kLongPressMs + 150);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, rowCenter(row));
  }
  QStringList chipTexts() {
    QStringList out;
    // A checked chip gets a '*' suffix, so an "All" chip that is selected reads as "All*".
    for (QPushButton* chip : page()->chipRow()->chips()) out << chip->text() + (chip->isChecked() ? "*" : "");
    return out;
  }
  QStringList shownIds() {
    QStringList out;
    for (const ClipboardEntry& e : page()->shownEntries()) out << e.id;
    return out;
  }
  ConfirmDialog* confirmDialog() {
    ConfirmDialog* found = nullptr;
    (void)QTest::qWaitFor([&] { return (found = shell_->root->findChild<ConfirmDialog*>()) != nullptr; }, 2000);
    return found;
  }
  // What this process has read from files so far.
  static qint64 bytesReadByProcess() {
    // Linux only: rchar counts every byte returned by read calls, cached or not, and the run stops
    // with qFatal if the file is missing.
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly)) qFatal("/proc/self/io is needed");
    for (const QByteArray& line : io.readAll().split('\n'))
      if (line.startsWith("rchar:")) return line.mid(6).trimmed().toLongLong();
    return 0;
  }
  // An empty string while the bar is hidden, so QTRY comparisons keep waiting until the message
  // actually shows.
  QString message() { return shell_->nav().messageBar()->isShowing() ? shell_->nav().messageBar()->text() : QString(); }

 private slots:
  void init() {
    shell_ = std::make_unique<HomeShell>(QSize(900, 700));
    share_ = std::make_shared<FakeShare>();
    // The override is installed before the history tab is selected, so the page shares through
    // FakeShare.
    shell_->container().overrideWith<platform::ShareFacility>(shareFacilityProvider, share_);
    shell_->home()->selectHomeTab(int(HomeTab::history));
    QCoreApplication::processEvents();
  }
  void cleanup() { shell_.reset(); }

  void chipsFromEntriesAndFavourites_data() {
    QTest::addColumn<QList<ClipboardEntry>>("entries");
    QTest::addColumn<QList<FavoriteDevice>>("favorites");
    QTest::addColumn<QStringList>("expected");
    // Every entry gets the text "t"; only fingerprints and aliases matter for chips.
    const auto e = [](QString id, std::optional<QString> fp, std::optional<QString> alias = std::nullopt) {
      return entryOf(std::move(id), QStringLiteral("t"), std::move(fp), std::move(alias));
    };
    QTest::newRow("empty") << QList<ClipboardEntry>{} << QList<FavoriteDevice>{} << QStringList{};
    // Two entries share one fingerprint and the newest one's alias wins; a peer with no alias is
    // labelled "Unknown".
    QTest::newRow("alias of the newest entry, else Unknown")
        << QList<ClipboardEntry>{e("1", kFpA, "New A"), e("2", kFpA, "Old A"), e("3", kFpB)}
        << QList<FavoriteDevice>{} << QStringList{"New A", "Unknown"};
    // Favourite names beat entry aliases, and an edited alias beats the favourite's own alias.
    QTest::newRow("favourite names win, edited first")
        << QList<ClipboardEntry>{e("1", kFpA, "entry A"), e("2", kFpB, "entry B")}
        << QList<FavoriteDevice>{favoriteWith(kFpA, "fav A", "Mine"), favoriteWith(kFpB, "fav B")}
        << QStringList{"Mine", "fav B"};
    // Favourites lead in the favourites list's order, and other peers follow after them.
    QTest::newRow("favourites first, in their order")
        << QList<ClipboardEntry>{e("1", kFpC, "C"), e("2", kFpA, "A"), e("3", kFpB, "B")}
        << QList<FavoriteDevice>{favoriteWith(kFpB, "B"), favoriteWith(kFpA, "A")} << QStringList{"B", "A", "C"};
    // Entries without a fingerprint collapse into one chip with the own-device label, placed last.
    QTest::newRow("own entries give the last chip")
        << QList<ClipboardEntry>{e("1", std::nullopt), e("2", kFpA, "A"), e("3", std::nullopt)}
        << QList<FavoriteDevice>{} << QStringList{"A", "This Device"};
  }
  void chipsFromEntriesAndFavourites() {
    QFETCH(QList<ClipboardEntry>, entries);
    QFETCH(QList<FavoriteDevice>, favorites);
    QFETCH(QStringList, expected);
    // "Unknown" and "This Device" are the fallback labels; DeviceType::linux becomes the own
    // chip's device type.
    const auto chips = buildHistoryChips(entries, favorites, "Unknown", "This Device", DeviceType::linux);
    QCOMPARE(labels(chips), expected);
    for (const HistoryChip& chip : chips) {
      const bool favorite = std::any_of(favorites.begin(), favorites.end(),
                                        [&](const FavoriteDevice& f) { return f.fingerprint == chip.fingerprint; });
      // Only favourite chips and the own chip carry a device type; chips for other peers have
      // none.
      QCOMPARE(chip.deviceType.has_value(), favorite || !chip.fingerprint);
    }
  }

  void choosingTheChip_data() {
    QTest::addColumn<int>("chipCount");
    QTest::addColumn<int>("memoryIndex");
    QTest::addColumn<int>("memoryCount");
    // A QString column cannot hold an empty optional, so "-" stands for no fingerprint.
    QTest::addColumn<QString>("memoryFingerprint");  // "-" for none
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("expectedMemoryIndex");
    // The chips are A, B, (own) in that order.
    QTest::newRow("fresh, several chips: all") << 3 << -1 << 0 << "-" << -1 << -1;
    // A lone chip is chosen automatically, and its index is saved into memory.
    QTest::newRow("one chip is chosen by itself") << 1 << -1 << 0 << "-" << 0 << 0;
    // The saved fingerprint is B, now at position 1; the chip is found there while memory.index
    // stays 0.
    QTest::newRow("found again by fingerprint") << 3 << 0 << 3 << kFpB << 1 << 0;
    // Fingerprint C is among no chips, so the choice falls back to "All" and memory resets.
    QTest::newRow("fingerprint gone: all") << 3 << 1 << 3 << kFpC << -1 << -1;
    // The choice was saved while only one chip existed; with two chips it falls back to "All".
    QTest::newRow("chosen with one chip, now two: all") << 2 << 0 << 1 << kFpA << -1 << -1;
    // The own chip has no fingerprint, so memory without one matches it at index 2.
    QTest::newRow("own chip: absent equals absent") << 3 << 2 << 3 << "-" << 2 << 2;
  }
  void choosingTheChip() {
    QFETCH(int, chipCount);
    QFETCH(int, memoryIndex);
    QFETCH(int, memoryCount);
    QFETCH(QString, memoryFingerprint);
    QFETCH(int, expected);
    QFETCH(int, expectedMemoryIndex);
    // The third chip is the own chip: no fingerprint, but a device type.
    const QList<HistoryChip> all{{kFpA, "A", std::nullopt}, {kFpB, "B", std::nullopt}, {std::nullopt, "Own", DeviceType::linux}};
    const QList<HistoryChip> chips = all.mid(0, chipCount);
    HistoryChipMemory memory{memoryIndex, memoryCount,
                             memoryFingerprint == "-" ? std::nullopt : std::optional<QString>(memoryFingerprint),
                             QStringLiteral("x")};
    QCOMPARE(chooseHistoryChip(chips, memory), expected);
    QCOMPARE(memory.index, expectedMemoryIndex);
    // Falling back to "All" must leave the memory equal to a default-constructed one.
    if (expected == -1) QCOMPARE(memory, HistoryChipMemory{});
  }

  void datesInTheLanguagesFormat_data() {
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    // The English time puts a narrow no-break space (U+202F) before PM.
    QTest::newRow("en") << "en" << "1/2/2026" << QString("3:04") + QChar(0x202F) + "PM";
    QTest::newRow("de") << "de" << "2.1.2026" << "15:04";
    QTest::newRow("ja") << "ja" << "2026/1/2" << "15:04";
  }
  // The list shows the focus on its current entry after Tab, and nowhere after a click: the
  // window drew a ring round the whole list beside it, and the entry kept its ring after clicks.
  void focusShowsOnTheCurrentEntryOnly() {
    setHistory({entryOf("1", "first text"), entryOf("2", "second text")});
    QListView* list = page()->listView();
    QTRY_VERIFY(list->isVisible());
    const ColorScheme& s = shell_->root->theme().scheme;
    const auto ringPixels = [&] { return pixelsNear(list->viewport()->grab().toImage(), s.primary); };
    const int before = ringPixels();
    // Walks back along the focus chain to the nearest visible widget that takes focus, so one Tab
    // press lands on the list.
    QWidget* previous = list->previousInFocusChain();
    while (!previous->isVisible() || previous->focusPolicy() == Qt::NoFocus) previous = previous->previousInFocusChain();
    previous->setFocus(Qt::TabFocusReason);
    // Tab is sent through the window handle, as a real key press would arrive.
    QTest::keyClick(shell_->root->windowHandle(), Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list));
    // The window-wide focus ring must have no target; the ring on the list comes from its own
    // painting.
    QVERIFY(!shell_->root->focusRing().target());
    // More than 1000 extra primary-coloured pixels in the viewport shows a ring was drawn around
    // the current entry.
    QTRY_VERIFY(ringPixels() > before + 1000);
    // A press in the window, as a user's: the window sees it before the list.
    const QPoint row = list->viewport()->mapTo(shell_->root.get(), rowCenter(1));
    // Clicks through the window handle at the row's position, mapped into window coordinates.
    QTest::mouseClick(shell_->root->windowHandle(), Qt::LeftButton, {}, row);
    // The row under the pointer takes its hover colour: a ring is some thousand pixels more.
    QTRY_VERIFY(ringPixels() < before + 1000);
  }

  void datesInTheLanguagesFormat() {
    QFETCH(QString, tag);
    QFETCH(QString, date);
    QFETCH(QString, time);
    const AppLocale locale = *appLocaleFromTag(tag);
    // The second argument pair gives an offset of 3600 seconds from UTC.
    const QDateTime at(QDate(2026, 1, 2), QTime(15, 4), Qt::OffsetFromUTC, 3600);
    // "yMd" and "jm" are pattern skeletons: a numeric date, and hour and minute in the locale's
    // preferred clock.
    QCOMPARE(DateTimeFormatter(locale, "yMd").format(at), date);
    QCOMPARE(DateTimeFormatter(locale, "jm").format(at), time);
  }

  void emptyHistory() {
    setHistory({});
    // Empty history shows a single checked "Empty" chip and the placeholder in place of the list.
    QCOMPARE(chipTexts(), QStringList{"Empty*"});
    QVERIFY(page()->placeholder()->isVisible());
    QVERIFY(!page()->listView()->isVisible());
  }

  // One peer: its chip alone, chosen, and headers without a label; a second peer brings "All" back.
  void chipsFollowThePeers() {
    // Both entries come from one peer; the first is marked pasted, the second is not.
    setHistory({entryOf("1", "one", kFpA, "Anna", true), entryOf("2", "two", kFpA, "Anna", false)});
    QCOMPARE(chipTexts(), QStringList{"Anna*"});
    // With one peer the header carries no name; the pasted entry starts with ↑ and the other with
    // ↓.
    QVERIFY(page()->headerOf(page()->shownEntries()[0]).startsWith(QStringLiteral("↑ • ")));
    QVERIFY(page()->headerOf(page()->shownEntries()[1]).startsWith(QStringLiteral("↓ • ")));
    testing::await(history().addHistoryEntry(entryOf("3", "three", kFpB, "Bert")));
    QCoreApplication::processEvents();
    // A second peer brings back the "All" chip, checked, with the newest peer's chip first.
    QCOMPARE(chipTexts(), (QStringList{"All*", "Bert", "Anna"}));
    QCOMPARE(shownIds(), (QStringList{"3", "1", "2"}));
    // Under "All" the header is prefixed with the device name.
    QVERIFY(page()->headerOf(page()->shownEntries()[0]).startsWith(QStringLiteral("Bert ↓ • ")));
  }

  // A chip filters the list; the choice survives a new page and reaches the clear button.
  void filterByChip() {
    setHistory({entryOf("1", "a1", kFpA, "Anna"), entryOf("2", "own"), entryOf("3", "b1", kFpB, "Bert"),
                entryOf("4", "a2", kFpA, "Anna")});
    // Chips come out as "All", then peers in order of their newest entry, then this device.
    QCOMPARE(chipTexts(), (QStringList{"All*", "Anna", "Bert", "This Device"}));
    // chips()[1] is the first peer's chip; clicking it filters the list to that peer's entries.
    QTest::mouseClick(page()->chipRow()->chips()[1], Qt::LeftButton);
    QCOMPARE(chipTexts(), (QStringList{"All", "Anna*", "Bert", "This Device"}));
    QCOMPARE(shownIds(), (QStringList{"1", "4"}));
    // A filtered list leaves the name out of the header, so it starts with the arrow.
    QVERIFY(page()->headerOf(page()->shownEntries()[0]).startsWith(QStringLiteral("↓")));
    auto choice = chosenHistoryDevice(page());
    QVERIFY(choice);
    QCOMPARE(choice->fingerprint, kFpA);
    QCOMPARE(choice->name, QStringLiteral("Anna"));

    // A favourite added meanwhile moves to the front; Anna stays chosen by her fingerprint.
    shell_->setFavorites({favoriteWith(kFpB, "Bert")});
    QCoreApplication::processEvents();
    QCOMPARE(chipTexts(), (QStringList{"All", "Bert", "Anna*", "This Device"}));

    // A fresh page built on the same home reads the stored choice, now at chip index 1.
    HistoryPage again(*shell_->home());
    QCOMPARE(again.selectedChip(), 1);

    // chips()[3] is this device's chip.
    QTest::mouseClick(page()->chipRow()->chips()[3], Qt::LeftButton);
    QCOMPARE(shownIds(), QStringList{"2"});
    QVERIFY(!chosenHistoryDevice(page()));  // this device: the whole history is cleared
    // Back to "All": all four entries show again.
    QTest::mouseClick(page()->chipRow()->chips()[0], Qt::LeftButton);
    QCOMPARE(shownIds().size(), 4);
  }

  void clickPutsTheEntryBack() {
    setHistory({entryOf("1", "first text"), entryOf("2", "second text")});
    clickRow(1);
    // The clipboard content is a standard container, hence size_t in the comparison.
    QTRY_COMPARE(shell_->peer.clipboard->content.size(), size_t(1));
    QCOMPARE(shell_->peer.clipboard->content[0]->text(), QStringLiteral("second text"));
    QTRY_COMPARE(message(), QStringLiteral("Copied to clipboard"));
    // A plain click copies the entry without entering selection mode.
    QVERIFY(!page()->isSelecting());
  }

  void selectionWithLongPressAndClicks() {
    setHistory({entryOf("1", "a"), entryOf("2", "b"), entryOf("3", "c")});
    longPressRow(1);
    QVERIFY(page()->isSelecting());
    QCOMPARE(page()->selection(), QStringList{"2"});
    QVERIFY(page()->selectionBar()->isVisible());
    QVERIFY(!named<QToolButton>(shell_->home(), "HomeFab")->isVisible());  // the bar takes its place
    QCOMPARE(page()->selectionBar()->countLabel()->text(), QStringLiteral("1 of 3 selected"));
    // The long press must only select; nothing reaches the clipboard.
    QVERIFY(shell_->peer.clipboard->content.empty());  // the long press copied nothing
    clickRow(0);
    // The selection keeps the order of selecting, not list order.
    QCOMPARE(page()->selection(), (QStringList{"2", "1"}));
    // A long press on an already selected row keeps it selected rather than toggling it off.
    longPressRow(0);  // already selected: stays
    QCOMPARE(page()->selection(), (QStringList{"2", "1"}));
    QCOMPARE(page()->selectionBar()->countLabel()->text(), QStringLiteral("2 of 3 selected"));
    // Emits the link signal directly; select-all lists the ids in list order.
    page()->selectionBar()->selectAllLink()->linkActivated("all");
    QCOMPARE(page()->selection(), (QStringList{"1", "2", "3"}));
    QVERIFY(shell_->peer.clipboard->content.empty());
    // On another tab the floating button returns; coming back hides it again, since the selection
    // survives the tab switch.
    shell_->home()->selectHomeTab(int(HomeTab::clipboard));
    QVERIFY(named<QToolButton>(shell_->home(), "HomeFab")->isVisible());
    shell_->home()->selectHomeTab(int(HomeTab::history));
    QVERIFY(!named<QToolButton>(shell_->home(), "HomeFab")->isVisible());
    page()->endHistorySelection();
    QVERIFY(named<QToolButton>(shell_->home(), "HomeFab")->isVisible());
  }

  // The rows go on under the selection bar, and the last one can be scrolled above it.
  void lastEntryScrollsAboveTheBar_data() {
    QTest::addColumn<int>("count");
    QTest::newRow("a long list") << 20;
    QTest::newRow("a list that fits") << 3;
  }
  void lastEntryScrollsAboveTheBar() {
    QFETCH(int, count);
    QList<ClipboardEntry> entries;
    for (int i = 0; i < count; ++i) entries << entryOf(QString::number(i), QStringLiteral("text %1").arg(i));
    setHistory(entries);
    longPressRow(0);
    QVERIFY(page()->selectionBar()->isVisible());
    QListView* list = page()->listView();
    // The viewport reaches the page's bottom, so rows run on beneath the selection bar.
    QCOMPARE(list->viewport()->mapTo(page(), QPoint(0, list->viewport()->height())).y(), page()->height());
    // Scrolls to the end before measuring where the last row sits.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    const QRect last = list->visualRect(list->model()->index(count - 1, 0));
    const int lastBottom = list->viewport()->mapTo(page(), last.bottomLeft()).y();
    QVERIFY2(lastBottom < page()->selectionBar()->geometry().top(),
             qPrintable(QStringLiteral("%1 %2").arg(lastBottom).arg(page()->selectionBar()->geometry().top())));
    // Without the bar the room shrinks to what clears the floating button.
    const int selecting = list->verticalScrollBar()->maximum();
    page()->endHistorySelection();
    QCoreApplication::processEvents();
    QVERIFY(page()->listView()->bottomSpace() < HistoryPage::kBarSpace);
    // The maximum shrinks by kBarSpace less the new bottomSpace, clamped at 0 for a list that
    // fits.
    QCOMPARE(list->verticalScrollBar()->maximum(),
             std::max(0, selecting - HistoryPage::kBarSpace + page()->listView()->bottomSpace()));
  }

  void rightClickAndKeyboardStartSelection() {
    setHistory({entryOf("1", "a"), entryOf("2", "b")});
    QWidget* viewport = page()->listView()->viewport();
    // A mouse-type context menu event is sent straight to the viewport, standing for a right click
    // on row 1.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, rowCenter(1), viewport->mapToGlobal(rowCenter(1)));
    QCoreApplication::sendEvent(viewport, &menu);
    QCOMPARE(page()->selection(), QStringList{"2"});
    // Escape on the list ends selection mode.
    QTest::keyClick(page()->listView(), Qt::Key_Escape);
    QVERIFY(!page()->isSelecting());
    page()->listView()->setFocus();
    page()->listView()->setCurrentIndex(page()->listView()->model()->index(0, 0));
    // Space on the current row starts a selection with that row.
    QTest::keyClick(page()->listView(), Qt::Key_Space);
    QCOMPARE(page()->selection(), QStringList{"1"});
    // Ctrl+A extends the selection to every row.
    QTest::keyClick(page()->listView(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(page()->selection(), (QStringList{"1", "2"}));
  }

  // Every way out of selection mode leaves it off, the selection empty and the bar closed.
  void waysSelectionEnds_data() {
    QTest::addColumn<QString>("way");
    // One data row per way out of selection mode; waysSelectionEnds branches on its name.
    for (const char* way : {"close button", "chip change", "last unselected", "confirmed delete", "files shared",
                            "text shared though dismissed", "share error", "entry vanished", "escape"})
      QTest::newRow(way) << QString::fromLatin1(way);
  }
  void waysSelectionEnds() {
    QFETCH(QString, way);
    // Only the first image is written to disk; "gone.png" never exists, so that entry's share must
    // fail.
    writeHistoryFile("img.png", pngBytes({40, 30}));
    ClipboardEntry image = entryOf("img", std::nullopt, kFpA, "Anna");
    image.imageFile = QStringLiteral("img.png");
    ClipboardEntry broken = entryOf("broken", std::nullopt, kFpA, "Anna");
    broken.imageFile = QStringLiteral("gone.png");
    setHistory({image, entryOf("t1", "one", kFpA, "Anna"), entryOf("t2", "two", kFpB, "Bert"), broken});
    // Row numbers follow the setHistory order, with the newest entry first.
    const int imageRow = 0, textRow = 1, brokenRow = 3;
    // For the dismissed-share case the selection holds only a text entry, so just text is shared.
    longPressRow(way == "text shared though dismissed" ? textRow : imageRow);
    QVERIFY(page()->isSelecting());
    // Reset for every row; only the dismissed case changes it below.
    share_->result = platform::ShareResult::success;
    if (way == "close button") {
      QTest::mouseClick(page()->selectionBar()->closeButton(), Qt::LeftButton);
    } else if (way == "chip change") {
      QTest::mouseClick(page()->chipRow()->chips()[1], Qt::LeftButton);
    } else if (way == "last unselected") {
      // Clicking the only selected row unselects it, and an empty selection ends the mode.
      clickRow(imageRow);
    } else if (way == "confirmed delete") {
      QTest::mouseClick(page()->selectionBar()->deleteButton(), Qt::LeftButton);
      ConfirmDialog* dialog = confirmDialog();
      QVERIFY(dialog);
      QTest::mouseClick(named<QPushButton>(dialog, "OkButton"), Qt::LeftButton);
    } else if (way == "files shared") {
      QTest::mouseClick(page()->selectionBar()->shareButton(), Qt::LeftButton);
    } else if (way == "text shared though dismissed") {
      share_->result = platform::ShareResult::dismissed;
      QTest::mouseClick(page()->selectionBar()->shareButton(), Qt::LeftButton);
    } else if (way == "share error") {
      // Adds the broken image to the selection; the share fails, and the message names the missing
      // file.
      clickRow(brokenRow);
      QTest::mouseClick(page()->selectionBar()->shareButton(), Qt::LeftButton);
      QTRY_VERIFY(message().contains(QStringLiteral("gone.png")));
    } else if (way == "entry vanished") {
      // Clearing the history removes the selected entries out from under the page.
      testing::await(history().clearHistory());
    } else if (way == "escape") {
      QTest::keyClick(page()->listView(), Qt::Key_Escape);
    }
    QTRY_VERIFY(!page()->isSelecting());
    QVERIFY(page()->selection().isEmpty());
    // After leaving selection mode the bar is destroyed, not just hidden.
    QVERIFY(!page()->selectionBar());
  }

  void declinedDeleteKeepsSelection() {
    setHistory({entryOf("1", "a"), entryOf("2", "b")});
    longPressRow(0);
    QTest::mouseClick(page()->selectionBar()->deleteButton(), Qt::LeftButton);
    ConfirmDialog* dialog = confirmDialog();
    QVERIFY(dialog);
    // The confirm dialog must carry some non-empty label text.
    QCOMPARE(dialog->findChild<QLabel*>()->text().isEmpty(), false);
    QTest::mouseClick(named<QPushButton>(dialog, "CancelButton"), Qt::LeftButton);
    QTRY_VERIFY(!shell_->root->findChild<ConfirmDialog*>());
    QVERIFY(page()->isSelecting());
    // Cancelling the dialog keeps both entries and leaves selection mode on.
    QCOMPARE(history().state().size(), 2);
  }

  void deleteSelectedMessage_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one") << 1 << "Deleted permanently";
    QTest::newRow("three") << 3 << "(3) Deleted permanently";
  }
  void deleteSelectedMessage() {
    QFETCH(int, count);
    QFETCH(QString, expected);
    // The first entry keeps its full text in long.txt; deleting it must remove that file too.
    writeHistoryFile("long.txt", "the long text");
    ClipboardEntry withFile = entryOf("1", "the lo");
    withFile.textFile = QStringLiteral("long.txt");
    setHistory({withFile, entryOf("2", "b"), entryOf("3", "c"), entryOf("4", "d")});
    longPressRow(0);
    // The long press selects row 0, and each click adds one more row, up to count rows.
    for (int row = 1; row < count; ++row) clickRow(row);
    QTest::mouseClick(page()->selectionBar()->deleteButton(), Qt::LeftButton);
    ConfirmDialog* dialog = confirmDialog();
    QVERIFY(dialog);
    QTest::mouseClick(named<QPushButton>(dialog, "OkButton"), Qt::LeftButton);
    // A single deletion reads "Deleted permanently"; several are prefixed with their count, as in
    // "(3) Deleted permanently".
    QTRY_COMPARE(message(), expected);
    QCOMPARE(history().state().size(), 4 - count);
    QVERIFY(!QFile::exists(QDir(shell_->peer.historyPath()).filePath("long.txt")));
  }

  // One image and two texts: the image is shared with the texts joined by a line feed, the full
  // text of a long entry read from its file.
  void shareImageWithTexts() {
    const QString imagePath = writeHistoryFile("pic.png", pngBytes({20, 20}));
    writeHistoryFile("full.txt", "the whole long text");
    ClipboardEntry image = entryOf("img", std::nullopt);
    image.imageFile = QStringLiteral("pic.png");
    ClipboardEntry longText = entryOf("long", "the whole");
    longText.textFile = QStringLiteral("full.txt");
    setHistory({entryOf("short", "short one"), image, longText});
    // Selects the long text, then the image, then the short text.
    longPressRow(2);
    clickRow(1);
    clickRow(0);
    share_->result = platform::ShareResult::dismissed;
    QTest::mouseClick(page()->selectionBar()->shareButton(), Qt::LeftButton);
    QTRY_COMPARE(share_->calls.size(), 1);
    QCOMPARE(share_->calls[0].files, QStringList{imagePath});
    // The image goes as a file, and the texts are joined by a line feed in selection order, the
    // long one read from its file.
    QCOMPARE(share_->calls[0].text, std::optional<QString>("the whole long text\nshort one"));
    // A dismissed share of a selection that includes an image keeps selection mode on.
    QVERIFY(page()->isSelecting());  // dismissed: selection mode stays
  }

  void entryMenuShareAndDelete() {
    const QString path = writeHistoryFile("menu.png", pngBytes({10, 10}));
    ClipboardEntry image = entryOf("img", std::nullopt);
    image.imageFile = QStringLiteral("menu.png");
    setHistory({entryOf("t", "text"), image});
    auto* menu = page()->entryMenu();
    // Queued before the menu opens: 100 ms later it triggers the first action, share, and closes
    // the menu.
    QTimer::singleShot(100, menu, [menu] { menu->actions()[0]->trigger(); menu->close(); });
    page()->openEntryMenu(1, QPoint(100, 100));
    QTRY_COMPARE(share_->calls.size(), 1);
    QCOMPARE(share_->calls[0].files, QStringList{path});
    // The second action deletes; it removes the entry without a confirm dialog and deletes its
    // image file.
    QTimer::singleShot(100, menu, [menu] { menu->actions()[1]->trigger(); menu->close(); });
    page()->openEntryMenu(1, QPoint(100, 100));
    QTRY_COMPARE(history().state().size(), 1);
    QVERIFY(!shell_->root->findChild<ConfirmDialog*>());
    QVERIFY(!QFile::exists(path));
  }

  // Nothing on the desktop can show what is shared: the user is told, by the menu and the bar.
  void unavailableShareIsSaid() {
    setHistory({entryOf("t", "text"), entryOf("u", "more")});
    // Every share now reports that nothing could show it.
    share_->result = platform::ShareResult::unavailable;
    auto* menu = page()->entryMenu();
    QTimer::singleShot(100, menu, [menu] { menu->actions()[0]->trigger(); menu->close(); });
    page()->openEntryMenu(0, QPoint(100, 100));
    QTRY_COMPARE(share_->calls.size(), 1);
    QCOMPARE(share_->calls[0].text, std::optional<QString>("text"));
    // The entry menu's share reports the failure in the message bar.
    QTRY_COMPARE(message(), QStringLiteral("Could not open a folder to show the file"));
    shell_->nav().messageBar()->dismiss();
    longPressRow(1);
    // The selection bar's share reports the same message for a second call.
    QTest::mouseClick(page()->selectionBar()->shareButton(), Qt::LeftButton);
    QTRY_COMPARE(share_->calls.size(), 2);
    QTRY_COMPARE(message(), QStringLiteral("Could not open a folder to show the file"));
  }

  // Files that are missing, not images or huge images: an error icon or a small thumbnail.
  void thumbnails_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<int>("maxWidth");
    // An empty bytes cell writes no file; the markers "big", "half" and "folder" are replaced in
    // thumbnails().
    QTest::newRow("missing") << "none.png" << QByteArray() << true << 0;
    QTest::newRow("not an image") << "text.png" << QByteArray("hello, not a picture") << true << 0;
    // A name that climbs out of the history folder must fail like a missing file.
    QTest::newRow("outside the folder") << "../escape.png" << QByteArray() << true << 0;
    QTest::newRow("unreadable: a folder by that name") << "folder.png" << QByteArray("folder") << true << 0;
    QTest::newRow("cut short") << "half.png" << QByteArray("half") << true << 0;
    // A 3000 by 2000 image must decode to a thumbnail kImageWidth wide.
    QTest::newRow("large image") << "big.png" << QByteArray("big") << false << HistoryPage::kImageWidth;
  }
  void thumbnails() {
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, failed);
    QFETCH(int, maxWidth);
    if (bytes == "big") bytes = pngBytes({3000, 2000});
    // The first 60 bytes of a valid PNG give a cut-short file that fails to decode.
    if (bytes == "half") bytes = pngBytes({400, 300}).left(60);
    // A folder created with the file's name cannot be read as an image.
    if (bytes == "folder")
      QVERIFY(QDir(shell_->peer.historyPath()).mkdir(file));
    else if (!bytes.isEmpty())
      writeHistoryFile(file, bytes);
    ClipboardEntry image = entryOf("img", std::nullopt);
    image.imageFile = file;
    setHistory({image, entryOf("t", "text")});
    std::optional<HistoryThumbnails::Thumbnail> thumb;
    // Thumbnails decode in the background, so the call is polled until it returns a value, at
    // device pixel ratio 1.0.
    QTRY_VERIFY((thumb = page()->thumbnail(page()->shownEntries()[0], 1.0)).has_value());
    QCOMPARE(thumb->failed, failed);
    if (!failed) {
      QCOMPARE(thumb->pixmap.width(), maxWidth);
      // The 3:2 source keeps its ratio: a width of w gives a height of w * 2 / 3 in integer
      // arithmetic.
      QCOMPARE(thumb->pixmap.height(), maxWidth * 2 / 3);
    }
    // After a thumbnail failure, a click still copies the text entry.
    clickRow(1);  // the page stays usable
    QTRY_COMPARE(message(), QStringLiteral("Copied to clipboard"));
  }

  // A 200 MB text and its HTML in files: the tab shows the entry's first characters and reads
  // nothing of either file until the entry is used.
  void hugeTextFileIsNotRead() {
    // 200 MiB for each of the two files.
    const qint64 huge = 200LL * 1024 * 1024;
    for (const char* name : {"huge.txt", "huge.html"}) {
      QFile file(QDir(shell_->peer.historyPath()).filePath(name));
      QVERIFY(file.open(QIODevice::WriteOnly));
      QVERIFY(file.resize(huge));  // sparse: no disk is used
    }
    ClipboardEntry entry = entryOf("huge", QString(512, QLatin1Char('h')));
    entry.textFile = QStringLiteral("huge.txt");
    entry.htmlFile = QStringLiteral("huge.html");
    // Reads the process's byte count before the history is loaded.
    const qint64 before = bytesReadByProcess();
    setHistory({entry, entryOf("2", "small")});
    QTest::qWait(100);
    // Waits briefly, then forces a paint, so any lazy load triggered by drawing would already have
    // happened.
    page()->listView()->viewport()->repaint();
    QCOMPARE(page()->shownEntries().size(), 2);
    // The row stays under 200 px, showing only the entry's stored first characters.
    QVERIFY(page()->listView()->visualRect(page()->listView()->model()->index(0, 0)).height() < 200);
    const qint64 read = bytesReadByProcess() - before;
    // Under 4 MiB read in total, far below the 200 MiB of either file, so neither file was read
    // through.
    QVERIFY2(read < 4 * 1024 * 1024, qPrintable(QString::number(read)));
  }

  // An entry whose text file is gone or cannot be read: the tab shows its first characters, a
  // click says why it cannot be copied, and a shared selection leaves its text out.
  void unreadableTextFiles_data() {
    QTest::addColumn<bool>("folder");  // the name is a folder, not a missing file
    QTest::newRow("missing") << false;
    QTest::newRow("a folder by that name") << true;
  }
  void unreadableTextFiles() {
    QFETCH(bool, folder);
    // A folder bearing the file's name exists but cannot be read as text.
    if (folder) QVERIFY(QDir(shell_->peer.historyPath()).mkdir("long.txt"));
    ClipboardEntry entry = entryOf("long", "the first characters");
    entry.textFile = QStringLiteral("long.txt");
    setHistory({entry, entryOf("short", "short one")});
    clickRow(0);
    // The click reports an error naming the file, and nothing is copied.
    QTRY_VERIFY2(message().contains(QStringLiteral("long.txt")), qPrintable(message()));
    QVERIFY(shell_->peer.clipboard->content.empty());
    longPressRow(0);
    clickRow(1);
    QTest::mouseClick(page()->selectionBar()->shareButton(), Qt::LeftButton);
    QTRY_COMPARE(share_->calls.size(), 1);
    // The unreadable entry is left out, so the share carries no files and only the short text.
    QCOMPARE(share_->calls[0].files, QStringList{});
    QCOMPARE(share_->calls[0].text, std::optional<QString>("short one"));
  }

  // Device names that are long or carry an ampersand: the chip shows the name as it is, cut to
  // a width, with the whole name as its tooltip.
  void chipNames() {
    // 500 characters, far wider than a chip.
    const QString longName(500, QLatin1Char('N'));
    setHistory({entryOf("1", "a", kFpA, longName), entryOf("2", "b", kFpB, "Tom & Jerry")});
    const QList<QPushButton*> chips = page()->chipRow()->chips();
    QCOMPARE(chips.size(), 3);
    // Ends with an ellipsis (U+2026), and the tooltip and accessible name keep the whole name.
    QVERIFY(chips[1]->text().endsWith(QChar(0x2026)));
    QCOMPARE(chips[1]->toolTip(), longName);
    QCOMPARE(chips[1]->accessibleName(), longName);
    QVERIFY(chips[1]->sizeHint().width() < 300);
    // The doubled '&' in the button text draws as a single '&' without binding a shortcut.
    QCOMPARE(chips[2]->text(), QStringLiteral("Tom && Jerry"));  // shown with its "&", no shortcut
    // A name that fits gets no tooltip.
    QVERIFY(chips[2]->toolTip().isEmpty());
    QTest::mouseClick(chips[1], Qt::LeftButton);
    // The shortened chip still filters by its peer.
    QCOMPARE(shownIds(), QStringList{"1"});
  }

  // The first chip starts where the tiles start in a wide window, and by their text in a narrow one.
  void chipsLineUpWithTheList_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("wide") << QSize(1200, 700);
    QTest::newRow("just wide") << QSize(600, 700);
    QTest::newRow("narrow") << QSize(420, 700);
  }
  void chipsLineUpWithTheList() {
    QFETCH(QSize, size);
    // Resizes the window before filling the history, so the layout uses the new width.
    shell_->resize(size);
    setHistory({entryOf("1", "a", kFpA, "Anna"), entryOf("2", "b", kFpB, "Bert")});
    // Gives the layout time to settle before positions are read.
    QTest::qWait(50);
    const QRect row = page()->listView()->visualRect(page()->listView()->model()->index(0, 0));
    const QRect tile = page()->delegate()->tileRect(row);
    const int tileLeft = page()->listView()->viewport()->mapTo(page(), tile.topLeft()).x();
    const int chipLeft = page()->chipRow()->chips()[0]->mapTo(page(), QPoint()).x();
    // In a wide layout the first chip lines up with the tile's left edge; otherwise it sits 15 px
    // further in.
    QCOMPARE(chipLeft, page()->isWide() ? tileLeft : tileLeft + 15);
  }

  // Decodes of rows scrolled away before their turn are dropped; the rows get their thumbnails
  // when they are shown again, also when they come back before the drop is done.
  void thumbnailsOfRowsScrolledAway() {
    QList<ClipboardEntry> entries;
    for (int i = 0; i < 40; ++i) {
      const QString name = QStringLiteral("img%1.png").arg(i);
      writeHistoryFile(name, pngBytes({60, 40}));
      ClipboardEntry e = entryOf(QString::number(i), std::nullopt);
      e.imageFile = name;
      entries << e;
    }
    // The workers are kept busy while the list is drawn and scrolled.
    QThreadPool* pool = &page()->thumbnails().decodePool();
    const int threads = pool->maxThreadCount();
    // With one worker thread, the blocking task queued next holds it until released, so every
    // decode request waits in the queue.
    pool->setMaxThreadCount(1);
    QSemaphore release;
    pool->start([&release] { release.acquire(); });
    setHistory(entries);
    QListView* list = page()->listView();
    list->viewport()->repaint();
    // Painting the first rows queued decodes that cannot run yet.
    QVERIFY(page()->thumbnails().pendingDecodes() > 0);
    QScrollBar* bar = list->verticalScrollBar();
    // Scrolling to the end makes the queued decodes of the first rows stale.
    bar->setValue(bar->maximum());
    list->viewport()->repaint();
    // Scrolls back before the worker is freed, so rows whose decodes were dropped are visible
    // again.
    bar->setValue(0);  // back before the dropped ones had their turn
    list->viewport()->repaint();
    release.release();
    QTRY_COMPARE(page()->thumbnails().pendingDecodes(), 0);
    // Restores the pool's thread count for the rest of the test.
    pool->setMaxThreadCount(threads);
    // Some decodes were skipped, and fewer than one per image ran.
    QVERIFY(page()->thumbnails().decodesSkipped() > 0);
    QVERIFY(page()->thumbnails().decodesRun() < 40);
    // Each row on screen has its thumbnail once the decodes its drawing asked for are done.
    for (int value : {0, bar->maximum() / 2, bar->maximum(), 0}) {
      bar->setValue(value);
      list->viewport()->repaint();
      QTRY_COMPARE(page()->thumbnails().pendingDecodes(), 0);
      const QModelIndex shown = list->indexAt(list->viewport()->rect().center());
      QVERIFY(shown.isValid());
      const auto thumb = page()->thumbnail(page()->shownEntries()[shown.row()], list->devicePixelRatioF());
      QVERIFY2(thumb && !thumb->failed, qPrintable(QString::number(value)));
    }
  }

  // A long device name and a long text stay on their lines.
  void longTextsAreCut() {
    // A 200000-character text and a 500-character device name.
    setHistory({entryOf("1", QString(200000, QLatin1Char('x')), kFpA, QString(500, QLatin1Char('N'))),
                entryOf("2", "b", kFpB, "B")});
    const QRect first = page()->listView()->visualRect(page()->listView()->model()->index(0, 0));
    const QRect second = page()->listView()->visualRect(page()->listView()->model()->index(1, 0));
    QVERIFY(first.height() < 200);
    // The huge text still gives a row under 200 px, only somewhat taller than the short entry's.
    QVERIFY(second.height() < first.height());
    // headerOf still starts with the whole name, so the header text itself is not shortened.
    QVERIFY(page()->headerOf(page()->shownEntries()[0]).startsWith(QString(500, QLatin1Char('N'))));
  }
};

// Generates main() for this suite; the moc include is needed because the Q_OBJECT class is defined
// in this .cpp file.
QTEST_MAIN(TestHistoryPage)
#include "test_history_page.moc"
