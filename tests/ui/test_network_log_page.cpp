// The network log and info page: the live log with its copy and clear, the information rows,
// their copied form and the reset of all data.

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QtTest>

#include <qcoro/qcorotimer.h>

#include "UiTestSupport.h"
#include "core/Persistence.h"
#include "core/Providers.h"
#include "core/SettingsState.h"
#include "network/discovery/DiscoveryProviders.h"
#include "network/state/NetworkLog.h"
#include "tests/support/AwaitTask.h"
#include "ui/dialogs/Frames.h"
#include "ui/pages/networklog/LogLineDelegate.h"
#include "ui/pages/networklog/LogView.h"
#include "ui/pages/networklog/NetworkLogModel.h"
#include "ui/pages/networklog/NetworkLogPage.h"
#include "ui/theme/AppTheme.h"
#include "tests/support/Widgets.h"

using qb::testing::named;
using namespace qb;
using namespace qb::test;
using namespace std::chrono_literals;

namespace {

// A fixed date with a chosen local time, so a line's prefix depends only on h, m and s: (9, 5, 7)
// shows as [09:05:07].
DateTime localTime(int h, int m, int s) {
  return DateTime::fromQDateTime(QDateTime(QDate(2026, 3, 4), QTime(h, m, s), Qt::LocalTime));
}

// Unset fields keep their defaults, which the text-form case relies on (majorVersion 0, an empty
// releaseId and deviceId).
platform::DeviceInformation sampleRecord() {
  platform::DeviceInformation r;
  r.computerName = "desk";
  r.numberOfCores = 8;
  r.systemMemoryInMegabytes = 16000;
  r.userName = "ann";
  r.productName = "Debian GNU/Linux 12";
  return r;
}

// A 1920x1080 display at scale 1.5 with 40 px less visible height; the id also gives its name,
// screen0 for 0.
platform::DisplayInformation sampleDisplay(int id) {
  platform::DisplayInformation d;
  d.id = id;
  d.name = QStringLiteral("screen%1").arg(id);
  d.width = 1920;
  d.height = 1080;
  d.visibleWidth = 1920;
  d.visibleHeight = 1040;
  d.scaleFactor = 1.5;
  return d;
}

// What the page reads from the system, controlled by the test.
struct Readings {
  // When set, both asynchronous reads throw instead of returning a value.
  bool fail = false;
  // When positive, each asynchronous read sleeps this long first, so the page shows its rows
  // before the data arrives.
  std::chrono::milliseconds delay = 0ms;
  QList<platform::DisplayInformation> displays{sampleDisplay(0)};
  // Counts calls of the device read.
  int deviceReads = 0;

  // The lambdas capture this, so the Readings must outlive the returned SystemReadings, and fail,
  // delay or displays changed after make still apply to later reads.
  SystemReadings make() {
    SystemReadings r;
    r.deviceInformation = [this]() -> QCoro::Task<platform::DeviceInformation> {
      ++deviceReads;
      if (delay > 0ms) co_await QCoro::sleepFor(delay);
      if (fail) throw std::runtime_error("no record");
      co_return sampleRecord();
    };
    r.displays = [this]() -> QCoro::Task<QList<platform::DisplayInformation>> {
      if (delay > 0ms) co_await QCoro::sleepFor(delay);
      if (fail) throw std::runtime_error("no displays");
      co_return QList<platform::DisplayInformation>(displays);  // a copy: co_return moves from lvalues
    };
    // The synchronous readings return fixed strings; the executable path is what the command line
    // row starts with.
    r.osVersion = [] { return QStringLiteral("Debian 12 (linux 6.1)"); };
    r.localeName = [] { return QStringLiteral("en_US"); };
    r.executablePath = [] { return QStringLiteral("/opt/quillbay/quillbay"); };
    return r;
  }
};

// A shell whose container has a settings store, fixed local addresses and readings.
struct Fixture {
  // Declared before persistence so the temporary folder exists when the store is opened in it, and
  // both go away with the fixture.
  QTemporaryDir folder;
  std::shared_ptr<PersistenceService> persistence = qb::testing::await(PersistenceService::open(folder.path()));
  Readings readings;
  std::unique_ptr<Shell> shell;
  NetworkLogPage* page = nullptr;

