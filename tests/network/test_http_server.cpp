// The HTTPS server driven by outside clients (curl, Python's ssl and http.client) on 127.0.0.1.

#include "network/http/HttpServer.h"
#include "network/http/JsonResponse.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslKey>
#include <QTemporaryDir>
#include <QTest>

#include "core/NextSignal.h"
#include <qcoro/qcorotimer.h>

using namespace qb;
using namespace std::chrono_literals;

namespace {

// Signal-only object: tests emit opened directly, and every /slow handler waiting for its next
// emission resumes. An emission with no handler waiting is not remembered, so tests wait for
// lastSlow_ before emitting.
class Gate : public QObject {
  Q_OBJECT
 signals:
  void opened();
};

}  // namespace

class HttpServerTest : public QObject {
  Q_OBJECT

 private:
  // Holds the generated certificate, the key and curl's output file for the whole test case.
  QTemporaryDir dir_;
  QSslConfiguration tls_;
  // Rebuilt by init for every test; some tests replace it with other limits, and cleanup destroys
  // it.
  std::unique_ptr<HttpServer> server_;
  Gate gate_;
  // What the kept handler saw.
  bool slowSawGone_ = false;
  // Set by the /slow handler and read by the tests; init resets them so each test starts clean.
  bool slowAnswered_ = false;
  int slowStarted_ = 0;
  // Keeps the last /slow request alive after its handler returns, so tests can still call
  // clientConnected on it.
  std::shared_ptr<HttpRequest> lastSlow_;

  // Limits small enough that time-outs fire within seconds and size limits are hit with small
  // payloads: 8192 header bytes, 65536 body and queued-answer bytes, 1 to 1.5 s time-outs, 4
  // connections per address and 10 in all.
  HttpServerLimits testLimits() {
    HttpServerLimits limits;
    limits.handshakeTimeoutMs = 1000;
    limits.stalledRequestTimeoutMs = 1500;
    limits.maxHeaderBytes = 8 * 1024;
    limits.bodyBufferBytes = 64 * 1024;
    limits.requestHeadTimeoutMs = 1500;
    limits.maxConnectionsPerAddress = 4;
    limits.maxConnections = 10;
    limits.maxQueuedAnswerBytes = 64 * 1024;
    limits.requestBodyTimeoutMs = 1500;
    return limits;
  }

  HttpRouter testRouter() {
    HttpRouter router;
    // Reads the whole body, capped at 64 KiB, and returns it as text.
    router.add("POST", "/echo", [](std::shared_ptr<HttpRequest> r) -> QCoro::Task<HttpResponse> {
      QByteArray body = co_await r->readAll(64 * 1024);
      co_return HttpResponse::text(200, body);
    });
    // Reports three query keys, with null when a key is absent, plus the caller address, so tests
    // can tell an empty value from a missing one.
    router.add("GET", "/query", [](std::shared_ptr<HttpRequest> r) -> QCoro::Task<HttpResponse> {
      nlohmann::ordered_json out = nlohmann::ordered_json::object();
      for (const QString key : {"a", "flag", "missing"}) {
        auto v = r->queryValue(key);
        out[key.toStdString()] = v ? nlohmann::ordered_json(v->toStdString()) : nlohmann::ordered_json(nullptr);
      }
      out["caller"] = callerIpOf(*r).toStdString();
      co_return jsonResponse(200, out);
    });
    // A 4 MiB answer, large enough for a client to reset while it is still being written.
    router.add("GET", "/big", [](std::shared_ptr<HttpRequest>) -> QCoro::Task<HttpResponse> {
      co_return HttpResponse::text(200, QByteArray(4 * 1024 * 1024, 'b'));
    });
    // The 300 ms delay makes a pipelined first request finish after the quick ones behind it
    // would.
    router.add("GET", "/delay", [](std::shared_ptr<HttpRequest>) -> QCoro::Task<HttpResponse> {
      co_await QCoro::sleepFor(300ms);
      co_return HttpResponse::text(200, "delayed");
    });
    router.add("POST", "/throw", [](std::shared_ptr<HttpRequest>) -> QCoro::Task<HttpResponse> {
      // The co_return makes the lambda a coroutine, so the exception is raised inside the running
      // task rather than at the call; "never" is unreachable.
      throw std::runtime_error("boom");
      co_return HttpResponse::text(200, "never");
    });
    // routingWithCurl expects this message back as a JSON object with a message field.
    router.add("POST", "/reject", [](std::shared_ptr<HttpRequest>) -> QCoro::Task<HttpResponse> {
      co_return jsonResponse(403, "No permission");
    });
    // A 204 with a message: the answer must still carry no body.
    router.add("POST", "/nocontent", [](std::shared_ptr<HttpRequest>) -> QCoro::Task<HttpResponse> {
      co_return jsonResponse(204, "Clipboard is empty");
    });
    // Counts bytes chunk by chunk without keeping them, so bodies far above the body buffer can
    // pass through.
    router.add("POST", "/stream", [](std::shared_ptr<HttpRequest> r) -> QCoro::Task<HttpResponse> {
      qint64 total = 0;
      while (auto chunk = co_await r->readChunk()) total += chunk->size();
      co_return HttpResponse::text(200, QByteArray::number(total));
    });
    // Hashes the streamed body so the test can compare it with a digest computed locally.
    router.add("POST", "/digest", [](std::shared_ptr<HttpRequest> r) -> QCoro::Task<HttpResponse> {
      QCryptographicHash hash(QCryptographicHash::Sha256);
      while (auto chunk = co_await r->readChunk()) hash.addData(*chunk);
      co_return HttpResponse::text(200, hash.result().toHex());
    });
    // Records the request, counts starts, notes clientGone and then waits for the gate before
    // answering.
    router.add("POST", "/slow", [this](std::shared_ptr<HttpRequest> r) -> QCoro::Task<HttpResponse> {
      lastSlow_ = r;
      ++slowStarted_;
      connect(r.get(), &HttpRequest::clientGone, this, [this] { slowSawGone_ = true; });
      co_await nextSignal(&gate_, &Gate::opened);
      slowAnswered_ = true;
      co_return HttpResponse::text(200, "late");
    });
    return router;
  }

