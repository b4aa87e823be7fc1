// The peer client against an outside TLS server (Python's ssl) on 127.0.0.1.

#include "network/client/PeerClient.h"
#include "network/client/StreamedPost.h"
#include "tests/support/Files.h"

#include <QBuffer>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <qcoro/qcorotimer.h>

using namespace qb;
using namespace std::chrono_literals;

namespace {

// Used only as a difference between a count taken before and one taken after, so any constant
// entries cancel out.
int openDescriptors() { return int(QDir(QStringLiteral("/proc/self/fd")).count()); }

// Runs a task to its end on the event loop; the outcome is the response or the failure.
struct Outcome {
  // When done is true, exactly one of response and error is set.
  std::optional<PeerResponse> response;
  std::optional<PeerRequestError> error;
  bool done = false;
};

// The coroutine lambda takes the task and the outcome by value, so both live in its frame after
// start returns; its own task is not kept, and the test learns of the end only through done.
std::shared_ptr<Outcome> start(QCoro::Task<PeerResponse> task) {
  auto outcome = std::make_shared<Outcome>();
  [](QCoro::Task<PeerResponse> t, std::shared_ptr<Outcome> out) -> QCoro::Task<> {
    try {
      out->response = co_await std::move(t);
    } catch (const PeerRequestError& e) {
      out->error = e;
    }
    out->done = true;
  }(std::move(task), outcome);
  return outcome;
}

}  // namespace

// Runs tls_server.py as a child process and reads its standard output as one JSON object per line,
// each with an "event" field; the tests assert on the recorded listening, request and closed
// events.
class PythonTlsServer {
 public:
  // Kills a server that is still running and waits for it, so no process outlives its test.
  ~PythonTlsServer() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished();
    }
  }

  bool start(const QStringList& args) {
    // The connection is made before the process starts, so no early line is missed; a partial line
    // waits for the next signal.
    QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] {
      while (process_.canReadLine()) events_.push_back(QJsonDocument::fromJson(process_.readLine()).object());
    });
    process_.start("python3", QStringList{QB_PEERS_DIR "/tls_server.py"} + args);
    // Polls for up to 30 s until a listening event yields a nonzero port; the assignment inside
    // the lambda stores the port when it is found.
    if (!QTest::qWaitFor([this] { return port_ = listeningPort(); }, 30000)) {
      qWarning() << process_.readAllStandardError();
      return false;
    }
    return true;
  }
  int port() const { return port_; }
  // Returns the events of one kind in the order they arrived.
  QList<QJsonObject> events(const QString& kind) const {
    QList<QJsonObject> out;
    for (const auto& e : events_)
      if (e.value("event").toString() == kind) out.push_back(e);
    return out;
  }

 private:
  // Returns the port from the first listening event, or 0 while there is none.
  int listeningPort() const {
    for (const auto& e : events_)
      if (e.value("event").toString() == "listening") return e.value("port").toInt();
    return 0;
  }
  QProcess process_;
  QList<QJsonObject> events_;
  int port_ = 0;
};

class PeerClientTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  QSslCertificate serverCert_, clientCert_;
  QSslKey clientKey_;
  QString serverFingerprint_;

  // Makes a self-signed RSA certificate with an unencrypted key as name.pem and name.key in the
  // temporary directory; it fails when openssl is missing, exits nonzero or needs more than 60 s.
  bool makeIdentity(const QString& name) {
    QProcess openssl;
    openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=" + name, "-days", "2",
                              "-keyout", dir_.filePath(name + ".key"), "-out", dir_.filePath(name + ".pem")});
    return openssl.waitForFinished(60000) && openssl.exitCode() == 0;
  }
  QByteArray readFile(const QString& name) { return testing::readFile(dir_.filePath(name)); }
  QStringList serverArgs() const {
    return {"--cert", dir_.filePath("server.pem"), "--key", dir_.filePath("server.key")};
  }
  QString url(int port, const QString& path = "/velmora/quillbay/info") const {
    return QString("https://127.0.0.1:%1%2").arg(port).arg(path);
  }
  // The time-out limits connecting and sending; several tests shorten it so that failures come
  // quickly.
  std::unique_ptr<PeerClient> client(std::chrono::milliseconds timeout = 2s) {
    return std::make_unique<PeerClient>(timeout, clientCert_, clientKey_);
  }
  // Waits up to ms for done while events are processed; false means the call never ended.
  static bool finish(const std::shared_ptr<Outcome>& o, int ms = 20000) {
    return QTest::qWaitFor([&] { return o->done; }, ms);
  }

 private slots:
  // Both identities are made once for all tests; the server fingerprint must be 40 lowercase
  // characters, the form every pin in these tests takes.
  void initTestCase() {
    QVERIFY(dir_.isValid());
    QVERIFY2(makeIdentity("server") && makeIdentity("client"), "openssl is needed to make test certificates");
    serverCert_ = QSslCertificate(readFile("server.pem"));
    clientCert_ = QSslCertificate(readFile("client.pem"));
    clientKey_ = QSslKey(readFile("client.key"), QSsl::Rsa);
    QVERIFY(!serverCert_.isNull() && !clientCert_.isNull() && !clientKey_.isNull());
    serverFingerprint_ = fingerprintOfCertificate(serverCert_);
    QCOMPARE(serverFingerprint_.size(), 40);
    QCOMPARE(serverFingerprint_, serverFingerprint_.toLower());
  }

  void matchingPinGetsTheAnswerAndPresentsTheIdentity() {
    PythonTlsServer server;
    // --client-ca makes the server accept the client certificate, so the server can report which
    // fingerprint the client presented.
    QVERIFY(server.start(serverArgs() + QStringList{"--client-ca", dir_.filePath("client.pem")}));
    auto c = client();
    auto o = start(c->get(url(server.port()), serverFingerprint_));
    QVERIFY(finish(o));
    QVERIFY2(o->response, o->error ? qPrintable(o->error->text()) : "");
    QCOMPARE(o->response->status, 200);
    QVERIFY(o->response->json && (*o->response->json)["ok"] == true);
    QCOMPARE(o->response->serverFingerprint, serverFingerprint_);
    QTRY_COMPARE(server.events("request").size(), 1);
    // The fingerprint reported by the server must equal that of the client's own certificate,
    // which shows that the client identity was sent.
    QCOMPARE(server.events("request")[0].value("clientFingerprint").toString(), fingerprintOfCertificate(clientCert_));
  }

  // The server with the wrong certificate must not see one byte of the request.
  void wrongCertificateReceivesNoRequestBytes() {
    PythonTlsServer server;
    QVERIFY(server.start(serverArgs()));
    auto c = client();
    PeerRequest request;
    request.method = "POST";
    request.url = url(server.port(), "/velmora/quillbay/paste");
    // Forty 'a' characters have the form of a pin but match no certificate.
    request.expectedFingerprint = QString(40, 'a');
    request.contentType = "application/json";
    request.body = R"({"secret":"clipboard text"})";
    auto o = start(c->send(request));
    QVERIFY(finish(o));
    QVERIFY(o->error);
    QCOMPARE(o->error->kind(), PeerFailureKind::certificate);
    // The certificate error names the fingerprint the server actually presented.
    QVERIFY(o->error->text().contains(serverFingerprint_));
    QTRY_COMPARE(server.events("closed").size(), 1);
    // The server saw a connection close with zero bytes and no request, so the pin is checked
    // before anything is sent.
    QCOMPARE(server.events("closed")[0].value("bytes").toInt(), 0);
    QVERIFY(server.events("request").isEmpty());
  }

  // A connection checked for one fingerprint must not carry a request that expects another.
  void reusedConnectionIsNotTakenForAnotherPin() {
    PythonTlsServer server;
    QVERIFY(server.start(serverArgs()));
    auto c = client();
    // This first call opens a connection checked against the correct pin, which a later call could
    // reuse.
    auto first = start(c->get(url(server.port()), serverFingerprint_));
    QVERIFY(finish(first) && first->response);

    // The same host and port with a different pin must not ride that connection, so this call
    // fails as a certificate error.
    auto wrong = start(c->get(url(server.port()), QString(40, 'b')));
    QVERIFY(finish(wrong));
    QVERIFY(wrong->error);
    QCOMPARE(wrong->error->kind(), PeerFailureKind::certificate);

    auto again = start(c->get(url(server.port()), serverFingerprint_));
    QVERIFY(finish(again) && again->response);
    QTest::qWait(200);
    QCOMPARE(server.events("request").size(), 2);  // the first and the last; never the wrong one
  }

  void noExpectationReportsTheServersFingerprint() {
    PythonTlsServer server;
    QVERIFY(server.start(serverArgs()));
    auto c = client();
    // With no expectation nothing is pinned, yet the response still carries the presented
    // fingerprint so the caller can learn it.
    auto o = start(c->get(url(server.port()), std::nullopt));
    QVERIFY(finish(o) && o->response);
    QCOMPARE(o->response->serverFingerprint, serverFingerprint_);
  }

  // Each row holds the server arguments, the expected failure kind and the expected status; a
  // status of 0 goes with no answer, as the hasAnswer check below shows.
  void failureKinds_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("status");
    QTest::newRow("bad status with JSON message")
        << QStringList{"--status", "409", "--body", R"({"message":"Blocked by another session"})"}
        << int(PeerFailureKind::badStatus) << 409;
    QTest::newRow("bad status with text") << QStringList{"--status", "404", "--body", "Route not found",
                                                         "--content-type", "text/plain"}
                                          << int(PeerFailureKind::badStatus) << 404;
    // A server that never completes the handshake runs into the 400 ms time-out.
    QTest::newRow("handshake never happens") << QStringList{"--silent"} << int(PeerFailureKind::timeout) << 0;
  }

  void failureKinds() {
    QFETCH(QStringList, args);
    QFETCH(int, kind);
    QFETCH(int, status);
    PythonTlsServer server;
    QVERIFY(server.start(serverArgs() + args));
    auto c = client(400ms);
    auto o = start(c->get(url(server.port()), serverFingerprint_));
    QVERIFY(finish(o));
    QVERIFY(o->error);
    QCOMPARE(int(o->error->kind()), kind);
    QCOMPARE(o->error->status(), status);
    QCOMPARE(o->error->hasAnswer(), status != 0);
    // A JSON error body is parsed and can be read through json(); a text body is kept as raw
    // bytes.
    if (status == 409) {
      QVERIFY(o->error->json());
      QCOMPARE((*o->error->json())["message"].get<std::string>(), std::string("Blocked by another session"));
    }
    if (status == 404) QCOMPARE(o->error->body(), QByteArray("Route not found"));
  }

  void refusedConnectionIsAConnectionError() {
    // Binds an ephemeral port and closes it again, leaving a port that most likely refuses
    // connections.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const int port = probe.serverPort();
    probe.close();
    auto c = client();
    auto o = start(c->get(url(port), serverFingerprint_));
    QVERIFY(finish(o));
    QVERIFY(o->error);
    QCOMPARE(o->error->kind(), PeerFailureKind::connection);
  }

  // Every fingerprint gets a connection of its own, and an announcement can name any: calls to
  // many fingerprints (refused ones among them, as in an announcement flood) keep no more than a
  // bounded number of connections and descriptors open afterwards.
  void manyFingerprintsKeepBoundedConnections() {
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const int refused = probe.serverPort();
    probe.close();
    PythonTlsServer server;
    QVERIFY(server.start(serverArgs()));
    auto c = client();
    const int before = openDescriptors();
    // Three times the idle limit, so keeping connections per fingerprint would exceed what the
    // pool may hold.
    constexpr int kCalls = 3 * StreamedConnections::kMaxIdle;
    for (int i = 0; i < kCalls; ++i) {
      // The pin is i in hexadecimal, zero-padded to 40 characters: i = 26 gives 38 zeros followed
      // by "1a", so every call uses a new fingerprint.
      const QString pin = QStringLiteral("%1").arg(i, 40, 16, QLatin1Char('0'));
      auto toRefused = start(c->get(url(refused), pin));
      auto toWrongPin = start(c->get(url(server.port()), pin));
      QVERIFY(finish(toRefused) && finish(toWrongPin));
      QVERIFY(toRefused->error && toWrongPin->error);
    }
    // Failed calls keep no connection.
    QTRY_VERIFY2(openDescriptors() - before <= 4,
                 qPrintable(QStringLiteral("%1 more descriptors open").arg(openDescriptors() - before)));
    QCOMPARE(c->connections().idleCount(), 0);
    // A fingerprint that a server answered for keeps its connection from then on: the calls ride
    // at most two connections in all.
    constexpr int kAnswered = 5;
    for (int i = 0; i < kAnswered; ++i) {
      // Five calls with the correct pin, which the server answers.
      auto call = start(c->get(url(server.port()), serverFingerprint_));
      QVERIFY(finish(call) && call->response);
    }
    const auto requests = server.events("request");
    QCOMPARE(requests.size(), kAnswered);
    // The server tags each request with a connection number; the number of distinct tags is the
    // number of connections that carried the calls.
    QSet<int> connections;
    for (const auto& request : requests) connections.insert(request.value("conn").toInt());
    QVERIFY2(connections.size() <= 2, qPrintable(QStringLiteral("%1 connections").arg(connections.size())));
  }

  // The client speaks TLS 1.2 only with forward-secret AEAD suites: a server offering nothing else
  // gets no request.
  void tlsNeedsForwardSecretAeadSuites_data() {
    // Each row restricts the server to one TLS 1.2 suite; accepted says whether the call must
    // succeed.
    QTest::addColumn<QString>("tls12");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("ECDHE AES-GCM") << "ECDHE-RSA-AES256-GCM-SHA384" << true;
    QTest::newRow("ECDHE ChaCha20") << "ECDHE-RSA-CHACHA20-POLY1305" << true;
    QTest::newRow("static RSA, CBC-SHA1") << "AES128-SHA" << false;
    QTest::newRow("ECDHE CBC-SHA1") << "ECDHE-RSA-AES256-SHA" << false;
  }

  void tlsNeedsForwardSecretAeadSuites() {
    QFETCH(QString, tls12);
    QFETCH(bool, accepted);
    PythonTlsServer server;
    QVERIFY(server.start(serverArgs() + QStringList{"--tls12", tls12}));
    auto c = client();
    auto o = start(c->get(url(server.port()), serverFingerprint_));
    QVERIFY(finish(o));
    // A rejected suite fails the handshake, so no request event appears.
    QCOMPARE(bool(o->response), accepted);
    QCOMPARE(server.events("request").size(), accepted ? 1 : 0);
  }

  // A server that never ends its answer cannot make the client hold more than the call expects:
  // the call fails and the connection closes.
  void endlessAnswerFailsTheCall_data() {
    // Each kind passed to --endless is tried with a plain body and with a device body.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("streamed");
    for (const QString kind : {"body", "chunked", "headers"}) {
      QTest::newRow(qPrintable(kind)) << kind << false;
      QTest::newRow(qPrintable(kind + " after an upload")) << kind << true;
    }
  }

  void endlessAnswerFailsTheCall() {
    QFETCH(QString, kind);
    QFETCH(bool, streamed);
    PythonTlsServer server;
    QVERIFY(server.start(serverArgs() + QStringList{"--endless", kind}));
    auto c = client();
    PeerRequest request;
    request.method = "POST";
    request.url = url(server.port());
    request.expectedFingerprint = serverFingerprint_;
    request.body = R"({"alias":"a"})";
    // A device body takes the streamed upload path, which the "after an upload" rows cover.
    if (streamed) {
      auto body = std::make_shared<QBuffer>();
      body->setData(QByteArray(1000, 'u'));
      body->open(QIODevice::ReadOnly);
      request.bodyDevice = body;
    }
    auto o = start(c->send(std::move(request)));
    // The longer wait gives the client time to read up to its size limit before it fails.
    QVERIFY(finish(o, 30000));
    QVERIFY(o->error);
    // The error must call the answer too large, and the server's closed event shows that the
    // connection was dropped.
    QVERIFY2(o->error->text().contains("too large"), qPrintable(o->error->text()));
    QTRY_COMPARE(server.events("closed").size(), 1);
  }

  // The time-out covers connecting and sending; a slow answer is waited for.
  void slowAnswerOutlivesTheConnectTimeout() {
    PythonTlsServer server;
    // An answer delayed 1.2 s against a 300 ms time-out must still arrive, because the limit ends
    // once the request is sent.
    QVERIFY(server.start(serverArgs() + QStringList{"--delay", "1.2"}));
    auto c = client(300ms);
    auto o = start(c->get(url(server.port()), serverFingerprint_));
    QVERIFY(finish(o));
    QVERIFY2(o->response, o->error ? qPrintable(o->error->text()) : "");
  }

  void uploadStreamsFromADeviceWithProgress() {
    PythonTlsServer server;
    // The server fills {bodyBytes} with the number of body bytes it received, so the reply can be
    // compared with the upload size.
    QVERIFY(server.start(serverArgs() + QStringList{"--body", R"({"received":{bodyBytes}})", "--delay", "2.5"}));
    auto c = client(2s);  // the answer comes later than the time-out, the upload itself well within
    auto device = std::make_shared<QBuffer>();
    QBuffer& data = *device;
    data.setData(QByteArray(512 * 1024, 'q'));
    QVERIFY(data.open(QIODevice::ReadOnly));
    qint64 lastSent = 0, lastTotal = 0;
    PeerRequest request;
    request.method = "POST";
    request.url = url(server.port(), "/velmora/quillbay/upload");
    request.expectedFingerprint = serverFingerprint_;
    request.bodyDevice = device;
    // Keeps the last progress pair; the final report must give the full 512 KiB as both sent and
    // total.
    request.onUploadProgress = [&](qint64 sent, qint64 total) {
      lastSent = sent;
      lastTotal = total;
    };
    auto o = start(c->send(request));
    QVERIFY(finish(o));
    QVERIFY2(o->response, o->error ? qPrintable(o->error->text()) : "");
    QCOMPARE((*o->response->json)["received"].get<qint64>(), data.size());
    QCOMPARE(lastSent, data.size());
    QCOMPARE(lastTotal, data.size());
  }

  void cancelEndsTheRequest() {
    PythonTlsServer server;
    QVERIFY(server.start(serverArgs() + QStringList{"--delay", "5"}));
    auto c = client();
    auto token = std::make_shared<CancelToken>();
    PeerRequest request;
    request.url = url(server.port());
    request.expectedFingerprint = serverFingerprint_;
    request.cancelToken = token;
    auto o = start(c->send(request));
    // Cancelling after the server has seen the request means the cancel ends a call that is
    // waiting on the 5 s delayed answer.
    QTRY_COMPARE(server.events("request").size(), 1);
    token->cancel();
    QVERIFY(finish(o, 3000));
    QVERIFY(o->error && o->error->cancelled());
    // A cancel is reported with cancelled() true and the kind other.
    QCOMPARE(o->error->kind(), PeerFailureKind::other);

    // The same request is sent again while its shared token is already cancelled.
    auto early = start(c->send(request));  // a token cancelled before the start cancels at once
    QVERIFY(finish(early, 1000));
    QVERIFY(early->error && early->error->cancelled());
  }

  // The manager may read the body after an abort until the reply is deleted: the client keeps
  // the device, even when it holds the only reference, and lets it go with the reply.
  void cancelledUploadKeepsItsBodyUntilTheReplyIsGone() {
    PythonTlsServer server;
    QVERIFY(server.start(serverArgs() + QStringList{"--delay", "5"}));
    auto c = client();
    auto token = std::make_shared<CancelToken>();
    auto device = std::make_shared<QBuffer>();
    // 64 MiB keeps the upload running when the cancel comes.
    device->setData(QByteArray(64 * 1024 * 1024, 'u'));
    QVERIFY(device->open(QIODevice::ReadOnly));
    // The weak pointer watches the device without keeping it alive; its expiry shows that the
    // client let the device go.
    std::weak_ptr<QIODevice> watch = device;
    PeerRequest request;
    request.method = "POST";
    request.url = url(server.port(), "/velmora/quillbay/upload");
    request.expectedFingerprint = serverFingerprint_;
    // After the move the request is the only owner of the device.
    request.bodyDevice = std::move(device);
    request.cancelToken = token;
    qint64 sent = 0;
    request.onUploadProgress = [&](qint64 s, qint64) { sent = s; };
    auto o = start(c->send(std::move(request)));
    // Waits until some bytes have gone out, so the cancel hits an upload in progress.
    QTRY_VERIFY(sent > 0);
    token->cancel();
    QVERIFY(finish(o, 3000));
    QVERIFY(o->error && o->error->cancelled());
    // The device is released with the reply, which can happen after the outcome is done, hence the
    // polling check.
    QTRY_VERIFY(watch.expired());
  }

  // Bodies from a device travel on connections of their own, kept per host, port and pin.
  void uploadConnectionIsReusedOnlyForItsPin() {
    PythonTlsServer server;
    QVERIFY(server.start(serverArgs() + QStringList{"--body", R"({"received":{bodyBytes}})"}));
    auto c = client();
    // Uploads 100000 bytes with the given pin and returns null when the call does not finish in
    // time.
    auto send = [&](const QString& pin) {
      auto o = start(c->send(upload(server.port(), memoryBody(100'000), pin)));
      return finish(o) ? o : nullptr;
    };
    for (int i = 0; i < 2; ++i) {
      auto o = send(serverFingerprint_);
      QVERIFY(o && o->response);
      QCOMPARE((*o->response->json)["received"].get<qint64>(), 100'000);
    }
    auto wrong = send(QString(40, 'b'));
    QVERIFY(wrong && wrong->error);
    QCOMPARE(wrong->error->kind(), PeerFailureKind::certificate);
    auto again = send(serverFingerprint_);
    QVERIFY(again && again->response);

    const auto requests = server.events("request");
    QCOMPARE(requests.size(), 3);
    // All three answered requests share one connection number, so the failed pin neither took nor
    // closed that connection.
    for (const auto& r : requests) QCOMPARE(r.value("conn").toInt(), requests[0].value("conn").toInt());
    QTRY_COMPARE(server.events("closed").size(), 1);  // the connection checked against the wrong pin
    QCOMPARE(server.events("closed")[0].value("bytes").toInt(), 0);
  }

  // Upload connections are kept per address, and a paired peer asking for copies from many
  // addresses makes as many keys: only the most recent few stay open, the oldest close first.
  void uploadConnectionsAreBoundedInAll() {
    // Four addresses more than the idle limit, so exactly four upload connections must be closed.
    constexpr int kAddresses = StreamedConnections::kMaxIdle + 4;
    PythonTlsServer server;
    QVERIFY(server.start(serverArgs() + QStringList{"--addresses", QString::number(kAddresses)}));
    auto c = client(10s);
    auto sendTo = [&](int address) {
      PeerRequest request = upload(server.port(), memoryBody(1000), serverFingerprint_);
      // Only the host changes to 127.0.0.N, so each address becomes its own pool key with the same
      // port and pin.
      request.url.replace(QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.%1").arg(address));
      auto o = start(c->send(std::move(request)));
      return finish(o) && o->response;
    };
    for (int address = 1; address <= kAddresses; ++address) QVERIFY(sendTo(address));
    QCOMPARE(server.events("request").size(), kAddresses);
    // After the sweep only kMaxIdle connections stay open; the four closed ones are numbered 1 to
    // 4, the oldest.
    QTRY_COMPARE(server.events("closed").size(), kAddresses - StreamedConnections::kMaxIdle);
    for (const QJsonObject& closed : server.events("closed"))
      QVERIFY(closed.value("conn").toInt() <= kAddresses - StreamedConnections::kMaxIdle);

    // The newest address still has its connection; the oldest needs a new one.
    QVERIFY(sendTo(kAddresses));
    QVERIFY(sendTo(1));
    const auto requests = server.events("request");
    // The repeat to the newest address reuses connection kAddresses; address 1 had lost its
    // connection, so it gets a new one numbered kAddresses + 1.
    QCOMPARE(requests[kAddresses].value("conn").toInt(), kAddresses);
    QCOMPARE(requests[kAddresses + 1].value("conn").toInt(), kAddresses + 1);
  }

  // The receiver answers before the body is through: the answer counts, the rest is not sent.
  void answerWhileTheBodyFlowsEndsTheUpload() {
    PythonTlsServer server;
    // With --early the server answers 403 before it has read the whole body.
    QVERIFY(server.start(serverArgs() + QStringList{"--early", "--status", "403", "--body", R"({"message":"No permission"})"}));
    auto c = client();
    // A 1 GiB sparse body is far more than can be sent before the early answer arrives.
    auto body = sparseBody("early.bin", 1LL << 30);
    auto o = start(c->send(upload(server.port(), body, serverFingerprint_)));
    QVERIFY(finish(o));
    QVERIFY(o->error);
    QCOMPARE(o->error->kind(), PeerFailureKind::badStatus);
    QCOMPARE(o->error->status(), 403);
    QCOMPARE((*o->error->json())["message"].get<std::string>(), std::string("No permission"));
    // The read position stops short of the end, so the rest of the body was never read.
    QVERIFY(body->pos() < body->size());
  }

  // A receiver that stops reading: the sender reads no further ahead than the socket takes, and
  // the request times out like any request that cannot be sent.
  void receiverThatStopsReadingTimesOut() {
    PythonTlsServer server;
    // With --hold the server stops reading for 30 s, so the upload stalls once the socket is full.
    QVERIFY(server.start(serverArgs() + QStringList{"--hold", "30"}));
    auto c = client(800ms);
    auto body = sparseBody("held.bin", 1LL << 30);
    auto o = start(c->send(upload(server.port(), body, serverFingerprint_)));
    QVERIFY(finish(o));
    QVERIFY(o->error);
    QCOMPARE(o->error->kind(), PeerFailureKind::timeout);
    // The text gives the limit in milliseconds as configured.
    QCOMPARE(o->error->text(), QString("Time-out: not connected or request not sent within 800 ms"));
    // The file position bounds how far ahead the client read: less than 32 MiB of the 1 GiB body.
    QVERIFY2(body->pos() < 32 * 1024 * 1024, qPrintable(QString::number(body->pos())));
  }

  void resetHalfWayIsAConnectionError() {
    PythonTlsServer server;
    // The server resets the connection after 1000000 bytes of the 64 MiB body.
    QVERIFY(server.start(serverArgs() + QStringList{"--reset-after", "1000000"}));
    auto c = client();
    auto o = start(c->send(upload(server.port(), sparseBody("reset.bin", 64 * 1024 * 1024), serverFingerprint_)));
    QVERIFY(finish(o));
    QVERIFY(o->error);
    QCOMPARE(o->error->kind(), PeerFailureKind::connection);
  }

  // A file that changes while it is sent: the declared length goes out, or the request fails and
  // the receiver never sees a whole request.
  void fileChangingWhileSent_data() {
    // Each row holds the size the file is cut or grown to during sending, and whether the call
    // must still succeed against the declared 2 MiB.
    QTest::addColumn<qint64>("newSize");
    QTest::addColumn<bool>("succeeds");
    QTest::newRow("shrinks") << qint64(256 * 1024) << false;
    QTest::newRow("grows") << qint64(3 * 1024 * 1024) << true;
  }

  void fileChangingWhileSent() {
    QFETCH(qint64, newSize);
    QFETCH(bool, succeeds);
    const qint64 declared = 2 * 1024 * 1024;
    PythonTlsServer server;
    QVERIFY(server.start(serverArgs() + QStringList{"--body", R"({"received":{bodyBytes}})"}));
    auto c = client(30s);  // a busy machine's Python takes its time
    auto body = sparseBody("changing.bin", declared);
    PeerRequest request = upload(server.port(), body, serverFingerprint_);
    bool changed = false;
    // On the first progress report the file is resized once, through a second handle on the same
    // path.
    request.onUploadProgress = [&](qint64, qint64) {
      if (changed) return;
      changed = true;
      QFile other(body->fileName());
      QVERIFY(other.open(QIODevice::ReadWrite) && other.resize(newSize));
    };
    auto o = start(c->send(std::move(request)));
    QVERIFY(finish(o));
    QVERIFY(changed);
    // Growth still sends exactly the declared 2 MiB; shrinking leaves the body short, so the call
    // fails with "body ended after" and the server closes without a request event.
    if (succeeds) {
      QVERIFY2(o->response, o->error ? qPrintable(o->error->text()) : "");
      QCOMPARE((*o->response->json)["received"].get<qint64>(), declared);
    } else {
      QVERIFY(o->error);
      QVERIFY2(o->error->text().contains("body ended after"), qPrintable(o->error->text()));
      QTRY_COMPARE(server.events("closed").size(), 1);
      QVERIFY(server.events("request").isEmpty());
    }
  }

 private:
  // Builds an octet-stream POST to the upload route with a device body and the given pin; the
  // query values are fixed.
  PeerRequest upload(int port, std::shared_ptr<QIODevice> body, const QString& pin) const {
    PeerRequest request;
    request.method = "POST";
    request.url = url(port, "/velmora/quillbay/upload?fileId=f&token=t");
    request.expectedFingerprint = pin;
    request.contentType = "application/octet-stream";
    request.bodyDevice = std::move(body);
    return request;
  }
  // Makes an in-memory body of size 'm' bytes, already opened for reading.
  static std::shared_ptr<QIODevice> memoryBody(int size) {
    auto buffer = std::make_shared<QBuffer>();
    buffer->setData(QByteArray(size, 'm'));
    buffer->open(QIODevice::ReadOnly);
    return buffer;
  }
  // A file of `size` zero bytes that takes no disk space.
  std::shared_ptr<QFile> sparseBody(const QString& name, qint64 size) {
    auto file = std::make_shared<QFile>(dir_.filePath(name));
    // Returns null when the file cannot be opened or resized; the seek puts reading back at the
    // start.
    if (!file->open(QIODevice::ReadWrite | QIODevice::Truncate) || !file->resize(size)) return nullptr;
    file->seek(0);
    return file;
  }
};

QTEST_MAIN(PeerClientTest)
#include "test_peer_client.moc"