  // ips are the local addresses the network state reports, arguments the command line the
  // container is created with, size the shell window.
  explicit Fixture(QStringList ips = {}, QStringList arguments = {}, QSize size = {800, 600}) {
    auto container = createAppContainer({.persistence = persistence, .arguments = arguments});
    // The network state and system readings are replaced in the container before it is moved into
    // the Shell.
    container->overrideWith(networkStateProvider,
                            std::make_shared<NetworkStateNotifier>(LocalAddressSource{
                                [] { return std::optional<QString>(); }, [ips] { return ips; }}));
    container->overrideWith(systemReadingsProvider, std::make_shared<SystemReadings>(readings.make()));
    shell = std::make_unique<Shell>(size, AppRoot::HomeBuilder{}, std::move(container));
    // The state is also set directly to the given addresses.
    shell->container->read(networkStateProvider).setState(NetworkState{ips, true});
  }
  AppContainer& container() { return *shell->container; }
  NetworkLogNotifier& log() { return container().read(networkLogProvider); }
  // Opens the page as the top route, reads it back with qobject_cast (nullptr if the top route is
  // something else), and processes events so it is laid out before checks.
  NetworkLogPage* open() {
    openNetworkLogPage(container(), shell->nav(), shell->root->texts());
    page = qobject_cast<NetworkLogPage*>(shell->nav().topRoute());
    QCoreApplication::processEvents();
    return page;
  }
  // Replaces the whole list with one more entry so the test chooses its time, where addLogLine
  // stamps its own.
  void addAt(const DateTime& time, const QString& text) {
    QList<LogEntry> entries = log().state();
    entries << LogEntry{time, text};
    log().setState(entries);
  }
};

QString clipboardText() { return QGuiApplication::clipboard()->text(); }

// The lines the log view shows, as copied, joined by "\n".
QString shownLog(const LogView* view) {
  QStringList lines;
  // Each row's display text is the copied form, time prefix included.
  for (int row = 0; row < view->model()->rowCount(); ++row) lines << view->model()->index(row, 0).data().toString();
  return lines.join(u'\n');
}

// The row of the log at `point` of the view's viewport, -1 for none.
int rowAt(const LogView* view, QPoint point) { return view->indexAt(point).row(); }

// Gives -1 for an empty log.
int lastRow(const LogView* view) { return view->model()->rowCount() - 1; }

}  // namespace

class NetworkLogPageTest : public QObject {
  Q_OBJECT
 private slots:
  // The clipboard is seeded with "before" so a case can tell whether a copy took place.
  void init() {
    QStandardPaths::setTestModeEnabled(true);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  }

  // An empty log shows "Empty" and disables copy and clear; the first line hides the label and
  // enables both, and clear empties the notifier and brings the empty look back.
  void emptyLogShowsEmptyAndDisablesButtonsUntilTheFirstLine() {
    Fixture f;
    auto* page = f.open();
    QVERIFY(page);
    QCOMPARE(page->tabBar()->count(), 2);
    QCOMPARE(page->tabs()->currentIndex(), 0);
    QVERIFY(page->emptyLabel()->isVisible());
    QCOMPARE(page->emptyLabel()->text(), QStringLiteral("Empty"));
    QVERIFY(!page->copyLogButton()->isEnabled());
    QVERIFY(!page->clearLogButton()->isEnabled());

    f.log().addLogLine(QStringLiteral("[TCP] first"));
    QVERIFY(!page->emptyLabel()->isVisible());
    QVERIFY(page->copyLogButton()->isEnabled());
    QVERIFY(page->clearLogButton()->isEnabled());
    QVERIFY(shownLog(page->logView()).endsWith(QStringLiteral("] [TCP] first")));

    QTest::mouseClick(page->clearLogButton(), Qt::LeftButton);
    QVERIFY(f.log().state().isEmpty());
    QVERIFY(page->emptyLabel()->isVisible());
    QVERIFY(!page->copyLogButton()->isEnabled());
    QVERIFY(shownLog(page->logView()).isEmpty());
  }

