#include "network/transfer/FileSaver.h"

#include "core/Logger.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFuture>
#include <QList>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <exception>
#include <stdexcept>

namespace qb {

namespace {

// Chunks are gathered into batches of about this size; each batch is written on a worker while
// the next one arrives, so the interface thread, which also decrypts the stream, does not wait
// for the disk. At most one batch is being written and one gathered.
constexpr qint64 kWriteBatchBytes = 1024 * 1024;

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

// Runs on a worker, while nothing else touches the file.
bool writeBatch(QFile* file, const QList<QByteArray>& batch) {
  for (const QByteArray& bytes : batch)
    if (!writeAll(*file, bytes)) return false;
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
  qint64 written = 0;  // taken from the stream; on disk once no batch is being written
  // The batch on the worker; the file is not touched here until it is done.
  std::optional<QFuture<bool>> writing;
  try {
    QElapsedTimer clock;
    clock.start();
    qint64 flushed = 0;
    QList<QByteArray> batch;
    qint64 batched = 0;
    for (bool ended = false; !ended;) {
      std::optional<QByteArray> chunk = co_await stream();
      ended = !chunk;
      if (chunk && !chunk->isEmpty()) {
        written += chunk->size();
        batched += chunk->size();
        batch.append(std::move(*chunk));
      }
      const bool flushDue = ended || written >= flushed + kSaveFlushBytes;
      if (batched >= kWriteBatchBytes || (flushDue && batched > 0)) {
        if (writing) {
          QFuture<bool> previous = *std::exchange(writing, std::nullopt);
          if (!co_await previous) fail(file, "Could not write");
        }
        writing = QtConcurrent::run(QThreadPool::globalInstance(),
                                    [target = &file, pieces = std::exchange(batch, {})] { return writeBatch(target, pieces); });
        batched = 0;
      }
      if (flushDue) {
        if (writing) {
          QFuture<bool> last = *std::exchange(writing, std::nullopt);
          if (!co_await last) fail(file, "Could not write");
        }
        if (!file.flush()) fail(file, "Could not flush");
        flushed = written;
      }
      if (chunk && clock.elapsed() >= kSaveProgressIntervalMs) {
        clock.restart();
        if (onProgress) onProgress(written);
      }
    }
    file.close();
    if (file.error() != QFileDevice::NoError) fail(file, "Could not close");
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    // The worker finishes its batch before the file goes.
    if (writing) {
      QFuture<bool> last = *std::exchange(writing, std::nullopt);
      co_await last;
    }
    file.close();
    if (!file.remove())
      fileSaverLogger().warning(QStringLiteral("Could not delete file"), file.errorString());
    std::rethrow_exception(failure);
  }
  if (onProgress) onProgress(written);
}

}  // namespace qb
