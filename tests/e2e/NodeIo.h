#pragma once

// Standard input and output of the test nodes: one command a line in, one answer a line out.

#include <QObject>
#include <QSocketNotifier>
#include <QString>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>

#include <unistd.h>

namespace qb::e2e {

// One line on standard output, flushed at once so that the test sees it.
inline void say(const QString& line) {
  const QByteArray text = line.toUtf8() + '\n';
  std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
  std::fflush(stdout);
}

// Hands every non-empty line of standard input, trimmed, to `onLine` from the event loop.
class CommandInput {
 public:
  explicit CommandInput(std::function<void(QString)> onLine)
      : onLine_(std::move(onLine)), notifier_(0, QSocketNotifier::Read) {
    QObject::connect(&notifier_, &QSocketNotifier::activated, [this] { read(); });
  }

 private:
  void read() {
    char buffer[512];
    const auto n = ::read(0, buffer, sizeof buffer);
    if (n <= 0) {
      notifier_.setEnabled(false);
      return;
    }
    pending_.append(buffer, size_t(n));
    for (auto at = pending_.find('\n'); at != std::string::npos; at = pending_.find('\n')) {
      const QString line = QString::fromStdString(pending_.substr(0, at)).trimmed();
      pending_.erase(0, at + 1);
      if (!line.isEmpty()) onLine_(line);
    }
  }

  std::function<void(QString)> onLine_;
  QSocketNotifier notifier_;
  std::string pending_;
};

}  // namespace qb::e2e
