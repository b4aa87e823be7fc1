// The server's lifecycle and the info, hello, notify and show routes, driven by Python's
// http.client on 127.0.0.1, and the discovery requests of the peer client against them.

#include "core/Identity.h"
#include "core/Persistence.h"
#include "core/Providers.h"
#include "network/ExchangeWiring.h"
#include "network/client/PeerRequests.h"
#include "network/discovery/DiscoveryProviders.h"
#include "network/server/PeerRoutes.h"
#include "network/state/FavoriteDevices.h"
#include "network/state/NetworkLog.h"
#include "tests/network/AwaitTask.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace qb;
using qb::testing::await;

namespace {

// Tests the HTTPS peer server and the peer client's discovery calls in one Qt Test class, each
// test against a freshly started server. init builds a new AppContainer whose persistence lives in
// a folder named after the current test, installs discovery hooks that record info probes instead
// of connecting, swaps the window hook for a counter, and starts a ServerNotifier on a free
// loopback port with the alias "  Quill  ". Most requests go out through a Python helper run as a
// child process, which prints the status, headers and body as JSON, using PEM files that
// initTestCase writes once for two generated identities. Assertions then read the container's
// network log, nearby list and favourites to see what a route changed. cleanup destroys the server
// before the container its routes were built from.
struct Identity {
  QSslCertificate certificate;
  QSslKey key;
  QString fingerprint;
};

// Generates a new security context for the name at the current time and keeps only its
// certificate, private key and certificate hash; the hash is the fingerprint the routes compare
// with the caller's certificate.
Identity makeIdentity(const QString& name) {
  const StoredSecurityContext ctx = generateSecurityContext(name, QDateTime::currentDateTimeUtc());
  return {identityCertificate(ctx), identityPrivateKey(ctx), ctx.certificateHash};
}

FavoriteDevice favorite(const QString& fingerprint, const QString& id, std::optional<QString> pairId) {
  FavoriteDevice f;
  f.id = id;
  f.fingerprint = fingerprint;
  f.ip = "10.77.0.8";
  f.port = 49282;
  f.alias = "peer";
  f.pairId = pairId;
  return f;
}

// Free coroutines stand behind the fakes' function objects: g++ 12 mishandles by-value
// parameters of coroutine lambdas.
QCoro::Task<void> updateFavorite(AppContainer* c, QString fp, QString alias, QString ip, int port) {
  // The parameters are taken by value, so they live in the coroutine frame until the dispatch to
  // the favourites store has finished.
  UpdateFavoriteAddressAction update{fp, alias, ip, port};  // named: see PeerRoutes.cpp
  co_await c->read(favoriteDevicesProvider).dispatch(std::move(update));
}

// Records each (ip, port) it is asked for before deciding whether to answer, so tests count
// attempts even when nothing is found. With answers false it returns no device, and nothing gets
// listed; otherwise it reports a device at the probed address with the given fingerprint and alias
// "Prober".
QCoro::Task<std::optional<Device>> fakeProbe(QList<QPair<QString, int>>* probed, QString fingerprint, QString ip,
                                             int port, bool answers) {
  probed->push_back({ip, port});
  if (!answers) co_return std::nullopt;
  Device device;
  device.ip = ip;
  device.port = port;
  device.fingerprint = fingerprint;
  device.alias = "Prober";
  co_return device;
}

// The hello hook never yields a device, so discovery cannot learn of a peer through a hello of its
// own in these tests.
QCoro::Task<std::optional<Device>> noHello() { co_return std::nullopt; }

// Stands in for bringing the window forward; each call the show route lets through adds one, and
// the show tests expect 0, 1 or 2.
QCoro::Task<void> countShow(int* shown) {
  ++*shown;
  co_return;
}

// Joins the text of every network log entry with newlines so a test can search or count across
// entries; an empty log gives an empty string, which several tests require.
QString logText(AppContainer& c) {
  QStringList lines;
  for (const auto& e : c.read(networkLogProvider).state()) lines << e.log;
  return lines.join('\n');
}

}  // namespace

class PeerRoutesTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  // own_ is the server's identity; other_ is the caller a request presents unless a test picks
  // another.
  Identity own_, other_;
  std::unique_ptr<AppContainer> container_;
  std::unique_ptr<ServerNotifier> server_;
  QList<QPair<QString, int>> probed_;  // the info probes discovery was asked for
  // The fetchDeviceInfo hook reads this through `this` at call time, so a test may change it after
  // init and before its requests.
  bool probeAnswers_ = true;
  int shown_ = 0;

  // Each getter captures the identity by value. Binding to LocalHost keeps the server on the
  // loopback interface, and "Settings name" is the alias that restartServer without arguments
  // picks up, as lifecycle checks.
  ServerEnvironment environment(const Identity& id) {
    ServerEnvironment env;
    env.certificate = [id] { return id.certificate; };
    env.privateKey = [id] { return id.key; };
    env.fingerprint = [id] { return id.fingerprint; };
    env.deviceName = [] { return QStringLiteral("Settings name"); };
    env.port = [] { return 0; };
    env.bindAddress = QHostAddress::LocalHost;
    return env;
  }

  // The port actually bound, read from the HTTP server; the state's own port stays 0 when the
  // server is started with 0.
  int port() const { return server_->state()->httpServer->serverPort(); }

  // A request from Python's http.client, presenting the identity `other_` unless `anonymous`, or
  // the key files named `identity` ("own", "other").
  QJsonObject request(const QString& method, const QString& path, const std::optional<QString>& body = std::nullopt,
                      bool anonymous = false, const QString& identity = "other") {
    // Runs the helper in "request" mode against the bound port. If the body file cannot be opened
    // or the process does not finish within 30 seconds, an empty object comes back, whose status
    // reads 0, so the comparison fails instead of the test hanging.
    QStringList args{QB_PEERS_DIR "/http_peer.py", "request", method, path, "--port", QString::number(port())};
    if (body) {
      // Through a file: a command-line argument holds at most 128 KB.
      QFile file(dir_.filePath("body"));
      if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
      file.write(body->toUtf8());
      args << "--body-file" << file.fileName();
    }
    // The files come from initTestCase; "own" lets a request present the server's own key, which
    // the show route requires.
    if (!anonymous) args << "--cert" << dir_.filePath(identity + ".crt") << "--key" << dir_.filePath(identity + ".key");
    QProcess process;
    // The spy is attached before start so an early exit is not missed.
    QSignalSpy finished(&process, &QProcess::finished);
    process.start("python3", args);
    // QSignalSpy::wait spins the event loop, which the server in this same process needs in order
    // to answer; a blocking waitForFinished would stop it from serving the request.
    if (!finished.wait(30000)) return {};
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
  }
  // The helper reports the body as a string; parsing it gives an empty object for a non-JSON body,
  // so value("message") is then empty.
  static QJsonObject bodyOf(const QJsonObject& answer) {
    return QJsonDocument::fromJson(answer.value("body").toString().toUtf8()).object();
  }

  // Builds a client service acting as `id` with a 2 second timeout. Its hello body announces alias
  // "Caller" and port 50123, which discoveryRequestsAgainstTheServer finds in the log and the
  // nearby list, and its log lines go into this container's network log.
  std::shared_ptr<PeerRequestService> requests(const Identity& id) {
    AppContainer* c = container_.get();
    return std::make_shared<PeerRequestService>(
        std::make_shared<PeerClient>(std::chrono::milliseconds(2000), id.certificate, id.key), id.fingerprint,
        [id] {
          RegisterDto dto;
          dto.alias = "Caller";
          dto.fingerprint = id.fingerprint;
          dto.port = 50123;
          dto.version = "Q10";
          return dto;
        },
        [c](const QString& line) { addLogLine(*c, line); });
  }

 private slots:
  void initTestCase() {
    // Test mode moves QStandardPaths locations to test folders, so no real settings are read or
    // written.
    QStandardPaths::setTestModeEnabled(true);
    own_ = makeIdentity("own");
    other_ = makeIdentity("other");
    // The PEM files are written once into dir_, which lives for the whole run, and every later
    // request names them.
    for (const auto& [name, id] : {std::pair{QString("other"), &other_}, std::pair{QString("own"), &own_}}) {
      QFile cert(dir_.filePath(name + ".crt")), key(dir_.filePath(name + ".key"));
      QVERIFY(cert.open(QIODevice::WriteOnly) && key.open(QIODevice::WriteOnly));
      cert.write(id->certificate.toPem());
      key.write(id->key.toPem());
    }
    QVERIFY(!own_.certificate.isNull() && !own_.key.isNull());
  }

  void init() {
    container_ = std::make_unique<AppContainer>();
    // A folder per test function gives each test an empty store, so favourites saved by one test
    // never reach the next.
    container_->overrideWith(persistenceProvider,
                             await(PersistenceService::open(dir_.filePath(QTest::currentTestFunction()))));
    // Fixed device info makes the info body's deviceModel "Linux" and deviceType "linux".
    container_->overrideWith(deviceRawInfoProvider, std::make_shared<DeviceInfo>(DeviceInfo{DeviceType::linux, "Linux"}));
    AppContainer* c = container_.get();
    DiscoveryContext discovery;
    // Default settings, no running server and no local addresses leave the announcement path and
    // the probe hook as the only discovery activity.
    discovery.settings = [] { return DiscoverySettings{}; };
    discovery.server = [] { return std::optional<RunningServer>(); };
    discovery.ownFingerprint = [this] { return own_.fingerprint; };
    discovery.localIps = [] { return QStringList{}; };
    discovery.favorites = [c] { return c->read(favoriteDevicesProvider).state(); };
    // Forwards to the free coroutine so that the address update lands in this container's
    // favourites.
    discovery.updateFavoriteAddress = [c](QString fp, QString alias, QString ip, int port) {
      return updateFavorite(c, fp, alias, ip, port);
    };
    discovery.addLogLine = [c](const QString& line) { addLogLine(*c, line); };
    probed_.clear();
    probeAnswers_ = true;
    // Ignores the bool and the pin; every probe claims to be other_ and answers or not as
    // probeAnswers_ says.
    discovery.fetchDeviceInfo = [this](bool, QString ip, int port, std::optional<QString>) {
      return fakeProbe(&probed_, other_.fingerprint, ip, port, probeAnswers_);
    };
    discovery.sendHello = [](QString, int, std::optional<QString>) { return noHello(); };
    container_->overrideWith(discoveryContextProvider, std::make_shared<DiscoveryContext>(discovery));
    shown_ = 0;
    // Both the hook and shown_ are reset for each test, so counts start at 0.
    container_->read(peerWindowHooksProvider).showWindow = [this] { return countShow(&shown_); };
    ServerEnvironment env = environment(own_);
    // The routes read and write this container's favourites, log and nearby list, which is where
    // the tests look.
    env.device = containerDeviceRoutesContext(*container_);
    server_ = std::make_unique<ServerNotifier>(env);
    // Port 0 takes a free port; lifecycle checks that the alias is stored trimmed as "Quill".
    QVERIFY(await(server_->startServer("  Quill  ", 0)));
  }

  void cleanup() {
    // The server goes first because its routes were wired to the container.
    server_.reset();
    container_.reset();
  }

  void lifecycle() {
    QList<LogRecord> printed;
    // The listener captures `printed` by reference and is removed at the end of the test, before
    // the list goes out of scope.
    setRootLogListener([&](const LogRecord& r) { printed.push_back(r); });
    QCOMPARE(server_->state()->alias, QString("Quill"));
    QCOMPARE(server_->state()->port, 0);  // port 0 is bound as 0 and stored as 0
    // A second start while the server runs returns false, keeps the running alias and logs "Server
    // already running."
    QVERIFY(!await(server_->startServer("Other", 0)));
    QCOMPARE(server_->state()->alias, QString("Quill"));
    QCOMPARE(printed.last().message, QString("Server already running."));

    // An alias of blanks falls back to the default device name.
    const auto restarted = await(server_->restartServerWith("   ", 0));
    QCOMPARE(restarted->alias, defaultDeviceName());
    const auto fromSettings = await(server_->restartServer());
    QCOMPARE(fromSettings->alias, QString("Settings name"));
    // Stopping clears the state, so state() is null afterwards.
    server_->stopServer();
    QVERIFY(!server_->state());
    setRootLogListener({});
    QStringList messages;
    for (const auto& r : printed)
      if (r.loggerName == "Server") messages << r.message;
    QVERIFY2(messages.contains("Starting server...") && messages.contains("Server started. (Port: 0, HTTPS only)") &&
                 messages.contains("Stopping server...") && messages.contains("Server stopped."),
             qPrintable(messages.join(" | ")));
  }

  // The port is held by another listener, so binding must fail; the server is stopped first
  // because a running one answers false without trying to bind.
  void bindFailureLeavesTheServerStopped() {
    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
    server_->stopServer();
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, await(server_->startServer("x", taken.serverPort())));
    QVERIFY(!server_->state());
  }

  // 70000 exceeds the highest TCP port, 65535, so the default 49282 is used instead.
  void portOutsideTheRangeFallsBackToTheDefault() {
    server_->stopServer();
    try {
      const auto state = await(server_->startServer("x", 70000));
      QCOMPARE(state->port, 49282);
    } catch (const std::runtime_error& e) {
      // The default port may be taken on this machine; the failure then names it.
      QVERIFY2(QString(e.what()).contains("49282"), e.what());
    }
  }

  // "OWN" is replaced with the server's fingerprint in infoRoute. announce counts with or without
  // a value, and a deviceId equal to the server's fingerprint answers 412 and suppresses the
  // announcement even when announce is present.
  void infoRoute_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("announced");
    QTest::newRow("plain probe") << "?deviceId=abc" << 200 << false;
    QTest::newRow("announce with a value") << "?deviceId=abc&announce=true" << 200 << true;
    QTest::newRow("announce without a value") << "?announce" << 200 << true;
    QTest::newRow("own fingerprint") << "?deviceId=OWN" << 412 << false;
    QTest::newRow("own fingerprint and announce") << "?deviceId=OWN&announce=true" << 412 << false;
  }

  void infoRoute() {
    QFETCH(QString, query);
    QFETCH(int, status);
    QFETCH(bool, announced);
    const QJsonObject answer = request("GET", "/velmora/quillbay/info" + QString(query).replace("OWN", own_.fingerprint));
    QCOMPARE(answer.value("status").toInt(), status);
    QVERIFY(answer.value("headers").toObject().value("content-type").toString().startsWith("application/json"));
    const QJsonObject body = bodyOf(answer);
    if (status == 412) {
      QCOMPARE(body.value("message").toString(), QString("Self-discovered"));
    } else {
      // The alias appears trimmed, and the port is the stored 0 rather than the bound one.
      QCOMPARE(answer.value("body").toString(),
               QString(R"({"alias":"Quill","deviceModel":"Linux","deviceType":"linux","fingerprint":"%1","port":0,"version":"Q10"})")
                   .arg(own_.fingerprint));
    }
    if (announced) {
      QVERIFY(logText(*container_).contains("[TCP] Received /INFO from 127.0.0.1"));
      QTRY_COMPARE(probed_.size(), 1);
      QCOMPARE(probed_.first(), (QPair<QString, int>{"127.0.0.1", 0}));  // the server's own port
      QTRY_VERIFY(container_->read(nearbyDevicesProvider).state().devices.contains("127.0.0.1"));
    } else {
      // A short pause gives any stray probe time to run before its absence is checked.
      QTest::qWait(50);
      QVERIFY(probed_.isEmpty());
      QVERIFY(logText(*container_).isEmpty());
    }
  }

  // Every info request with "announce" used to probe the caller back, also while a probe was
  // under way: 2,000 requests made 1,917 connections. A caller's announcements now pass the
  // multicast limits (10 at once from one address).
  void announcingInfoRequestsAreLimited() {
    probeAnswers_ = false;  // the caller runs no server: it never gets listed
    QString pipelined;
    // Forty announcing requests are pipelined on one connection, then a plain one with Connection:
    // close, after which the server closes the connection and the helper can finish.
    for (int i = 0; i < 40; ++i) pipelined += "GET /velmora/quillbay/info?announce HTTP/1.1\\r\\nHost: x\\r\\n\\r\\n";
    pipelined += "GET /velmora/quillbay/info HTTP/1.1\\r\\nHost: x\\r\\nConnection: close\\r\\n\\r\\n";
    QProcess process;
    process.start("python3", {QB_PEERS_DIR "/http_peer.py", "raw", "--send", pipelined, "--port", QString::number(port())});
    QVERIFY(QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 30000));
    const QString received = QJsonDocument::fromJson(process.readAllStandardOutput()).object().value("received").toString();
    // All 41 requests are answered with 200, limited or not.
    QCOMPARE(received.count("HTTP/1.1 200"), 41);  // every request is answered
    // Probes run after the replies; the pause lets them start before counting.
    QTest::qWait(200);
    const AnnouncementLimits limits = multicastServiceOf(*container_).announcers().limits();
    // Both the probes and the logged info lines stay at or below the per-source burst limit plus
    // one.
    QVERIFY2(probed_.size() <= int(limits.burstPerSource) + 1, qPrintable(QString::number(probed_.size())));
    QVERIFY(logText(*container_).count("[TCP] Received /INFO") <= int(limits.burstPerSource) + 1);
  }

  void helloRoute_data() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("anonymous");
    const QString peer = QString(R"("alias":"Peer","fingerprint":"%1")").arg(other_.fingerprint);
    // A hello naming a paired device with another key (or none) used to rewrite its stored name
    // and address: every announcement makes a fingerprint public.
    const QString impostor = QString(R"({"alias":"Fake","fingerprint":"%1","version":"Q10"})").arg(QString(40, 'c'));
    QTest::newRow("not JSON") << "{nope" << 400 << "Request body malformed" << false;
    QTest::newRow("not an object") << "[1]" << 400 << "Request body malformed" << false;
    QTest::newRow("no fingerprint") << R"({"alias":"Peer","version":"Q10"})" << 400 << "Request body malformed" << false;
    // The own fingerprint with a foreign version answers 412, so the fingerprint is checked before
    // the version.
    QTest::newRow("own fingerprint before the version")
        << QString(R"({"alias":"Me","fingerprint":"OWN","version":"X1"})") << 412 << "Self-discovered" << false;
    QTest::newRow("foreign version") << "{" + peer + R"(,"version":"L2"})" << 405 << "Not allowed" << false;
    QTest::newRow("accepted") << "{" + peer + R"(,"version":"Q10","deviceType":"mac"})" << 200 << "" << false;
    QTest::newRow("another device's fingerprint") << impostor << 403 << "No permission" << false;
    // A valid body without a client certificate is refused 403.
    QTest::newRow("no client certificate") << "{" + peer + R"(,"version":"Q10"})" << 403 << "No permission" << true;
  }

  void helloRoute() {
    QFETCH(QString, body);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(bool, anonymous);
    auto& favorites = container_->read(favoriteDevicesProvider);
    // Two paired favourites are stored first: other_'s as p1, and the one the impostor row names.
    await(favorites.dispatch(SaveFavoriteAction{favorite(other_.fingerprint, "id1", "p1")}));
    await(favorites.dispatch(SaveFavoriteAction{favorite(QString(40, 'c'), "id2", "p2")}));
    // greetedSince is asked about the time after this point, so an earlier greeting could not make
    // it true.
    const auto sent = std::chrono::steady_clock::now();
    const QJsonObject answer =
        request("POST", "/velmora/quillbay/hello", QString(body).replace("OWN", own_.fingerprint), anonymous);
    QCOMPARE(answer.value("status").toInt(), status);
    // Only an accepted hello counts as a greeting, which the multicast listener need not answer.
    QCOMPARE(container_->read(nearbyDevicesProvider).greetedSince("127.0.0.1", other_.fingerprint, sent), status == 200);
    const auto& nearby = container_->read(nearbyDevicesProvider).state();
    // The first favourite is other_'s, saved first; the pairId check below confirms it.
    const FavoriteDevice stored = container_->read(favoriteDevicesProvider).state().first();
    // A refused hello lists nothing and leaves every favourite at the fixture's address and alias.
    if (status != 200) {
      QCOMPARE(bodyOf(answer).value("message").toString(), message);
      QVERIFY(nearby.devices.isEmpty());
      for (const FavoriteDevice& f : container_->read(favoriteDevicesProvider).state()) {
        QCOMPARE(f.ip, QString("10.77.0.8"));
        QCOMPARE(f.alias, QString("peer"));
      }
      return;
    }
    QCOMPARE(bodyOf(answer).value("fingerprint").toString(), own_.fingerprint);
    QVERIFY(logText(*container_).contains("[TCP] Received /HELLO from Peer, 127.0.0.1"));
    // Without a port in the body the server's own port stands in, for the list and the favourite.
    QVERIFY(nearby.devices.contains("127.0.0.1"));
    const Device listed = *nearby.devices.value("127.0.0.1");
    // The body carries no port, so the server's stored port, 0, is used; deviceType comes from the
    // body.
    QCOMPARE(listed.port, 0);
    QCOMPARE(listed.deviceType, DeviceType::mac);
    QCOMPARE(stored.ip, QString("127.0.0.1"));
    QCOMPARE(stored.port, 0);
    QCOMPARE(stored.pairId, std::optional<QString>("p1"));
    // The persisted favourites match the in-memory copy, so the address update was saved.
    QCOMPARE(loadFavoriteDevices(container_->read(persistenceProvider)).first(), stored);
  }

  // A name with a line break and a forged line used to write that line into the log, and a
  // 3 MB name 6 MB of log; a long name is cut to 256 characters where it arrives.
  void peerNamesInTheLogAreEscapedAndCut() {
    auto& favorites = container_->read(favoriteDevicesProvider);
    await(favorites.dispatch(SaveFavoriteAction{favorite(other_.fingerprint, "id1", "p1")}));
    // One alias holds a line break followed by text shaped like a log line; the other is 20,000
    // characters.
    for (const QString& alias : {QString("Peer\n2026-01-01 00:00:00.000   [INFO] [Server] Server stopped."),
                                 QString(20'000, 'n')}) {
      // nlohmann::json escapes the line break, so the request body stays valid JSON.
      nlohmann::ordered_json body{{"alias", alias.toStdString()},
                                  {"fingerprint", other_.fingerprint.toStdString()},
                                  {"version", "Q10"}};
      const QJsonObject answer = request("POST", "/velmora/quillbay/hello", QString::fromStdString(body.dump()));
      QCOMPARE(answer.value("status").toInt(), 200);
      int hellos = 0;
      for (const auto& entry : container_->read(networkLogProvider).state()) {
        // No entry may hold a raw line break, and each stays under 400 characters.
        QVERIFY2(!entry.log.contains('\n'), qPrintable(entry.log));
        QVERIFY(entry.log.size() < 400);
        // The line break shows in the log as a backslash followed by n, as the first prefix
        // expects.
        hellos += entry.log.startsWith("[TCP] Received /HELLO from Peer\\n2026") || entry.log.startsWith("[TCP] Received /HELLO from nnn");
      }
      QVERIFY(hellos >= 1);
      // The stored alias is cut to 256 characters; the shorter first alias is kept whole.
      QCOMPARE(favorites.state().first().alias, alias.left(256));
    }
  }

  // pairId names a favourite's id. "half" is a favourite with no pairing id, "full" is other_'s
  // paired favourite, and "other" is paired with a fingerprint the caller's certificate does not
  // match; a body without pairId is malformed.
  void notifyRoute_data() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("malformed") << R"({"code":1})" << 400 << "Request body malformed";
    QTest::newRow("unknown pairing id") << R"({"pairId":"zzz","code":7,"text":"hi"})" << 401 << "Unpaired devices";
    QTest::newRow("favourite without its pairing id") << R"({"pairId":"half","code":7})" << 401 << "Unpaired devices";
    QTest::newRow("paired favourite") << R"({"pairId":"full","code":7})" << 200 << "OK";
    QTest::newRow("paired favourite, another key") << R"({"pairId":"other","code":7})" << 401 << "Unpaired devices";
  }

  void notifyRoute() {
    QFETCH(QString, body);
    QFETCH(int, status);
    QFETCH(QString, message);
    auto& favorites = container_->read(favoriteDevicesProvider);
    // Three favourites match the ids used in the rows above.
    await(favorites.dispatch(SaveFavoriteAction{favorite(QString(40, 'd'), "half", std::nullopt)}));
    await(favorites.dispatch(SaveFavoriteAction{favorite(other_.fingerprint, "full", "theirs")}));
    await(favorites.dispatch(SaveFavoriteAction{favorite(QString(40, 'e'), "other", "elsewhere")}));
    const QJsonObject answer = request("POST", "/velmora/quillbay/notify", body);
    QCOMPARE(answer.value("status").toInt(), status);
    QCOMPARE(bodyOf(answer).value("message").toString(), message);
    // Every well-formed notice is logged, answered 401 or not.
    QCOMPARE(logText(*container_).contains("[TCP] Received /NOTIFY:7 from 127.0.0.1"), status != 400);
  }

  // Only a start of this program on this machine, which presents this device's own key, may
  // bring the window forward: the token alone is known to every host.
  void showRoute_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("identity");  // empty: no client certificate
    QTest::addColumn<int>("status");
    // The query token is built from applicationIdentifier, as the show route expects.
    const QString token = QString("?token=") + applicationIdentifier;
    QTest::newRow("right token, own key") << token << "own" << 200;
    QTest::newRow("wrong token") << "?token=nope" << "own" << 403;
    QTest::newRow("no token") << "" << "own" << 403;
    QTest::newRow("another device's key") << token << "other" << 403;
    // An empty identity sends the request without a certificate.
    QTest::newRow("no key") << token << "" << 403;
  }

  void showRoute() {
    QFETCH(QString, query);
    QFETCH(QString, identity);
    QFETCH(int, status);
    // The show route is posted with an empty body.
    const QJsonObject answer = request("POST", "/velmora/quillbay/show" + query, "", identity.isEmpty(), identity);
    QCOMPARE(answer.value("status").toInt(), status);
    // Every answer, refused or not, has the body "{}", and a show request is never written to the
    // network log.
    QCOMPARE(answer.value("body").toString(), QString("{}"));
    QCOMPARE(shown_, status == 200 ? 1 : 0);
    QVERIFY(logText(*container_).isEmpty());
  }

  // Shows close together bring the window forward once a second at most; each is still answered
  // 200, so a second start ends as it should.
  void showRouteAtMostOnceASecond() {
    // The client presents the server's own key and pins its own fingerprint, as a second start of
    // the program on this machine does.
    PeerClient client(std::chrono::milliseconds(5000), own_.certificate, own_.key);
    const auto show = [&] {
      PeerRequest request;
      request.method = "POST";
      const QList<QPair<QString, QString>> query{{QStringLiteral("token"), QString::fromLatin1(applicationIdentifier)}};
      request.url = peerUrlWithQuery(ApiRoute::show, QStringLiteral("127.0.0.1"), port(), query);
      request.expectedFingerprint = own_.fingerprint;
      return client.send(std::move(request));
    };
    std::vector<std::shared_ptr<testing::TaskOutcome<PeerResponse>>> answers;
    // The three sends are started without awaiting, and runToEnd drives each to completion into
    // its outcome, so the requests overlap.
    for (int i = 0; i < 3; ++i) {
      answers.push_back(std::make_shared<testing::TaskOutcome<PeerResponse>>());
      testing::runToEnd(show(), answers.back());
    }
    QVERIFY(QTest::qWaitFor([&] { return std::all_of(answers.begin(), answers.end(), [](auto& a) { return a->done; }); },
                            20000));
    for (const auto& answer : answers) {
      QVERIFY(answer->value);
      QCOMPARE(answer->value->status, 200);
    }
    // Three answers of 200 but only one show.
    QCOMPARE(shown_, 1);
    // More than a second later the window may be brought forward again.
    QTest::qWait(1100);
    QCOMPARE(await(show()).status, 200);
    QCOMPARE(shown_, 2);
  }

  // hello exists only as POST, so a GET is answered 404 with a plain-text body.
  void wrongMethodIsNotARoute() {
    const QJsonObject answer = request("GET", "/velmora/quillbay/hello");
    QCOMPARE(answer.value("status").toInt(), 404);
    QCOMPARE(answer.value("body").toString(), QString("Route not found"));
  }

  // The client side of info and hello against this server.
  void discoveryRequestsAgainstTheServer() {
    auto caller = requests(other_);
    const auto found = await(caller->fetchDeviceInfo(false, "127.0.0.1", port()));
    QVERIFY(found);
    QCOMPARE(found->fingerprint, own_.fingerprint);
    QCOMPARE(found->alias, QString("Quill"));
    QCOMPARE(found->port, 0);  // the answer's port (the server was started with 0), not the probed one
    // A pin equal to the server's fingerprint succeeds; a pin for another key yields no device.
    QVERIFY(await(caller->fetchDeviceInfo(false, "127.0.0.1", port(), own_.fingerprint)));
    QVERIFY(!await(caller->fetchDeviceInfo(false, "127.0.0.1", port(), other_.fingerprint)));  // wrong pin

    auto self = requests(own_);
    // Probing one's own server as itself gets 412, which the client turns into no device without
    // logging a failure.
    QVERIFY(!await(self->fetchDeviceInfo(false, "127.0.0.1", port())));  // 412, silently
    // probeOwnServer succeeds only when the server presents the caller's own fingerprint, so
    // other_ fails it.
    QVERIFY(await(self->probeOwnServer(port())));
    QVERIFY(!await(caller->probeOwnServer(port())));

    // The hello carries the caller's port, 50123, which replaces the probed one in the nearby
    // list.
    const auto greeted = await(caller->sendHello("127.0.0.1", port(), own_.fingerprint));
    QVERIFY(greeted);
    QCOMPARE(greeted->fingerprint, own_.fingerprint);
    QVERIFY(logText(*container_).contains("[TCP] Received /HELLO from Caller, 127.0.0.1"));
    QCOMPARE(container_->read(nearbyDevicesProvider).state().devices.value("127.0.0.1")->port, 50123);
  }

  void helloToARefusingAddressIsLogged() {
    // Listening and closing again yields a port that nothing listens on, so the hello's connection
    // is refused.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const int closedPort = probe.serverPort();
    probe.close();
    auto caller = requests(other_);
    QVERIFY(!await(caller->sendHello("127.0.0.1", closedPort)));
    const QString log = logText(*container_);
    // The container is new for this test, so the log starts with this hello's sending line
    // followed by its failure.
    QVERIFY2(log.startsWith("[TCP] Sending /HELLO to 127.0.0.1\n[TCP] Failed /HELLO to 127.0.0.1: Connection error"),
             qPrintable(log));
    QVERIFY(container_->read(nearbyDevicesProvider).state().devices.isEmpty());
  }

  // A bad status is shown as "[status]" followed by the JSON message, otherwise by the raw body; a
  // connection failure is shown as its own text.
  void peerErrorText_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");
    QTest::newRow("JSON message") << int(PeerFailureKind::badStatus) << 409
                                  << QByteArray(R"({"message":"Blocked by another session"})")
                                  << "[409] Blocked by another session";
    QTest::newRow("text body") << int(PeerFailureKind::badStatus) << 404 << QByteArray("Route not found")
                               << "[404] Route not found";
    QTest::newRow("JSON without message") << int(PeerFailureKind::badStatus) << 500 << QByteArray(R"({"x":1})")
                                          << R"([500] {"x":1})";
    QTest::newRow("refused") << int(PeerFailureKind::connection) << 0 << QByteArray()
                             << "Connection error: Connection refused";
  }

  void peerErrorText() {
    QFETCH(int, kind);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    // Only a JSON object is passed on as parsed JSON; other JSON counts as none.
    std::optional<Json> json = parseJsonText(body);
    if (json && !json->is_object()) json.reset();
    // For a bad status the text is "Bad status", which must not appear in the result; for a
    // connection failure the text is the expected string itself.
    const QString text = kind == int(PeerFailureKind::connection) ? expected : QString("Bad status");
    const PeerRequestError error(PeerFailureKind(kind), text, status, body, json);
    QCOMPARE(qb::peerErrorText(error), expected);
  }

  void peerUrls() {
    QCOMPARE(peerUrl(ApiRoute::info, "192.168.1.20", 49282), QString("https://192.168.1.20:49282/velmora/quillbay/info"));
    // Query values are not percent-encoded: the space and the % stay as given.
    QCOMPARE(peerUrlWithQuery(ApiRoute::upload, "192.168.1.20", 49282,
                              QList<QPair<QString, QString>>{{"sessionId", "s1"}, {"fileId", "f 2"}, {"token", "t%"}}),
             QString("https://192.168.1.20:49282/velmora/quillbay/upload?sessionId=s1&fileId=f 2&token=t%"));
    // A missing query gives the same URL as peerUrl.
    QCOMPARE(peerUrlWithQuery(ApiRoute::cancel, "10.0.0.1", 1, std::nullopt), peerUrl(ApiRoute::cancel, "10.0.0.1", 1));
  }
};

// QTEST_MAIN supplies main, and the moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_MAIN(PeerRoutesTest)
#include "test_peer_routes.moc"
