/*
 * Qt Test cases that drive the shell's navigator through the shared Shell fixture: pushing and
 * popping pages with their transitions, Escape and outside clicks closing the topmost route, the
 * single message bar's placement, wrapping, buttons, colours and timeout, and a few standalone
 * widgets (the narrow layout builder, the responsive column, the app icon choice, the shimmer and
 * the info button). Each route opener returns a task that capture() wraps in an Outcome whose done
 * and value fields the cases poll with QTRY_ macros, because results arrive asynchronously. init
 * turns on QStandardPaths test mode before every case.
 */
#include <QLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QPointer>
#include <QtTest>

#include "UiTestSupport.h"
#include "ui/dialogs/Frames.h"
#include "ui/widgets/AppWidgets.h"
#include "ui/widgets/Layouts.h"

using namespace qb;
using namespace qb::test;

namespace qb {
// A minimal page type: the navigator's route name for it is checked against the class name, and
// autoFillBackground gives it an opaque background of its own.
class SamplePage : public QLabel {
  Q_OBJECT
 public:
  SamplePage() : QLabel(QStringLiteral("sample")) { setAutoFillBackground(true); }
};
}  // namespace qb

// Each private slot is one test case; a slot ending in _data supplies the rows that the case of
// the same name reads with QFETCH.
class NavigationTest : public QObject {
  Q_OBJECT
 private slots:
  // Runs before every case; test mode points QStandardPaths at test locations so anything the
  // shell writes stays out of the user's own folders.
  void init() { QStandardPaths::setTestModeEnabled(true); }

  // pushPage without a transition records PageTransition::platform() for the page, and the route's
  // result stays pending until pop supplies a value.
  void pushPageUsesPlatformTransitionAndNamesRouteAfterType() {
    Shell shell;
    auto* page = new SamplePage;
    auto result = capture(shell.nav().pushPage(page));
    QCOMPARE(shell.nav().topRouteName(), QStringLiteral("SamplePage"));
    QCOMPARE(shell.nav().transitionOf(page), std::optional(PageTransition::platform()));
    QVERIFY(shell.nav().isShown(page));
    QVERIFY(!result->done);
    // A QPointer turns null when the page is deleted, so the checks below can see the page go
    // without touching a dangling pointer.
    QPointer<QWidget> alive(page);
    // pop takes the page and its result; the value comes back through the Outcome as a QVariant,
    // hence toInt giving 42.
    shell.nav().pop(page, 42);
    QTRY_VERIFY(result->done);
    QCOMPARE(result->value.toInt(), 42);
    // The popped page is not shown, and goes once its exit is over.
    QVERIFY(!alive || !shell.nav().isShown(alive));
    QTRY_VERIFY(!alive);
  }

