#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace qb {

enum class LogLevel : int { All = 0, Fine = 500, Info = 800, Warning = 900 };

QString logLevelName(LogLevel level);

struct LogRecord {
  QDateTime time;           // local time of the record
  int microsecond = 0;      // 0..999 beyond the milliseconds of `time`
  LogLevel level = LogLevel::Info;
  QString loggerName;
  QString message;
  std::optional<QString> error;
  std::optional<QString> stackTrace;
};

// The one line (plus error and stack trace lines) that a record prints as.
QString formatLogRecord(const LogRecord& record);

// Writes formatLogRecord(record) and a newline to standard output.
void printLogRecord(const LogRecord& record);

// Root logger configuration: the level below which records are dropped and the listener.
// Process-wide like the standard output it writes to; it holds no application state.
void setRootLogLevel(LogLevel level);
LogLevel rootLogLevel();
using LogListener = std::function<void(const LogRecord&)>;
void setRootLogListener(LogListener listener);

class Logger {
 public:
  explicit Logger(QString name) : name_(std::move(name)) {}

  const QString& name() const { return name_; }

  void log(LogLevel level, const QString& message, std::optional<QString> error = std::nullopt,
           std::optional<QString> stackTrace = std::nullopt) const;
  void fine(const QString& message) const { log(LogLevel::Fine, message); }
  void info(const QString& message) const { log(LogLevel::Info, message); }
  void warning(const QString& message, std::optional<QString> error = std::nullopt,
               std::optional<QString> stackTrace = std::nullopt) const {
    log(LogLevel::Warning, message, std::move(error), std::move(stackTrace));
  }

 private:
  QString name_;
};

}  // namespace qb
