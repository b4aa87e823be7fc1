#include <QtTest>

#include "core/Logger.h"

using namespace qb;

class LoggingTest : public QObject {
  Q_OBJECT
 private slots:
  void lineFormat_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("micro");
    QTest::addColumn<QString>("expected");
    QTest::newRow("info") << int(LogLevel::Info) << 0 << "2026-01-02 03:04:05.006    [INFO] [Init] hello";
    QTest::newRow("fine+micros") << int(LogLevel::Fine) << 7 << "2026-01-02 03:04:05.006007    [FINE] [Init] hello";
    QTest::newRow("warning") << int(LogLevel::Warning) << 0 << "2026-01-02 03:04:05.006 [WARNING] [Init] hello";
  }
  void lineFormat() {
    QFETCH(int, level);
    QFETCH(int, micro);
    QFETCH(QString, expected);
    LogRecord r;
    r.time = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 6), Qt::LocalTime);
    r.microsecond = micro;
    r.level = LogLevel(level);
    r.loggerName = "Init";
    r.message = "hello";
    QCOMPARE(formatLogRecord(r), expected);
  }
  void errorAndStackOnOwnLines() {
    LogRecord r;
    r.time = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 6), Qt::LocalTime);
    r.level = LogLevel::Warning;
    r.loggerName = "Server";
    r.message = "m";
    r.error = "boom";
    r.stackTrace = "#0 here";
    QCOMPARE(formatLogRecord(r), QString("2026-01-02 03:04:05.006 [WARNING] [Server] m\nboom\n#0 here"));
  }
  void levelFilter() {
    QStringList seen;
    setRootLogListener([&](const LogRecord& r) { seen << r.message; });
    setRootLogLevel(LogLevel::Info);
    Logger log("Init");
    log.fine("fine");
    log.info("info");
    setRootLogLevel(LogLevel::All);
    log.fine("fine2");
    setRootLogListener(printLogRecord);
    setRootLogLevel(LogLevel::Info);
    QCOMPARE(seen, QStringList({"info", "fine2"}));
  }
};

QTEST_GUILESS_MAIN(LoggingTest)
#include "test_logging.moc"
