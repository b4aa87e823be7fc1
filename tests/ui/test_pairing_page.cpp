/*
 * Drives the pairing request page from the presenter's showPairingRequest through to the peer's
 * answer and the saved favourite. PeerSide stands in for the pair handler and the favourites
 * store. It records saves and answers in one ordered list, so tests can check that saving precedes
 * answering and that leaving declines exactly once. Each test builds a Shell, shows the request,
 * finds the page as the top route and clicks or presses keys on it. It then waits for the captured
 * task to finish. Data-driven tests cover the 587 px compact line, scrolling across window sizes,
 * ways of leaving, and the device editor.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <qcoro/qcorotimer.h>

#include "UiTestSupport.h"
#include "network/exchange/PeerUi.h"
#include "ui/dialogs/EditDeviceDialog.h"
#include "ui/pages/PairingRequestPage.h"
#include "ui/widgets/SwitchTile.h"
#include "tests/support/Widgets.h"

using qb::testing::named;
using namespace qb;
using namespace qb::test;
using namespace std::chrono_literals;

namespace {

// allowCopy false and hideDevice true are set so the tests can see them reach the saved favourite
// unchanged.
FavoriteDevice candidate() {
  FavoriteDevice d;
  d.id = "0123456789abcdef0123456789abcdef";
  d.fingerprint = QString(40, QLatin1Char('a'));
  d.ip = "10.77.0.2";
  d.port = 49282;
  d.alias = "Office PC";
  d.deviceType = DeviceType::windows;
  d.allowCopy = false;  // as kept from an existing entry
  d.hideDevice = true;
  return d;
}

// What the pair handler and the favourites store see.
struct PeerSide {
  // Saves and answers share one list, so the order between them can be compared.
  std::vector<QString> events;  // "saved <name>", "answer true/false"
  std::vector<FavoriteDevice> saved;
  int answers = 0;
  bool failSave = false;
  std::chrono::milliseconds saveDelay = 0ms;

  PairingPageActions actions() {
    PairingPageActions a;
    // The optional delay runs first. The throw then comes before anything is recorded, so a failed
    // save leaves both saved and events untouched. The logged name is editedAlias when set,
    // otherwise alias.
    a.saveFavorite = [this](FavoriteDevice device) -> QCoro::Task<void> {
      if (saveDelay > 0ms) co_await QCoro::sleepFor(saveDelay);
      if (failSave) throw std::runtime_error("disk full");
      saved.push_back(device);
      events.push_back("saved " + device.editedAlias.value_or(device.alias));
    };
    a.respond = [this](bool approved) {
      ++answers;
      events.push_back(approved ? "answer true" : "answer false");
    };
    return a;
  }
};

}  // namespace

class PairingPageTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { QStandardPaths::setTestModeEnabled(true); }

  void compactBelow587_data() {
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("compact");
    QTest::addColumn<int>("buttonHeight");
    // 586 px high is compact and 587 px is not, with shorter buttons, a narrower decline button
    // and a smaller icon when compact.
    QTest::newRow("586") << 586 << true << 70;
    QTest::newRow("587") << 587 << false << 100;
  }
  void compactBelow587() {
    QFETCH(int, height);
    QFETCH(bool, compact);
    QFETCH(int, buttonHeight);
    Shell shell(QSize(800, height));
    PeerSide peer;
    // captureVoid holds the request task. Its done flag marks the request as answered.
    auto shown = captureVoid(shell.root->pairingPresenter().showPairingRequest(candidate(), peer.actions()));
    auto* page = qobject_cast<PairingRequestPage*>(shell.nav().topRoute());
    QVERIFY(page);
    // Lets the pending layout run before sizes are read.
    QCoreApplication::processEvents();
    QCOMPARE(page->height(), height);
    QCOMPARE(page->isCompact(), compact);
    QCOMPARE(named<QPushButton>(page, "ApproveButton")->minimumHeight(), buttonHeight);
    QCOMPARE(named<QPushButton>(page, "DeclineButton")->minimumWidth(), compact ? 200 : 280);
    QCOMPARE(named<QLabel>(page, "DeviceIcon")->height(), compact ? 80 : 140);
    QCOMPARE(named<QLabel>(page, "DeviceName")->text(), QStringLiteral("Office PC"));
    // Resizing across the line switches the layout.
    shell.root->resize(800, compact ? 700 : 500);
    QTRY_COMPARE(page->isCompact(), !compact);
    QCOMPARE(shell.nav().transitionOf(page), std::optional(PageTransition::fade(300)));
  }

  // Across the breakpoints the page scrolls only where its content really is taller than the
  // window, never overflows sideways, and its last control can always be brought into view.
  void windowSizes_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("scrolls");
    // scrolls is true only where the content's height exceeds the viewport at that size.
    QTest::newRow("minimum 320 x 320") << QSize(320, 320) << true;
    QTest::newRow("narrow 600 x 586, compact") << QSize(600, 586) << false;
    QTest::newRow("699 x 587, normal") << QSize(699, 587) << true;
    QTest::newRow("700 x 620") << QSize(700, 620) << false;
    QTest::newRow("default 900 x 640") << QSize(900, 640) << false;
    QTest::newRow("900 x 690") << QSize(900, 690) << false;
    QTest::newRow("900 x 700") << QSize(900, 700) << false;
    QTest::newRow("wide 1280 x 1000") << QSize(1280, 1000) << false;
  }
  void windowSizes() {
    QFETCH(QSize, size);
    QFETCH(bool, scrolls);
    Shell shell(size);
    PeerSide peer;
    auto shown = captureVoid(shell.root->pairingPresenter().showPairingRequest(candidate(), peer.actions()));
    auto* page = qobject_cast<PairingRequestPage*>(shell.nav().topRoute());
    QVERIFY(page);
    // Gives layout and the scroll range time to settle before they are measured.
    QTest::qWait(50);
    auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("PairingScroll"));
    QVERIFY(scroll);
    QScrollBar* bar = scroll->verticalScrollBar();
    QVERIFY2((bar->maximum() > 0) == scrolls,
             qPrintable(QStringLiteral("scroll range %1, content %2, view %3")
                            .arg(bar->maximum())
                            .arg(scroll->widget()->minimumSizeHint().height())
                            .arg(scroll->viewport()->height())));
    // Content no wider than the viewport means nothing overflows sideways.
    QVERIFY(scroll->widget()->width() <= scroll->viewport()->width());
    for (QWidget* control : {named<QWidget>(page, "PairingOptions"), named<QWidget>(page, "ApproveButton"),
                             named<QWidget>(page, "DeclineButton")}) {
      // With zero margins, each control must end up wholly inside the viewport after being
      // scrolled to. The class name identifies the control on failure.
      scroll->ensureWidgetVisible(control, 0, 0);
      const QRect box(control->mapTo(scroll->viewport(), QPoint()), control->size());
      QVERIFY2(scroll->viewport()->rect().contains(box), control->metaObject()->className());
    }
  }

  // The requester's name is its own text: markup in it used to lay out as headings and images
  // where the user decides; it shows as it is. A requester that has gone closes the page.
  void requesterNameIsPlainAndItsLeavingClosesThePage() {
    Shell shell;
    PeerSide peer;
    FavoriteDevice requester = candidate();
    // Markup in the alias must appear verbatim: PlainText format and text equal to the raw string.
    requester.alias = "<h1>Big</h1><img src=\"x.png\"><a href=\"https://x\">link</a>";
    std::function<void()> close;
    PairingPageActions actions = peer.actions();
    // Keeps the page's close callback. Calling it stands in for the requester withdrawing, and
    // must decline once and pop the page.
    actions.whenWithdrawn = [&close](std::function<void()> c) { close = std::move(c); };
    auto shown = captureVoid(shell.root->pairingPresenter().showPairingRequest(requester, actions));
    auto* page = qobject_cast<PairingRequestPage*>(shell.nav().topRoute());
    QVERIFY(page);
    QCOMPARE(named<QLabel>(page, "DeviceName")->textFormat(), Qt::PlainText);
    QCOMPARE(named<QLabel>(page, "DeviceName")->text(), requester.alias);
    QVERIFY(close);
    close();
    QTRY_VERIFY(shown->done);
    QCOMPARE(peer.events, std::vector<QString>{"answer false"});
    QCOMPARE(shell.nav().routeCount(), 1);
  }

  void approveSavesBeforeAnsweringAndShowsMessage() {
    Shell shell;
    PeerSide peer;
    // With a 20 ms save, the answer would overtake the save unless approval waits for it. The
    // event order proves it does.
    peer.saveDelay = 20ms;
    auto shown = captureVoid(shell.root->pairingPresenter().showPairingRequest(candidate(), peer.actions()));
    auto* page = qobject_cast<PairingRequestPage*>(shell.nav().topRoute());
    QTest::mouseClick(named<QPushButton>(page, "ApproveButton"), Qt::LeftButton);
    QTRY_VERIFY(shown->done);
    QCOMPARE(peer.events, (std::vector<QString>{"saved Office PC", "answer true"}));
    QCOMPARE(peer.answers, 1);  // closing the page afterwards declines nothing
    QCOMPARE(peer.saved.size(), size_t(1));
    QCOMPARE(peer.saved[0].allowCopy, false);
    QCOMPARE(peer.saved[0].hideDevice, true);
    QCOMPARE(shell.nav().routeCount(), 1);
    // A successful approval shows an info message naming the device.
    QVERIFY(shell.nav().messageBar()->isShowing());
    QCOMPARE(shell.nav().messageBar()->text(), QStringLiteral("Paired with Office PC"));
    QCOMPARE(shell.nav().messageBar()->kind(), MessageKind::info);
  }

  void leavingDeclines_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("back button") << "back";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("Decline") << "decline";
  }
  void leavingDeclines() {
    QFETCH(QString, how);
    Shell shell;
    PeerSide peer;
    auto shown = captureVoid(shell.root->pairingPresenter().showPairingRequest(candidate(), peer.actions()));
    auto* page = qobject_cast<PairingRequestPage*>(shell.nav().topRoute());
    // Whether by back, Escape or Decline, the result is one "answer false", nothing saved and no
    // message.
    if (how == "back") QTest::mouseClick(page->backButton(), Qt::LeftButton);
    else if (how == "escape") shell.pressEscape();
    else QTest::mouseClick(named<QPushButton>(page, "DeclineButton"), Qt::LeftButton);
    QTRY_VERIFY(shown->done);
    QCOMPARE(peer.events, (std::vector<QString>{"answer false"}));
    QVERIFY(peer.saved.empty());
    QVERIFY(!shell.nav().messageBar()->isShowing());
  }

  void optionsRenameThenApprove_data() {
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("renamed") << true;
    QTest::newRow("cancelled") << false;
  }
  void optionsRenameThenApprove() {
    QFETCH(bool, confirmed);
    Shell shell;
    PeerSide peer;
    int opened = 0;
    // Replaces the shell's editor. The 1 ms sleep makes it finish asynchronously. Returning
    // nullopt stands for cancel, and a returned device carries editedAlias "Desk".
    shell.root->pairingPresenter().setDeviceEditor(
        [&opened, confirmed](Navigator&, FavoriteDevice device) -> QCoro::Task<std::optional<FavoriteDevice>> {
          ++opened;
          co_await QCoro::sleepFor(1ms);
          if (!confirmed) co_return std::nullopt;
          device.editedAlias = "Desk";
          co_return device;
        });
    auto shown = captureVoid(shell.root->pairingPresenter().showPairingRequest(candidate(), peer.actions()));
    auto* page = qobject_cast<PairingRequestPage*>(shell.nav().topRoute());
    QVERIFY(named<QPushButton>(page, "PairingOptions")->isEnabled());
    QTest::mouseClick(named<QPushButton>(page, "PairingOptions"), Qt::LeftButton);
    QTRY_COMPARE(opened, 1);
    const QString name = confirmed ? "Desk" : "Office PC";
    QTRY_COMPARE(named<QLabel>(page, "DeviceName")->text(), name);
    // Re-reads the name after a short wait, so a label that reverted once the editor finished
    // would be caught.
    QTest::qWait(5);
    QCOMPARE(named<QLabel>(page, "DeviceName")->text(), name);
    QTest::mouseClick(named<QPushButton>(page, "ApproveButton"), Qt::LeftButton);
    QTRY_VERIFY(shown->done);
    QCOMPARE(peer.saved.size(), size_t(1));
    // editedAlias is stored only when the edit was confirmed. After a cancel it stays empty.
    QCOMPARE(peer.saved[0].editedAlias, confirmed ? std::optional<QString>("Desk") : std::nullopt);
    QCOMPARE(shell.nav().messageBar()->text(), "Paired with " + name);
  }

  // The shell's own editor is the device dialog: it opens with the candidate's values, and what
  // "OK" returns is what approval stores; "Cancel" keeps the candidate as it came.
  void optionsOpenTheDeviceDialog_data() {
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
  }
  void optionsOpenTheDeviceDialog() {
    QFETCH(bool, confirmed);
    Shell shell;
    PeerSide peer;
    auto shown = captureVoid(shell.root->pairingPresenter().showPairingRequest(candidate(), peer.actions()));
    auto* page = qobject_cast<PairingRequestPage*>(shell.nav().topRoute());
    QVERIFY(named<QPushButton>(page, "PairingOptions")->isEnabled());
    QTest::mouseClick(named<QPushButton>(page, "PairingOptions"), Qt::LeftButton);
    EditDeviceDialog* dialog = nullptr;
    // Waits for the dialog to appear as a child of the root. The double parentheses mark the
    // assignment as intended.
    QTRY_VERIFY((dialog = shell.root->findChild<EditDeviceDialog*>()));
    QCOMPARE(dialog->nameLabel()->fullText(), QStringLiteral("Office PC"));
    // The tiles open with the candidate's values: copy off, hide on, and paste checked as the
    // candidate's allowPaste.
    QVERIFY(!named<CheckTile>(dialog, "CopyTile")->isChecked());
    QVERIFY(named<CheckTile>(dialog, "PasteTile")->isChecked());
    QVERIFY(named<SwitchTile>(dialog, "HideTile")->isChecked());
    QTest::mouseClick(named<IconButton>(dialog, "EditNameButton"), Qt::LeftButton);
    named<QLineEdit>(dialog, "EditDeviceNameField")->selectAll();
    QTest::keyClicks(named<QLineEdit>(dialog, "EditDeviceNameField"), "Desk");
    // Toggles paste and hide. On OK the stored favourite has editedAlias "Desk", allowPaste false
    // and hideDevice false. On Cancel it is the candidate unchanged.
    QTest::mouseClick(named<CheckTile>(dialog, "PasteTile"), Qt::LeftButton);
    QTest::mouseClick(named<SwitchTile>(dialog, "HideTile"), Qt::LeftButton);
    QTest::mouseClick(confirmed ? named<QPushButton>(dialog, "OkButton") : named<QPushButton>(dialog, "CancelButton"),
                      Qt::LeftButton);
    QTRY_VERIFY(!shell.root->findChild<EditDeviceDialog*>());
    QTRY_COMPARE(shell.nav().topRoute(), page);
    QCOMPARE(named<QLabel>(page, "DeviceName")->text(), confirmed ? "Desk" : "Office PC");
    QTest::mouseClick(named<QPushButton>(page, "ApproveButton"), Qt::LeftButton);
    QTRY_VERIFY(shown->done);
    QCOMPARE(peer.saved.size(), size_t(1));
    FavoriteDevice expected = candidate();
    if (confirmed) {
      expected.editedAlias = "Desk";
      expected.allowPaste = false;
      expected.hideDevice = false;
    }
    QCOMPARE(peer.saved[0], expected);
  }

  void saveFailureLeavesRequestOpenUntilLeft() {
    Shell shell;
    PeerSide peer;
    peer.failSave = true;
    auto shown = captureVoid(shell.root->pairingPresenter().showPairingRequest(candidate(), peer.actions()));
    auto* page = qobject_cast<PairingRequestPage*>(shell.nav().topRoute());
    QTest::mouseClick(named<QPushButton>(page, "ApproveButton"), Qt::LeftButton);
    // After the failed save, no answer has been sent and the page stays open. Only leaving then
    // declines, so events holds just "answer false".
    QTest::qWait(20);
    QCOMPARE(peer.answers, 0);
    QVERIFY(shell.nav().isShown(page));
    shell.pressEscape();
    QTRY_VERIFY(shown->done);
    QCOMPARE(peer.events, (std::vector<QString>{"answer false"}));
  }

  void leavingWhileSavingDeclinesAndShowsNothing() {
    Shell shell;
    PeerSide peer;
    // Escape lands while the 50 ms save is still running. The decline goes out first, the save
    // completes afterward, and no message is shown.
    peer.saveDelay = 50ms;
    auto shown = captureVoid(shell.root->pairingPresenter().showPairingRequest(candidate(), peer.actions()));
    auto* page = qobject_cast<PairingRequestPage*>(shell.nav().topRoute());
    QTest::mouseClick(named<QPushButton>(page, "ApproveButton"), Qt::LeftButton);
    shell.pressEscape();
    QTRY_VERIFY(shown->done);
    QTRY_COMPARE(peer.saved.size(), size_t(1));  // storing goes on regardless
    QTest::qWait(20);
    QCOMPARE(peer.events, (std::vector<QString>{"answer false", "saved Office PC"}));
    QVERIFY(!shell.nav().messageBar()->isShowing());
  }

  void withoutShellTheRequestIsDeclined() {
    AppContainer container;
    PeerSide peer;
    // With only an AppContainer and no shell, peerUi declines the request without showing
    // anything.
    auto shown = captureVoid(peerUi(container).showPairingRequest(candidate(), peer.actions()));
    QTRY_VERIFY(shown->done);
    QCOMPARE(peer.events, (std::vector<QString>{"answer false"}));
  }
};

QTEST_MAIN(PairingPageTest)
#include "test_pairing_page.moc"
