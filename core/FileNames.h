#pragma once

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <stdexcept>

namespace qb {

// A folder could not be created or a path could not be tested.
class FileSystemError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "<prefix>_YYYY-MM-DD_HH.MM.SS.<extension>" from the fields of `time` as given.
QString timestampedFileName(const QString& prefix, const QString& extension, const QDateTime& time);

// The n-th variant (n >= 2) of a name: "base-n.ext", replacing a trailing "-digits" of the base;
// the extension is lower-cased.
QString numberedFileName(const QString& name, int n);

// The first free path for `name` directly in `folder` (created with its parents first, for this
// user only):
// the name itself, then its numbered variants 2, 3, ... Throws FileSystemError.
QCoro::Task<QString> firstFreeFilePath(QString folder, QString name);

// Like firstFreeFilePath, where `desiredName` may hold sub-folders ("a/b/file.txt") below
// `folder`. Components "." and empty ones are skipped; ".." is refused (FileSystemError) so
// that the result always lies inside `folder`.
QCoro::Task<QString> uniqueFilePath(QString desiredName, QString folder);

// The MIME type registered for the extension of `fileName` (the text after its last ".", lower
// case; a name without "." or ending in "." counts as an extension by itself), or
// "application/octet-stream".
QString fileMimeType(const QString& fileName);

}  // namespace qb
