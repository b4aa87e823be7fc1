// Sending's questions and messages in the shell: "Cancel paste?" in a confirmation dialog, the
// "Clipboard is empty" message with its action, and nothing once the shell is gone.

#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "network/exchange/PeerUi.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/dialogs/Frames.h"
#include "ui/nav/MessageBar.h"
#include "tests/support/Widgets.h"

using qb::testing::named;
using namespace qb;
using namespace qb::test;

// Checks how the peer layer's prompts reach the shell. confirm pushes a ConfirmDialog and resolves
// with the button pressed. showMessageWithAction shows an error whose bar button runs the given
// callback. Once the AppRoot that attached the peer UI is destroyed, confirm resolves with no
// value and shows nothing. capture records each asynchronous answer so QTRY can wait on its done
// flag.
class SendDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  // init runs before every test function, not once.
  void init() { QStandardPaths::setTestModeEnabled(true); }

  void confirmAsksInADialog_data() {
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirmed") << true;
    QTest::newRow("declined") << false;
  }

  void confirmAsksInADialog() {
    QFETCH(bool, confirm);
    Shell shell;
    auto answer = capture(peerUi(*shell.container).confirm(QStringLiteral("Cancel paste?")));
    QTRY_VERIFY(qobject_cast<ConfirmDialog*>(shell.nav().topRoute()));
    auto* dialog = qobject_cast<ConfirmDialog*>(shell.nav().topRoute());
    bool titled = false;
    for (QLabel* label : dialog->findChildren<QLabel*>()) titled = titled || label->text() == "Cancel paste?";
    QVERIFY(titled);
    (confirm ? named<QPushButton>(dialog, "OkButton") : named<QPushButton>(dialog, "CancelButton"))->click();
    QTRY_VERIFY(answer->done);
    // OK answers true and Cancel false, matching the row.
    QCOMPARE(answer->value, std::optional(confirm));
  }

  void messageCarriesItsAction() {
    Shell shell;
    int pressed = 0;
    peerUi(*shell.container).showMessageWithAction("Clipboard is empty", "Text", [&pressed] { ++pressed; });
    MessageBar* bar = shell.nav().messageBar();
    QVERIFY(bar->isShowing());
    QCOMPARE(bar->kind(), MessageKind::error);
    QCOMPARE(bar->text(), QString("Clipboard is empty"));
    QVERIFY(bar->actionButton()->isVisible());
    QCOMPARE(bar->actionButton()->text(), QString("Text"));
    bar->actionButton()->click();
    QTRY_COMPARE(pressed, 1);
  }

  void withoutTheShellNothingIsAsked() {
    auto container = std::make_unique<AppContainer>();
    {
      // The root lives only in this block; the container is created first, so it outlives the
      // root.
      auto root = std::make_unique<AppRoot>(*container, [](AppRoot&) { return new QWidget; });
      QVERIFY(container->read(peerUiProvider).attached());
    }
    QVERIFY(!container->read(peerUiProvider).attached());
    auto answer = capture(peerUi(*container).confirm(QStringLiteral("Cancel paste?")));
    // With nothing attached the answer still completes, only without a value, so no caller is left
    // waiting.
    QTRY_VERIFY(answer->done);
    QCOMPARE(answer->value, std::nullopt);
  }
};

QTEST_MAIN(SendDialogsTest)
#include "test_send_dialogs.moc"
