#pragma once

// The file helpers that tests share.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace qb::testing {

// The bytes of the file at `path`, none when it cannot be read.
inline QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace qb::testing
