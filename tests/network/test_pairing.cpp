// Pairing between two peers over loopback: the pair route's checks and waits, the answer channel,
// and the requester's outcomes and messages.

#include "network/ExchangeWiring.h"
#include "network/exchange/ExchangeIds.h"
#include "network/pairing/OutgoingPairings.h"
#include "network/pairing/Pairing.h"
#include "network/http/JsonResponse.h"
#include "tests/network/ExchangeFixture.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using namespace qb;
using namespace qb::test;
using qb::testing::await;

namespace {

QByteArray pairBody(const StoredSecurityContext& identity, const QString& alias, const QString& version = "Q10",
                    const QString& pairId = "requester-pair-id", std::optional<int> port = 50000) {
  RegisterDto info;
  info.alias = alias;
  info.deviceModel = QStringLiteral("Requester model");
  info.deviceType = DeviceType::mac;
  info.fingerprint = identity.certificateHash;
  info.port = port;
  info.version = version;
  return jsonText(PairDto{info, pairId}.toJson());
}

bool isRandomId(const QString& id) {
  static const QRegularExpression form("^[0-9a-f]{12}4[0-9a-f]{3}[89ab][0-9a-f]{15}$");
  return form.match(id).hasMatch();
}

// Runs the task on the event loop without waiting for it.
template <class T>
std::shared_ptr<testing::TaskOutcome<T>> startTask(QCoro::Task<T> task) {
  auto out = std::make_shared<testing::TaskOutcome<T>>();
  testing::runToEnd(std::move(task), out);
  return out;
}
inline std::shared_ptr<testing::TaskOutcome<bool>> startTask(QCoro::Task<void> task) {
  auto out = std::make_shared<testing::TaskOutcome<bool>>();
  testing::runToEndVoid(std::move(task), out);
  return out;
}

// The test identity whose fingerprint a pair body names: the requester presents it, as every
// peer presents its own.
int identityNamedIn(const QByteArray& body) {
  // Tries test identities 0 to 5 in order and returns the first whose certificate hash appears
  // anywhere in the body text, so a request is sent with the same key that its body names.
  for (int i = 0; i < 6; ++i)
    if (body.contains(testIdentity(i).certificateHash.toLatin1())) return i;
  // This is the fallback when no identity's hash is found. For example, the malformed body
  // {"info": 3} names no fingerprint, so it is sent with identity 3.
  return 3;
}

QCoro::Task<PeerResponseOrError> postPair(ExchangePeer* target, QByteArray body, std::optional<int> clientIdentity = {}) {
  // An explicit identity overrides the one found in the body. pairInAnotherDevicesNameIsRefused
  // passes 4 with a body that names identity 2, so the key presented and the fingerprint claimed
  // differ.
  const int identity = clientIdentity.value_or(identityNamedIn(body));
  PeerRequest request;
  request.method = "POST";
  request.url = peerUrl(ApiRoute::pair, "127.0.0.1", target->port());
  // The client expects the target peer's own certificate hash. A request to a peer that presents
  // another certificate therefore does not reach its route.
  request.expectedFingerprint = target->identity.certificateHash;
  request.contentType = "application/json";
  request.body = body;
  co_return co_await sendRequest(clientWith(testIdentity(identity)), std::move(request));
}

QCoro::Task<HttpResponse> answerWith(std::shared_ptr<HttpRequest> request, HttpResponse response) {
  // Drains the request body, capped at 1 << 20 = 1048576 bytes, before returning the fixed
  // response unchanged.
  co_await request->readAll(1 << 20);
  co_return response;
}

// A server of the test's own that answers the pair route with a fixed response.
struct FixedPairServer {
  std::unique_ptr<HttpServer> server;
  explicit FixedPairServer(HttpResponse response, const StoredSecurityContext& identity) {
    HttpRouter router;
    router.add("POST", apiRoutePath(ApiRoute::pair),
               [response](std::shared_ptr<HttpRequest> r) { return answerWith(std::move(r), response); });
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(identityCertificate(identity));
    tls.setPrivateKey(identityPrivateKey(identity));
    // The router and the TLS setup are moved into the server, which owns them for the lifetime of
    // this struct.
    server = std::make_unique<HttpServer>(std::move(router), tls);
    // Port 0 lets the system pick a free port; device() reads it back through serverPort() after
    // listen.
    server->listen(QHostAddress::LocalHost, 0);
  }
  Device device(const StoredSecurityContext& identity) const {
    Device d;
    d.ip = "127.0.0.1";
    d.port = server->serverPort();
    // The fingerprint is the caller's. answersOfOtherServers passes the same identity that the
    // server presents, so the requester's certificate check passes and the fixed response is what
    // gets judged.
    d.fingerprint = identity.certificateHash;
    d.alias = "Fixed";
    return d;
  }
};

}  // namespace