  // Runs the Python helper with args plus --port and waits through QSignalSpy::wait, which turns
  // the event loop so the server in this process keeps serving; a blocking waitForFinished would
  // stall it. Returns the helper's JSON object, or an empty one on timeout or unparsable output.
  QJsonObject peer(const QStringList& args, int timeoutMs = 60000) {
    QProcess process;
    process.setProgram("python3");
    process.setArguments(QStringList{QB_PEERS_DIR "/http_peer.py"} + args +
                         QStringList{"--port", QString::number(server_->serverPort())});
    QSignalSpy finished(&process, &QProcess::finished);
    process.start();
    if (!finished.wait(timeoutMs)) {
      // A helper that times out is killed and reaped so it does not outlive the test.
      process.kill();
      process.waitForFinished();
      qWarning() << "peer timed out" << args;
      return {};
    }
    const QByteArray out = process.readAllStandardOutput();
    const auto doc = QJsonDocument::fromJson(out);
    if (!doc.isObject()) qWarning() << "peer output" << out << process.readAllStandardError();
    return doc.object();
  }

  struct CurlResult {
    int status = 0;
    QByteArray contentType;
    QByteArray body;
  };

  // -s silences progress, -k accepts the self-signed certificate, -o writes the body to a file,
  // and -w prints the status and then the content type. Everything after the first space is joined
  // back because a content type with parameters contains spaces. status stays 0 on timeout.
  CurlResult curl(const QString& method, const QString& path, const QByteArray& body = {}) {
    QProcess process;
    QStringList args{"-sk", "-X", method, "-o", dir_.filePath("curl.out"), "-w", "%{http_code} %{content_type}",
                     QString("https://127.0.0.1:%1%2").arg(server_->serverPort()).arg(path)};
    // The body is sent unchanged with --data-binary; an empty body sends none.
    if (!body.isEmpty()) args << "--data-binary" << QString::fromUtf8(body);
    QSignalSpy finished(&process, &QProcess::finished);
    process.start("curl", args);
    if (!finished.wait(30000)) return {};
    const QList<QByteArray> parts = process.readAllStandardOutput().split(' ');
    CurlResult result;
    result.status = parts.value(0).toInt();
    result.contentType = parts.mid(1).join(' ');
    QFile file(dir_.filePath("curl.out"));
    if (file.open(QIODevice::ReadOnly)) result.body = file.readAll();
    return result;
  }

