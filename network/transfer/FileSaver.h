#pragma once

// Writes a received byte stream to a file as it arrives.

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qb {

inline constexpr qint64 kSaveFlushBytes = 10 * 1024 * 1024;
inline constexpr int kSaveProgressIntervalMs = 100;

// The next chunk of a stream; none at its end. Throws when the stream fails.
using ByteStream = std::function<QCoro::Task<std::optional<QByteArray>>()>;

// Writes every chunk to `path` (created, or emptied when it exists) as it arrives, flushing at
// least every 10 MiB and reporting the bytes written at most every 100 ms and once at the end.
// On any failure of the stream or the file the file is closed and deleted (a failure to delete
// is logged as WARNING "Could not delete file" on "FileSaver") and the failure is rethrown.
QCoro::Task<void> saveStreamToFile(QString path, std::function<void(qint64 written)> onProgress, ByteStream stream);

}  // namespace qb