class PairingTest : public QObject {
  Q_OBJECT

  std::unique_ptr<ExchangePeer> a_, b_;

 private slots:
  // Qt's test mode points the standard locations at test directories, so the peers' stored
  // settings and favourites stay apart from the user's own.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  // Every test function gets two new started peers, so favourites, logs, UI records and pending
  // pair requests never carry over from an earlier test.
  void init() {
    a_ = std::make_unique<ExchangePeer>("Alpha", 0);
    b_ = std::make_unique<ExchangePeer>("Beta", 1);
    a_->start();
    b_->start();
  }

  // Destroying both peers here ends their servers before the next init builds new ones.
  void cleanup() {
    a_.reset();
    b_.reset();
  }

  void randomIdsAreVersion4Hex() {
    QSet<QString> seen;
    // Each of 200 ids must match the form. The set size of 200 at the end then shows that no id
    // was produced twice.
    for (int i = 0; i < 200; ++i) {
      const QString id = newRandomId();
      QVERIFY2(isRandomId(id), qPrintable(id));
      seen.insert(id);
    }
    QCOMPARE(seen.size(), 200);
  }

  void approvedPairingStoresBothSides() {
    // Passing false sends without the confirmation question; confirmationSheet covers the default,
    // which asks. B's page answers with its default answer, approval.
    await(sendPairRequest(*a_->container, b_->asDevice(), false));

    // Exactly one candidate reached B's page, so the request was shown once.
    QCOMPARE(b_->ui->candidates.size(), 1);
    const FavoriteList onA = a_->favorites();
    const FavoriteList onB = b_->favorites();
    QCOMPARE(onA.size(), 1);
    QCOMPARE(onB.size(), 1);
    // Each side's id is its own; its pairId is the other side's.
    QVERIFY(isRandomId(onA[0].id) && isRandomId(onB[0].id));
    QCOMPARE(onA[0].pairId, std::optional(onB[0].id));
    QCOMPARE(onB[0].pairId, std::optional(onA[0].id));
    QCOMPARE(onA[0].fingerprint, b_->identity.certificateHash);
    QCOMPARE(onA[0].alias, QString("Beta"));
    QCOMPARE(onA[0].port, b_->port());
    QCOMPARE(onB[0].fingerprint, a_->identity.certificateHash);
    QCOMPARE(onB[0].alias, QString("Alpha"));
    QCOMPARE(onB[0].ip, QString("127.0.0.1"));
    QCOMPARE(onB[0].port, a_->port());
    QCOMPARE(onB[0].deviceType, DeviceType::linux);

    // A's page receives two infos in order: one when the request goes out and one when the
    // approval comes back.
    QCOMPARE(a_->ui->page->infos, (QStringList{"Pairing request sent to Beta", "Paired with Beta"}));
    QCOMPARE(a_->container->read(outgoingPairingsProvider).progressOf(b_->identity.certificateHash),
             std::optional(PairingProgress::approved));
    QVERIFY(a_->ui->page->errors.isEmpty());
    QVERIFY(a_->log().contains("[TCP] Sending /PAIR to Beta, 127.0.0.1"));
    QVERIFY(a_->log().contains("[TCP] Pairing response from Beta: 200"));
    QVERIFY(b_->log().contains("[TCP] Received /PAIR from Alpha, 127.0.0.1"));
    QVERIFY(b_->log().contains("[TCP] Approved pairing with Alpha, 127.0.0.1"));
    // The pending request is cleared.
    QVERIFY(!b_->server().state()->pairResponseHandler);
    QVERIFY(!b_->server().state()->pairFingerprint);
  }

