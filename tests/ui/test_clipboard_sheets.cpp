/*
 * Drives the clipboard tab's text-edit dialog and options sheet through a test shell, then checks
 * what they return, store and show. openEditor opens the dialog on the navigator and pairs its
 * captured outcome with the dialog found as the top route. Each test can then act on the widgets
 * and wait for the result. editResults replays a short script of steps against the field and the
 * buttons. The options-sheet tests check three things: a switch writes its setting at once, the
 * open sheet follows changes made elsewhere, and a switch falls back with a message when the
 * settings file cannot be written.
 */
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>

#include "HomeTestSupport.h"
#include "UiTestSupport.h"
#include "texts/TextCatalog.h"
#include "ui/nav/MessageBar.h"
#include "ui/pages/home/ClipboardSheets.h"
#include "ui/pages/home/HomeTabs.h"
#include "ui/widgets/SwitchTile.h"
#include "tests/support/Widgets.h"

using qb::testing::named;
using namespace qb;
using namespace qb::test;

namespace {

// Holds the dialog's later result together with the dialog widget, so a test can use the widgets
// first and read the result once the dialog has closed.
struct EditRun {
  std::shared_ptr<Outcome<std::optional<QString>>> outcome;
  TextEditDialog* dialog = nullptr;
};

EditRun openEditor(Navigator& nav, std::optional<QString> text) {
  // Static, so one catalogue lives for the whole test run rather than being rebuilt for every
  // dialog opened.
  static const TextCatalog texts;
  EditRun run;
  // The task is wrapped so a test can poll outcome->done and only then read outcome->value, as
  // editResults does.
  run.outcome = capture(showTextEditDialog(nav, texts, std::move(text)));
  // The dialog is expected to be the top route right after opening; if it is not, qobject_cast
  // gives null, which editResults checks before touching it.
  run.dialog = qobject_cast<TextEditDialog*>(nav.topRoute());
  return run;
}

}  // namespace

class ClipboardSheetsTest : public QObject {
  Q_OBJECT
 private slots:
  // Test mode makes QStandardPaths use test locations, so settings written here stay out of the
  // user's own.
  void init() { QStandardPaths::setTestModeEnabled(true); }

  // What the dialog returns for what the user does.
  void editResults_data() {
    QTest::addColumn<QVariant>("given");  // invalid: no text
    QTest::addColumn<QString>("actions");  // keys typed, then the closing action
    QTest::addColumn<QVariant>("result");  // invalid: none
    // The dialog opens with its given text selected, so the first typed key replaces it: "abc"
    // becomes "x".
    QTest::newRow("typing replaces the selection") << QVariant("abc") << "type x; ok" << QVariant("x");
    QTest::newRow("no text, OK gives empty") << QVariant() << "ok" << QVariant("");
    // "end" clears the selection first; otherwise Return would replace the selected "a", and the
    // result would not be "a\nb".
    QTest::newRow("enter adds a line") << QVariant("a") << "end; enter; type b; ok" << QVariant("a\nb");
    QTest::newRow("clear then OK") << QVariant("abc") << "clear; ok" << QVariant("");
    // Cancel and Escape both give no value at all, which differs from the empty string that OK
    // gives after a clear.
    QTest::newRow("clear then cancel") << QVariant("abc") << "clear; cancel" << QVariant();
    QTest::newRow("escape") << QVariant("abc") << "escape" << QVariant();
    // OK keeps leading and trailing spaces exactly as they were.
    QTest::newRow("untrimmed") << QVariant("  spaced  ") << "ok" << QVariant("  spaced  ");
  }
  void editResults() {
    QFETCH(QVariant, given);
    QFETCH(QString, actions);
    QFETCH(QVariant, result);
    Shell shell({800, 600});
    // An invalid QVariant in the row stands for no starting text and becomes std::nullopt.
    EditRun run = openEditor(shell.nav(), given.isValid() ? std::optional<QString>(given.toString()) : std::nullopt);
    QVERIFY(run.dialog);
    // Focus is polled because the field may gain it only after the dialog has been shown.
    QTRY_VERIFY(run.dialog->field()->hasFocus());
    // With no starting text, toString of the invalid QVariant is empty, so the check then expects
    // an empty selection.
    QCOMPARE(run.dialog->field()->textCursor().selectedText(), given.toString());
    // Each step is separated by "; "; a step matching none of the branches does nothing.
    for (const QString& step : actions.split("; ")) {
      QPlainTextEdit* field = run.dialog->field();
      // mid(5) strips the "type " prefix and leaves only the keys to type.
      if (step.startsWith("type ")) QTest::keyClicks(field, step.mid(5));
      else if (step == "end") field->moveCursor(QTextCursor::End);
      else if (step == "enter") QTest::keyClick(field, Qt::Key_Return);
      else if (step == "clear") named<QToolButton>(run.dialog, "ClearTextButton")->click();
      else if (step == "ok") named<QPushButton>(run.dialog, "OkButton")->click();
      else if (step == "cancel") named<QPushButton>(run.dialog, "CancelButton")->click();
      else if (step == "escape") shell.pressEscape();
    }
    // The outcome is set once the dialog has closed, hence the polling wait before it is read.
    QTRY_VERIFY(run.outcome->done);
    // has_value is compared first so the dereference below only runs when a value is expected.
    QCOMPARE(run.outcome->value.has_value(), result.isValid());
    if (result.isValid()) QCOMPARE(*run.outcome->value, result.toString());
  }

