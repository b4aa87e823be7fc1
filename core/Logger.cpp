/*
 * Keeps one process-wide root logger (level, listener and a cached UTC offset) behind a mutex, and
 * turns log calls into records passed to that listener. Logger::log checks the level and copies
 * the listener under the lock, then builds the record and calls the listener outside it.
 * formatLogRecord builds the printed text, escaping and cutting message and error with
 * logSafeText, and printLogRecord, the default listener, writes that text to standard output.
 */
#include "core/Logger.h"

#include "core/LogText.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <mutex>

namespace qb {

namespace {

struct RootLogger {
  std::mutex mutex;
  LogLevel level = LogLevel::Info;
  LogListener listener = printLogRecord;
  // The local time's offset from UTC in the minute `offsetMinute` (UTC minutes since the epoch):
  // asking the time zone for every line costs more than the line. Offsets change only at whole
  // minutes; a zone changed by the user shows from the next minute on.
  qint64 offsetMinute = std::numeric_limits<qint64>::min();
  int offsetSeconds = 0;
};

RootLogger& root() {
  // A function-local static: built on first use, with its construction thread-safe under C++
  // rules.
  static RootLogger instance;
  return instance;
}

}  // namespace

QString logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::All: return QStringLiteral("ALL");
    case LogLevel::Fine: return QStringLiteral("FINE");
    case LogLevel::Info: return QStringLiteral("INFO");
    case LogLevel::Warning: return QStringLiteral("WARNING");
  }
  // Reached only by values outside the four enumerators.
  return QStringLiteral("INFO");
}

QString logSafeText(const QString& text, qsizetype maxLength) {
  QString out;
  out.reserve(std::min(text.size(), maxLength) + 8);
  for (const QChar ch : text) {
    // Checked before each character, so escapes may carry the text past maxLength; the cut below
    // trims it. Example: maxLength 5 and "abcdefg" stop at "abcdef", then give "abcde...".
    if (out.size() > maxLength) break;
    const char16_t c = ch.unicode();
    if (c == u'\n') {
      out += QStringLiteral("\\n");
    } else if (c == u'\r') {
      out += QStringLiteral("\\r");
    } else if (c == u'\t') {
      out += QStringLiteral("\\t");
    } else if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029) {
      out += QStringLiteral("\\u%1").arg(int(c), 4, 16, QLatin1Char('0'));
    } else {
      out += ch;
    }
  }
  if (out.size() > maxLength) {
    out.truncate(maxLength);
    // Drops a lone high surrogate so the cut never splits a surrogate pair.
    if (!out.isEmpty() && out.back().isHighSurrogate()) out.chop(1);
    out += QStringLiteral("...");
  }
  return out;
}

QString formatLogRecord(const LogRecord& record) {
  const QDate day = record.time.date();
  const QTime time = record.time.time();
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d.%03d", day.year(), day.month(), day.day(),
                time.hour(), time.minute(), time.second(), time.msec());
  QString line = QString::fromLatin1(stamp);
  // Three more digits follow the milliseconds only when nonzero: .123 and 45 µs print as .123045.
  if (record.microsecond != 0) line += QStringLiteral("%1").arg(record.microsecond, 3, 10, QLatin1Char('0'));
  line += QLatin1Char(' ');
  // Padded to nine characters, the width of "[WARNING]": "[INFO]" gets three leading spaces.
  line += (QLatin1Char('[') + logLevelName(record.level) + QLatin1Char(']')).rightJustified(9, QLatin1Char(' '));
  line += QStringLiteral(" [") + record.loggerName + QStringLiteral("] ") + logSafeText(record.message, kLogLineLimit);
  if (record.error) line += QLatin1Char('\n') + logSafeText(*record.error, kLogLineLimit);
  // The stack trace is added as it is, without escaping or a length limit.
  if (record.stackTrace) line += QLatin1Char('\n') + *record.stackTrace;
  return line;
}

void printLogRecord(const LogRecord& record) {
  const QByteArray text = formatLogRecord(record).toUtf8() + '\n';
  std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
  std::fflush(stdout);
}

void setRootLogLevel(LogLevel level) {
  std::lock_guard lock(root().mutex);
  root().level = level;
}

LogLevel rootLogLevel() {
  std::lock_guard lock(root().mutex);
  return root().level;
}

void setRootLogListener(LogListener listener) {
  std::lock_guard lock(root().mutex);
  root().listener = std::move(listener);
}

void Logger::log(LogLevel level, const QString& message, std::optional<QString> error,
                 std::optional<QString> stackTrace) const {
  LogListener listener;
  const auto now = std::chrono::system_clock::now();
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
  const qint64 millis = micros / 1000;
  // Floors toward minus infinity for times before the epoch: millis -1 gives minute -1, not 0.
  const qint64 minute = millis >= 0 ? millis / 60'000 : (millis + 1) / 60'000 - 1;
  int offsetSeconds = 0;
  {
    std::lock_guard lock(root().mutex);
    // Compares the enum values: with the level at Info (800), Fine (500) records are dropped.
    if (static_cast<int>(level) < static_cast<int>(root().level)) return;
    // Copied so the listener runs after the lock is released; a listener that logs would otherwise
    // deadlock on this non-recursive mutex.
    listener = root().listener;
    if (!listener) return;
    if (root().offsetMinute != minute) {
      root().offsetSeconds = QDateTime::fromMSecsSinceEpoch(millis, Qt::LocalTime).offsetFromUtc();
      root().offsetMinute = minute;
    }
    offsetSeconds = root().offsetSeconds;
  }
  LogRecord record;
  record.time = QDateTime::fromMSecsSinceEpoch(millis, Qt::OffsetFromUTC, offsetSeconds);
  record.microsecond = static_cast<int>(micros % 1000);
  record.level = level;
  record.loggerName = name_;
  record.message = message;
  record.error = std::move(error);
  record.stackTrace = std::move(stackTrace);
  listener(record);
}

}  // namespace qb
