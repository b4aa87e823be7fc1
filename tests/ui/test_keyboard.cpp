// What a keyboard user gets in every frame: where focus starts, Tab and Shift+Tab cycling inside
// the topmost frame, Return and Enter on buttons, Escape, and focus coming back afterwards.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include "UiTestSupport.h"
#include "desktop/Desktop.h"
#include "ui/dialogs/Frames.h"
#include "ui/pages/PairingRequestPage.h"
#include "ui/pages/settings/AppearanceDialogs.h"
#include "ui/widgets/FocusRing.h"
#include "ui/widgets/SwitchTile.h"
#include "ui/widgets/PageScaffold.h"
#include "tests/support/Widgets.h"

using qb::testing::named;
using namespace qb;
using namespace qb::test;

namespace {

QWidget* focused() { return QApplication::focusWidget(); }

void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* target = focused();
  QVERIFY2(target, "nothing has focus");
  // Through the window, as the window system delivers keys.
  QTest::keyClick(target->window()->windowHandle(), Qt::Key(key), modifiers);
}

// The widgets that Tab visits from the current focus, `count` presses.
QList<QWidget*> walk(int count, bool forward = true) {
  QList<QWidget*> seen;
  for (int i = 0; i < count; ++i) {
    press(forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
    seen.push_back(focused());
  }
  return seen;
}

// A page under the frames, with a button that had focus before a frame opened.
struct CoveredPage {
  PageScaffold* page = new PageScaffold(QStringLiteral("Covered"));
  QPushButton* button = new QPushButton(QStringLiteral("Below"));
  CoveredPage() {
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->addWidget(button);
    page->setBody(body);
  }
};

}  // namespace

class KeyboardTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { QStandardPaths::setTestModeEnabled(true); }

  // Each frame: focus starts on its default control, Tab visits exactly the frame's controls and
  // wraps around, Shift+Tab goes the other way, the covered page is never reached.
  void tabCyclesInsideTopmostFrame_data() {
    QTest::addColumn<QString>("frame");
    QTest::newRow("confirm dialog") << "confirm";
    QTest::newRow("message sheet") << "sheet";
    QTest::newRow("dialog with a field") << "field";
  }
  void tabCyclesInsideTopmostFrame() {
    QFETCH(QString, frame);
    Shell shell;
    CoveredPage covered;
    auto pageResult = capture(shell.nav().pushPage(covered.page, PageTransition::none()));
    covered.button->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(focused(), covered.button);

    QList<QWidget*> expected;  // the Tab stops in order, the first one focused on opening
    QWidget* first = nullptr;
    std::shared_ptr<Outcome<std::optional<bool>>> result;
    std::shared_ptr<Outcome<QVariant>> raw;
    if (frame == "confirm") {
      result = capture(showConfirmDialog(shell.nav(), shell.root->texts(), "Delete Office PC?", QString("Sure?")));
      auto* dialog = qobject_cast<ConfirmDialog*>(shell.nav().topRoute());
      expected = {named<QPushButton>(dialog, "CancelButton"), named<QPushButton>(dialog, "OkButton")};
      first = named<QPushButton>(dialog, "OkButton");  // the default button
    } else if (frame == "sheet") {
      result = capture(showMessageSheet(shell.nav(), "Server could not start", "Port in use", "OK", true));
      auto* sheet = qobject_cast<MessageSheet*>(shell.nav().topRoute());
      expected = {sheet->button()};
      first = sheet->button();
    } else {
      auto* field = new QLineEdit;
      auto* cancel = new QPushButton(QStringLiteral("Cancel"));
      auto* ok = new QPushButton(QStringLiteral("OK"));
      auto* dialog = new DialogFrame(DialogFrame::titleLabel("Port"), field, {cancel, ok});
      raw = capture(shell.nav().showDialog(dialog));
      expected = {field, cancel, ok};
      first = field;  // a text field comes before the default button
    }
    QTRY_COMPARE(focused(), first);
    const int start = int(expected.indexOf(first));
    QList<QWidget*> forward, backward;
    for (int i = 1; i <= int(expected.size()) * 2; ++i) forward << expected[(start + i) % expected.size()];
    QCOMPARE(walk(int(forward.size())), forward);
    // Back at the start; Shift+Tab walks the other way round.
    QCOMPARE(focused(), first);
    const int n = int(expected.size());
    for (int i = 1; i <= n * 2; ++i) backward << expected[((start - i) % n + n) % n];
    QCOMPARE(walk(int(backward.size()), false), backward);

    // Escape closes the frame; focus comes back to the page's button.
    press(Qt::Key_Escape);
    if (result) QTRY_VERIFY(result->done);
    if (raw) QTRY_VERIFY(raw->done);
    QTRY_COMPARE(focused(), covered.button);
  }

  // Return and keypad Enter press the focused button, or the default button when focus is in a
  // field.
  void returnPressesButtons_data() {
    QTest::addColumn<int>("tabs");  // Tab presses after opening (focus starts on OK)
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("expected");
    QTest::newRow("Return on OK") << 0 << int(Qt::Key_Return) << true;
    QTest::newRow("keypad Enter on OK") << 0 << int(Qt::Key_Enter) << true;
    QTest::newRow("Return on Cancel") << 1 << int(Qt::Key_Return) << false;
    QTest::newRow("keypad Enter on Cancel") << 1 << int(Qt::Key_Enter) << false;
  }
  void returnPressesButtons() {
    QFETCH(int, tabs);
    QFETCH(int, key);
    QFETCH(bool, expected);
    Shell shell;
    auto result = capture(showConfirmDialog(shell.nav(), shell.root->texts(), "Cancel paste?"));
    walk(tabs);
    press(key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QTRY_VERIFY(result->done);
    QCOMPARE(result->value, std::optional<bool>(expected));
  }

  void returnInFieldPressesDefaultButton() {
    Shell shell;
    auto* field = new QLineEdit;
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    auto* ok = new QPushButton(QStringLiteral("OK"));
    auto* dialog = new DialogFrame(DialogFrame::titleLabel("Port"), field, {cancel, ok});
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog, field] { closeRouteOf(dialog, field->text()); });
    auto result = capture(shell.nav().showDialog(dialog));
    QTRY_COMPARE(focused(), field);
    QTest::keyClicks(field, QStringLiteral("49282"));
    press(Qt::Key_Return);
    QTRY_VERIFY(result->done);
    QCOMPARE(result->value.toString(), QStringLiteral("49282"));
  }

  // The sheet's one button answers Return as well as a click.
  void returnOnSheetButton() {
    Shell shell;
    auto result = capture(showMessageSheet(shell.nav(), "Pair with Office PC?", "Text", "Send Pairing Request", false));
    press(Qt::Key_Return);
    QTRY_VERIFY(result->done);
    QCOMPARE(result->value, std::optional<bool>(true));
  }

  // The pairing page: the scroll area is no Tab stop; Tab reaches back, Options, Approve and
  // Decline in that order; Return on Approve approves.
  void pairingPageByKeyboard() {
    Shell shell(QSize(900, 640));
    FavoriteDevice device;
    device.alias = "Office PC";
    device.ip = "10.77.0.2";
    std::vector<bool> answers;
    PairingPageActions actions;
    actions.respond = [&answers](bool approved) { answers.push_back(approved); };
    actions.saveFavorite = [](FavoriteDevice) -> QCoro::Task<void> { co_return; };
    DeviceEditor editor = [](Navigator&, FavoriteDevice) -> QCoro::Task<std::optional<FavoriteDevice>> {
      co_return std::nullopt;
    };
    auto* page = new PairingRequestPage(shell.root->texts(), device, actions, editor);
    auto result = capture(shell.nav().pushPage(page, PageTransition::none()));
    QTRY_COMPARE(focused(), static_cast<QWidget*>(page));
    const QList<QWidget*> stops = {page->backButton(), named<QPushButton>(page, "PairingOptions"),
                                   named<QPushButton>(page, "ApproveButton"),
                                   named<QPushButton>(page, "DeclineButton")};
    QCOMPARE(shell.nav().tabStops(), stops);
    QCOMPARE(walk(5), (QList<QWidget*>{stops[0], stops[1], stops[2], stops[3], stops[0]}));
    walk(2);
    QCOMPARE(focused(), named<QPushButton>(page, "ApproveButton"));
    press(Qt::Key_Return);
    QTRY_VERIFY(result->done);
    QCOMPARE(answers, std::vector<bool>{true});
  }

  // Over a page, the message bar's buttons are Tab stops after the page's own controls.
  void messageBarJoinsPageCycle() {
    Shell shell;
    CoveredPage covered;
    auto result = capture(shell.nav().pushPage(covered.page, PageTransition::none()));
    bool retried = false;
    showMessage(shell.nav(), QStringLiteral("Could not reach Office PC"),
                MessageAction{QStringLiteral("Retry"), [&retried] { retried = true; }});
    const QList<QWidget*> stops = shell.nav().tabStops();
    QCOMPARE(stops.size(), 3);  // back, the page's button, Retry
    QCOMPARE(stops.last(), static_cast<QWidget*>(shell.nav().messageBar()->actionButton()));
    covered.button->setFocus(Qt::TabFocusReason);
    walk(1);
    press(Qt::Key_Return);
    QVERIFY(retried);
  }

  // The ring shows after Tab, around the focused control and above every frame, and hides
  // after a mouse press.
  void focusRingFollowsKeyboardFocus() {
    Shell shell;
    CoveredPage covered;
    auto pageResult = capture(shell.nav().pushPage(covered.page, PageTransition::none()));
    FocusRing& ring = shell.root->focusRing();
    walk(1);
    QCOMPARE(focused(), static_cast<QWidget*>(covered.page->backButton()));
    QTRY_COMPARE(ring.target(), focused());
    const QRect button(focused()->mapTo(shell.root.get(), QPoint()), focused()->size());
    QVERIFY(ring.geometry().contains(button));
    QCOMPARE(ring.geometry().left(), button.left() - FocusRing::kOffset - FocusRing::kWidth);
    // The ring follows a round button's shape: its radius is half the button's height.
    QCOMPARE(FocusRing::radiusFor(focused()), focused()->height() / 2.0);

    auto result = capture(showConfirmDialog(shell.nav(), shell.root->texts(), "Delete?"));
    walk(1);
    QTRY_VERIFY(ring.target() != nullptr);
    QVERIFY(shell.nav().topRoute()->isAncestorOf(ring.target()));
    // Drawn above the dialog: the ring is the top child of the window.
    QCOMPARE(shell.root->children().last(), static_cast<QObject*>(&ring));

    // A click, delivered through the window as the window system does.
    QPushButton* cancel = named<QPushButton>(qobject_cast<ConfirmDialog*>(shell.nav().topRoute()), "CancelButton");
    QTest::mouseClick(shell.root->windowHandle(), Qt::LeftButton, {}, cancel->mapTo(shell.root.get(), cancel->rect().center()));
    QTRY_VERIFY(result->done);
    QTRY_VERIFY(!ring.target());
  }

  // Control+Q quits from anywhere in the window, over a dialog too.
  void controlQQuits() {
    int exitCode = -1;
    DesktopSeams seams;
    seams.exitProcess = [&exitCode](int code) { exitCode = code; };
    Desktop desktop(seams);
    Shell shell;
    shell.container->overrideWith(desktopProvider, std::shared_ptr<Desktop>(std::shared_ptr<Desktop>(), &desktop));
    auto result = capture(showConfirmDialog(shell.nav(), shell.root->texts(), "Delete?"));
    QTRY_VERIFY(focused());
    press(Qt::Key_Q, Qt::ControlModifier);
#ifdef Q_OS_LINUX
    QTRY_COMPARE(exitCode, 0);
#else
    QTest::qWait(50);
    QCOMPARE(exitCode, -1);
#endif
  }

  // One ring per control: the shell's ring for a switch row, the swatch's own circle for a
  // colour swatch; neither after a mouse click leaves the focus on the control.
  void oneRingAfterKeyboardNoneAfterClicks() {
    Shell shell;
    CoveredPage covered;
    auto* tile = new SwitchTile(QStringLiteral("Start with the system"),
                                [&shell]() -> const ColorScheme& { return shell.root->theme().scheme; });
    auto* swatch = new ColorSwatch(QColor(0x4caf50));
    covered.page->body()->layout()->addWidget(tile);
    covered.page->body()->layout()->addWidget(swatch);
    auto pageResult = capture(shell.nav().pushPage(covered.page, PageTransition::none()));
    QTest::qWait(20);
    FocusRing& ring = shell.root->focusRing();
    QWindow* window = shell.root->windowHandle();
    const QImage plainSwatch = swatch->grab().toImage();

    QTest::mouseClick(window, Qt::LeftButton, {}, tile->mapTo(shell.root.get(), QPoint(20, 10)));
    QTRY_COMPARE(focused(), static_cast<QWidget*>(tile));
    QTest::mouseMove(window, QPoint(1, shell.root->height() - 2));
    QTest::qWait(250);  // the switch's knob has moved
    QVERIFY(!ring.target());
    const QImage clickedTile = tile->grab().toImage();
    walk(1);
    QCOMPARE(focused(), static_cast<QWidget*>(swatch));
    QTRY_VERIFY(swatch->grab().toImage() != plainSwatch);  // the swatch's own circle
    QVERIFY(!ring.target());
    walk(1, false);
    QCOMPARE(focused(), static_cast<QWidget*>(tile));
    QTRY_COMPARE(ring.target(), static_cast<QWidget*>(tile));
    QCOMPARE(tile->grab().toImage(), clickedTile);  // no second ring of the tile's own
    QTest::mouseClick(window, Qt::LeftButton, {}, swatch->mapTo(shell.root.get(), swatch->rect().center()));
    QTRY_COMPARE(focused(), static_cast<QWidget*>(swatch));
    QTRY_COMPARE(swatch->grab().toImage(), plainSwatch);
    QVERIFY(!ring.target());
  }
};

QTEST_MAIN(KeyboardTest)
#include "test_keyboard.moc"
