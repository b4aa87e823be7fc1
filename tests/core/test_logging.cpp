/*
 * Checks how log records become text and how Logger hands them on. formatLogRecord turns a
 * LogRecord into lines, and logSafeText escapes and cuts peer text. Most tests fill a LogRecord by
 * hand and compare the whole output. The listener tests swap in a capturing lambda with
 * setRootLogListener and put printLogRecord back afterwards.
 */
#include <QtTest>

#include <ctime>
#include <optional>

#include "core/LogText.h"
#include "core/Logger.h"

using namespace qb;

class LoggingTest : public QObject {
  Q_OBJECT
 private slots:
  // A zone that is neither UTC nor a whole hour away from it, before anything is logged.
  void initTestCase() {
    // tzset makes the C library read TZ again. recordTimeIsLocal then expects an offset of 5 h 45
    // min, which neither UTC nor a whole-hour zone would give.
    qputenv("TZ", "Asia/Kathmandu");
    tzset();
  }
  void lineFormat_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("micro");
    QTest::addColumn<QString>("expected");
    // The level label is right-aligned. Four spaces go before the six-character [INFO] and one
    // before the nine-character [WARNING], so every message starts in the same column.
    QTest::newRow("info") << int(LogLevel::Info) << 0 << "2026-01-02 03:04:05.006    [INFO] [Init] hello";
    // A zero microsecond prints only the millisecond digits. A nonzero one adds three digits: 6 ms
    // and 7 µs print as .006007.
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
  // Texts from peers in a line: no control character can start a line of its own, and a long
  // text is cut (a 3 MB device name used to write 6 MB of log).
  void logSafeText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "Peer" << 256 << "Peer";
    // The newline becomes a literal backslash-n, so the forged record stays inside the peer's
    // line.
    QTest::newRow("forged line") << "x\n2026-01-01 00:00:00.000   [INFO] [Server] Server stopped." << 256
                                 << "x\\n2026-01-01 00:00:00.000   [INFO] [Server] Server stopped.";
    QTest::newRow("carriage return and tab") << "a\rb\tc" << 256 << "a\\rb\\tc";
    QTest::newRow("other controls") << QString("a") + QChar(0) + QChar(0x1b) + QChar(0x85) + QChar(0x2028) << 256
                                    << "a\\u0000\\u001b\\u0085\\u2028";
    QTest::newRow("not cut at the limit") << QString(5, 'a') << 5 << "aaaaa";
    // Six characters over a limit of five keep five and gain three dots. Exactly five characters
    // get no dots.
    QTest::newRow("cut") << QString(6, 'a') << 5 << "aaaaa...";
    // The limit counts output characters. Escaping turns abcd plus a newline into six characters,
    // so the cut at five keeps only the backslash.
    QTest::newRow("escape counts towards the limit") << "abcd\n" << 5 << "abcd\\...";
    // The last character takes two UTF-16 units. Cutting at five would split them, so the whole
    // character is dropped.
    QTest::newRow("no half character") << QString("abcd") + QString::fromUtf8("\xF0\x9F\x98\x80") << 5 << "abcd...";
  }

  void logSafeText() {
    QFETCH(QString, text);
    QFETCH(int, limit);
    QFETCH(QString, expected);
    QCOMPARE(qb::logSafeText(text, limit), expected);
  }

  void messageCannotForgeALine() {
    LogRecord r;
    r.time = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 6));
    r.level = LogLevel::Info;
    r.loggerName = "Network";
    r.message = "[TCP] Received /HELLO from a\nfake line, 10.77.0.2";
    r.error = QString(5000, 'e');
    // The message's newline is escaped, so the only line break left is the one before the error.
    const QStringList lines = formatLogRecord(r).split('\n');
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].endsWith("a\\nfake line, 10.77.0.2"));
    // The 5000-character error is cut to kLogLineLimit characters plus three dots.
    QCOMPARE(lines[1].size(), kLogLineLimit + 3);
  }

  void errorAndStackOnOwnLines() {
    LogRecord r;
    r.time = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 6), Qt::LocalTime);
    r.level = LogLevel::Warning;
    r.loggerName = "Server";
    r.message = "m";
    r.error = "boom";
    r.stackTrace = "#0 here";
    // The error and the stack trace each follow the message after a real newline, without
    // escaping.
    QCOMPARE(formatLogRecord(r), QString("2026-01-02 03:04:05.006 [WARNING] [Server] m\nboom\n#0 here"));
  }
  // A logged record stands at the local wall time of the moment it was logged.
  void recordTimeIsLocal() {
    std::optional<LogRecord> seen;
    // printLogRecord is put back before any check runs, so a failing check cannot leave the
    // capturing lambda in place.
    setRootLogListener([&](const LogRecord& r) { seen = r; });
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    Logger("Init").info("now");
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    setRootLogListener(printLogRecord);
    QVERIFY(seen);
    QVERIFY(seen->time.toMSecsSinceEpoch() >= before && seen->time.toMSecsSinceEpoch() <= after);
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(seen->time.toMSecsSinceEpoch(), Qt::LocalTime);
    QCOMPARE(local.offsetFromUtc(), 5 * 3600 + 45 * 60);
    // The first 23 characters of a line are the timestamp down to milliseconds.
    QCOMPARE(formatLogRecord(*seen).left(23), local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
  }
  void levelFilter() {
    QStringList seen;
    setRootLogListener([&](const LogRecord& r) { seen << r.message; });
    // At Info the fine call is dropped; at All it passes. The level is reset to Info at the end so
    // later tests start from it.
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