  // "Empty" in the theme's disabled colour (still 3:1 on the page) with 20 above and below it;
  // a long log opens at its newest line and follows new ones until scrolled back.
  void emptyIsFaintAndTheLogOpensAtItsNewestLine_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
  }
  void emptyIsFaintAndTheLogOpensAtItsNewestLine() {
    QFETCH(bool, dark);
    Fixture f({}, {}, {400, 500});
    f.shell->root->setThemeSelection({dark ? ThemeMode::dark : ThemeMode::light, std::nullopt});
    auto* page = f.open();
    QVERIFY(page);
    const ColorScheme& s = f.shell->root->theme().scheme;
    QLabel* empty = page->emptyLabel();
    // Waits for the theme animation to finish so the colours sampled are the final ones.
    QTest::qWait(AppRoot::kThemeAnimationMs + 100);
    QCOMPARE(empty->contentsMargins().top(), 20);
    QCOMPARE(empty->contentsMargins().bottom(), 20);
    const QImage image = page->grab(QRect(empty->mapTo(page, QPoint(0, 0)), empty->size())).toImage();
    // The text colour is taken as the grabbed pixel with the highest contrast to the surface.
    QColor text = s.surface;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (contrastRatio(image.pixelColor(x, y), s.surface) > contrastRatio(text, s.surface)) text = image.pixelColor(x, y);
    // Expected: onSurface blended over surface at the disabled opacity; the text must be within
    // 1.15 contrast of it, at least 3:1 on the surface, and onSurface must contrast at least 1.5
    // times more.
    const QColor expected = blendOver(s.surface, s.onSurface, kDisabledContentOpacity);
    QVERIFY2(contrastRatio(text, expected) < 1.15, qPrintable(text.name() + QStringLiteral(" for ") + expected.name()));
    QVERIFY(contrastRatio(text, s.surface) >= 3.0);
    QVERIFY(contrastRatio(s.onSurface, s.surface) > contrastRatio(text, s.surface) * 1.5);

    // The page is closed and reopened after 200 lines, so it opens on a long log and must start at
    // its newest line.
    f.shell->nav().maybePopTop();
    QTRY_VERIFY(!f.shell->nav().isShown(page));
    for (int i = 0; i < 200; ++i) f.log().addLogLine(QStringLiteral("line %1").arg(i));
    page = f.open();
    QTest::qWait(50);
    LogView* view = page->logView();
    QScrollBar* bar = view->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());
    const QPoint bottom(5, view->viewport()->height() - 5);
    QCOMPARE(rowAt(view, bottom), lastRow(view));
    f.log().addLogLine(QStringLiteral("newest"));
    QCoreApplication::processEvents();
    QCOMPARE(bar->value(), bar->maximum());
    // Scrolled to the top, a new line leaves the position alone; at the bottom it kept following.
    bar->setValue(0);
    f.log().addLogLine(QStringLiteral("after scrolling back"));
    QCoreApplication::processEvents();
    QCOMPARE(bar->value(), 0);
  }

  void linesHaveTheTimePrefixAndCopyJoinsThemWithNewlines() {
    Fixture f;
    f.addAt(localTime(9, 5, 7), QStringLiteral("[UDP] Announce"));
    f.addAt(localTime(23, 59, 0), QStringLiteral("[TCP] Pair <b>x</b>"));
    auto* page = f.open();
    const QString expected = QStringLiteral("[09:05:07] [UDP] Announce\n[23:59:00] [TCP] Pair <b>x</b>");
    QCOMPARE(shownLog(page->logView()), expected);
    // The prefix is bold, the text is not (and markup in a line stays text).
    const QModelIndex first = page->logView()->model()->index(0, 0);
    // layOutLogLine is given a 300 px width; its single format range covers exactly "[09:05:07] "
    // and is bold, so the rest of the line keeps its plain weight.
    QTextLayout layout;
    layOutLogLine(layout, first.data(NetworkLogModel::timeRole).toString(),
                  first.data(NetworkLogModel::textRole).toString(), page->logView()->font(), 300);
    QCOMPARE(layout.formats().size(), 1);
    QCOMPARE(layout.text().left(layout.formats()[0].length), QStringLiteral("[09:05:07] "));
    QCOMPARE(layout.formats()[0].format.fontWeight(), int(QFont::Bold));
    // A short log takes the height of its lines, without a scroll bar of its own, and the
    // buttons follow at once.
    LogView* view = page->logView();
    QVERIFY(!view->verticalScrollBar()->isVisible());
    QCOMPARE(rowAt(view, QPoint(5, view->viewport()->height() - 2)), lastRow(view));
    // The buttons' row starts less than 20 px below the view's bottom.
    QVERIFY(page->copyLogButton()->parentWidget()->geometry().top() - view->geometry().bottom() < 20);

    QTest::mouseClick(page->copyLogButton(), Qt::LeftButton);
    QCOMPARE(clipboardText(), expected);
    QCOMPARE(f.shell->nav().messageBar()->text(), QStringLiteral("Copied to clipboard"));
  }

  // In a narrow window lines that wrap still show whole, from the first to the last, without a
  // scroll bar: the view settles at their height whether or not a scroll bar showed on the way.
  void wrappedLinesFitANarrowWindow() {
    // A 380 px window makes the long lines wrap; the 200 ms wait lets the view settle before it is
    // measured.
    Fixture f({}, {}, {380, 640});
    f.log().addLogLine(QStringLiteral("[UDP] Announcement from Office PC (10.77.0.3:49282)"));
    f.log().addLogLine(QStringLiteral("[TCP] Pair request accepted by Office PC; the device is now a favourite and "
                                      "can copy and paste in both directions with this computer"));
    f.log().addLogLine(QStringLiteral("[TCP] Paste to Office PC: 1 text (42 B)"));
    auto* page = f.open();
    QTest::qWait(200);
    LogView* view = page->logView();
    QVERIFY(!view->verticalScrollBar()->isVisible());
    QCOMPARE(rowAt(view, QPoint(5, 2)), 0);
    QCOMPARE(rowAt(view, QPoint(5, view->viewport()->height() - 2)), lastRow(view));
  }

  // Lines picked with the mouse (a click, a shift-click, a control-click) are what the view's
  // Copy takes, in the log's order.
  void selectedLinesAreCopiedAsShown() {
    // Click row 2, shift-click row 1, control-click row 0: the text comes out in the log's order,
    // not the order of the clicks.
    Fixture f;
    f.addAt(localTime(9, 5, 7), QStringLiteral("one"));
    f.addAt(localTime(9, 5, 8), QStringLiteral("two"));
    f.addAt(localTime(9, 5, 9), QStringLiteral("three"));
    auto* page = f.open();
    LogView* view = page->logView();
    auto centre = [view](int row) { return view->visualRect(view->model()->index(row, 0)).center(); };
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre(2));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, centre(1));
    QCOMPARE(view->selectedText(), QStringLiteral("[09:05:08] two\n[09:05:09] three"));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, centre(0));
    QCOMPARE(view->selectedText(), QStringLiteral("[09:05:07] one\n[09:05:08] two\n[09:05:09] three"));
  }

  // The view follows the list: lines added at the end, the oldest dropped at the cap, a
  // replaced list shown anew.
  void viewFollowsTheList() {
    Fixture f;
    auto* page = f.open();
    // The tester checks the model's signals against its rows as lines are added and dropped,
    // failing through QtTest.
    QAbstractItemModelTester tester(page->logView()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy resets(page->logView()->model(), &QAbstractItemModel::modelReset);
    for (int i = 0; i < kNetworkLogCapacity + 2; ++i) f.log().addLogLine(QStringLiteral("line %1").arg(i));
    const QStringList lines = shownLog(page->logView()).split(u'\n');
    QCOMPARE(lines.size(), kNetworkLogCapacity);
    QVERIFY(lines.first().endsWith(QStringLiteral("] line 2")));
    QVERIFY(lines.last().endsWith(QStringLiteral("] line %1").arg(kNetworkLogCapacity + 1)));
    // Lines added and dropped at the cap move rows; they do not reset the view.
    QCOMPARE(resets.count(), 0);
    // A replaced list shows only its own entries.
    f.log().setState({LogEntry{localTime(1, 2, 3), QStringLiteral("other")}});
    QCOMPARE(shownLog(page->logView()), QStringLiteral("[01:02:03] other"));
  }

  // 300 lines of 10,000 characters: the page opens, scrolls from end to end and copies them all
  // without freezing the window.
  void aFullLogOfLongLinesOpensScrollsAndCopies() {
    Fixture f;
    QList<LogEntry> entries;
    for (int i = 0; i < kNetworkLogCapacity; ++i)
      entries << LogEntry{localTime(10, 0, 0), QString(10'000, QChar(u'a' + i % 26))};
    f.log().setState(entries);
    QElapsedTimer clock;
    clock.start();
    auto* page = f.open();
    QVERIFY(page);
    QCOMPARE(page->logView()->model()->rowCount(), kNetworkLogCapacity);
    QTest::qWait(50);
    // One more line at the cap drops the first (all 'a'), which is why the first copied line is
    // all 'b'.
    f.log().addLogLine(QStringLiteral("one more"));
    QCoreApplication::processEvents();
    // The view scrolls through its text itself; the tab around it does not scroll, and the
    // buttons stay in sight under the view.
    auto* tab = qobject_cast<QAbstractScrollArea*>(page->tabs()->currentWidget());
    QVERIFY(tab);
    // A maximum of 0 means the tab around the view has nothing to scroll.
    QCOMPARE(tab->verticalScrollBar()->maximum(), 0);
    const QRect buttons(page->copyLogButton()->mapTo(tab->viewport(), QPoint(0, 0)), page->copyLogButton()->size());
    QVERIFY(tab->viewport()->rect().contains(buttons));
    QVERIFY(page->logView()->geometry().bottom() < page->copyLogButton()->parentWidget()->geometry().top());
    LogView* view = page->logView();
    QScrollBar* bar = view->verticalScrollBar();
    QVERIFY(bar->isVisible());
    // Steps the bar from 0 to the maximum in tenths, repainting each time, so every part of the
    // long log is drawn once.
    for (int step = 0; step <= 10; ++step) {
      bar->setValue(bar->maximum() * step / 10);
      view->viewport()->repaint();
    }
    QCOMPARE(bar->value(), bar->maximum());
    const QPoint bottom(5, view->viewport()->height() - 5);
    QCOMPARE(rowAt(view, bottom), lastRow(view));

    QTest::mouseClick(page->copyLogButton(), Qt::LeftButton);
    const QStringList copied = clipboardText().split(u'\n');
    QCOMPARE(copied.size(), kNetworkLogCapacity);
    QCOMPARE(copied.first(), QStringLiteral("[10:00:00] ") + QString(10'000, QChar(u'b')));
    QVERIFY(copied.last().endsWith(QStringLiteral("] one more")));
    // A guard against a freeze, not a speed goal.
    QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));
  }

  void infoRows_data() {
    QTest::addColumn<QStringList>("ips");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("ipRow");
    QTest::addColumn<QString>("commandRow");
    // No addresses show "-" and the command line is the executable path alone; two addresses go
    // one per line and the arguments follow the path, separated by spaces.
    QTest::newRow("nothing") << QStringList() << QStringList() << "-" << "/opt/quillbay/quillbay";
    QTest::newRow("two addresses, arguments")
        << QStringList{"10.77.0.2", "192.168.1.4"} << QStringList{"--hidden", "-v"} << "10.77.0.2\n192.168.1.4"
        << "/opt/quillbay/quillbay --hidden -v";
  }
  void infoRows() {
    QFETCH(QStringList, ips);
    QFETCH(QStringList, arguments);
    QFETCH(QString, ipRow);
    QFETCH(QString, commandRow);
    Fixture f(ips, arguments);
    auto* page = f.open();
    // Polled because the rows can fill in after the page opens.
    QTRY_COMPARE(page->rowValue(NetworkLogPage::ip)->text(), ipRow);
    QCOMPARE(page->rowValue(NetworkLogPage::commandLine)->text(), commandRow);
    QCOMPARE(page->rowValue(NetworkLogPage::deviceName)->text(), f.container().read(settingsProvider).state().deviceName);
    QCOMPARE(page->rowValue(NetworkLogPage::port)->text(), QStringLiteral("49282"));
    // The OS row is the platform name, then the OS version, then the locale, each on its own line.
    QCOMPARE(page->rowValue(NetworkLogPage::os)->text(), currentPlatform() == Platform::windows
                                                              ? QStringLiteral("Windows\nDebian 12 (linux 6.1)\nen_US")
                                                              : QStringLiteral("Linux\nDebian 12 (linux 6.1)\nen_US"));
    // The settings summary is a braced list starting with the device name, without the type's
    // name, and shows locale null when none was chosen.
    const QString settings = page->rowValue(NetworkLogPage::settings)->text();
    QVERIFY2(settings.startsWith(QStringLiteral("{deviceName: ")) && settings.endsWith(u'}'), qPrintable(settings));
    QVERIFY(!settings.contains(QStringLiteral("SettingsState")));
    QVERIFY(settings.contains(QStringLiteral("locale: null")));
    QCOMPARE(page->rowLabel(NetworkLogPage::ip)->text(), QStringLiteral("IP"));
  }

  // Rows update while the page is open: the port set to 50000 and the German locale choice both
  // show at once after their awaits.
  void rowsFollowTheSettings() {
    Fixture f;
    auto* page = f.open();
    qb::testing::await(f.container().read(settingsProvider).set(settings::port, 50000));
    QCOMPARE(page->rowValue(NetworkLogPage::port)->text(), QStringLiteral("50000"));
    qb::testing::await(f.container().read(settingsProvider).storeLocaleChoice(AppLocale::de));
    QVERIFY(page->rowValue(NetworkLogPage::settings)->text().contains(QStringLiteral("locale: AppLocale.de")));
  }

  // With a 200 ms delay the system info row starts at "-" and the displays row at a MediaInfo
  // text; both are replaced when the reads complete.
  void systemRowsFillInWhenTheirReadsComplete() {
    Fixture f;
    f.readings.delay = 200ms;
    auto* page = f.open();
    QCOMPARE(page->rowValue(NetworkLogPage::systemInfo)->text(), QStringLiteral("-"));
    QVERIFY(page->rowValue(NetworkLogPage::displays)->text().startsWith(QStringLiteral("MediaInfo(size: Size(")));
    QTRY_COMPARE(page->rowValue(NetworkLogPage::systemInfo)->text(), sampleRecord().toString());
    QTRY_COMPARE(page->rowValue(NetworkLogPage::displays)->text(), sampleDisplay(0).toString());
  }

  void copyInfoBuildsEightBlocks() {
    Fixture f({}, {});
    f.readings.displays = {sampleDisplay(0), sampleDisplay(1)};
    auto* page = f.open();
    // Tab 1 is the information tab holding the copy and reset buttons.
    QTest::mouseClick(page->tabBar()->tab(1), Qt::LeftButton);
    QCOMPARE(page->tabs()->currentIndex(), 1);
    QTest::mouseClick(page->copyInfoButton(), Qt::LeftButton);
    QTRY_VERIFY(clipboardText() != QStringLiteral("before"));
    // Blocks are separated by a blank line, each a label line then its value; two displays go one
    // per line inside one block, and the text has no trailing newline.
    const QStringList blocks = clipboardText().split(QStringLiteral("\n\n"));
    QCOMPARE(blocks.size(), 8);
    QCOMPARE(blocks[0], QStringLiteral("Device name\n") + f.container().read(settingsProvider).state().deviceName);
    QCOMPARE(blocks[1], QStringLiteral("IP\n-"));
    QCOMPARE(blocks[2], QStringLiteral("Port\n49282"));
    QCOMPARE(blocks[4], QStringLiteral("Command line\n/opt/quillbay/quillbay"));
    QCOMPARE(blocks[5], QStringLiteral("System info\n") + sampleRecord().toString());
    QCOMPARE(blocks[6], QStringLiteral("Displays\n") + sampleDisplay(0).toString() + u'\n' + sampleDisplay(1).toString());
    QVERIFY(blocks[7].startsWith(QStringLiteral("Settings\n{deviceName: ")));
    QVERIFY(!clipboardText().endsWith(u'\n'));
    QCOMPARE(f.shell->nav().messageBar()->text(), QStringLiteral("Copied to clipboard"));
  }

  // With an empty display list the Displays block falls back to a MediaInfo text whose width is
  // the fixture's 800 px window.
  void copyInfoWithoutDisplaysUsesTheWindowsMediaInfo() {
    Fixture f;
    f.readings.displays = {};
    auto* page = f.open();
    page->copyInfo();
    QTRY_VERIFY(clipboardText() != QStringLiteral("before"));
    QVERIFY(clipboardText().contains(QStringLiteral("Displays\nMediaInfo(size: Size(800.0, ")));
  }

  // Failed reads leave the system info row at "-", and copyInfo then leaves the clipboard at
  // "before" and shows no message.
  void failedReadsCopyNothing() {
    Fixture f;
    f.readings.fail = true;
    auto* page = f.open();
    QTest::qWait(50);
    QCOMPARE(page->rowValue(NetworkLogPage::systemInfo)->text(), QStringLiteral("-"));
    page->copyInfo();
    QTest::qWait(100);
    QCOMPARE(clipboardText(), QStringLiteral("before"));
    QVERIFY(!f.shell->nav().messageBar()->isVisible());
  }

  // Answered "OK", the store and the history folder are emptied and the page stays; any other
  // answer, or a page left while asking, changes nothing.
  void reset_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("ok") << "ok" << true;
    QTest::newRow("cancel") << "cancel" << false;
    QTest::newRow("dismissed") << "escape" << false;
    QTest::newRow("page closed first") << "close page" << false;
  }
  void reset() {
    QFETCH(QString, answer);
    QFETCH(bool, cleared);
    Fixture f;
    // A stored key and a history folder that exists give the reset something to remove; the
    // history path is saved under its settings key.
    qb::testing::await(f.persistence->setString(QStringLiteral("alias"), QStringLiteral("Kept")));
    const QString history = QDir(f.folder.path()).filePath(QStringLiteral("history-test"));
    QDir().mkpath(history);
    qb::testing::await(f.persistence->setString(QString::fromLatin1(settings::historyPath.key), history));
    auto* page = f.open();
    QTest::mouseClick(page->tabBar()->tab(1), Qt::LeftButton);
    QTest::mouseClick(page->resetButton(), Qt::LeftButton);
    QPointer<ConfirmDialog> dialog = qobject_cast<ConfirmDialog*>(f.shell->nav().topRoute());
    QVERIFY(dialog);
    if (answer == "ok") QTest::mouseClick(named<QPushButton>(dialog, "OkButton"), Qt::LeftButton);
    if (answer == "cancel") QTest::mouseClick(named<QPushButton>(dialog, "CancelButton"), Qt::LeftButton);
    if (answer == "escape") f.shell->pressEscape();
    // The page is popped while the dialog is open, and OK is clicked only if the dialog still
    // exists (the QPointer turns null when it is deleted); either way nothing is cleared.
    if (answer == "close page") {
      f.shell->nav().pop(page);
      QCoreApplication::processEvents();
      if (dialog) QTest::mouseClick(named<QPushButton>(dialog, "OkButton"), Qt::LeftButton);
    }
    QTest::qWait(100);
    QCOMPARE(f.persistence->contains(QStringLiteral("alias")), !cleared);
    QCOMPARE(QDir(history).exists(), !cleared);
    // The page stays the top route after any answer; only the closed-page row has no page to
    // check.
    if (answer != "close page") QCOMPARE(f.shell->nav().topRoute(), page);
    QVERIFY(!f.shell->nav().messageBar()->isVisible());
  }

  // The platform's record is read once; later reads give the same record, not an emptied one.
  void platformRecordIsKeptForTheRun() {
    // Uses the real platform readings; the second await must return the same record as the first.
    const SystemReadings readings = platformSystemReadings();
    const auto first = qb::testing::await(readings.deviceInformation());
    const auto second = qb::testing::await(readings.deviceInformation());
    QVERIFY(!first.computerName.isEmpty());
    QVERIFY(first.numberOfCores > 0);
    QCOMPARE(second, first);
  }

  // A device name containing parentheses checks that the summary's braces replace only the outer
  // ones.
  void settingsSummaryDropsTheRecordName() {
    SettingsState s;
    s.deviceName = QStringLiteral("A (b)");
    const QString summary = settingsSummary(s);
    QVERIFY(summary.startsWith(QStringLiteral("{deviceName: A (b), port: ")));
    QVERIFY(summary.endsWith(QStringLiteral("splitSize: 0.5}")) || summary.endsWith(u'}'));
    // The summary minus its braces equals toString with its first 14 characters and last character
    // dropped.
    QCOMPARE(summary.mid(1, summary.size() - 2), s.toString().mid(14, s.toString().size() - 15));
  }

  // decimalText always shows a fractional part: 1920 becomes "1920.0", 0 becomes "0.0", and 0.1
  // stays "0.1".
  void textForms_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 1920.0 << "1920.0";
    QTest::newRow("fraction") << 1.5 << "1.5";
    QTest::newRow("zero") << 0.0 << "0.0";
    QTest::newRow("negative") << -1280.0 << "-1280.0";
    QTest::newRow("tenth") << 0.1 << "0.1";
  }
  void textForms() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(platform::decimalText(value), text);
  }

  void displayAndRecordTextForms() {
    QCOMPARE(sampleDisplay(0).toString(),
             QStringLiteral("{id: 0, name: screen0, size: {width: 1920.0, height: 1080.0}, visiblePosition: "
                            "{dx: 0.0, dy: 0.0}, visibleSize: {width: 1920.0, height: 1040.0}, scaleFactor: 1.5}"));
    const QString record = sampleRecord().toString();
    QVERIFY(record.startsWith(QStringLiteral("{computerName: desk, numberOfCores: 8, systemMemoryInMegabytes: 16000, "
                                             "userName: ann, majorVersion: 0, ")));
    QVERIFY(record.endsWith(QStringLiteral("releaseId: , deviceId: }")));
    // The record text has 24 ": " separators, one for each field.
    QCOMPARE(record.count(QStringLiteral(": ")), 24);
  }

  void logTimeUsesTheLocalesPattern_data() {
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("expected");
    // English and German pad the hour to 09:05:07; Finnish uses dots and no leading zero, 9.05.07.
    QTest::newRow("en") << "en" << "09:05:07";
    QTest::newRow("de") << "de" << "09:05:07";
    QTest::newRow("fi") << "fi" << "9.05.07";
  }
  void logTimeUsesTheLocalesPattern() {
    QFETCH(QString, tag);
    QFETCH(QString, expected);
    const LogTimeFormat format(*appLocaleFromTag(tag));
    QCOMPARE(format.format(localTime(9, 5, 7)), expected);
  }
};

QTEST_MAIN(NetworkLogPageTest)
#include "test_network_log_page.moc"