  void addUrlSelectsThePartToOvertype() {
    Shell shell({800, 600});
    EditRun run = openEditor(shell.nav(), QStringLiteral("typed"));
    named<QToolButton>(run.dialog, "AddUrlButton")->click();
    QPlainTextEdit* field = run.dialog->field();
    QCOMPARE(field->toPlainText(), kUrlTemplate);
    // The button fills the field with kUrlTemplate and selects characters 12 to 18, so the next
    // keys typed replace just that part of the template.
    QCOMPARE(field->textCursor().selectionStart(), 12);
    QCOMPARE(field->textCursor().selectionEnd(), 18);
    QVERIFY(field->hasFocus());
    QCOMPARE(named<QToolButton>(run.dialog, "AddUrlButton")->toolTip(), QStringLiteral("Add URL"));
    QCOMPARE(named<QToolButton>(run.dialog, "ClearTextButton")->toolTip(), QStringLiteral("Clear"));
    named<QPushButton>(run.dialog, "CancelButton")->click();
  }

  void fieldHeightFollowsTheWindow_data() {
    QTest::addColumn<int>("windowHeight");
    QTest::addColumn<int>("fieldHeight");
    // The rows give a 40-high field in a 300-high window, 160 in a 500-high one and 200 in an
    // 800-high one; the width stays kFieldWidth throughout.
    QTest::newRow("500") << 500 << 160;
    QTest::newRow("300") << 300 << 40;
    QTest::newRow("800") << 800 << 200;
  }
  void fieldHeightFollowsTheWindow() {
    QFETCH(int, windowHeight);
    QFETCH(int, fieldHeight);
    Shell shell({800, windowHeight});
    EditRun run = openEditor(shell.nav(), std::nullopt);
    QCOMPARE(run.dialog->field()->height(), fieldHeight);
    QCOMPARE(run.dialog->field()->width(), TextEditDialog::kFieldWidth);
    named<QPushButton>(run.dialog, "CancelButton")->click();
  }

  // The menu's "Text" and the clipboard: an edited text replaces it, an empty one empties it.
  void editedTextBecomesTheClipboard() {
    HomeShell shell;
    ClipboardState state;
    state.text = "old";
    shell.setClipboard(state);
    ClipboardCard* card = shell.clipboardPage()->card();
    // The first action of the card's menu opens the editor seeded with the current clipboard text.
    named<QMenu>(card, "ClipboardMenu")->actions()[0]->trigger();
    QTRY_VERIFY(qobject_cast<TextEditDialog*>(shell.nav().topRoute()));
    auto* dialog = qobject_cast<TextEditDialog*>(shell.nav().topRoute());
    QCOMPARE(dialog->field()->toPlainText(), QStringLiteral("old"));
    // The seeded text arrives selected, so typing replaces "old" with "new" instead of appending
    // to it.
    QTest::keyClicks(dialog->field(), "new");
    named<QPushButton>(dialog, "OkButton")->click();
    // The new text must reach the clipboard store first; the card's view is then expected to
    // follow.
    QTRY_COMPARE(shell.container().read(clipboardProvider).state().text, std::optional<QString>("new"));
    QTRY_COMPARE(card->textView()->toPlainText(), QStringLiteral("new"));
    QCOMPARE(shell.nav().messageBar()->text(), QStringLiteral("Copied to clipboard"));
  }

