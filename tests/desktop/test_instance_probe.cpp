// The single-instance probe of a second start against a first instance on 127.0.0.1.

#include <QCoro/QCoroTimer>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTcpServer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "core/Identity.h"
#include "core/Settings.h"
#include "desktop/DesktopStart.h"
#include "network/http/HttpServer.h"
#include "network/http/JsonResponse.h"
#include "tests/support/AwaitTask.h"

using namespace qb;
using namespace std::chrono_literals;
using qb::testing::await;

namespace {

QCoro::Task<HttpResponse> answerAfter(std::chrono::milliseconds delay, int status) {
  co_await QCoro::sleepFor(delay);
  co_return jsonResponse(status);
}

}  // namespace

class TestInstanceProbe : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  // The probe bounds the connection and the sending (100 ms; 2 s here, for a loaded machine),
  // not the answer: a first instance that is busy for longer still ends the second start, which
  // used to give up after a second and start in full.
  void answerOfTheFirstInstance_data() {
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("found");
    QTest::newRow("at once") << 0 << 200 << true;
    QTest::newRow("after 1.5 s") << 1500 << 200 << true;
    QTest::newRow("refused") << 0 << 403 << false;
  }

  void answerOfTheFirstInstance() {
    QFETCH(int, delayMs);
    QFETCH(int, status);
    QFETCH(bool, found);
    QTemporaryDir dir;
    auto persistence = await(PersistenceService::open(dir.path()));
    await(seedSecurityContext(*persistence));
    const StoredSecurityContext identity = loadSecurityContext(*persistence);
    HttpRouter router;
    const auto delay = std::chrono::milliseconds(delayMs);
    router.add("POST", QStringLiteral("/velmora/quillbay/show"),
               [delay, status](std::shared_ptr<HttpRequest>) { return answerAfter(delay, status); });
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(identityCertificate(identity));
    tls.setPrivateKey(identityPrivateKey(identity));
    HttpServer server(std::move(router), tls);
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    await(persistence->setValue(settings::port, int(server.serverPort())));
    QCOMPARE(await(singleInstanceProbe(*persistence, 2s)), found);
  }

  void nobodyListening() {
    QTemporaryDir dir;
    auto persistence = await(PersistenceService::open(dir.path()));
    await(seedSecurityContext(*persistence));
    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
    const int port = taken.serverPort();
    taken.close();
    await(persistence->setValue(settings::port, port));
    QVERIFY(!await(singleInstanceProbe(*persistence, 2s)));
  }
};

QTEST_MAIN(TestInstanceProbe)
#include "test_instance_probe.moc"
