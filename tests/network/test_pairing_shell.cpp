// Pairing through the real interface: the pairing request page pushed on the receiver's shell
// and answered with a click, and the requester's confirmation sheet.

#include "network/ExchangeWiring.h"
#include "network/pairing/Pairing.h"
#include "tests/network/ExchangeFixture.h"
#include "ui/AppRoot.h"
#include "ui/dialogs/Frames.h"
#include "ui/nav/Navigator.h"
#include "ui/pages/PairingRequestPage.h"

#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include "tests/support/Widgets.h"

using qb::testing::named;
using namespace qb;
using namespace qb::test;
using qb::testing::await;

namespace {

// Builds a visible shell on the peer's own container, so pages pushed through that container's
// navigator appear in a real window; cleanup resets the shells before the peers because each root
// is built on a peer's container.
std::unique_ptr<AppRoot> showShell(ExchangePeer& peer) {
  auto root = std::make_unique<AppRoot>(*peer.container);
  root->resize(800, 600);
  root->show();
  return root;
}

// Casts the navigator's top route to W, which gives null while another widget type is on top; the
// tests poll this with QTRY_VERIFY until the expected page arrives.
template <class W>
W* topOf(AppRoot& root) {
  return qobject_cast<W*>(root.navigator().topRoute());
}

// Starts the task and returns a shared outcome, so both the running task and the test hold it; the
// test polls its done flag.
std::shared_ptr<testing::TaskOutcome<bool>> startTask(QCoro::Task<void> task) {
  auto out = std::make_shared<testing::TaskOutcome<bool>>();
  testing::runToEndVoid(std::move(task), out);
  return out;
}

}  // namespace

class PairingShellTest : public QObject {
  Q_OBJECT

  std::unique_ptr<ExchangePeer> a_, b_;
  std::unique_ptr<AppRoot> shellA_, shellB_;

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  // Each test gets two freshly started peers, Alpha and Beta; only Beta gets a shell here, so the
  // pairing request page the tests click appears on Beta's side.
  void init() {
    a_ = std::make_unique<ExchangePeer>("Alpha", 0);
    b_ = std::make_unique<ExchangePeer>("Beta", 1);
    a_->start();
    b_->start();
    shellB_ = showShell(*b_);
  }

  void cleanup() {
    shellA_.reset();
    shellB_.reset();
    a_.reset();
    b_.reset();
  }

  void approveOnThePage() {
    // Alpha asks Beta to pair; the call stays pending until Beta's page is answered, so its
    // outcome is only awaited after the click.
    auto request = startTask(sendPairRequest(*a_->container, b_->asDevice(), false));
    QTRY_VERIFY(topOf<PairingRequestPage>(*shellB_));
    PairingRequestPage* page = topOf<PairingRequestPage>(*shellB_);
    QCOMPARE(page->workingCopy().alias, QString("Alpha"));
    // The page must have been pushed with a 300 ms fade transition.
    QCOMPARE(shellB_->navigator().transitionOf(page), std::optional(PageTransition::fade(300)));
    QVERIFY(a_->favorites().isEmpty());  // nothing is stored before the click
    QTest::mouseClick(named<QPushButton>(page, "ApproveButton"), Qt::LeftButton);
    QTRY_VERIFY(request->done);
    QCOMPARE(a_->favorites().size(), 1);
    QCOMPARE(b_->favorites().size(), 1);
    // Beta's stored entry points back to Alpha's entry through pairId, so both sides hold matching
    // records.
    QCOMPARE(b_->favorites()[0].pairId, std::optional(a_->favorites()[0].id));
    QCOMPARE(a_->ui->page->infos.last(), QString("Paired with Beta"));
    // The page leaves the stack after approval, which may happen later, hence the polling check.
    QTRY_VERIFY(!topOf<PairingRequestPage>(*shellB_));
  }

  // Both the decline button and the Escape key must count as a refusal.
  void leavingThePageDeclines_data() {
    QTest::addColumn<bool>("viaDecline");
    QTest::newRow("decline button") << true;
    QTest::newRow("escape") << false;
  }

  void leavingThePageDeclines() {
    QFETCH(bool, viaDecline);
    auto request = startTask(sendPairRequest(*a_->container, b_->asDevice(), false));
    QTRY_VERIFY(topOf<PairingRequestPage>(*shellB_));
    // Escape is sent to the shell widget rather than to the page itself.
    if (viaDecline)
      QTest::mouseClick(named<QPushButton>(topOf<PairingRequestPage>(*shellB_), "DeclineButton"), Qt::LeftButton);
    else
      QTest::keyClick(shellB_.get(), Qt::Key_Escape);
    QTRY_VERIFY(request->done);
    // Alpha reports exactly one error, which names Beta, and neither side stores a favorite.
    QCOMPARE(a_->ui->page->errors, QStringList{"Beta: Pairing request declined"});
    QVERIFY(a_->favorites().isEmpty() && b_->favorites().isEmpty());
  }

  // Alpha gets a shell so its confirmation sheet can show; Beta's shell is dropped and its fake
  // interface is attached again and set to approve, so Beta answers without a page.
  void confirmationSheetSendsTheRequest() {
    shellA_ = showShell(*a_);
    b_->ui->pageAnswer = FakeExchangeUi::PageAnswer::approve;
    shellB_.reset();  // Beta answers through its fake page again
    b_->container->read(peerUiProvider).attach(b_->ui.get());
    auto request = startTask(sendPairRequest(*a_->container, b_->asDevice()));
    QTRY_VERIFY(topOf<MessageSheet>(*shellA_));
    // Nothing has reached Beta before the sheet's button is clicked, so the sheet holds back the
    // request.
    QVERIFY(b_->ui->candidates.isEmpty());
    QTest::mouseClick(topOf<MessageSheet>(*shellA_)->button(), Qt::LeftButton);
    QTRY_VERIFY(request->done);
    QCOMPARE(b_->ui->candidates.size(), 1);
    QCOMPARE(a_->favorites().size(), 1);
  }

  // A page and a dialog over the first route make three routes; popToFirstRoute through the peer
  // interface must leave only the first route.
  void popToFirstRouteClosesEverythingAbove() {
    Navigator& nav = shellB_->navigator();
    nav.pushPage(new QWidget);
    nav.showDialog(new QWidget, false);
    QTRY_COMPARE(nav.routeCount(), 3);
    peerUi(*b_->container).popToFirstRoute();
    QTRY_COMPARE(nav.routeCount(), 1);
  }
};

QTEST_MAIN(PairingShellTest)
#include "test_pairing_shell.moc"
