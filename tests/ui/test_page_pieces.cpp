// The pieces every page is built from: the page scaffold, drag scrolling and the lifecycle wrapper.

#include <QAccessible>
#include <QLabel>
#include <QListWidget>
#include <QWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include "UiTestSupport.h"
#include "ui/AppLifecycle.h"
#include "ui/widgets/Layouts.h"
#include "ui/widgets/PageScaffold.h"
#include "ui/widgets/Scrolling.h"

using namespace qb;
using namespace qb::test;

namespace qb {
// A minimal concrete scaffold whose body is a single label, so the tests can push a real page and
// look at its bar and body. The route name checked later is the class name "ExamplePage".
class ExamplePage : public PageScaffold {
  Q_OBJECT
 public:
  ExamplePage() : PageScaffold(QStringLiteral("Example")) { setBody(new QLabel(QStringLiteral("body"))); }
};
}  // namespace qb

class PagePiecesTest : public QObject {
  Q_OBJECT
 private slots:
  // Runs before each test. Standard-path test mode keeps whatever the shell stores out of the
  // user's real locations.
  void init() { QStandardPaths::setTestModeEnabled(true); }

  void scaffoldBackClosesItsRoute() {
    Shell shell;
    auto* page = new ExamplePage;
    auto* action = new IconButton(Glyph::help, QStringLiteral("Help"));
    page->addAction(action);
    // The shell already holds one route. Popping this page brings the count back to that one, and
    // finishes the captured push result.
    auto result = capture(shell.nav().pushPage(page, PageTransition::none()));
    QCOMPARE(shell.nav().topRouteName(), QStringLiteral("ExamplePage"));
    // The bar: back at the left, the title next to it, the action at the right end, body below.
    QCOMPARE(page->appBar()->height(), PageScaffold::kAppBarHeight);
    // Back ends left of where the title begins. The action starts right of the title's left edge,
    // so it follows the title rather than preceding it.
    QVERIFY(page->backButton()->geometry().right() < page->titleLabel()->geometry().left());
    QVERIFY(action->geometry().left() > page->titleLabel()->geometry().left());
    QCOMPARE(page->body()->geometry().top(), PageScaffold::kAppBarHeight);
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    QTRY_VERIFY(result->done);
    QCOMPARE(shell.nav().routeCount(), 1);
  }

  void scaffoldBackCanBeTakenOver() {
    Shell shell;
    auto* page = new ExamplePage;
    int presses = 0;
    // A handler set with setOnBack replaces the default pop. The press is counted once and the
    // page stays shown.
    page->setOnBack([&presses] { ++presses; });
    auto result = capture(shell.nav().pushPage(page, PageTransition::none()));
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    QCOMPARE(presses, 1);
    QVERIFY(shell.nav().isShown(page));
  }

  void replacingTheBodyDeletesTheOldOne() {
    ExamplePage page;
    // QPointer turns null when its widget is destroyed. So `!old` below proves that setBody
    // deleted the body it replaced.
    QPointer<QWidget> old = page.body();
    auto* next = new QLabel(QStringLiteral("next"));
    page.setBody(next);
    QVERIFY(!old);
    QCOMPARE(page.body(), next);
  }

  // Icon-only buttons say what they do to the mouse (tooltip) and to a screen reader.
  void iconButtonsAreNamed() {
    IconButton button(Glyph::close, QStringLiteral("Close"));
    QCOMPARE(button.toolTip(), QStringLiteral("Close"));
    QCOMPARE(button.accessibleName(), QStringLiteral("Close"));
    // StrongFocus lets the button take focus by both Tab and click, so keyboard users can reach
    // it.
    QCOMPARE(button.focusPolicy(), Qt::StrongFocus);
    ExamplePage page;
    QVERIFY(!page.backButton()->toolTip().isEmpty());
    QCOMPARE(page.backButton()->accessibleName(), page.backButton()->toolTip());
  }

  // The glyph follows the button's text colour when the theme changes.
  void iconButtonFollowsTheme() {
    Shell shell;
    auto* page = new ExamplePage;
    auto result = capture(shell.nav().pushPage(page, PageTransition::none()));
    // Renders the back icon at 24×24 and scans rows top to bottom for the first fully opaque
    // pixel. Its colour is the glyph colour. An icon with no opaque pixel gives an invalid QColor,
    // which the check below rejects.
    auto glyphColour = [page] {
      const QImage image = page->backButton()->icon().pixmap(24, 24).toImage();
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
          if (qAlpha(image.pixel(x, y)) == 255) return QColor(image.pixel(x, y));
      return QColor();
    };
    shell.root->setThemeSelection({ThemeMode::light, std::nullopt});
    const QColor light = glyphColour();
    shell.root->setThemeSelection({ThemeMode::dark, std::nullopt});
    const QColor dark = glyphColour();
    QVERIFY(light.isValid() && dark.isValid());
    // QColor lightness runs 0–255. The glyph must be dark (below 100) on the light theme and light
    // (above 150) on the dark one. On failure both names are printed.
    QVERIFY2(light.lightness() < 100 && dark.lightness() > 150,
             qPrintable(light.name() + QStringLiteral(" / ") + dark.name()));
  }