  // The kind is stored as an int and cast back with PageTransition::Kind(kind); the second column
  // is the forward duration in ms, which the case also expects as the back duration.
  void pushPageWithChosenTransition_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("forward");
    QTest::newRow("none") << int(PageTransition::Kind::none) << 0;
    QTest::newRow("fade 300") << int(PageTransition::Kind::fade) << 300;
  }
  void pushPageWithChosenTransition() {
    QFETCH(int, kind);
    QFETCH(int, forward);
    Shell shell;
    const PageTransition transition{PageTransition::Kind(kind), forward};
    auto* page = new SamplePage;
    // The free pushPage takes a factory that returns the page; the lambda hands back the page
    // built above so the test can compare against it.
    auto result = capture(pushPage(shell.nav(), [page] { return page; }, transition));
    QCOMPARE(shell.nav().transitionOf(page), std::optional(transition));
    QCOMPARE(transition.forwardMs(), forward);
    QCOMPARE(transition.backMs(), forward);
    // Closed without a result: the opener gets none.
    QVERIFY(shell.nav().maybePopTop());
    QTRY_VERIFY(result->done);
    QVERIFY(!result->value.isValid());
  }

  // On the home route alone Escape does nothing and routeCount stays 1; with a page and a dialog
  // above it, each Escape closes only the topmost route, so the dialog ends with an empty optional
  // while the page stays shown and pending until the second Escape.
  void escapeClosesTopmostRouteOnlyAndNothingOnHome() {
    Shell shell;
    QWidget* home = shell.nav().home();
    shell.pressEscape();
    QCOMPARE(shell.nav().routeCount(), 1);
    QCOMPARE(shell.nav().topRoute(), home);

    auto* page = new SamplePage;
    auto pageResult = capture(shell.nav().pushPage(page));
    auto dialogResult = capture(showConfirmDialog(shell.nav(), shell.root->texts(), QStringLiteral("Delete?")));
    QCOMPARE(shell.nav().topRouteKind(), RouteKind::dialog);
    shell.pressEscape();
    QTRY_VERIFY(dialogResult->done);
    QVERIFY(!dialogResult->value.has_value());
    QVERIFY(shell.nav().isShown(page));
    QVERIFY(!pageResult->done);
    shell.pressEscape();
    QTRY_VERIFY(pageResult->done);
    QCOMPARE(shell.nav().topRoute(), home);
  }

  // The sheet's parent widget is used as the barrier behind it; a click at (10, 10) of the
  // barrier, away from the sheet, dismisses it with an empty result.
  void sheetClosesOnTapOutside() {
    Shell shell;
    auto result = capture(showMessageSheet(shell.nav(), "Title", "Text", "Go", false));
    QWidget* sheet = shell.nav().topRoute();
    QCOMPARE(shell.nav().topRouteKind(), RouteKind::sheet);
    QWidget* barrier = sheet->parentWidget();
    QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(10, 10));
    QTRY_VERIFY(result->done);
    QVERIFY(!result->value.has_value());
  }

  // One MessageBar is reused: showMessage gives an error with a running 4000 ms timer, and
  // showInfoMessage then replaces text and kind in the same bar instead of adding another.
  void messagesReplaceEachOther() {
    Shell shell;
    MessageBar* bar = shell.nav().messageBar();
    showMessage(shell.nav(), "first");
    QVERIFY(bar->isShowing());
    QCOMPARE(bar->kind(), MessageKind::error);
    QVERIFY(bar->timerRunning());
    QCOMPARE(bar->durationMs(), 4000);
    showInfoMessage(shell.nav(), "second");
    QCOMPARE(bar->text(), QStringLiteral("second"));
    QCOMPARE(bar->kind(), MessageKind::info);
    QCOMPARE(shell.root->findChildren<MessageBar*>().size(), 1);
    // Along the bottom of the window, full width.
    QCOMPARE(bar->geometry().bottom(), shell.root->height() - 1);
    QCOMPARE(bar->width(), shell.root->width());
  }

  // The window resized and the page's inset changed while no message showed: the next message
  // sits along the bottom as it is then, and follows the window while it shows.
  void messagePlacedWhenShown() {
    Shell shell(QSize(500, 600));
    MessageBar* bar = shell.nav().messageBar();
    // Waits until the window really has the new size before the message is shown, so its placement
    // is measured against 420x700.
    shell.root->resize(420, 700);
    QTRY_COMPARE(shell.root->size(), QSize(420, 700));
    bar->setBottomInset(30);
    showInfoMessage(shell.nav(), "done");
    QCOMPARE(bar->width(), 420);
    // With a 30 px inset the bar's last pixel row is 700 - 30 - 1 = 669, QRect::bottom being the
    // last row inside; after resizing to 460x640 it is 609 and the width follows to 460.
    QCOMPARE(bar->geometry().bottom(), 700 - 30 - 1);
    shell.root->resize(460, 640);
    QTRY_COMPARE(bar->width(), 460);
    QCOMPARE(bar->geometry().bottom(), 640 - 30 - 1);
  }

  // A long message wraps into as many lines as it needs and keeps its end; one beyond the
  // length bound is cut before it is laid out, and the bar never takes more than half the window.
  void longMessagesWrapWhole() {
    // Forty words plus a trailing "(error 42)" in a 400 px window force several lines; joining
    // them and simplifying whitespace must give back the exact text, so neither a word nor the end
    // is lost.
    Shell shell(QSize(400, 500));
    MessageBar* bar = shell.nav().messageBar();
    QStringList words;
    for (int i = 0; i < 40; ++i) words << QStringLiteral("word%1").arg(i);
    const QString text = words.join(QLatin1Char(' ')) + QStringLiteral(" (error 42)");
    showMessage(shell.nav(), text);
    auto* label = bar->findChild<WrappedLabel*>(QStringLiteral("MessageText"));
    QVERIFY(label);
    const QStringList lines = label->linesAt(label->contentsRect().width());
    QVERIFY(lines.size() > 3);
    QCOMPARE(lines.join(QLatin1Char(' ')).simplified(), text);
    QVERIFY(bar->height() >= label->heightForWidth(label->width()));
    // A 100000-character message is cut to exactly MessageBar::kMaxTextLength characters ending in
    // an ellipsis, and the bar stays within half the 500 px window plus 48.
    showMessage(shell.nav(), QString(100000, QLatin1Char('x')));
    QCOMPARE(bar->text().size(), MessageBar::kMaxTextLength);
    QVERIFY(bar->text().endsWith(QChar(0x2026)));
    QVERIFY(bar->height() <= shell.root->height() / 2 + 48);
  }

  // Rows: whether the message is info, whether it carries an action, and which of the action and
  // close buttons shows; an error with an action shows Retry instead of close.
  void messageButtons_data() {
    QTest::addColumn<bool>("info");
    QTest::addColumn<bool>("withAction");
    QTest::addColumn<bool>("actionShown");
    QTest::addColumn<bool>("closeShown");
    QTest::newRow("error without action") << false << false << false << true;
    QTest::newRow("error with action") << false << true << true << false;
    QTest::newRow("info") << true << false << false << true;
  }
  void messageButtons() {
    QFETCH(bool, info);
    QFETCH(bool, withAction);
    QFETCH(bool, actionShown);
    QFETCH(bool, closeShown);
    Shell shell;
    int pressed = 0;
    if (info) showInfoMessage(shell.nav(), "done");
    else if (withAction) showMessage(shell.nav(), "failed", MessageAction{"Retry", [&pressed] { ++pressed; }});
    else showMessage(shell.nav(), "failed");
    MessageBar* bar = shell.nav().messageBar();
    QCOMPARE(bar->actionButton()->isVisible(), actionShown);
    QCOMPARE(bar->closeButton()->isVisible(), closeShown);
    // Whichever button shows hides the bar when clicked; the action button also runs its callback
    // exactly once.
    if (actionShown) {
      QCOMPARE(bar->actionButton()->text(), QStringLiteral("Retry"));
      QTest::mouseClick(bar->actionButton(), Qt::LeftButton);
      QCOMPARE(pressed, 1);
    } else {
      QTest::mouseClick(bar->closeButton(), Qt::LeftButton);
    }
    QVERIFY(!bar->isShowing());
  }

  void messageColours() {
    Shell shell;
    const ColorScheme& scheme = shell.root->theme().scheme;
    MessageBar* bar = shell.nav().messageBar();
    showMessage(shell.nav(), "failed");
    // colorAt samples the bar 80 px in from its right edge and 4 px down: the scheme's error
    // colour for an error, inverseSurface for info.
    QCOMPARE(colorAt(bar, QPoint(bar->width() - 80, 4)), scheme.error);
    showInfoMessage(shell.nav(), "done");
    QCOMPARE(colorAt(bar, QPoint(bar->width() - 80, 4)), scheme.inverseSurface);
    // A message of the look already shown, and the other look again after it.
    const std::pair<bool, QColor> steps[] = {{true, scheme.inverseSurface}, {false, scheme.error},
                                             {false, scheme.error}, {true, scheme.inverseSurface}};
    for (const auto& [info, colour] : steps) {
      if (info) showInfoMessage(shell.nav(), "done again");
      else showMessage(shell.nav(), "failed again");
      QCOMPARE(colorAt(bar, QPoint(bar->width() - 80, 4)), colour);
    }
  }

  // The theme changed while a message shows: its icon takes the new colours with the rest.
  void shownMessageFollowsTheTheme() {
    Shell shell;
    MessageBar* bar = shell.nav().messageBar();
    // Scans every QLabel's pixmap in the bar and returns the first fully opaque pixel as the
    // icon's colour, or nullopt when no label has one.
    const auto iconColour = [bar]() -> std::optional<QColor> {
      for (QLabel* label : bar->findChildren<QLabel*>()) {
        const QImage image = label->pixmap().toImage();
        for (int y = 0; y < image.height(); ++y)
          for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255) return QColor(image.pixel(x, y));
      }
      return std::nullopt;
    };
    ColorScheme next = shell.root->theme().scheme;
    next.onInverseSurface = QColor(10, 200, 30);
    next.onError = QColor(200, 10, 30);
    // For each kind the icon must differ from the new scheme's on-colour before setColorScheme and
    // match it after; the original scheme is restored so the next kind starts from the same
    // colours.
    for (const bool info : {true, false}) {
      if (info) showInfoMessage(shell.nav(), "done");
      else showMessage(shell.nav(), "failed");
      QVERIFY(iconColour() != (info ? next.onInverseSurface : next.onError));
      shell.nav().setColorScheme(next);
      QCOMPARE(iconColour(), std::optional(info ? next.onInverseSurface : next.onError));
      shell.nav().setColorScheme(shell.root->theme().scheme);
    }
  }

  void messageGoesAwayAfterFourSeconds() {
    Shell shell;
    showInfoMessage(shell.nav(), "done");
    // Waits up to 6000 ms, a margin over the 4000 ms duration checked above.
    QTRY_VERIFY_WITH_TIMEOUT(!shell.nav().messageBar()->isShowing(), 6000);
  }

  // Boundary rows: 699 is narrow and 700 is wide, so narrow means a width under 700.
  void narrowBelow700_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("narrow");
    QTest::newRow("699") << 699 << true;
    QTest::newRow("700") << 700 << false;
  }
  void narrowBelow700() {
    QFETCH(int, width);
    QFETCH(bool, narrow);
    QWidget window;
    window.resize(900, 500);
    int builds = 0;
    // The builder calls the lambda with the narrow flag to build its child; builds counts the
    // calls so a rebuild can be told from a plain resize.
    auto* builder = new NarrowLayoutBuilder([&builds](bool n) {
      ++builds;
      return new QLabel(n ? "narrow" : "wide");
    }, &window);
    // The first margins are the narrow ones and the second the wide ones, as the comparison below
    // checks.
    auto* body = new ResponsiveLayout(QMargins(1, 2, 3, 4), QMargins(10, 20, 30, 40), &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.resize(width, 500);
    QTRY_COMPARE(builder->isNarrow(), narrow);
    QCOMPARE(qobject_cast<QLabel*>(builder->child())->text(), narrow ? QStringLiteral("narrow") : QStringLiteral("wide"));
    QCOMPARE(body->isNarrow(), narrow);
    QCOMPARE(body->column()->layout()->contentsMargins(), narrow ? QMargins(1, 2, 3, 4) : QMargins(10, 20, 30, 40));
    const int before = builds;
    // Moves 50 px further into the same side (649 or 750) and expects the builder not to be called
    // again.
    window.resize(width + (narrow ? -50 : 50), 500);
    QCoreApplication::processEvents();
    QCOMPARE(builds, before);  // no rebuild while the side does not change
  }

  // In a 1200 px window the column is capped at 540 px and centred in the viewport, allowing 1 px
  // of rounding.
  void responsiveBodyIsAtMost540Wide() {
    QWidget window;
    auto* body = new ResponsiveLayout({}, {}, &window);
    body->addChild(new QLabel("x"));
    window.resize(1200, 600);
    body->setGeometry(window.rect());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(body->column()->width(), 540);
    QVERIFY(std::abs(body->column()->geometry().center().x() - body->viewport()->width() / 2) <= 1);
  }

  // Ratio to file: 1.0 picks the 256 asset, 1.5 and 2.0 the 512 one, 2.25 the 1024 one.
  void iconAssetByPixelRatio_data() {
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QString>("asset");
    QTest::newRow("1.0") << 1.0 << "assets/img/app_icon-256.png";
    QTest::newRow("1.5") << 1.5 << "assets/img/app_icon-512.png";
    QTest::newRow("2.0") << 2.0 << "assets/img/app_icon-512.png";
    QTest::newRow("2.25") << 2.25 << "assets/img/app_icon-1024.png";
  }
  void iconAssetByPixelRatio() {
    QFETCH(double, ratio);
    QFETCH(QString, asset);
    QCOMPARE(appIconAsset(ratio), asset);
    // The chosen file must also load from the resources, so a name without an asset fails here.
    QVERIFY2(!loadAppIconImage(ratio).isNull(), "icon missing from the resources");
  }

  // Disabled, the shimmer's grab equals the child's own image; enabling starts the animation, and
  // disabling stops it and restores the same image.
  void shimmerRunsOnlyWhenEnabled() {
    auto* child = new QLabel("placeholder");
    child->setFixedSize(200, 80);
    child->setAutoFillBackground(true);
    Shimmer shimmer(child, false);
    shimmer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shimmer));
    QVERIFY(!shimmer.isAnimating());
    const QImage plain = shimmer.grab().toImage();
    QCOMPARE(plain, child->grab().toImage());
    shimmer.setShimmerEnabled(true);
    QVERIFY(shimmer.isAnimating());
    shimmer.setShimmerEnabled(false);
    QVERIFY(!shimmer.isAnimating());
    QCOMPARE(shimmer.grab().toImage(), plain);
  }

  // progressAt maps the time within a cycle to travel: 0 at the start, strictly between 0 and 1 at
  // 0.3, full at 0.6 and held at 1 up to 0.9.
  void shimmerTravelsInFirstSixTenthsThenRests() {
    QCOMPARE(Shimmer::progressAt(0.0), 0.0);
    QVERIFY(Shimmer::progressAt(0.3) > 0.0 && Shimmer::progressAt(0.3) < 1.0);
    QCOMPARE(Shimmer::progressAt(0.6), 1.0);
    QCOMPARE(Shimmer::progressAt(0.9), 1.0);
  }

  // Hovering shows the bubble with the button's text, at most 300 px wide and with its top at
  // least 30 px below the button's centre; a click on the bubble hides it.
  void infoButtonShowsBubbleOnHover() {
    Shell shell;
    auto* button = new InfoButton(QStringLiteral("Explains the setting"), shell.root.get());
    button->move(100, 100);
    button->show();
    QTest::mouseMove(button);
    QTRY_VERIFY(button->bubble() && button->bubble()->isVisible());
    QCOMPARE(button->bubble()->text(), QStringLiteral("Explains the setting"));
    QVERIFY(button->bubble()->width() <= 300);
    QVERIFY(button->bubble()->y() >= button->geometry().center().y() + 30);
    QTest::mouseClick(button->bubble(), Qt::LeftButton);
    QVERIFY(!button->bubble()->isVisible());
  }
};

QTEST_MAIN(NavigationTest)
#include "test_navigation.moc"
