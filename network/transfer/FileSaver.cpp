#include "network/transfer/FileSaver.h"

#include "core/Logger.h"

#include <QElapsedTimer>
#include <QFile>

#include <exception>
#include <stdexcept>

namespace qb {

namespace {

const Logger& fileSaverLogger() {
  static const Logger logger{"FileSaver"};
  return logger;
}

[[noreturn]] void fail(const QFile& file, const char* what) {
  throw std::runtime_error(QStringLiteral("%1 %2: %3")
                               .arg(QString::fromLatin1(what), file.fileName(), file.errorString())
                               .toStdString());
}

// Writes all of `bytes`. A write that stops short (the disk filled up) is not an error to QFile,
// and its error text would read "Unknown error": the rest is written again until the system says why.
bool writeAll(QFile& file, const QByteArray& bytes) {
  const char* data = bytes.constData();
  qint64 left = bytes.size();
  while (left > 0) {
    const qint64 written = file.write(data, left);
    if (written <= 0) return false;
    data += written;
    left -= written;
  }
  return true;
}

}  // namespace

QCoro::Task<void> saveStreamToFile(QString path, std::function<void(qint64 written)> onProgress, ByteStream stream) {
  QFile file(path);
  // Unbuffered: a write that fails inside QFile's buffer reports "Unknown error" instead of the
  // system's reason (a full disk).
  // Readable by this user only, as the settings file is: other local users must not read a paste.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner))
    fail(file, "Could not open");
  std::exception_ptr failure;
  qint64 written = 0;
  try {
    QElapsedTimer clock;
    clock.start();
    qint64 flushed = 0;
    for (;;) {
      std::optional<QByteArray> chunk = co_await stream();
      if (!chunk) break;
      if (chunk->isEmpty()) continue;
      if (!writeAll(file, *chunk)) fail(file, "Could not write");
      written += chunk->size();
      if (clock.elapsed() >= kSaveProgressIntervalMs) {
        clock.restart();
        if (onProgress) onProgress(written);
      }
      if (written >= flushed + kSaveFlushBytes) {
        if (!file.flush()) fail(file, "Could not flush");
        flushed = written;
      }
    }
    if (!file.flush()) fail(file, "Could not flush");
    file.close();
    if (file.error() != QFileDevice::NoError) fail(file, "Could not close");
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    file.close();
    if (!file.remove())
      fileSaverLogger().warning(QStringLiteral("Could not delete file"), file.errorString());
    std::rethrow_exception(failure);
  }
  if (onProgress) onProgress(written);
}

}  // namespace qb
