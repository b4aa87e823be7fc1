// Request bodies of every JSON route, from an outside client in Python on 127.0.0.1: one reader
// and one answer for every route, from a kilobyte to past its limit, with and without a length.

#include "network/server/RouteBodies.h"
#include "tests/network/ExchangeFixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace qb;
using namespace qb::test;

namespace {

const QString kHttpPeer = QStringLiteral(QT_TESTCASE_SOURCEDIR "/peers/http_peer.py");

// Each route with the most body it takes: only a paste carries texts.
const QList<QPair<QString, qint64>> kBodyRoutes{{"hello", kSmallJsonBodyLimit},
                                                {"pair", kSmallJsonBodyLimit},
                                                {"notify", kSmallJsonBodyLimit},
                                                {"copy", kSmallJsonBodyLimit},
                                                {"paste", kPasteJsonBodyLimit}};

QJsonObject runPeer(const QStringList& args) {
  QProcess process;
  process.start("python3", QStringList{kHttpPeer} + args);
  if (!process.waitForStarted(10000)) return {};
  if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 60000)) {
    process.kill();
    process.waitForFinished();
    return {};
  }
  return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

}  // namespace

class RouteBodiesTest : public QObject {
  Q_OBJECT

  std::unique_ptr<ExchangePeer> peer_;

  QString path(const QString& route) const { return QStringLiteral("/velmora/quillbay/") + route; }

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void init() {
    peer_ = std::make_unique<ExchangePeer>(QStringLiteral("Receiver"), 0);
    peer_->start();
  }

  void cleanup() { peer_.reset(); }

  // A body that is no JSON is 400 "Request body malformed" up to the route's limit and 413 beyond
  // it. Bodies of 8 KB and more used to crash the server (its reader resumed on a freed frame);
  // the server must still answer afterwards.
  void bodyLimits_data() {
    QTest::addColumn<QString>("framing");
    QTest::addColumn<qint64>("size");  // below 0: the route's limit and as much more
    QTest::addColumn<bool>("tooLarge");
    const QList<std::tuple<const char*, qint64, bool>> sizes{
        {"1 KB", 1024, false}, {"8 KB", 8 * 1024, false}, {"at limit", 0, false}, {"past limit", -1, true}};
    for (const auto& [name, size, tooLarge] : sizes)
      QTest::newRow(qPrintable(QStringLiteral("length, %1").arg(name))) << "length" << size << tooLarge;
    // Chunked pieces of 64 KB: no length to check up front.
    QTest::newRow("chunked, at limit") << "chunked" << qint64(0) << false;
    QTest::newRow("chunked, past limit") << "chunked" << qint64(-64 * 1024) << true;
  }

  void bodyLimits() {
    QFETCH(QString, framing);
    QFETCH(qint64, size);
    QFETCH(bool, tooLarge);
    const QString port = QString::number(peer_->port());
    for (const auto& [route, limit] : kBodyRoutes) {
      const qint64 bytes = size > 0 ? size : limit - size;
      QJsonObject answer;
      if (framing == "length") {
        answer = runPeer({"request", "POST", path(route), "--body-size", QString::number(bytes), "--port", port});
      } else {
        const qint64 piece = 64 * 1024;
        answer = runPeer({"stream", path(route), "--chunks", QString::number(bytes / piece), "--chunk-size",
                          QString::number(piece), "--port", port});
      }
      QVERIFY2(!answer.isEmpty(), qPrintable(route + ": no answer"));
      QCOMPARE(answer.value("status").toInt(), tooLarge ? 413 : 400);
      if (!tooLarge) {
        const QJsonObject body = QJsonDocument::fromJson(answer.value("body").toString().toUtf8()).object();
        QCOMPARE(body.value("message").toString(), QString("Request body malformed"));
      }
    }
    const QJsonObject info = runPeer({"request", "GET", path("info"), "--port", port});
    QCOMPARE(info.value("status").toInt(), 200);
  }
};

QTEST_MAIN(RouteBodiesTest)
#include "test_route_bodies.moc"