  // After each abusive client, one ordinary echo round trip shows the server still accepts and
  // answers.
  void expectServing() {
    const QJsonObject echo = peer({"request", "POST", "/echo", "--body", "still here"});
    QCOMPARE(echo.value("status").toInt(), 200);
    QCOMPARE(echo.value("body").toString(), QString("still here"));
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    QProcess openssl;
    // A throwaway self-signed RSA certificate and key, valid 2 days, are made once and loaded into
    // the TLS configuration every server here uses.
    openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=test", "-days", "2",
                              "-keyout", dir_.filePath("key.pem"), "-out", dir_.filePath("cert.pem")});
    QVERIFY2(openssl.waitForFinished(60000) && openssl.exitCode() == 0, "openssl is needed to make a test certificate");
    QFile certFile(dir_.filePath("cert.pem")), keyFile(dir_.filePath("key.pem"));
    QVERIFY(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
    tls_ = QSslConfiguration::defaultConfiguration();
    tls_.setLocalCertificate(QSslCertificate(certFile.readAll()));
    tls_.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
    QVERIFY(!tls_.localCertificate().isNull() && !tls_.privateKey().isNull());
  }

  void init() {
    server_ = std::make_unique<HttpServer>(testRouter(), tls_, testLimits());
    // Port 0 lets the system pick a free port; helpers get it through serverPort.
    QVERIFY2(server_->listen(QHostAddress::LocalHost, 0), qPrintable(server_->errorString()));
    slowSawGone_ = slowAnswered_ = false;
    slowStarted_ = 0;
    lastSlow_.reset();
  }

  void cleanup() {
    server_.reset();
    lastSlow_.reset();
  }

  void routingWithCurl_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("matching route") << "POST" << "/echo" << QByteArray("hi") << 200 << QByteArray("text/plain")
                                    << QByteArray("hi");
    // A known path with the wrong method gets the same 404 as an unknown path.
    QTest::newRow("wrong method") << "GET" << "/echo" << QByteArray() << 404 << QByteArray("text/plain")
                                  << QByteArray("Route not found");
    // Paths match exactly: /echo/more does not reach /echo.
    QTest::newRow("unknown path") << "POST" << "/echo/more" << QByteArray("x") << 404 << QByteArray("text/plain")
                                  << QByteArray("Route not found");
    // An exception in a handler becomes a 500 with generic text.
    QTest::newRow("handler throws") << "POST" << "/throw" << QByteArray("x") << 500 << QByteArray("text/plain")
                                    << QByteArray("Internal Server Error");
    QTest::newRow("json message") << "POST" << "/reject" << QByteArray("x") << 403 << QByteArray("application/json")
                                  << QByteArray(R"({"message":"No permission"})");
    // The 204 keeps its JSON content type but has an empty body.
    QTest::newRow("204 has no body") << "POST" << "/nocontent" << QByteArray("x") << 204
                                     << QByteArray("application/json") << QByteArray();
  }

  void routingWithCurl() {
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, answer);
    const CurlResult result = curl(method, path, body);
    QCOMPARE(result.status, status);
    // Compared with startsWith because the header may carry parameters after the type.
    QVERIFY2(result.contentType.startsWith(contentType), result.contentType.constData());
    QCOMPARE(result.body, answer);
  }

  void queryDecodingAndCallerAddress() {
    // Percent escapes in a must be decoded as UTF-8; flag, with no '=', is present with an empty
    // value, so it comes back as an empty string, not null.
    const QJsonObject r = peer({"request", "GET", "/query?a=hello%20w%C3%B6rld&flag"});
    QCOMPARE(r.value("status").toInt(), 200);
    const QJsonObject body = QJsonDocument::fromJson(r.value("body").toString().toUtf8()).object();
    QCOMPARE(body.value("a").toString(), QString::fromUtf8("hello wörld"));
    QVERIFY(body.value("flag").isString());
    QCOMPARE(body.value("flag").toString(), QString());
    QVERIFY(body.value("missing").isNull());
    QCOMPARE(body.value("caller").toString(), QString("127.0.0.1"));
  }

  void callerAddressOnDualStackIsDotted() {
    server_ = std::make_unique<HttpServer>(testRouter(), tls_, testLimits());
    // Listening on Any takes IPv4 clients on a dual-stack socket, where their address can appear
    // in IPv4-mapped IPv6 form; callerIpOf must still give dotted 127.0.0.1.
    QVERIFY(server_->listen(QHostAddress::Any, 0));
    const QJsonObject r = peer({"request", "GET", "/query"});
    const QJsonObject body = QJsonDocument::fromJson(r.value("body").toString().toUtf8()).object();
    QCOMPARE(body.value("caller").toString(), QString("127.0.0.1"));
  }

  // A slow first answer must still come before the quick second one, and a 204 must not
  // leave body bytes that the client would take for the next answer.
  void pipelinedAnswersInRequestOrder() {
    // All three requests go out in one send; the last asks the server to close the connection
    // after answering.
    const QJsonObject r = peer({"raw", "--send",
                                "GET /delay HTTP/1.1\\r\\nHost: x\\r\\n\\r\\n"
                                "POST /nocontent HTTP/1.1\\r\\nHost: x\\r\\nContent-Length: 0\\r\\n\\r\\n"
                                "GET /query?a=2 HTTP/1.1\\r\\nHost: x\\r\\nConnection: close\\r\\n\\r\\n"});
    const QString got = r.value("received").toString();
    // The three answers must appear in request order.
    const int first = got.indexOf("delayed");
    const int second = got.indexOf("HTTP/1.1 204");
    const int third = got.indexOf("\"a\":\"2\"");
    QVERIFY2(first >= 0 && second > first && third > second, qPrintable(got));
    const QString afterNoContent = got.mid(second);
    // Right after the blank line that ends the 204 head, the next status line must follow.
    QVERIFY2(afterNoContent.indexOf("\r\n\r\nHTTP/1.1 200") > 0, qPrintable(got));
  }

  void limits_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");
    // 9000 header bytes are above the 8192 maxHeaderBytes, so the answer is 431.
    QTest::newRow("header too large") << QStringList{"raw", "--send",
                                                     "GET /query HTTP/1.1\\r\\nX-Big: " + QString(9000, 'a') +
                                                         "\\r\\n\\r\\n"}
                                      << "HTTP/1.1 431";
    // A declared length of 70000 is above the 64 KiB limit and gives 413.
    QTest::newRow("declared body too large")
        << QStringList{"raw", "--send", "POST /echo HTTP/1.1\\r\\nContent-Length: 70000\\r\\n\\r\\n" + QString(70000, 'z')}
        << "HTTP/1.1 413";
    // 20 chunks of 8192 bytes is 163840 bytes, above 64 KiB; this helper mode reports a status
    // number, hence no "HTTP/1.1" prefix.
    QTest::newRow("chunked body too large") << QStringList{"stream", "/echo", "--chunks", "20", "--chunk-size", "8192"}
                                            << "413";
    QTest::newRow("malformed request") << QStringList{"raw", "--send", "THIS IS NOT HTTP\\r\\n\\r\\n"}
                                       << "HTTP/1.1 400";
    // The head never ends, so after requestHeadTimeoutMs of 1500 the server answers 408.
    QTest::newRow("header stops arriving") << QStringList{"raw", "--send", "GET /query HTTP/1.1\\r\\nHost:"}
                                           << "HTTP/1.1 408";
  }

  void limits() {
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    const QJsonObject r = peer(args);
    // Modes that parse a status report it; raw mode returns the bytes received.
    const QString got = r.contains("status") ? QString::number(r.value("status").toInt()) : r.value("received").toString();
    QVERIFY2(got.startsWith(expected), qPrintable(got.left(200)));
    expectServing();
  }

  // A client that resets its connection (SO_LINGER 0) while its answers are being written must
  // leave the server serving, whatever the connection was doing at that moment.
  void resetsDoNotEndTheServer_data() {
    QTest::addColumn<QStringList>("send");
    QTest::addColumn<int>("read");
    QTest::addColumn<int>("count");
    const QString info = "GET /query HTTP/1.1\\r\\nHost: x\\r\\n\\r\\n";
    // A 40000-byte header, far above the 8 KiB limit.
    const QString bigHead = "GET /query HTTP/1.1\\r\\nX-Big: " + QString(40000, 'a') + "\\r\\n\\r\\n";
    // count is the number of connections the helper resets; read is how many answer bytes it reads
    // before each reset.
    QTest::newRow("pipelined keep-alive requests") << QStringList{"--send", info.repeated(4)} << 0 << 30;
    QTest::newRow("partial body")
        << QStringList{"--send", "POST /echo HTTP/1.1\\r\\nContent-Length: 1000\\r\\n\\r\\nonly a part"} << 0 << 30;
    QTest::newRow("during an upload")
        << QStringList{"--send", "POST /stream HTTP/1.1\\r\\nTransfer-Encoding: chunked\\r\\n\\r\\n4000\\r\\n" +
                                     QString(0x4000, 'y') + "\\r\\n"}
        << 0 << 30;
    // Reads 65536 bytes of the 4 MiB answer and resets while the rest is still being written, over
    // 10 connections.
    QTest::newRow("during a large answer") << QStringList{"--send", "GET /big HTTP/1.1\\r\\nHost: x\\r\\n\\r\\n"}
                                           << 65536 << 10;
    QTest::newRow("oversized heads") << QStringList{"--send", bigHead, "--send", bigHead} << 0 << 30;
    QTest::newRow("answer then more requests")
        << QStringList{"--send", info, "--send", info.repeated(8), "--pause", "0.05"} << 100 << 30;
  }

  void resetsDoNotEndTheServer() {
    QFETCH(QStringList, send);
    QFETCH(int, read);
    QFETCH(int, count);
    const QJsonObject r = peer(QStringList{"reset", "--count", QString::number(count), "--read", QString::number(read)} + send);
    // The helper must report all count connections as made.
    QCOMPARE(r.value("count").toInt(), count);
    expectServing();
    // Every reset connection must eventually leave the server's count.
    QTRY_COMPARE(server_->connectionCount(), 0);
  }

  // Answers to a client that keeps sending requests without reading are not kept without bound.
  void unreadAnswersCloseTheConnection() {
    // Two million requests need far more answer bytes than the 64 KiB queue allows, so the server
    // must close the connection before the helper finishes or times out.
    const QJsonObject r = peer({"flood", "/query", "--count", "2000000", "--timeout", "60"});
    QVERIFY2(r.value("closed").toBool(), qPrintable(QJsonDocument(r).toJson()));
    QTRY_COMPARE(server_->connectionCount(), 0);
    expectServing();
  }

  // Only forward-secret key exchange with AEAD ciphers: TLS 1.3, or TLS 1.2 ECDHE with GCM or
  // ChaCha20; static RSA and CBC suites are refused.
  void tlsOffersOnlyForwardSecretAeadSuites_data() {
    QTest::addColumn<QString>("tls12");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("version");
    // With no suite given, the handshake must come out as TLS 1.3.
    QTest::newRow("TLS 1.3") << QString() << true << "TLSv1.3";
    QTest::newRow("ECDHE AES-GCM") << "ECDHE-RSA-AES128-GCM-SHA256" << true << "TLSv1.2";
    QTest::newRow("ECDHE AES-256-GCM") << "ECDHE-RSA-AES256-GCM-SHA384" << true << "TLSv1.2";
    QTest::newRow("ECDHE ChaCha20") << "ECDHE-RSA-CHACHA20-POLY1305" << true << "TLSv1.2";
    // Static RSA key exchange is refused even with GCM.
    QTest::newRow("static RSA, GCM") << "AES128-GCM-SHA256" << false << QString();
    QTest::newRow("static RSA, CBC-SHA1") << "AES256-SHA" << false << QString();
    // ECDHE is refused when the cipher is CBC, whatever its MAC.
    QTest::newRow("ECDHE CBC-SHA1") << "ECDHE-RSA-AES128-SHA" << false << QString();
    QTest::newRow("ECDHE CBC-SHA256") << "ECDHE-RSA-AES128-SHA256" << false << QString();
  }

  void tlsOffersOnlyForwardSecretAeadSuites() {
    QFETCH(QString, tls12);
    QFETCH(bool, accepted);
    QFETCH(QString, version);
    QStringList args{"tls"};
    if (!tls12.isEmpty()) args << "--tls12" << tls12;
    const QJsonObject r = peer(args);
    QVERIFY2(r.value("ok").toBool() == accepted, qPrintable(QJsonDocument(r).toJson()));
    // Accepted rows must also report the expected protocol version.
    if (accepted) QCOMPARE(r.value("version").toString(), version);
  }

  void bodyThatStopsArrivingIsTimedOut() {
    // Content-Length 100 with only 11 bytes sent: 408 comes after requestBodyTimeoutMs of 1500,
    // hence at least 1 s, and the connection is dropped.
    const QJsonObject r = peer({"raw", "--send", "POST /echo HTTP/1.1\\r\\nContent-Length: 100\\r\\n\\r\\nonly a part"});
    QVERIFY2(r.value("received").toString().startsWith("HTTP/1.1 408"), qPrintable(r.value("received").toString()));
    QVERIFY(r.value("seconds").toDouble() >= 1.0);
    QTRY_COMPARE(server_->connectionCount(), 0);
    expectServing();
  }

  void handshakeThatNeverStartsIsDropped() {
    // Plain TCP that never starts TLS; handshakeTimeoutMs of 1000 drops it well within 10 s.
    const QJsonObject r = peer({"tcp"});
    QVERIFY(r.value("closed").toBool());
    QVERIFY(r.value("seconds").toDouble() < 10);
    expectServing();
  }

  // Every byte restarts the stall timer; the head as a whole still has to arrive in time.
  void headTrickledInIsTimedOut() {
    // Pauses of 0.25 s stay under the 1.5 s stall time-out, so only the 1.5 s limit on the whole
    // head can end it, with a 408 within 5 s.
    const QJsonObject r = peer({"trickle", "--pause", "0.25", "--send",
                                "GET /query HTTP/1.1\\r\\nHost: x\\r\\nX-Pad: " + QString(40, 'p') + "\\r\\n\\r\\n"});
    QVERIFY2(r.value("received").toString().startsWith("HTTP/1.1 408"), qPrintable(r.value("received").toString()));
    QVERIFY(r.value("seconds").toDouble() < 5);
    expectServing();
  }

  // Every byte restarts the stall timer; the body as a whole still has to arrive in time.
  void bodyTrickledInIsTimedOut() {
    // The head is sent first, then the 100 body bytes are trickled; requestBodyTimeoutMs of 1500
    // must cut the body short with a 408 within 10 s.
    const QJsonObject r = peer({"trickle", "--pause", "0.25", "--send",
                                "POST /echo HTTP/1.1\\r\\nHost: x\\r\\nContent-Length: 100\\r\\n\\r\\n", "--send",
                                QString(100, 'b')});
    QVERIFY2(r.value("received").toString().startsWith("HTTP/1.1 408"), qPrintable(r.value("received").toString()));
    QVERIFY(r.value("seconds").toDouble() < 10);
    expectServing();
  }

  // Connections that close before their handshake (a port scan) used to fill Qt's pending queue
  // for good: accepting stopped after about 30 of them.
  void scansNeverStopAccepting() {
    // 100 connections that close before their handshake; the server must drop all of them and keep
    // accepting.
    const QJsonObject r = peer({"scan", "--count", "100"});
    QCOMPARE(r.value("count").toInt(), 100);
    QTRY_COMPARE(server_->connectionCount(), 0);
    expectServing();
  }

  // Connections beyond the limits (4 per address, 10 in all here) make room, oldest first, so
  // that a new client is still served: idle ones, and ones whose request never finishes arriving.
  void connectionLimits_data() {
    QTest::addColumn<QString>("sources");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("closed");
    QTest::addColumn<bool>("partial");
    // 6 held from one address plus the new client make 7, three over the per-address 4, so the 3
    // oldest are closed.
    QTest::newRow("per address") << "127.0.0.1" << 6 << 3 << false;
    // 12 held, 4 from each of three addresses (within the per-address limit), plus the new client
    // make 13, three over 10, so 3 are closed.
    QTest::newRow("in all") << "127.0.0.1,127.0.0.2,127.0.0.3" << 12 << 3 << false;
    // Each held connection has sent a request whose body never completes; they are closed the same
    // way.
    QTest::newRow("per address, bodies never end") << "127.0.0.1" << 6 << 3 << true;
    QTest::newRow("in all, bodies never end") << "127.0.0.1,127.0.0.2,127.0.0.3" << 12 << 3 << true;
  }

  void connectionLimits() {
    QFETCH(QString, sources);
    QFETCH(int, count);
    QFETCH(int, closed);
    QFETCH(bool, partial);
    // Time-outs well beyond the test, so that only making room closes a held connection.
    HttpServerLimits patient = testLimits();
    patient.stalledRequestTimeoutMs = patient.requestBodyTimeoutMs = 60'000;
    server_ = std::make_unique<HttpServer>(testRouter(), tls_, patient);
    QVERIFY(server_->listen(QHostAddress::LocalHost, 0));
    QStringList args{"hold", "--count", QString::number(count), "--sources", sources};
    if (partial) args << "--partial";
    const QJsonObject r = peer(args);
    // The new client must be answered 200.
    QCOMPARE(r.value("status").toInt(), 200);
    QCOMPARE(r.value("closed").toInt(), closed);
    // The server never keeps more than the 10 connections allowed in all.
    QVERIFY(server_->connectionCount() <= 10);
  }

  // With every slot taken by a request in progress, a new connection is refused, not queued.
  void busyConnectionsAreNotClosed() {
    QList<QProcess*> slow;
    for (int i = 0; i < 4; ++i) {
      auto* p = new QProcess(this);
      p->start("python3", {QB_PEERS_DIR "/http_peer.py", "request", "POST", "/slow", "--body", "x", "--timeout", "120",
                           "--port", QString::number(server_->serverPort())});
      slow << p;
    }
    QTRY_COMPARE_WITH_TIMEOUT(slowStarted_, 4, 30000);
    const QJsonObject refused = peer({"request", "GET", "/query"});
    // The fifth client either produces no JSON at all or reports no status.
    QVERIFY(refused.isEmpty() || refused.value("status").toInt() == 0);
    QCOMPARE(server_->connectionCount(), 4);
    // One emission resumes all four waiting handlers.
    emit gate_.opened();
    // The server runs in this process: wait with its event loop turning.
    for (QProcess* p : slow) {
      QTRY_COMPARE_WITH_TIMEOUT(p->state(), QProcess::NotRunning, 60000);
      const auto answer = QJsonDocument::fromJson(p->readAllStandardOutput()).object();
      // Each slow client must receive its own "late" answer.
      QCOMPARE(answer.value("body").toString(), QString("late"));
    }
    expectServing();
  }

  void flowingUploadOutlivesTheStallTimeout() {
    // 8 pieces, 0.4 s apart: longer than the 1.5 s stall time-out, but never silent that long.
    const QJsonObject r = peer({"stream", "/stream", "--chunks", "8", "--chunk-size", "100000", "--pause", "0.4"});
    QCOMPARE(r.value("status").toInt(), 200);
    QCOMPARE(r.value("body").toString(), QString::number(800000));
  }

  void largeUploadIsStreamedNotBuffered() {
    // 400 × 65536 = 26214400 bytes, 400 times bodyBufferBytes, must still be counted in full.
    const QJsonObject r = peer({"stream", "/stream", "--chunks", "400", "--chunk-size", "65536"});
    QCOMPARE(r.value("status").toInt(), 200);
    QCOMPARE(r.value("body").toString(), QString::number(400 * 65536));
  }

  // Streamed bodies arrive byte for byte, whether sized or chunked (odd chunk sizes, framing
  // inside every read), and a request sent right behind one is parsed as a request of its own.
  void streamedBodiesArriveIntactBeforeTheNextRequest() {
    QByteArray sized;
    // Decimal numbers and spaces until at least 200000 bytes; Content-Length uses the exact size.
    for (int i = 0; sized.size() < 200000; ++i) sized += QByteArray::number(i) + ' ';
    QByteArray chunked;
    QByteArray framed;
    // Sizes of 1 and 3, odd sizes and sizes on both sides of 65536 put chunk boundaries anywhere
    // within a read; they sum to 148653 bytes.
    const int sizes[] = {1, 7, 4093, 9000, 65536, 3, 70001, 12};
    // n keeps counting across pieces so that pieces differ; each piece is cut to its exact size,
    // and framed adds the hex size line and trailing CRLF.
    for (int n = 0; const int size : sizes) {
      QByteArray piece;
      while (piece.size() < size) piece += QByteArray::number(n++) + ',';
      piece.truncate(size);
      chunked += piece;
      framed += QByteArray::number(size, 16) + "\\r\\n" + piece + "\\r\\n";
    }
    // Each argument stays below the system's limit for one.
    QStringList args{"raw", "--send", QString("POST /digest HTTP/1.1\\r\\nContent-Length: %1\\r\\n\\r\\n").arg(sized.size())};
    for (qsizetype at = 0; at < sized.size(); at += 50000) args << "--send" << QString::fromLatin1(sized.mid(at, 50000));
    args << "--send" << "POST /digest HTTP/1.1\\r\\nTransfer-Encoding: chunked\\r\\n\\r\\n";
    for (qsizetype at = 0; at < framed.size(); at += 50000) args << "--send" << QString::fromLatin1(framed.mid(at, 50000));
    // The chunked terminator and the next request share one send, so the server must end the body
    // exactly at the terminator.
    args << "--send" << "0\\r\\n\\r\\nGET /query?a=2 HTTP/1.1\\r\\nHost: x\\r\\nConnection: close\\r\\n\\r\\n";
    const QString got = peer(args).value("received").toString();
    const auto digest = [](const QByteArray& bytes) {
      return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    };
    // The digest of sized, then the digest of the unframed chunked bytes, then the query answer
    // must appear in that order.
    const int first = got.indexOf(digest(sized));
    const int second = got.indexOf(digest(chunked));
    const int third = got.indexOf("\"a\":\"2\"");
    QVERIFY2(first >= 0 && second > first && third > second, qPrintable(got));
  }

  void continueIsSentWhenTheBodyIsWanted() {
    // The client waits for 100 Continue before sending the body; /echo reads the body, so 100 is
    // sent and the echo follows.
    const QJsonObject accepted = peer({"request", "POST", "/echo", "--body", "after continue", "--continue"});
    QVERIFY(accepted.value("continue").toBool());
    QVERIFY2(accepted.value("raw").toString().endsWith("after continue"), qPrintable(accepted.value("raw").toString()));

    // /reject never reads the body, so the answer is 403 with no 100 first.
    const QJsonObject rejected = peer({"request", "POST", "/reject", "--body", "unwanted", "--continue"});
    QVERIFY(!rejected.value("continue").toBool());
    QVERIFY2(rejected.value("raw").toString().startsWith("HTTP/1.1 403"), qPrintable(rejected.value("raw").toString()));

    // A declared 70000 bytes is over the limit, so the answer is 413 with no 100.
    const QJsonObject tooLarge = peer({"request", "POST", "/echo", "--body-size", "70000", "--continue"});
    QVERIFY(!tooLarge.value("continue").toBool());
    QVERIFY(tooLarge.value("raw").toString().startsWith("HTTP/1.1 413"));
    expectServing();
  }

  void keptAnswerWaitsBeyondTheStallTimeout() {
    QProcess process;
    process.start("python3", {QB_PEERS_DIR "/http_peer.py", "request", "POST", "/slow", "--body", "x", "--port",
                              QString::number(server_->serverPort())});
    QTRY_VERIFY(lastSlow_ != nullptr);
    QTest::qWait(2500);  // longer than the stall time-out: a waiting handler is not cut off
    // After 2.5 s, more than the 1.5 s stall time-out, the client is still connected.
    QVERIFY(lastSlow_->clientConnected());
    emit gate_.opened();
    QSignalSpy finished(&process, &QProcess::finished);
    QVERIFY(finished.wait(20000));
    const auto r = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    QCOMPARE(r.value("status").toInt(), 200);
    QCOMPARE(r.value("body").toString(), QString("late"));
  }

  void answerAfterTheClientLeftIsDropped() {
    // The helper sends its request and then goes away, so the handler sees clientGone before it
    // answers.
    peer({"gone", "POST", "/slow", "--body", "x"});
    QTRY_VERIFY(lastSlow_ != nullptr);
    QTRY_VERIFY(slowSawGone_);
    QVERIFY(!lastSlow_->clientConnected());
    emit gate_.opened();  // the handler answers now; nothing may be written
    QTRY_VERIFY(slowAnswered_);
    // The connection must still be removed once the discarded answer is done.
    QTRY_COMPARE(server_->connectionCount(), 0);
    expectServing();
  }

  void stopDropsOpenConnections() {
    QProcess process;
    process.start("python3", {QB_PEERS_DIR "/http_peer.py", "request", "POST", "/slow", "--body", "x", "--port",
                              QString::number(server_->serverPort())});
    QTRY_VERIFY(lastSlow_ != nullptr);
    // close drops the connection synchronously: before it returns, clientConnected is false,
    // clientGone has fired and the count is 0.
    server_->close();
    QVERIFY(!lastSlow_->clientConnected());
    QVERIFY(slowSawGone_);
    QCOMPARE(server_->connectionCount(), 0);
    QSignalSpy finished(&process, &QProcess::finished);
    QVERIFY(finished.wait(20000));
    QVERIFY(process.exitCode() != 0);  // the client saw its connection end without an answer
    // The handler still runs to its end after the stop; its answer has nowhere to go.
    emit gate_.opened();
    QTRY_VERIFY(slowAnswered_);
  }

  void manyConcurrentConnections() {
    HttpServerLimits roomy = testLimits();
    roomy.maxConnectionsPerAddress = 64;
    roomy.maxConnections = 512;
    roomy.handshakeTimeoutMs = 10000;  // 60 handshakes at once on a busy machine
    server_ = std::make_unique<HttpServer>(testRouter(), tls_, roomy);
    QVERIFY(server_->listen(QHostAddress::LocalHost, 0));
    const QJsonObject r = peer({"many", "/echo", "--count", "60"});
    // All 60 concurrent echoes must succeed.
    QCOMPARE(r.value("ok").toInt(), 60);
    QTRY_COMPARE(server_->connectionCount(), 0);
  }

  void bindFailureIsReported() {
    HttpServer second(testRouter(), tls_, testLimits());
    // The port is already bound by server_, so listen fails and errorString explains why.
    QVERIFY(!second.listen(QHostAddress::LocalHost, server_->serverPort()));
    QVERIFY(!second.errorString().isEmpty());
  }
};

QTEST_MAIN(HttpServerTest)
#include "test_http_server.moc"
