#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QLineEdit>
#include <QTcpServer>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QBuffer>
#include <QtTest>

#include "HomeTestSupport.h"
#include "UiTestSupport.h"
#include "clipboard/History.h"
#include "core/HomeTab.h"
#include "ui/dialogs/Frames.h"
#include "ui/pages/home/ClearHistory.h"
#include "ui/pages/home/DeviceCard.h"
#include "ui/pages/home/DeviceRow.h"
#include "ui/pages/home/DevicesPage.h"
#include "ui/pages/home/DeviceTypeFilterButton.h"
#include "ui/pages/home/DevicesPage.h"
#include "ui/pages/home/HistoryPage.h"
#include "ui/pages/home/HistorySelectionBar.h"
#include "ui/pages/home/HomeNavigation.h"
#include "ui/pages/home/ScanButton.h"
#include "ui/pages/settings/PortDiscoveryDialog.h"
#include "ui/theme/AppTheme.h"
#include "ui/widgets/PageScaffold.h"
#include "ui/widgets/FocusRing.h"
#include "ui/widgets/ProgressActionButton.h"
#include "tests/support/Widgets.h"

using qb::testing::named;
using namespace qb;
using namespace qb::test;

namespace {

QStringList menuLabels(HomeMenu* menu) {
  QStringList labels;
  for (NavMenuItem* item : menu->items()) labels << item->destination().label;
  return labels;
}

// Drags files over the page and drops them.
void dropFiles(QWidget* target, const QList<QUrl>& urls) {
  QMimeData data;
  data.setUrls(urls);
  const QPoint at = target->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &enter);
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &drop);
}

ClipboardEntry entryFrom(const QString& fingerprint, const QString& text) {
  ClipboardEntry e;
  e.id = text;
  e.text = text;
  e.fingerprint = fingerprint;
  e.timestamp = DateTime::currentDateTime();
  return e;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* target) { target->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

}  // namespace

class HomePageTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { QStandardPaths::setTestModeEnabled(true); }
  // The window width picks the layout: app bar, drawer and bottom bar below 700, the side menu from 700.
  void layoutByWidth_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("narrow");
    QTest::newRow("699") << 699 << true;
    QTest::newRow("700") << 700 << false;
  }
  void layoutByWidth() {
    QFETCH(int, width);
    QFETCH(bool, narrow);
    HomeShell shell({width, 700});
    HomePage* home = shell.home();
    QVERIFY(home);
    QCOMPARE(home->isNarrow(), narrow);
    QCOMPARE(home->appBar()->isVisible(), narrow);
    QCOMPARE(home->navigationBar()->isVisible(), narrow);
    QCOMPARE(home->sideMenu()->parentWidget()->isVisible(), !narrow);
    if (!narrow) {
      QCOMPARE(home->sideMenu()->parentWidget()->width(), HomePage::kSideMenuWidth);
      QCOMPARE(menuLabels(home->sideMenu()).mid(0, 5), (QStringList{"Clipboard", "History", "Devices", "Settings", "About"}));
      // A rebuilt menu (a new theme) takes the old one's place: its entries stack from a gap of 12
      // at the top, each whole and below the last.
      shell.root->setThemeSelection({ThemeMode::dark, std::nullopt});
      QCoreApplication::processEvents();
      QTest::qWait(20);
      int bottom = 12;
      for (NavMenuItem* item : home->sideMenu()->items()) {
        const QRect at(item->mapTo(home, QPoint()), item->size());
        QVERIFY2(at.top() >= bottom && at.height() == 56, qPrintable(item->destination().label));
        bottom = at.bottom() + 1;
      }
      QCOMPARE(home->sideMenu()->items().first()->mapTo(home, QPoint()).y(), 12);
    }
    QCOMPARE(named<QToolButton>(home, "HomeFab")->toolTip(), QStringLiteral("Clipboard Options"));
  }

  // The floating button is a 56 circle in surface-container-high with an on-surface-variant icon,
  // in both themes; the drawer's header is in the small headline style.
  void floatingButtonAndDrawerHeaderLook_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
  }
  void floatingButtonAndDrawerHeaderLook() {
    QFETCH(bool, dark);
    HomeShell shell({600, 700});
    shell.root->setThemeSelection({dark ? ThemeMode::dark : ThemeMode::light, std::nullopt});
    QTest::qWait(AppRoot::kThemeAnimationMs + 100);
    const ColorScheme& s = shell.root->theme().scheme;
    QToolButton* fab = named<QToolButton>(shell.home(), "HomeFab");
    QVERIFY(fab->isVisible());
    QCOMPARE(fab->size(), QSize(56, 56));
    const QImage image = shell.root->grab(QRect(fab->mapTo(shell.root.get(), QPoint()), fab->size())).toImage();
    const QColor page = shell.root->grab(QRect(fab->mapTo(shell.root.get(), QPoint(-4, -4)), QSize(1, 1)))
                            .toImage()
                            .pixelColor(0, 0);
    const auto near = [](const QColor& a, const QColor& b) {
      return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <= 9;
    };
    // The fill inside, the page at the corners (a circle, not a rounded square).
    QVERIFY2(near(image.pixelColor(8, 28), s.surfaceContainerHigh), qPrintable(image.pixelColor(8, 28).name()));
    QVERIFY2(near(image.pixelColor(2, 2), page), qPrintable(image.pixelColor(2, 2).name()));
    bool iconInk = false;
    for (int y = 16; y < 40 && !iconInk; ++y)
      for (int x = 16; x < 40 && !iconInk; ++x) iconInk = near(image.pixelColor(x, y), s.onSurfaceVariant);
    QVERIFY(iconInk);
    shell.home()->openDrawer();
    auto* header = shell.home()->findChild<QLabel*>(QStringLiteral("HomeMenuHeader"));
    QVERIFY(header);
    QCOMPARE(QFontInfo(header->font()).pixelSize(), 24);
    shell.home()->closeDrawer();
  }

  // At 400 x 500, with a message too, the end of every tab's list scrolls clear of the floating
  // button: the list's last control, the last history entry, the last device.
  void listEndsClearTheFloatingButton_data() {
    QTest::addColumn<bool>("message");
    QTest::newRow("alone") << false;
    QTest::newRow("with a message") << true;
  }
  void listEndsClearTheFloatingButton() {
    QFETCH(bool, message);
    HomeShell shell({400, 500});
    QList<FavoriteDevice> favorites;
    for (int i = 1; i <= 8; ++i) {
      const Device device = nearbyDevice(QStringLiteral("Desk %1").arg(i), QStringLiteral("10.77.0.%1").arg(i));
      shell.addNearby(device);
      favorites << favoriteOf(device);
    }
    shell.setFavorites(favorites);
    HistoryNotifier& history = shell.container().read(historyProvider);
    for (int i = 0; i < 20; ++i) {
      ClipboardEntry entry;
      entry.id = QString::number(i);
      entry.text = QStringLiteral("entry %1").arg(i);
      entry.timestamp = DateTime::fromMSecsSinceEpoch(1767366240000);
      testing::await(history.addHistoryEntry(entry));
    }
    QCoreApplication::processEvents();
    HomePage* home = shell.home();
    const auto rectOf = [&shell](QWidget* w) { return QRect(w->mapTo(shell.root.get(), QPoint()), w->size()); };
    const auto check = [&](const char* tab, QAbstractScrollArea* area, const std::function<QRect()>& last) {
      if (message) showMessage(shell.nav(), QStringLiteral("Desk 1: Pasted to clipboard"));
      QTest::qWait(50);
      QVERIFY2(named<QToolButton>(home, "HomeFab")->isVisible(), tab);
      area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
      QCoreApplication::processEvents();
      const QRect fab = rectOf(named<QToolButton>(home, "HomeFab"));
      QVERIFY2(!last().intersects(fab), qPrintable(QStringLiteral("%1: %2,%3 %4x%5 under the button at %6,%7")
                                                     .arg(tab).arg(last().x()).arg(last().y()).arg(last().width())
                                                     .arg(last().height()).arg(fab.x()).arg(fab.y())));
      if (message) {
        QVERIFY(!rectOf(shell.nav().messageBar()).intersects(fab));
        shell.nav().messageBar()->dismiss();
        QCoreApplication::processEvents();
      }
    };
    DeviceListPanel* list = shell.list();
    check("clipboard", list->findChild<QScrollArea*>(), [&] {
      QWidget* end = nullptr;
      for (QWidget* w : list->focusOrder())
        if (w->isVisible()) end = w;
      return rectOf(end);
    });
    home->selectHomeTab(1);
    auto* historyList = home->tabPage(HomeTab::history)->findChild<QListView*>();
    QVERIFY(historyList);
    check("history", historyList, [&] {
      const QRect row = historyList->visualRect(historyList->model()->index(historyList->model()->rowCount() - 1, 0));
      return QRect(historyList->viewport()->mapTo(shell.root.get(), row.topLeft()), row.size());
    });
    home->selectHomeTab(2);
    auto* devices = home->tabPage(HomeTab::devices)->findChild<QScrollArea*>();
    QVERIFY(devices);
    check("devices", devices, [&] {
      QWidget* end = nullptr;
      for (DeviceTile* tile : home->tabPage(HomeTab::devices)->findChildren<DeviceTile*>())
        if (!end || rectOf(tile).bottom() > rectOf(end).bottom()) end = tile;
      return rectOf(end);
    });
  }

  // The first frame shows the clipboard tab only: the other two are built when first shown, also
  // after the page has placed its floating button and the tabs' list ends.
  void otherTabsWaitUntilShown() {
    HomeShell shell({400, 500});
    HomePage* home = shell.home();
    shell.resize({420, 520});
    QTest::qWait(20);
    QVERIFY(home->findChild<ClipboardPage*>());
    QVERIFY(!home->findChild<HistoryPage*>());
    QVERIFY(!home->findChild<DevicesPage*>());
    home->selectHomeTab(2);
    QVERIFY(home->findChild<DevicesPage*>());
    QVERIFY(!home->findChild<HistoryPage*>());
  }

  // With a message showing, no control covers another: the message keeps above the bottom bar,
  // the floating button above the message, and a window too short for the floating button beside
  // the list's header gives its action to the app bar.
  void nothingCoversTheControls_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("docked");
    QTest::newRow("narrow 600 x 800") << QSize(600, 800) << false;
    QTest::newRow("narrow 600 x 400") << QSize(600, 400) << true;
    QTest::newRow("smallest 320 x 320") << QSize(320, 320) << true;
    QTest::newRow("wide 1000 x 600") << QSize(1000, 600) << false;
    QTest::newRow("wide 1000 x 320") << QSize(1000, 320) << false;
  }
  void nothingCoversTheControls() {
    QFETCH(QSize, size);
    QFETCH(bool, docked);
    HomeShell shell(size);
    shell.addNearby(nearbyDevice(QStringLiteral("Desk"), QStringLiteral("10.77.0.2")));
    showMessage(shell.nav(), QString(300, QLatin1Char('W')) + QStringLiteral(": Pasted to clipboard"));
    QTest::qWait(50);
    HomePage* home = shell.home();
    QCOMPARE(home->isFabDocked(), docked);
    QCOMPARE(named<QToolButton>(home, "HomeFab")->isVisible(), !docked);
    QCOMPARE(named<QToolButton>(home, "HomeAppBarFab")->isVisible(), docked);
    if (docked) QCOMPARE(named<QToolButton>(home, "HomeAppBarFab")->toolTip(), QStringLiteral("Clipboard Options"));
    DeviceListPanel* list = shell.list();
    const auto rectOf = [&shell](QWidget* w) { return QRect(w->mapTo(shell.root.get(), QPoint()), w->size()); };
    QList<QPair<QString, QWidget*>> controls{{"scan", list->scanButton()},
                                             {"filter", list->filterButton()},
                                             {"clipboard card", shell.clipboardPage()->card()},
                                             {"floating button", named<QToolButton>(home, "HomeFab")}};
    if (home->isNarrow()) controls.append({"bottom bar", home->navigationBar()});
    // A message may cover content for its few seconds, but not the floating button or the bottom bar.
    QWidget* bar = shell.nav().messageBar();
    for (QWidget* kept : QList<QWidget*>{named<QToolButton>(home, "HomeFab"), home->navigationBar()})
      if (kept->isVisible()) QVERIFY2(!rectOf(bar).intersects(rectOf(kept)), qPrintable(kept->objectName()));
    // Once it is gone, the floating button is back in its place and nothing covers anything.
    shell.nav().messageBar()->dismiss();
    QCoreApplication::processEvents();
    const QRect tabs = rectOf(shell.clipboardPage());
    if (!docked) QCOMPARE(rectOf(named<QToolButton>(home, "HomeFab")).bottom(), tabs.bottom() - 16);
    for (int i = 0; i < controls.size(); ++i) {
      if (!controls[i].second->isVisible()) continue;
      QVERIFY2(shell.root->rect().contains(rectOf(controls[i].second)), qPrintable(controls[i].first));
      for (int j = i + 1; j < controls.size(); ++j)
        if (controls[j].second->isVisible())
          QVERIFY2(!rectOf(controls[i].second).intersects(rectOf(controls[j].second)),
                   qPrintable(controls[i].first + " covers " + controls[j].first));
    }
  }

  // Tab walks the menu, the clipboard card, the list and its card, the floating button (and the
  // bottom bar when narrow) in that order and comes round again; a text with a link takes two
  // presses (the text, then its link).
  void keyboardWalk_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("order");
    const QStringList page{"ClipboardText", "ClipboardText", "Options", "Refresh", "Filter",
                           "10.77.0.9", "Copy", "Paste", "Show More", "Clipboard Options"};
    QTest::newRow("wide") << 1000 << QStringList{"Clipboard", "History", "Devices", "Settings", "About", "Error"} + page;
    QTest::newRow("narrow") << 600 << QStringList{"Menu", "Error"} + page + QStringList{"Clipboard", "History", "Devices"};
  }
  void keyboardWalk() {
    QFETCH(int, width);
    QFETCH(QStringList, order);
    HomeShell shell({width, 700});
    QTRY_VERIFY(shell.home()->isServerDown());
    shell.addNearby(nearbyDevice("Desk", "10.77.0.9"));
    shell.setClipboard(ClipboardState{.text = QStringLiteral("Hello https://example.org")});
    QTest::qWait(20);
    const auto focused = [] {
      QWidget* f = QApplication::focusWidget();
      if (!f) return QStringLiteral("(none)");
      return f->accessibleName().isEmpty() ? f->objectName() : f->accessibleName();
    };
    // From the first control of the menu (or the app bar) once round.
    QWidget* first = shell.home()->isNarrow()
                         ? static_cast<QWidget*>(shell.home()->appBar()->findChild<QToolButton*>("HomeMenuButton"))
                         : shell.home()->sideMenu()->items().first();
    first->setFocus(Qt::TabFocusReason);
    QStringList seen{focused()};
    for (int i = 0; i < order.size(); ++i) {
      QTest::keyClick(shell.root->windowHandle(), Qt::Key_Tab);
      seen << focused();
    }
    QCOMPARE(seen.mid(0, order.size()), order);
    QCOMPARE(seen.last(), order.first());
    // The focus shows.
    QCOMPARE(shell.root->focusRing().target(), QApplication::focusWidget());

    // Enter on Show More opens the rest of the list; Enter on the floating button opens the
    // options sheet, and Escape closes it with the focus back on the button.
    QToolButton* expand = shell.list()->expandButton();
    while (QApplication::focusWidget() != expand) QTest::keyClick(shell.root->windowHandle(), Qt::Key_Tab);
    QTest::keyClick(shell.root->windowHandle(), Qt::Key_Return);
    QVERIFY(shell.list()->isExpanded());
    QToolButton* fab = named<QToolButton>(shell.home(), "HomeFab");
    while (QApplication::focusWidget() != fab) QTest::keyClick(shell.root->windowHandle(), Qt::Key_Tab);
    QTest::keyClick(shell.root->windowHandle(), Qt::Key_Return);
    QTRY_COMPARE(shell.nav().topRouteName(), QStringLiteral("ClipboardOptionsSheet"));
    shell.nav().topRoute()->setFocus();
    QTest::keyClick(shell.root->windowHandle(), Qt::Key_Escape);
    QTRY_VERIFY(shell.nav().isShown(shell.home()));
    QTRY_COMPARE(QApplication::focusWidget(), fab);
  }

  // Return on a control of the card or the list presses it; what it opens (a menu, the pairing
  // question of an unpaired device) closes with Escape, gives the focus back and sends nothing.
  void enterPressesEscapeCloses_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("opens");  // "menu", "sheet", "page" or "" (the press itself is the effect)
    QTest::newRow("options") << "Options" << "menu";
    QTest::newRow("refresh") << "Refresh" << "";
    QTest::newRow("filter") << "Filter" << "menu";
    QTest::newRow("address") << "address" << "";
    QTest::newRow("copy") << "Copy" << "sheet";
    QTest::newRow("paste") << "Paste" << "sheet";
    QTest::newRow("need help") << "Need help?" << "page";
  }
  void enterPressesEscapeCloses() {
    QFETCH(QString, control);
    QFETCH(QString, opens);
    HomeShell shell({1000, 700});
    // A closed port on loopback: were the question answered, nothing would leave the machine.
    Device desk = nearbyDevice("Desk", "127.0.0.1");
    desk.port = freeLocalPort();
    shell.addNearby(desk);
    shell.setClipboard(ClipboardState{.text = QStringLiteral("Hello")});
    DeviceListPanel* list = shell.list();
    list->setExpanded(true);
    DeviceCard* card = list->visibleRows().front()->card();
    QAbstractButton* button = nullptr;
    if (control == "Options") button = shell.clipboardPage()->card()->menuButton();
    if (control == "Refresh") button = list->scanButton();
    if (control == "Filter") button = list->filterButton();
    if (control == "address") button = card->addressButton();
    if (control == "Copy") button = card->copyButton();
    if (control == "Paste") button = card->pasteButton();
    if (control == "Need help?") button = list->helpButton();
    QVERIFY(button);
    QTRY_VERIFY(button->isVisible());
    const bool shortBefore = shell.settings().state().shortenIp;
    QSignalSpy pressed(button, &QAbstractButton::clicked);
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(shell.root->windowHandle(), Qt::Key_Return);
    QTRY_COMPARE(pressed.count(), 1);
    if (control == "address") QTRY_COMPARE(shell.settings().state().shortenIp, !shortBefore);
    if (opens == "menu") {
      QTRY_VERIFY(QApplication::activePopupWidget());
      QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
      QTRY_VERIFY(!QApplication::activePopupWidget());
    } else if (opens == "sheet" || opens == "page") {
      QTRY_VERIFY(!shell.nav().isShown(shell.home()) || shell.nav().topRoute() != shell.home());
      QVERIFY(shell.nav().topRoute() != shell.home());
      shell.nav().topRoute()->setFocus();
      QTest::keyClick(shell.root->windowHandle(), Qt::Key_Escape);
      QTRY_COMPARE(shell.nav().topRoute(), static_cast<QWidget*>(shell.home()));
      QVERIFY(shell.peer.favorites().isEmpty());
    }
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(button));
  }

  // A page at rest paints nothing: a repaint that schedules the next one keeps a processor busy
  // and the process growing.
  void idlePageStopsPainting() {
    HomeShell shell;
    auto* scan = shell.list()->scanButton();
    QTRY_VERIFY(scan->isVisible());
    QVERIFY(!scan->isScanning());
    QTest::qWait(100);
    PaintCounter counter(scan);
    QTest::qWait(300);
    QVERIFY2(counter.paints <= 2, qPrintable(QStringLiteral("%1 paints at rest").arg(counter.paints)));
  }

  void serverDownOnlyAfterFirstFrame() {
    HomeShell shell({600, 700});
    testing::await(shell.settings().set(settings::port, freeLocalPort()));
    HomePage* home = shell.home();
    // No services run in tests: the first-frame work ends at once and leaves no server.
    QTRY_VERIFY(home->isInitialised());
    QVERIFY(home->isServerDown());
    QCOMPARE(named<QToolButton>(home, "HomeAppBarAction")->toolTip(), QStringLiteral("Error"));
    home->openDrawer();
    QVERIFY(home->isDrawerOpen());
    QVERIFY(!menuLabels(home->drawerMenu()).contains("Error"));
    home->closeDrawer();

    // Wide: the side menu ends with "Error", which opens the server-failure sheet.
    shell.resize({1000, 700});
    QVERIFY(!home->isNarrow());
    QCOMPARE(menuLabels(home->sideMenu()).last(), QStringLiteral("Error"));
    home->sideMenu()->item(5)->click();
    QTRY_COMPARE(shell.nav().topRouteName(), QStringLiteral("MessageSheet"));
    auto* sheet = qobject_cast<MessageSheet*>(shell.nav().topRoute());
    QCOMPARE(sheet->titleLabel()->text(), QStringLiteral("Server Failure"));
    QVERIFY(sheet->isError());

    // "Restart Server" starts it on loopback; the warning goes and the message says so.
    sheet->button()->click();
    QTRY_VERIFY(shell.container().read(serverProvider).state().has_value());
    QTRY_VERIFY(!home->isServerDown());
    QVERIFY(!menuLabels(home->sideMenu()).contains("Error"));
    QTRY_COMPARE(shell.nav().messageBar()->text(), QStringLiteral("Server restarted"));
  }

  // With the port held by another program a restart fails the same way: the sheet says so and
  // leads to the port dialog, whose new port brings the server up.
  void takenPortLeadsToThePortDialog() {
    HomeShell shell({1000, 700});
    QTcpServer other;
    QVERIFY(other.listen(QHostAddress::LocalHost, 0));
    testing::await(shell.settings().set(settings::port, int(other.serverPort())));
    ServerNotifier& server = shell.container().read(serverProvider);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, testing::await(server.startServerFromSettings()));
    QCOMPARE(server.portTaken(), std::optional<int>(other.serverPort()));
    HomePage* home = shell.home();
    QTRY_VERIFY(home->isServerDown());
    home->sideMenu()->item(5)->click();
    QTRY_COMPARE(shell.nav().topRouteName(), QStringLiteral("MessageSheet"));
    auto* sheet = qobject_cast<MessageSheet*>(shell.nav().topRoute());
    QCOMPARE(sheet->textLabel()->text(),
             QStringLiteral("Port %1 is used by another program, so other devices cannot connect. Choose another port.")
                 .arg(other.serverPort()));
    QCOMPARE(sheet->button()->text(), QStringLiteral("Port && Discovery"));  // "&&" draws one "&"
    sheet->button()->click();
    QTRY_VERIFY(qobject_cast<PortDiscoveryDialog*>(shell.nav().topRoute()));
    auto* dialog = qobject_cast<PortDiscoveryDialog*>(shell.nav().topRoute());
    const int port = freeLocalPort();
    named<QLineEdit>(dialog, "PortField")->setText(QString::number(port));
    named<QPushButton>(dialog, "OkButton")->click();
    QTRY_VERIFY(server.state().has_value());
    QCOMPARE(server.state()->port, port);
    QCOMPARE(server.portTaken(), std::nullopt);
    QCOMPARE(shell.settings().state().port, port);
    QTRY_VERIFY(!home->isServerDown());
  }

  void serverStateBeforeFirstFrameIsNoWarning() {
    ExchangePeer peer("Early", 0, false);
    AppRoot root(*peer.container);
    auto* home = qobject_cast<HomePage*>(root.navigator().home());
    // Nothing has run yet: no server, but no warning either.
    QVERIFY(!home->isInitialised());
    QVERIFY(!home->isServerDown());
    QCOMPARE(named<QToolButton>(home, "HomeAppBarAction")->toolTip(), QStringLiteral("Settings"));
  }

  void drawerTabChoiceClosesDrawerAndSwitches() {
    HomeShell shell({600, 700});
    HomePage* home = shell.home();
    home->findChild<QToolButton*>("HomeMenuButton")->click();
    QVERIFY(home->isDrawerOpen());
    home->drawerMenu()->item(2)->click();
    QVERIFY(!home->isDrawerOpen());
    QCOMPARE(home->currentTab(), HomeTab::devices);
    QCOMPARE(home->currentTabPage(), home->tabPage(HomeTab::devices));
    QCOMPARE(shell.container().read(homeTabProvider).state(), HomeTab::devices);
    QCOMPARE(named<QToolButton>(home, "HomeFab")->toolTip(), QStringLiteral("Add Device"));
    QCOMPARE(home->findChild<QLabel*>("AppBarTitle")->text(), QStringLiteral("Devices"));
    // The bottom bar goes back; Escape closes an open drawer.
    home->navigationBar()->items()[1]->click();
    QCOMPARE(home->currentTab(), HomeTab::history);
    home->openDrawer();
    QTest::keyClick(home->drawerMenu()->items().front(), Qt::Key_Escape);
    QVERIFY(!home->isDrawerOpen());
  }

  void droppedFilesAreNotRead() {
    HomeShell shell;
    HomePage* home = shell.home();
    const ClipboardState before = shell.container().read(clipboardProvider).state();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/tmp/a.txt")});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(home, &enter);
    QVERIFY(home->isDragging());
    QVERIFY(named<QWidget>(home, "HomeDropOverlay")->isVisible());
    dropFiles(home, {QUrl::fromLocalFile("/tmp/a.txt"), QUrl::fromLocalFile("/tmp/b.png")});
    QVERIFY(!home->isDragging());
    QVERIFY(!named<QWidget>(home, "HomeDropOverlay")->isVisible());
    QCOMPARE(shell.nav().messageBar()->text(), QStringLiteral("Copy/paste for files is not supported yet"));
    QCOMPARE(shell.container().read(clipboardProvider).state(), before);
    QVERIFY(shell.container().read(historyProvider).state().isEmpty());
  }

  // The history tab's button asks before clearing everything (the one chip is this device's own).
  void clearHistoryAsksFirst() {
    HomeShell shell;
    HomePage* home = shell.home();
    auto& history = shell.container().read(historyProvider);
    ClipboardEntry own = entryFrom("A", "one");
    own.fingerprint.reset();
    testing::await(history.addHistoryEntry(own));
    home->selectHomeTab(1);
    QCOMPARE(named<QToolButton>(home, "HomeFab")->toolTip(), QStringLiteral("Clear"));
    named<QToolButton>(home, "HomeFab")->click();
    QTRY_COMPARE(shell.nav().topRouteName(), QStringLiteral("ConfirmDialog"));
    auto* dialog = qobject_cast<ConfirmDialog*>(shell.nav().topRoute());
    QCOMPARE(dialog->findChild<QLabel*>("DialogTitle")->text(), QStringLiteral("Clear history?"));
    named<QPushButton>(dialog, "CancelButton")->click();
    QTest::qWait(10);
    QCOMPARE(history.state().size(), 1);
    named<QToolButton>(home, "HomeFab")->click();
    QTRY_VERIFY(qobject_cast<ConfirmDialog*>(shell.nav().topRoute()));
    named<QPushButton>(qobject_cast<ConfirmDialog*>(shell.nav().topRoute()), "OkButton")->click();
    QTRY_VERIFY(history.state().isEmpty());
    QTRY_COMPARE(shell.nav().messageBar()->text(), QStringLiteral("History cleared"));
  }

  void clearHistoryOfOneDevice() {
    HomeShell shell;
    HomePage* home = shell.home();
    auto& history = shell.container().read(historyProvider);
    testing::await(history.addHistoryEntry(entryFrom("A", "from A")));
    testing::await(history.addHistoryEntry(entryFrom("B", "from B")));
    auto done = captureVoid(confirmClearHistory(home, shell.container(), QStringLiteral("A"), QStringLiteral("Laptop")));
    QTRY_VERIFY(qobject_cast<ConfirmDialog*>(shell.nav().topRoute()));
    auto* dialog = qobject_cast<ConfirmDialog*>(shell.nav().topRoute());
    QCOMPARE(dialog->findChild<QLabel*>("DialogTitle")->text(), QStringLiteral("Clear history for Laptop?"));
    named<QPushButton>(dialog, "OkButton")->click();
    QTRY_VERIFY(done->done);
    QCOMPARE(history.state().size(), 1);
    QCOMPARE(history.state().front().text, std::optional<QString>("from B"));
    QCOMPARE(shell.nav().messageBar()->text(), QStringLiteral("History cleared for Laptop"));
  }

  // A question that deletes opens on "Cancel": Return alone keeps everything.
  void deletingQuestionsOpenOnCancel_data() {
    QTest::addColumn<QString>("question");
    for (const char* q : {"delete device", "delete selected entries", "clear device history", "clear history"})
      QTest::newRow(q) << QString::fromLatin1(q);
  }
  void deletingQuestionsOpenOnCancel() {
    QFETCH(QString, question);
    HomeShell shell;
    HomePage* home = shell.home();
    auto& history = shell.container().read(historyProvider);
    testing::await(history.addHistoryEntry(entryFrom("A", "from A")));
    testing::await(history.addHistoryEntry(entryFrom("B", "from B")));
    const Device laptop = nearbyDevice(QStringLiteral("Laptop"), QStringLiteral("10.77.0.2"));
    shell.setFavorites({favoriteOf(laptop)});
    if (question == "delete device") {
      home->selectHomeTab(int(HomeTab::devices));
      auto* page = qobject_cast<DevicesPage*>(home->tabPage(HomeTab::devices));
      QTRY_COMPARE(page->tiles().size(), 1);
      QTest::mouseClick(page->tiles()[0]->deleteButton(), Qt::LeftButton);
    } else if (question == "delete selected entries") {
      home->selectHomeTab(int(HomeTab::history));
      auto* page = qobject_cast<HistoryPage*>(home->tabPage(HomeTab::history));
      page->startHistorySelection(QStringLiteral("from A"));
      QTRY_VERIFY(page->selectionBar());
      QTest::mouseClick(page->selectionBar()->deleteButton(), Qt::LeftButton);
    } else {
      const bool one = question == "clear device history";
      confirmClearHistory(home, shell.container(), one ? std::optional<QString>("A") : std::nullopt,
                          one ? std::optional<QString>("Laptop") : std::nullopt);
    }
    QTRY_VERIFY(qobject_cast<ConfirmDialog*>(shell.nav().topRoute()));
    auto* dialog = qobject_cast<ConfirmDialog*>(shell.nav().topRoute());
    QTRY_COMPARE(QApplication::focusWidget(), named<QPushButton>(dialog, "CancelButton"));
    QVERIFY(named<QPushButton>(dialog, "CancelButton")->isDefault());
    QVERIFY(!named<QPushButton>(dialog, "OkButton")->isDefault());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!qobject_cast<ConfirmDialog*>(shell.nav().topRoute()));
    QTest::qWait(20);
    QCOMPARE(history.state().size(), 2);
    QCOMPARE(shell.container().read(favoriteDevicesProvider).state().size(), 1);
  }

  // A bottom navigation item reached with Tab shows one ring, round its indicator and inside the
  // window (the window's ring round the whole item was cut by the window's bottom edge); a click
  // takes it away.
  void navigationBarFocusRingInsideTheWindow() {
    HomeShell shell({400, 500});
    QVERIFY(shell.home()->isNarrow());
    named<QToolButton>(shell.home(), "HomeFab")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(shell.root->windowHandle(), Qt::Key_Tab);
    NavBarItem* item = shell.home()->navigationBar()->items().first();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(item));
    const FocusRing& ring = shell.root->focusRing();
    if (ring.target() == item) {
      const QRect box(item->mapTo(shell.root.get(), QPoint()), item->size());
      const int margin = FocusRing::kOffset + FocusRing::kWidth;
      QCOMPARE(ring.geometry(), box.adjusted(-margin, -margin, margin, margin));
    }
    QVERIFY(!ring.target());
    // The item's own ring: the secondary colour 2 to 5 px outside its 64 x 32 indicator.
    const ColorScheme& s = shell.root->theme().scheme;
    const auto ringAt = [&](const QImage& image) {
      const QPoint left(item->width() / 2 - 32 - 3, 12 + 16);
      const QColor c = image.pixelColor(left * image.devicePixelRatio());
      return contrastRatio(c, s.secondary) < 1.3;
    };
    QVERIFY(ringAt(item->grab().toImage()));
    QWidget* page = shell.home()->tabPage(HomeTab::clipboard);
    QTest::mouseClick(shell.root->windowHandle(), Qt::LeftButton, {}, page->mapTo(shell.root.get(), QPoint(5, 5)));
    QTRY_VERIFY(!ringAt(item->grab().toImage()));
  }

  // A card's Copy and Paste, the refresh button and the clipboard image show one ring after Tab,
  // none after a click: the card buttons and the image drew theirs whenever they had the focus,
  // beside the window's.
  void cardButtonsShowOneRing_data() {
    QTest::addColumn<QString>("control");
    QTest::newRow("copy") << "copy";
    QTest::newRow("paste") << "paste";
    QTest::newRow("refresh") << "refresh";
    QTest::newRow("image") << "image";
  }
  void cardButtonsShowOneRing() {
    QFETCH(QString, control);
    HomeShell shell({1000, 700});
    shell.addNearby(nearbyDevice("Desk", "10.77.0.2"));
    DeviceListPanel* list = shell.list();
    if (control == "image") {
      QImage image(400, 300, QImage::Format_RGB32);
      image.fill(Qt::darkGreen);
      QByteArray png;
      QBuffer buffer(&png);
      QVERIFY(image.save(&buffer, "PNG"));
      shell.setClipboard(ClipboardState{.image = png, .imageFormat = ClipboardImageFormat::png});
    }
    DeviceCard* card = list->visibleRows().front()->card();
    QWidget* button = control == "copy"    ? static_cast<QWidget*>(card->copyButton())
                      : control == "paste" ? static_cast<QWidget*>(card->pasteButton())
                      : control == "image" ? static_cast<QWidget*>(shell.clipboardPage()->findChild<QWidget*>("ClipboardImage"))
                                           : static_cast<QWidget*>(list->scanButton());
    QVERIFY(button);
    if (control == "image") QTest::qWait(300);  // decoded and grown
    QTRY_VERIFY(button->isVisible());
    const ColorScheme& s = shell.root->theme().scheme;
    // The share of the button's pixels in the ring's colour.
    const auto ringPixels = [&] { return pixelsNear(button->grab().toImage(), s.primary); };
    const int before = ringPixels();
    QWidget* previous = button->previousInFocusChain();
    while (!previous->isVisible() || previous->focusPolicy() == Qt::NoFocus) previous = previous->previousInFocusChain();
    previous->setFocus(Qt::TabFocusReason);
    QTest::keyClick(shell.root->windowHandle(), Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), button);
    const FocusRing& ring = shell.root->focusRing();
    const bool windowRing = ring.target() == button;
    const bool ownRing = ringPixels() > before;
    QVERIFY2(windowRing != ownRing, windowRing ? "two rings" : "no ring");
    QTest::mouseClick(shell.root->windowHandle(), Qt::LeftButton, {}, shell.home()->mapTo(shell.root.get(), QPoint(5, 5)));
    button->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(!ring.target());
    QCOMPARE(ringPixels(), before);
  }

  void menuDestinationsAndTabs() {
    HomeShell shell;
    HomePage* home = shell.home();
    home->onHomeMenuSelected(HomeDestination::devices);
    QCOMPARE(home->currentTab(), HomeTab::devices);
    QVERIFY(home->sideMenu()->item(2)->isSelected());
    QVERIFY(!home->sideMenu()->item(0)->isSelected());
    home->onHomeMenuSelected(HomeDestination::clipboard);
    QCOMPARE(home->currentTab(), HomeTab::clipboard);
    // Settings and About never show as selected.
    home->onHomeMenuSelected(HomeDestination::settings);
    home->onHomeMenuSelected(HomeDestination::about);
    QVERIFY(!home->sideMenu()->item(3)->isSelected());
    QVERIFY(!home->sideMenu()->item(4)->isSelected());
    QCOMPARE(home->currentTab(), HomeTab::clipboard);
  }

  // A new language builds the page anew; the first-frame work does not run again.
  void rebuiltPageKeepsItsStart() {
    HomeShell shell;
    QTRY_VERIFY(shell.home()->isInitialised());
    shell.home()->selectHomeTab(2);
    shell.root->setHomeBuilder({});
    QCoreApplication::processEvents();
    QVERIFY(shell.home()->isInitialised());
    QCOMPARE(shell.home()->currentTab(), HomeTab::devices);
  }
};

QTEST_MAIN(HomePageTest)
#include "test_home_page.moc"