  void optionsSheetStoresAtOnce() {
    HomeShell shell;
    HomePage* home = shell.home();
    // The test relies on saveHistory starting as true, so that one click turns it off.
    QVERIFY(shell.settings().state().saveHistory);
    named<QToolButton>(home, "HomeFab")->click();
    QTRY_COMPARE(shell.nav().topRouteName(), QStringLiteral("ClipboardOptionsSheet"));
    auto* sheet = qobject_cast<ClipboardOptionsSheet*>(shell.nav().topRoute());
    QCOMPARE(sheet->titleLabel()->text(), QStringLiteral("Clipboard Options"));
    QVERIFY(named<SwitchTile>(sheet, "SaveHistorySwitch")->isChecked());
    named<SwitchTile>(sheet, "SaveHistorySwitch")->click();
    // The change must land in the settings state and in the persistence store without any confirm
    // step.
    QTRY_VERIFY(!shell.settings().state().saveHistory);
    QCOMPARE(shell.container().read(persistenceProvider).value(settings::saveHistory), false);
    sheet->closeButton()->click();
    // After closing the sheet and opening it again, the switch must show the stored false.
    QTRY_VERIFY(shell.nav().topRoute() == home);
    named<QToolButton>(home, "HomeFab")->click();
    QTRY_VERIFY(qobject_cast<ClipboardOptionsSheet*>(shell.nav().topRoute()));
    QVERIFY(!named<SwitchTile>(qobject_cast<ClipboardOptionsSheet*>(shell.nav().topRoute()), "SaveHistorySwitch")
                 ->isChecked());
    // Changed elsewhere, the open sheet follows.
    testing::await(shell.settings().set(settings::preserveFormatting, false));
    QVERIFY(!named<SwitchTile>(qobject_cast<ClipboardOptionsSheet*>(shell.nav().topRoute()), "PreserveFormattingSwitch")
                 ->isChecked());
  }

  // A store that cannot be written: each switch goes back to the stored value and the write's
  // failure is shown.
  void optionsSheetShowsAFailedWrite() {
    HomeShell shell;
    HomePage* home = shell.home();
    named<QToolButton>(home, "HomeFab")->click();
    QTRY_VERIFY(qobject_cast<ClipboardOptionsSheet*>(shell.nav().topRoute()));
    auto* sheet = qobject_cast<ClipboardOptionsSheet*>(shell.nav().topRoute());
    // Replacing the settings file with a directory at the same path makes any later write of the
    // settings fail.
    const QString file = settingsFilePath(shell.container().read(persistenceProvider).supportFolder());
    QFile::remove(file);
    QVERIFY(QDir().mkpath(file));
    const SettingsState before = shell.settings().state();
    for (SwitchTile* tile :
         {named<SwitchTile>(sheet, "SaveHistorySwitch"), named<SwitchTile>(sheet, "PreserveFormattingSwitch")}) {
      // The state before the click is kept so the test can check that the switch returns to it.
      const bool stored = tile->isChecked();
      tile->click();
      QTRY_VERIFY(shell.nav().messageBar()->isShowing());
      QVERIFY2(shell.nav().messageBar()->text().startsWith(QStringLiteral("Cannot write")),
               qPrintable(shell.nav().messageBar()->text()));
      QTRY_COMPARE(tile->isChecked(), stored);
      // Dismissed so the next switch's failure brings up a fresh message rather than finding one
      // already showing.
      shell.nav().messageBar()->dismiss();
    }
    // Neither failed write may leave a change behind in the settings state.
    QCOMPARE(shell.settings().state(), before);
  }
};

QTEST_MAIN(ClipboardSheetsTest)
#include "test_clipboard_sheets.moc"
