/*
 * Runs Qt Test checks on confirm dialogs and message sheets opened through a test Shell's
 * navigator. Each test opens a frame with showConfirmDialog or showMessageSheet and wraps the
 * returned task with capture, so its done flag and value can be polled later. It then finds the
 * frame as the navigator's top route and checks its layout, colours, focus or label formats.
 * Finally it closes the frame by a button click, Return, Escape or a click on the parent, and
 * checks the answer. Slots with a _data partner run once per data row, reading the row through
 * QFETCH.
 */
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QApplication>
#include <QtTest>

#include "UiTestSupport.h"
#include "texts/TextCatalog.h"
#include "ui/dialogs/Frames.h"
#include "tests/support/Widgets.h"

using qb::testing::named;
using namespace qb;
using namespace qb::test;

class FramesTest : public QObject {
  Q_OBJECT
 private slots:
  // init runs before every test function; test mode points QStandardPaths at test locations so
  // settings written by the frames stay out of the user's real folders.
  void init() { QStandardPaths::setTestModeEnabled(true); }

  void confirmDialogResults_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("withContent");
    // Encodes the optional answer as an int: 1 means true, 0 means false and -1 means no value at
    // all.
    QTest::addColumn<int>("expected");  // -1: no result
    QTest::newRow("OK") << "ok" << true << 1;
    QTest::newRow("Cancel") << "cancel" << true << 0;
    QTest::newRow("OK without content") << "ok" << false << 1;
    QTest::newRow("Cancel without content") << "cancel" << false << 0;
    // Escape and a click outside dismiss the dialog without choosing, so these rows expect an
    // empty result.
    QTest::newRow("Escape") << "escape" << true << -1;
    QTest::newRow("tap outside") << "outside" << true << -1;
  }
  void confirmDialogResults() {
    QFETCH(QString, how);
    QFETCH(bool, withContent);
    QFETCH(int, expected);
    Shell shell;
    // With std::nullopt the dialog is built without a content box, which the check on contentBox()
    // below confirms.
    const auto content = withContent ? std::optional<QString>("This action cannot be undone.") : std::nullopt;
    // The dialog stays open after this call; the captured object's done and value fields are
    // polled once the test has acted on it.
    auto result = capture(showConfirmDialog(shell.nav(), shell.root->texts(), "Delete entry?", content));
    auto* dialog = qobject_cast<ConfirmDialog*>(shell.nav().topRoute());
    QVERIFY(dialog);
    QCOMPARE(dialog->contentBox() != nullptr, withContent);
    QCOMPARE(named<QPushButton>(dialog, "CancelButton")->text(), QStringLiteral("Cancel"));
    QCOMPARE(named<QPushButton>(dialog, "OkButton")->text(), QStringLiteral("OK"));
    // Cancel stands left of OK.
    QVERIFY(named<QPushButton>(dialog, "CancelButton")->mapTo(dialog, QPoint()).x() <
            named<QPushButton>(dialog, "OkButton")->mapTo(dialog, QPoint()).x());
    // Picks the way of closing from the how column; the last branch clicks the dialog's parent
    // widget near its top-left corner rather than the dialog itself.
    if (how == "ok") QTest::mouseClick(named<QPushButton>(dialog, "OkButton"), Qt::LeftButton);
    else if (how == "cancel") QTest::mouseClick(named<QPushButton>(dialog, "CancelButton"), Qt::LeftButton);
    else if (how == "escape") shell.pressEscape();
    else QTest::mouseClick(dialog->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
    // Closing is handled through the event loop, so the check is retried while events are
    // processed.
    QTRY_VERIFY(result->done);
    if (expected < 0) QVERIFY(!result->value.has_value());
    else QCOMPARE(result->value, std::optional<bool>(expected == 1));
    // Whatever way the dialog ended, its route is popped and only the shell's base route remains.
    QCOMPARE(shell.nav().routeCount(), 1);
  }

  // Return answers the button that has the focus when the dialog opens: "OK" for a plain
  // question, "Cancel" for one that deletes.
  void returnOnOpeningAnswersTheFocusedButton_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("expected");
    // ConfirmKind travels as an int in the data table and is cast back when the dialog is shown.
    QTest::newRow("plain") << int(ConfirmKind::plain) << true;
    QTest::newRow("destructive") << int(ConfirmKind::destructive) << false;
  }
  void returnOnOpeningAnswersTheFocusedButton() {
    QFETCH(int, kind);
    QFETCH(bool, expected);
    Shell shell;
    auto result = capture(showConfirmDialog(shell.nav(), shell.root->texts(), "Delete entry?",
                                            std::optional<QString>("This action cannot be undone."), ConfirmKind(kind)));
    auto* dialog = qobject_cast<ConfirmDialog*>(shell.nav().topRoute());
    QVERIFY(dialog);
    // Focus may be given only after pending events run, so the comparison is retried; plain
    // expects the OK button focused, destructive the Cancel button.
    QTRY_COMPARE(QApplication::focusWidget(),
                 expected ? named<QPushButton>(dialog, "OkButton") : named<QPushButton>(dialog, "CancelButton"));
    // Return goes to whichever widget holds focus, so the answer must match that button: true for
    // OK, false for Cancel.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(result->done);
    QCOMPARE(result->value, std::optional<bool>(expected));
  }

  // Titles and texts carry device names that peers chose ("Pair with <device>?"): markup in
  // them shows as it is, in dialogs and sheets alike.
  void peerTextsArePlain() {
    Shell shell;
    // The string carries bold and image tags; a label in rich-text mode would render them, so the
    // check relies on Qt::PlainText rather than on text() alone.
    const QString name = "Pair with <b>Boss</b><img src=\"x.png\">?";
    auto dialog = capture(showConfirmDialog(shell.nav(), shell.root->texts(), name, name));
    auto* confirm = qobject_cast<ConfirmDialog*>(shell.nav().topRoute());
    QVERIFY(confirm);
    const QList<QLabel*> labels = confirm->findChildren<QLabel*>();
    // Exactly two labels are expected, the title and the content, and both received the same
    // string.
    QCOMPARE(labels.size(), 2);
    for (QLabel* label : labels) {
      QCOMPARE(label->textFormat(), Qt::PlainText);
      QCOMPARE(label->text(), name);
    }
    shell.pressEscape();
    QTRY_VERIFY(dialog->done);
    // The final false asks for the non-error look; this sheet is checked the same way as the
    // dialog above.
    auto sheet = capture(showMessageSheet(shell.nav(), name, name, "OK", false));
    auto* panel = qobject_cast<MessageSheet*>(shell.nav().topRoute());
    QVERIFY(panel);
    QCOMPARE(panel->titleLabel()->textFormat(), Qt::PlainText);
    QCOMPARE(panel->textLabel()->textFormat(), Qt::PlainText);
    shell.pressEscape();
    QTRY_VERIFY(sheet->done);
  }

  void longDialogContentScrollsWithin412() {
    // A 400 px high window; the dialog must keep within 400 - 48 px, so it cannot grow with its
    // text.
    Shell shell(QSize(900, 400));
    QString longText;
    // Eighty repeated sentences make the content far taller than the window, forcing the body to
    // scroll.
    for (int i = 0; i < 80; ++i) longText += QStringLiteral("A rather long line of explanation number %1. ").arg(i);
    auto result = capture(showConfirmDialog(shell.nav(), shell.root->texts(), "A title", longText));
    auto* dialog = qobject_cast<ConfirmDialog*>(shell.nav().topRoute());
    // Lets the layout settle before sizes are read.
    QCoreApplication::processEvents();
    QVERIFY(dialog->height() <= 400 - 48);
    // A scroll bar maximum above zero shows the body scrolls instead of stretching the dialog.
    QVERIFY(dialog->body()->verticalScrollBar()->maximum() > 0);
    // Even in a 900 px wide window the title and content boxes stay capped at kDialogTextMaxWidth.
    QVERIFY(dialog->titleBox()->width() <= kDialogTextMaxWidth);
    QVERIFY(dialog->contentBox()->width() <= kDialogTextMaxWidth);
    // The buttons stay reachable below the scrolling body.
    QVERIFY(named<QPushButton>(dialog, "OkButton")->isVisible());
    // The OK button's bottom edge must lie inside the dialog's height, so it is not pushed off by
    // the long body.
    QVERIFY(named<QPushButton>(dialog, "OkButton")->mapTo(dialog, QPoint()).y() +
                named<QPushButton>(dialog, "OkButton")->height() <=
            dialog->height());
    shell.pressEscape();
    QTRY_VERIFY(result->done);
  }

  void dialogBackgroundIsSurfaceContainer() {
    Shell shell;
    auto result = capture(showConfirmDialog(shell.nav(), shell.root->texts(), "Title"));
    QWidget* dialog = shell.nav().topRoute();
    QCoreApplication::processEvents();
    // Samples the pixel 8 px below the top edge, at the horizontal centre, and expects the
    // scheme's surfaceContainer colour.
    QCOMPARE(colorAt(dialog, QPoint(dialog->width() / 2, 8)), shell.root->theme().scheme.surfaceContainer);
    shell.pressEscape();
  }

  void sheetPanelWidth_data() {
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("panelWidth");
    // In a narrow window the panel takes the full width (350); in a wide one it is capped at 400.
    QTest::newRow("narrow window") << 350 << 350;
    QTest::newRow("wide window") << 800 << 400;
  }
  void sheetPanelWidth() {
    QFETCH(int, windowWidth);
    QFETCH(int, panelWidth);
    Shell shell(QSize(windowWidth, 500));
    auto result = capture(showMessageSheet(shell.nav(), "Server failed", "Port in use", "OK", true));
    QWidget* sheet = shell.nav().topRoute();
    QCOMPARE(sheet->width(), panelWidth);
    // Allows 1 px of rounding: a 400 px panel at x 200 in an 800 px window has a QRect centre x of
    // (200 + 599) / 2 = 399, against 800 / 2 = 400.
    QVERIFY(std::abs(sheet->geometry().center().x() - windowWidth / 2) <= 1);
    // QRect::bottom() is y + height - 1, so 499 means the panel touches the window's bottom edge.
    QCOMPARE(sheet->geometry().bottom(), 500 - 1);
    shell.pressEscape();
    QTRY_VERIFY(result->done);
    // Escape closes the sheet without pressing its button, so no value is produced.
    QVERIFY(!result->value.has_value());
  }

  // A label with '&' (German "Port & Erkennung", "Colors & UI") is shown as written: no mnemonic
  // eats the '&' and no Alt shortcut is bound to the letter after it.
  void buttonLabelsKeepTheirAmpersand() {
    Shell shell;
    const QString label = "Port & Discovery";
    auto sheet = capture(showMessageSheet(shell.nav(), "Server Failure", "Text", label, true));
    auto* panel = qobject_cast<MessageSheet*>(shell.nav().topRoute());
    QVERIFY(panel);
    // An empty key sequence means no Alt shortcut was bound to the letter after the '&'.
    QCOMPARE(panel->button()->shortcut(), QKeySequence());
    QStyleOptionButton option;
    option.initFrom(panel->button());
    option.text = panel->button()->text();
    // Measures the button text with mnemonic handling switched on; a lone '&' would be taken as a
    // mnemonic marker and dropped, making the width smaller than the plain label's advance.
    const QSize drawn = panel->button()->style()->itemTextRect(panel->button()->fontMetrics(), QRect(0, 0, 1000, 100),
                                                               Qt::AlignLeft | Qt::TextShowMnemonic, true, option.text).size();
    // Equal widths show the text on the button draws exactly as the label, with its '&' kept.
    QCOMPARE(drawn.width(), panel->button()->fontMetrics().horizontalAdvance(label));
    shell.pressEscape();
    QTRY_VERIFY(sheet->done);
  }

  void messageSheetColours_data() {
    QTest::addColumn<bool>("error");
    QTest::newRow("error") << true;
    QTest::newRow("question") << false;
  }
  void messageSheetColours() {
    QFETCH(bool, error);
    Shell shell;
    const ColorScheme& s = shell.root->theme().scheme;
    auto result = capture(showMessageSheet(shell.nav(), "Title", "Text", "Press", error));
    auto* sheet = qobject_cast<MessageSheet*>(shell.nav().topRoute());
    QVERIFY(sheet);
    QCoreApplication::processEvents();
    const QImage image = sheet->grab().toImage();
    // Samples 4 px below the panel's top at its centre: errorContainer for an error sheet,
    // surfaceContainer otherwise.
    QCOMPARE(image.pixelColor(sheet->width() / 2, 4), error ? s.errorContainer : s.surfaceContainer);
    QCOMPARE(sheet->titleLabel()->palette().color(QPalette::WindowText), error ? s.onErrorContainer : s.onSurface);
    QCOMPARE(sheet->textLabel()->palette().color(QPalette::WindowText), error ? s.onErrorContainer : s.onSurface);
    QPushButton* button = sheet->button();
    const QImage buttonImage = button->grab().toImage();
    // The button's fill is sampled 3 px from its top and must be error or primary, with the
    // matching on-colour for its text.
    QCOMPARE(buttonImage.pixelColor(button->width() / 2, 3), error ? s.error : s.primary);
    QCOMPARE(button->palette().color(QPalette::ButtonText), error ? s.onError : s.onPrimary);
    // The button spans the panel's inner width.
    QVERIFY(button->width() >= sheet->width() - 48 - 2);
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY(result->done);
    // Pressing the sheet's only button answers true.
    QCOMPARE(result->value, std::optional<bool>(true));
  }
};

// QTEST_MAIN supplies main() with an application object; the moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(FramesTest)
#include "test_frames.moc"