  void declinedPairingStoresNothing() {
    // With decline, B answers 403. A shows the message as an error, and the log line below carries
    // the same status and message.
    b_->ui->pageAnswer = FakeExchangeUi::PageAnswer::decline;
    await(sendPairRequest(*a_->container, b_->asDevice(), false));
    QVERIFY(a_->favorites().isEmpty());
    QVERIFY(b_->favorites().isEmpty());
    QCOMPARE(a_->ui->page->errors, QStringList{"Beta: Pairing request declined"});
    QCOMPARE(a_->container->read(outgoingPairingsProvider).progressOf(b_->identity.certificateHash),
             std::optional(PairingProgress::declined));
    QVERIFY(a_->log().contains("[TCP] Error while pairing with Beta: [403] Pairing request declined"));
    QVERIFY(b_->log().contains("[TCP] Declined pairing with Alpha, 127.0.0.1"));
  }

  void pendingRequestRefusesOthers() {
    // Hold keeps B's page open without an answer, so the pair request stays pending on B while the
    // other requests arrive.
    b_->ui->pageAnswer = FakeExchangeUi::PageAnswer::hold;
    auto first = startTask(sendPairRequest(*a_->container, b_->asDevice(), false));
    QTRY_VERIFY(b_->ui->pageOpen);

    // The same device again: 429.
    const auto same = await(postPair(b_.get(), pairBody(a_->identity, "Alpha")));
    QCOMPARE(same.status, 429);
    QCOMPARE(same.message(), QString("Blocked by another session"));
    // Another device: 409. A malformed body: 400, also while one is pending.
    const auto other = await(postPair(b_.get(), pairBody(testIdentity(2), "Gamma")));
    QCOMPARE(other.status, 409);
    QCOMPARE(other.message(), QString("Blocked by another session"));
    // Body validation still runs while a request is pending and answers 400 before any busy check
    // applies.
    const auto malformed = await(postPair(b_.get(), "{\"info\": 3}"));
    QCOMPARE(malformed.status, 400);
    QCOMPARE(malformed.message(), QString("Request body malformed"));
    // The candidate count stays 1, so none of the three refused requests reached B's page.
    QCOMPARE(b_->ui->candidates.size(), 1);

    // Answering twice: only the first answer counts.
    b_->ui->heldActions->saveFavorite(b_->ui->candidates[0]);
    QTRY_COMPARE(b_->favorites().size(), 1);
    // The approval resolves the pending request. The decline right after finds nothing left to
    // answer, so A still ends paired.
    respondToPairRequest(b_->context(), true);
    respondToPairRequest(b_->context(), false);
    b_->ui->closePage();
    QTRY_VERIFY(first->done);
    QCOMPARE(a_->favorites().size(), 1);
    QCOMPARE(a_->ui->page->infos.last(), QString("Paired with Beta"));
  }

  // While a request waits for the other side, asking the same device again sends nothing and
  // asks nothing: it says that the answer is awaited, and the device's state stays "waiting".
  void secondRequestWhileWaitingIsNotSent() {
    b_->ui->pageAnswer = FakeExchangeUi::PageAnswer::hold;
    // Passing true asks the confirmation question once; the fake UI answers it and the request
    // then waits on B's held page.
    auto first = startTask(sendPairRequest(*a_->container, b_->asDevice(), true));
    QTRY_VERIFY(b_->ui->pageOpen);
    QCOMPARE(a_->ui->confirmQuestions.size(), 1);
    auto& pairings = a_->container->read(outgoingPairingsProvider);
    QCOMPARE(pairings.progressOf(b_->identity.certificateHash), std::optional(PairingProgress::waiting));

    // The repeat call returns at once. The question count staying 1 and the single "Sending" log
    // line show that nothing was asked or sent again.
    await(sendPairRequest(*a_->container, b_->asDevice(), true));
    QCOMPARE(a_->ui->confirmQuestions.size(), 1);
    QCOMPARE(a_->ui->page->infos.last(), QString("Waiting for user to approve your pairing request on Beta"));
    QCOMPARE(a_->log().count("[TCP] Sending /PAIR to Beta, 127.0.0.1"), 1);
    QCOMPARE(b_->ui->candidates.size(), 1);
    QVERIFY(a_->ui->page->errors.isEmpty());

    // Declining through the held actions ends the first request, which moves A's progress for Beta
    // from waiting to declined.
    b_->ui->heldActions->respond(false);
    b_->ui->closePage();
    QTRY_VERIFY(first->done);
    QCOMPARE(pairings.progressOf(b_->identity.certificateHash), std::optional(PairingProgress::declined));
  }

