// Request bodies of every JSON route, from an outside client in Python on 127.0.0.1: one reader
// and one answer for every route, from a kilobyte to past the limit, with and without a length.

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

const QStringList kBodyRoutes{"hello", "pair", "notify", "copy", "paste"};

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

  // A body that is no JSON is 400 "Request body malformed" up to the limit and 413 beyond it, on
  // every route. Bodies of 8 KB and more used to crash the server (its reader resumed on a freed
  // frame); the server must still answer afterwards.
  void bodyLimits_data() {
    QTest::addColumn<QString>("framing");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("status");
    const qint64 limit = kJsonBodyLimit;
    const QList<QPair<const char*, qint64>> sizes{{"1 KB", 1024},     {"8 KB", 8 * 1024},  {"64 KB", 64 * 1024},
                                                   {"1 MB", 1 << 20}, {"at limit", limit}, {"past limit", limit + 1}};
    for (const auto& [name, size] : sizes)
      QTest::newRow(qPrintable(QStringLiteral("length, %1").arg(name))) << "length" << size << (size > limit ? 413 : 400);
    // Chunked pieces of 64 KB: no length to check up front.
    for (const qint64 size : {qint64(64 * 1024), qint64(1 << 20), limit, limit + 64 * 1024})
      QTest::newRow(qPrintable(QStringLiteral("chunked, %1 KB").arg(size / 1024)))
          << "chunked" << size << (size > limit ? 413 : 400);
  }

  void bodyLimits() {
    QFETCH(QString, framing);
    QFETCH(qint64, size);
    QFETCH(int, status);
    const QString port = QString::number(peer_->port());
    for (const QString& route : kBodyRoutes) {
      QJsonObject answer;
      if (framing == "length") {
        answer = runPeer({"request", "POST", path(route), "--body-size", QString::number(size), "--port", port});
      } else {
        const qint64 piece = 64 * 1024;
        answer = runPeer({"stream", path(route), "--chunks", QString::number(size / piece), "--chunk-size",
                          QString::number(piece), "--port", port});
      }
      QVERIFY2(!answer.isEmpty(), qPrintable(route + ": no answer"));
      QCOMPARE(answer.value("status").toInt(), status);
      if (status == 400) {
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
