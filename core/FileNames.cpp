#include "core/FileNames.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QStringList>

namespace qb {

namespace {

QString twoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

}  // namespace

QString timestampedFileName(const QString& prefix, const QString& extension, const QDateTime& time) {
  const QDate d = time.date();
  const QTime t = time.time();
  return prefix + u'_' + QString::number(d.year()) + u'-' + twoDigits(d.month()) + u'-' + twoDigits(d.day()) +
         u'_' + twoDigits(t.hour()) + u'.' + twoDigits(t.minute()) + u'.' + twoDigits(t.second()) + u'.' +
         extension;
}

QString numberedFileName(const QString& name, int n) {
  QString base = name;
  QString extension;
  const qsizetype dot = name.lastIndexOf(u'.');
  if (dot >= 0) {
    base = name.left(dot);
    extension = name.mid(dot + 1).toLower();
  }
  static const QRegularExpression trailingNumber(QStringLiteral("-[0-9]+$"));
  const QRegularExpressionMatch match = trailingNumber.match(base);
  if (match.hasMatch()) base.truncate(match.capturedStart());
  QString result = base + u'-' + QString::number(n);
  if (!extension.isEmpty()) result += u'.' + extension;
  return result;
}

namespace {

// Creates `folder` and its missing parents for this user only (0700); folders that exist keep
// their permissions.
bool makeOwnFolder(const QString& folder) {
  const QString path = QDir::cleanPath(QDir(folder).absolutePath());
  if (QFileInfo(path).isDir()) return true;
  const QString parent = QFileInfo(path).path();
  if (parent != path && !makeOwnFolder(parent)) return false;
  return QDir().mkdir(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner) ||
         QFileInfo(path).isDir();
}

}  // namespace

QCoro::Task<QString> firstFreeFilePath(QString folder, QString name) {
  QDir dir(folder);
  if (!makeOwnFolder(folder)) {
    throw FileSystemError(QStringLiteral("Cannot create folder %1").arg(QDir::toNativeSeparators(folder)).toStdString());
  }
  for (int n = 1;; ++n) {
    const QString candidate = n == 1 ? name : numberedFileName(name, n);
    const QString path = dir.filePath(candidate);
    // QFileInfo::exists also sees broken symbolic links as absent; a dangling link still occupies the name.
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) co_return path;
  }
}

QCoro::Task<QString> uniqueFilePath(QString desiredName, QString folder) {
  QStringList parts = desiredName.split(QRegularExpression(QStringLiteral("[/\\\\]")));
  const QString fileName = parts.takeLast();
  if (fileName.isEmpty() || fileName == u"." || fileName == u"..") {
    throw FileSystemError(QStringLiteral("Invalid file name: %1").arg(desiredName).toStdString());
  }
  QString target = folder;
  for (const QString& part : parts) {
    if (part.isEmpty() || part == u".") continue;
    if (part == u"..") {
      throw FileSystemError(QStringLiteral("Invalid file name: %1").arg(desiredName).toStdString());
    }
    target = QDir(target).filePath(part);
  }
  co_return co_await firstFreeFilePath(target, fileName);
}

QString fileMimeType(const QString& fileName) {
  const qsizetype dot = fileName.lastIndexOf(u'.');
  QString extension = (dot < 0 || dot == fileName.size() - 1) ? fileName : fileName.mid(dot + 1);
  extension = extension.toLower();
  static const QMimeDatabase database;
  const QMimeType type = database.mimeTypeForFile(QStringLiteral("x.") + extension, QMimeDatabase::MatchExtension);
  if (!type.isValid() || type.isDefault()) return QStringLiteral("application/octet-stream");
  return type.name();
}

}  // namespace qb