  // The request waits a bounded time for the other side's user; then it ends as unanswered, and
  // the other side's page closes, declined. The answer stays known for a while, then is forgotten.
  void unansweredRequestEndsBothSides() {
    b_->ui->pageAnswer = FakeExchangeUi::PageAnswer::hold;
    auto& pairings = a_->container->read(outgoingPairingsProvider);
    // The 400 ms wait bound is what the elapsed-time check below proves. The outcome is later
    // forgotten, which the final check on progressOf waits for.
    pairings.setTimes(std::chrono::milliseconds(400), std::chrono::milliseconds(300));
    QElapsedTimer clock;
    clock.start();
    auto request = startTask(sendPairRequest(*a_->container, b_->asDevice(), false));
    QTRY_VERIFY(b_->ui->pageOpen);
    // The explicit 5000 ms timeout leaves room beyond the 400 ms wait for the request task to
    // finish.
    QTRY_VERIFY_WITH_TIMEOUT(request->done, 5000);
    QVERIFY(clock.elapsed() >= 400);
    QCOMPARE(a_->ui->page->errors, QStringList{"Beta: No answer to the pairing request"});
    QCOMPARE(pairings.progressOf(b_->identity.certificateHash), std::optional(PairingProgress::noAnswer));
    QVERIFY(a_->favorites().isEmpty());
    // When A gives up, B's held page closes, B logs a decline and its pending handler clears. Each
    // of these is polled, because they happen asynchronously on B's side.
    QTRY_VERIFY(!b_->ui->pageOpen);
    QTRY_VERIFY(b_->log().contains("[TCP] Declined pairing with Alpha, 127.0.0.1"));
    QVERIFY(b_->favorites().isEmpty());
    QTRY_VERIFY(!b_->server().state()->pairResponseHandler);
    QTRY_VERIFY(!pairings.progressOf(b_->identity.certificateHash));
    // A new request may be sent.
    b_->ui->pageAnswer = FakeExchangeUi::PageAnswer::approve;
    // Once the old outcome is forgotten, a fresh request with approval succeeds; progress becomes
    // approved and one favourite is stored.
    await(sendPairRequest(*a_->container, b_->asDevice(), false));
    QCOMPARE(a_->favorites().size(), 1);
    QCOMPARE(pairings.progressOf(b_->identity.certificateHash), std::optional(PairingProgress::approved));
  }

  // A requester that leaves while its page is open used to keep every other pairing refused
  // (409) for as long as the page stayed: its request is declined and the page closes.
  void requesterThatLeavesEndsItsRequest() {
    b_->ui->pageAnswer = FakeExchangeUi::PageAnswer::hold;
    PeerRequest request;
    request.method = "POST";
    request.url = peerUrl(ApiRoute::pair, "127.0.0.1", b_->port());
    request.expectedFingerprint = b_->identity.certificateHash;
    request.contentType = "application/json";
    request.body = pairBody(testIdentity(2), "Gamma");
    // The cancel token lets the test drop the client's request while B's page is still open,
    // simulating a requester that disconnects.
    request.cancelToken = std::make_shared<CancelToken>();
    // The token is copied before the request is moved into sendRequest, because the moved-from
    // request can no longer be relied on to hold it.
    const auto token = request.cancelToken;
    auto left = startTask(sendRequest(clientWith(testIdentity(2)), std::move(request)));
    QTRY_VERIFY(b_->ui->pageOpen);
    token->cancel();
    QTRY_VERIFY(left->done);
    QTRY_VERIFY(!b_->ui->pageOpen);
    QTRY_VERIFY(!b_->server().state()->pairResponseHandler);
    QVERIFY(b_->favorites().isEmpty());
    QTRY_VERIFY(b_->log().contains("[TCP] Declined pairing with Gamma, 127.0.0.1"));
    // The next request reaches the page.
    b_->ui->pageAnswer = FakeExchangeUi::PageAnswer::decline;
    // Delta (identity 4) gets a 403 decline from the page itself rather than 409. The count of 2
    // shows that both Gamma's and Delta's requests reached the page.
    QCOMPARE(await(postPair(b_.get(), pairBody(testIdentity(4), "Delta"))).status, 403);
    QCOMPARE(b_->ui->candidates.size(), 2);
  }