  // A mouse drag scrolls a list; a click that does not move still selects a row.
  void mouseDragScrollsList() {
    QWidget window;
    window.resize(300, 300);
    auto* list = new QListWidget(&window);
    list->setGeometry(0, 0, 300, 300);
    // One hundred rows make the content far taller than the 300 px view, so there is room to
    // scroll.
    for (int i = 0; i < 100; ++i) list->addItem(QStringLiteral("Row %1").arg(i));
    enableDragScrolling(list);
    QVERIFY(hasDragScrolling(list));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget* viewport = list->viewport();
    QCOMPARE(list->verticalScrollBar()->value(), 0);
    // Events go through the window, as the window system delivers them.
    QWindow* handle = window.windowHandle();
    // Maps a viewport point at x = 150 into window coordinates, because events are sent to the
    // QWindow rather than to the widget.
    auto at = [viewport](int y) { return viewport->mapTo(viewport->window(), QPoint(150, y)); };
    QTest::mousePress(handle, Qt::LeftButton, {}, at(250));
    // Twenty moves of 10 px each, 10 ms apart, from y = 250 up to y = 50. Dragging upward scrolls
    // the list down.
    for (int y = 240; y >= 50; y -= 10) QTest::mouseMove(handle, at(y), 10);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, at(50), 10);
    QTRY_VERIFY(list->verticalScrollBar()->value() > 50);

    // The fling comes to rest before the click.
    auto* scroller = list->findChild<DragScroller*>();
    QVERIFY(scroller);
    // Waits up to 5 s for the fling to stop, so the row under the click cannot move while it is
    // being clicked.
    QTRY_VERIFY_WITH_TIMEOUT(!scroller->isFlinging(), 5000);
    // itemAt takes viewport coordinates. The same point is mapped to the window for the click
    // itself.
    const QPoint row(150, 45);
    QListWidgetItem* under = list->itemAt(row);
    QVERIFY(under);
    QTest::mouseClick(handle, Qt::LeftButton, {}, viewport->mapTo(&window, row));
    QTRY_COMPARE(list->currentItem(), under);
  }

  // A drag that starts on a button scrolls and does not click the button; a click still does.
  void dragFromButtonDoesNotClick() {
    // The layout scrolls by dragging (see below). Its content is 100 + 100 + 800 = 1000 px tall in
    // a 300 px view.
    ResponsiveLayout body({}, {});
    body.resize(300, 300);
    auto* button = new QPushButton(QStringLiteral("Approve"));
    button->setFixedHeight(100);
    int clicks = 0;
    connect(button, &QPushButton::clicked, this, [&clicks] { ++clicks; });
    body.addSpacing(100);
    body.addChild(button);
    body.addSpacing(800);
    body.show();
    QVERIFY(QTest::qWaitForWindowExposed(&body));
    QWindow* handle = body.windowHandle();
    const QPoint centre = button->mapTo(&body, button->rect().center());
    QTest::mousePress(handle, Qt::LeftButton, {}, centre);
    // Twelve moves take the pointer 120 px above the button's centre, well past any tap tolerance.
    for (int dy = 10; dy <= 120; dy += 10) QTest::mouseMove(handle, centre - QPoint(0, dy), 10);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, centre - QPoint(0, 120), 10);
    QTRY_VERIFY(body.verticalScrollBar()->value() >= 100);
    QCOMPARE(clicks, 0);
    // Clicks still at 0, and the button not left pressed, show the drag took over the press.
    QVERIFY(!button->isDown());
    QTRY_VERIFY(!body.findChild<DragScroller*>()->isFlinging());
    // Scrolling back to 0 brings the button, at content y 100–200, into view before the plain
    // click.
    body.verticalScrollBar()->setValue(0);
    QTest::mouseClick(handle, Qt::LeftButton, {}, button->mapTo(&body, button->rect().center()));
    QCOMPARE(clicks, 1);
  }

  void responsiveLayoutDragsAndTakesNoFocus() {
    ResponsiveLayout layout({}, {});
    QVERIFY(hasDragScrolling(&layout));
    QCOMPARE(layout.focusPolicy(), Qt::NoFocus);
  }

  // Expected order: the first foreground matches the starting state and is dropped. The first
  // background is reported, and the repeat is dropped. Both changes made while the picker is open
  // are dropped. The final foreground differs from the last reported state, so the result is
  // {background, foreground}.
  void lifecycleReportsChangesOnlyAndNothingWhilePicking() {
    std::vector<AppLifecycleState> reported;
    AppLifecycleWrapper lifecycle([&reported](AppLifecycleState s) { reported.push_back(s); });
    using S = AppLifecycleState;
    lifecycle.onStateChanged(S::foreground);  // the state at start: not a change
    lifecycle.onStateChanged(S::background);
    lifecycle.onStateChanged(S::background);
    {
      // The scope marks the picker as open while it lives, and its destruction at the closing
      // brace clears the mark.
      PickerOpenScope picking(lifecycle);
      QVERIFY(lifecycle.pickerOpen());
      lifecycle.onStateChanged(S::foreground);
      lifecycle.onStateChanged(S::background);
    }
    QVERIFY(!lifecycle.pickerOpen());
    lifecycle.onStateChanged(S::foreground);
    QCOMPARE(reported, (std::vector<S>{S::background, S::foreground}));
  }
};

QTEST_MAIN(PagePiecesTest)
#include "test_page_pieces.moc"