  void refusalsBeforeThePage_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("blockUnpaired");
    QTest::addColumn<int>("existing");  // 0 none, 1 favourite without pairId, 2 with pairId
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // The version check comes first: X10 and 10 get 405 whether or not unpaired devices are
    // blocked, while Q2 and Q10 pass it.
    QTest::newRow("wrong version") << "X10" << false << 0 << 405 << "Not allowed";
    QTest::newRow("wrong version beats blocking") << "10" << true << 0 << 405 << "Not allowed";
    QTest::newRow("blocked, unknown device") << "Q10" << true << 0 << 404 << "Not available";
    // With blocking on, a favourite without a pairId is refused like an unknown device; only one
    // that carries a pairId reaches the page and gets 200.
    QTest::newRow("blocked, favourite without pairId") << "Q10" << true << 1 << 404 << "Not available";
    QTest::newRow("blocked, complete pairing asks again") << "Q10" << true << 2 << 200 << "";
    QTest::newRow("not blocked, unknown device") << "Q2" << false << 0 << 200 << "";
  }

  void refusalsBeforeThePage() {
    QFETCH(QString, version);
    QFETCH(bool, blockUnpaired);
    QFETCH(int, existing);
    QFETCH(int, status);
    QFETCH(QString, message);
    // The setting is written before the request, so the route checks it with the row's value.
    await(b_->settings().set(settings::blockUnpaired, blockUnpaired));
    if (existing) {
      FavoriteDevice known;
      known.id = "old-id";
      known.fingerprint = testIdentity(2).certificateHash;
      known.alias = "Gamma";
      if (existing == 2) known.pairId = "old-pair-id";
      // The favourite has identity 2's fingerprint, the same key that postPair presents for a body
      // naming Gamma.
      b_->addFavorite(known);
    }
    const auto answer = await(postPair(b_.get(), pairBody(testIdentity(2), "Gamma", version)));
    QCOMPARE(answer.status, status);
    if (status != 200) {
      QCOMPARE(answer.message(), message);
      QVERIFY(b_->ui->candidates.isEmpty());
      // The absence of the "Received" log line shows that the refusal happened before the request
      // was logged or shown.
      QVERIFY(!b_->log().contains("[TCP] Received /PAIR from Gamma, 127.0.0.1"));
    } else {
      // On 200 the body is B's own PairDto, which describes B: its alias, fingerprint, port and
      // Q10 version.
      const auto dto = parseJson<PairDto>(answer.body);
      QVERIFY(dto);
      QCOMPARE(dto->info.alias, QString("Beta"));
      QCOMPARE(dto->info.fingerprint, b_->identity.certificateHash);
      QCOMPARE(dto->info.port, std::optional(b_->port()));
      QCOMPARE(dto->info.version, QString("Q10"));
      // The returned pairId is the id of the candidate B built, and the next checks show that B's
      // stored favourite carries it, together with the requester's pairId.
      QCOMPARE(dto->pairId, b_->ui->candidates[0].id);
      // The favourite exists on this side before the answer left.
      QCOMPARE(b_->favorites().last().id, dto->pairId);
      QCOMPARE(b_->favorites().last().pairId, std::optional<QString>("requester-pair-id"));
    }
  }

  // A pair request that names another device's fingerprint than the key it presents is refused
  // before anything is shown or stored.
  void pairInAnotherDevicesNameIsRefused() {
    // The client presents identity 4 while the body names identity 2, so the route answers 403
    // without adding a candidate or a favourite.
    const auto answer = await(postPair(b_.get(), pairBody(testIdentity(2), "Gamma"), 4));
    QCOMPARE(answer.status, 403);
    QCOMPARE(answer.message(), QString("No permission"));
    QVERIFY(b_->ui->candidates.isEmpty());
    QVERIFY(b_->favorites().isEmpty());
  }

  void candidateOfTheServerSide() {
    // A known device asks again: its permissions, hidden flag and edited name stay; its alias
    // and address are the request's.
    FavoriteDevice known;
    known.id = "old-id";
    known.fingerprint = testIdentity(2).certificateHash;
    known.ip = "10.77.0.5";
    known.port = 1234;
    known.alias = "Old name";
    known.editedAlias = "My phone";
    known.allowCopy = false;
    known.allowPaste = false;
    known.hideDevice = true;
    known.pairId = "old-pair-id";
    b_->addFavorite(known);
    QCOMPARE(await(postPair(b_.get(), pairBody(testIdentity(2), "New name"))).status, 200);
    const FavoriteDevice c = b_->ui->candidates.at(0);
    // The candidate gets a new random id rather than the stored old-id.
    QVERIFY(isRandomId(c.id));
    QCOMPARE(c.fingerprint, known.fingerprint);
    QCOMPARE(c.ip, QString("127.0.0.1"));
    QCOMPARE(c.port, 50000);
    QCOMPARE(c.alias, QString("New name"));
    QCOMPARE(c.deviceType, DeviceType::mac);
    QCOMPARE(c.deviceModel, std::optional<QString>("Requester model"));
    QCOMPARE(c.pairId, std::optional<QString>("requester-pair-id"));
    QCOMPARE(c.editedAlias, std::optional<QString>("My phone"));
    QVERIFY(!c.allowCopy && !c.allowPaste && c.hideDevice);

    // Without a port and a device type: this server's port and unknown; a new device gets
    // the default permissions.
    RegisterDto bare;
    bare.alias = "Bare";
    bare.fingerprint = testIdentity(4).certificateHash;
    bare.version = "Q10";
    // The second request lands in candidates slot 1, behind the first. It names no port and no
    // device type.
    QCOMPARE(await(postPair(b_.get(), jsonText(PairDto{bare, "p"}.toJson()))).status, 200);
    const FavoriteDevice d = b_->ui->candidates.at(1);
    QCOMPARE(d.port, b_->port());
    QCOMPARE(d.deviceType, DeviceType::unknown);
    QVERIFY(d.allowCopy && d.allowPaste && !d.hideDevice && !d.editedAlias);
  }

  void requesterKeepsItsStoredNames() {
    FavoriteDevice known;
    known.id = "old-id";
    // A's stored entry for B has B's fingerprint but an old address and custom names and
    // permissions.
    known.fingerprint = b_->identity.certificateHash;
    known.ip = "10.77.0.5";
    known.alias = "Stored alias";
    known.editedAlias = "Edited";
    known.allowPaste = false;
    known.hideDevice = true;
    a_->addFavorite(known);
    await(sendPairRequest(*a_->container, b_->asDevice(), false));
    const FavoriteDevice f = a_->favorites().at(0);
    QCOMPARE(f.alias, QString("Stored alias"));
    QCOMPARE(f.editedAlias, std::optional<QString>("Edited"));
    // The stored flags survive, with allowCopy true as it was never set false. The address comes
    // from the device that was paired, and the id is replaced.
    QVERIFY(f.allowCopy && !f.allowPaste && f.hideDevice);
    QCOMPARE(f.ip, QString("127.0.0.1"));
    QCOMPARE(f.port, b_->port());
    QVERIFY(f.id != "old-id");
    // The info message uses the edited name in preference to the alias.
    QCOMPARE(a_->ui->page->infos.last(), QString("Paired with Edited"));
  }

  void confirmationSheet_data() {
    QTest::addColumn<std::optional<bool>>("answer");
    QTest::addColumn<bool>("sent");
    QTest::newRow("confirmed") << std::optional<bool>(true) << true;
    QTest::newRow("declined") << std::optional<bool>(false) << false;
    // An empty optional stands for a dismissed sheet; like an explicit decline, it sends nothing.
    QTest::newRow("dismissed") << std::optional<bool>() << false;
  }

  void confirmationSheet() {
    QFETCH(std::optional<bool>, answer);
    QFETCH(bool, sent);
    // The fake UI hands this answer to the confirmation question that sendPairRequest asks by
    // default.
    a_->ui->confirmAnswer = answer;
    await(sendPairRequest(*a_->container, b_->asDevice()));
    QCOMPARE(a_->ui->confirmQuestions, QStringList{"Beta"});
    QCOMPARE(b_->ui->candidates.size(), sent ? 1 : 0);
    QCOMPARE(a_->log().contains("[TCP] Sending /PAIR to Beta, 127.0.0.1"), sent);
    // Nothing was sent, so nothing should appear on A's page either, neither info nor error.
    if (!sent) QVERIFY(a_->ui->page->infos.isEmpty() && a_->ui->page->errors.isEmpty());
  }

  void withoutWindowNothingAsksAndNothingShows() {
    // Without a root window the default call asks no question and shows no info, yet the pairing
    // still goes through and stores B.
    a_->ui->hasRoot = false;
    await(sendPairRequest(*a_->container, b_->asDevice()));
    QVERIFY(a_->ui->confirmQuestions.isEmpty());
    QCOMPARE(a_->favorites().size(), 1);
    QVERIFY(a_->ui->page->infos.isEmpty());
  }

  void answersOfOtherServers_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("error");
    QTest::newRow("200 that is no PairDto") << 200 << QByteArray("{\"pairId\": 5}")
                                            << "Fixed: Pairing failed (invalid response)";
    QTest::newRow("other success status") << 202 << QByteArray("{}") << "Fixed: Pairing failed with error #202";
    QTest::newRow("409") << 409 << QByteArray("{\"message\":\"Blocked by another session\"}")
                         << "Fixed: Busy with another request";
    QTest::newRow("other failure status") << 500 << QByteArray("{\"message\":\"Broken\"}") << "Fixed: [500] Broken";
  }

  void answersOfOtherServers() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, error);
    // The fixed server presents identity 2, and the device built from it expects identity 2, so
    // the answer is judged on its status and body alone.
    FixedPairServer fixed(HttpResponse{status, {{"content-type", "application/json"}}, body}, testIdentity(2));
    await(sendPairRequest(*a_->container, fixed.device(testIdentity(2)), false));
    QCOMPARE(a_->ui->page->errors, QStringList{error});
    QVERIFY(a_->favorites().isEmpty());
  }

  void unreachableDeviceIsOffline() {
    Device gone = b_->asDevice();
    // Only the port changes, to one from freeLocalPort, so the connection fails and the error
    // names the device as offline.
    gone.port = freeLocalPort();
    await(sendPairRequest(*a_->container, gone, false));
    QCOMPARE(a_->ui->page->errors, QStringList{"Beta is offline"});
    // The last log line is the pairing error, carrying whatever cause the connection reported.
    QVERIFY(a_->log().last().startsWith("[TCP] Error while pairing with Beta: "));
  }

  void wrongCertificateIsNotAConnectionError() {
    Device impostor = b_->asDevice();
    // B still presents its own certificate while A now expects identity 2's hash. The pinned check
    // fails before B's route runs, so B has no candidate.
    impostor.fingerprint = testIdentity(2).certificateHash;
    await(sendPairRequest(*a_->container, impostor, false));
    QVERIFY(b_->ui->candidates.isEmpty());
    QCOMPARE(a_->ui->page->errors.size(), 1);
    // The error is prefixed with the device name rather than using the offline message that an
    // unreachable port produces.
    QVERIFY2(a_->ui->page->errors[0].startsWith("Beta: "), qPrintable(a_->ui->page->errors[0]));
  }

  void windowIsBroughtForward_data() {
    QTest::addColumn<bool>("minimized");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<int>("shows");
    QTest::newRow("minimised") << true << true << true << 1;
    // Only a window that is visible, focused and not minimised is left alone; each other state
    // counts one show.
    QTest::newRow("visible with focus") << false << true << true << 0;
    QTest::newRow("visible without focus") << false << true << false << 1;
    QTest::newRow("hidden") << false << false << false << 1;
  }

  void windowIsBroughtForward() {
    QFETCH(bool, minimized);
    QFETCH(bool, visible);
    QFETCH(bool, focused);
    QFETCH(int, shows);
    b_->ui->minimized = minimized;
    b_->ui->visible = visible;
    b_->ui->focused = focused;
    // Each pair request that reaches B's page checks the window state from the row and may bring
    // the window forward.
    await(sendPairRequest(*a_->container, b_->asDevice(), false));
    QCOMPARE(b_->ui->windowShows, shows);
  }

  void stoppingTheServerDeclinesTheOpenRequest() {
    b_->ui->pageAnswer = FakeExchangeUi::PageAnswer::hold;
    auto pending = startTask(postPair(b_.get(), pairBody(testIdentity(2), "Gamma")));
    QTRY_VERIFY(b_->ui->pageOpen);
    // Stopping clears the server state immediately, including the pending pair request.
    b_->server().stopServer();
    QVERIFY(!b_->server().state());
    // An answer now finds no request; the page closes and the handler ends.
    b_->ui->heldActions->respond(true);
    b_->ui->closePage();
    QTRY_VERIFY(!b_->ui->pageOpen);
    QTRY_VERIFY(pending->done);
    QVERIFY(b_->favorites().isEmpty());
    // A new server serves new requests.
    b_->start();
    b_->ui->pageAnswer = FakeExchangeUi::PageAnswer::decline;
    QCOMPARE(await(postPair(b_.get(), pairBody(testIdentity(2), "Gamma"))).status, 403);
  }
};

QTEST_MAIN(PairingTest)
#include "test_pairing.moc"
