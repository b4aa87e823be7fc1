#include "network/transfer/PastePreparation.h"

#include "clipboard/ImageFormats.h"
#include "clipboard/ImagePreparation.h"
#include "core/FileNames.h"
#include "core/model/TextForm.h"
#include "network/exchange/ExchangeIds.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

namespace qb {

namespace {

// The path that a part's file gets; the plain name in the folder when no free name can be had
// (the write then fails, and so does the part's upload).
QCoro::Task<QString> partFilePath(QString folder, QString prefix, QString extension, qint64 startTime) {
  const QString name = timestampedFileName(prefix, extension, QDateTime::fromMSecsSinceEpoch(startTime));
  try {
    co_return co_await uniqueFilePath(name, folder);
  } catch (const std::exception&) {
    co_return QDir(folder).filePath(name);
  }
}

bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
    return false;
  const bool written = file.write(bytes) == bytes.size();
  file.close();
  if (written && file.error() == QFileDevice::NoError) return true;
  // A short file would travel as the whole part: without it the part's upload fails.
  file.remove();
  return false;
}

// Writes the part's file on a worker (a large image takes the disk hundreds of milliseconds); the
// file is closed when this returns. `bytes` is shared read-only with the caller.
QCoro::Task<bool> writePartFile(QString path, QByteArray bytes) {
  QFuture<bool> writing =
      QtConcurrent::run([path = std::move(path), bytes = std::move(bytes)] { return writeFile(path, bytes); });
  co_return co_await writing;
}

FileDto newPart(const QString& fileName, FileType type, qint64 startTime) {
  FileDto part;
  part.id = newRandomId();
  part.fileName = fileName;
  part.fileType = type;
  part.timestamp = startTime;
  return part;
}

// A text part: inline up to the limit, else a file of the history folder.
QCoro::Task<std::pair<FileDto, SendingFile>> textPart(QString text, QString fileName, QString prefix, QString folder,
                                                      qint64 startTime, PasteFiles* files, bool isHtml) {
  FileDto part = newPart(fileName, FileType::text, startTime);
  SendingFile sending;
  if (text.size() <= kInlineTextLimit) {
    part.size = 0;
    part.preview = text;
    if (isHtml) files->inlineHtml = text;
    else files->historyText = text;
  } else {
    const QString path = co_await partFilePath(folder, prefix, QStringLiteral("txt"), startTime);
    const QByteArray bytes = text.toUtf8();
    if (co_await writePartFile(path, bytes)) files->written.append(path);
    part.size = bytes.size();
    sending.path = path;
    const QString base = QFileInfo(path).fileName();
    if (isHtml) {
      files->htmlFile = base;
    } else {
      files->textFile = base;
      files->historyText = text::leftOnGraphemes(text, kHistoryTextPrefix);
    }
  }
  sending.file = part;
  sending.status = FileStatus::queue;
  co_return std::make_pair(part, sending);
}

}  // namespace

void deletePasteFiles(const QStringList& paths) {
  for (const QString& path : paths) QFile::remove(path);
}

QCoro::Task<PastePlan> preparePaste(ClipboardState clipboard, QString folder, bool preserveFormatting,
                                    qint64 startTime, PasteFiles* files) {
  PastePlan plan;
  if (clipboard.image && !clipboard.image->isEmpty()) {
    QByteArray bytes = *clipboard.image;
    bool reencoded = false;
    ClipboardImageFormat format = clipboard.imageFormat.value_or(ClipboardImageFormat::png);
    if (format == ClipboardImageFormat::png) {
      const std::optional<QByteArray> prepared = co_await preparePngForSending(bytes);
      if (prepared) {
        bytes = *prepared;
        reencoded = true;
        format = ClipboardImageFormat::jpeg;
      }
    } else if (format == ClipboardImageFormat::bmp) {
      const std::optional<QByteArray> prepared = co_await prepareBmpForSending(bytes);
      if (prepared && !prepared->isEmpty()) {
        bytes = *prepared;
        reencoded = true;
        format = static_cast<unsigned char>(bytes.at(0)) == 0x89 ? ClipboardImageFormat::png
                                                                  : ClipboardImageFormat::jpeg;
      }
    }
    const QString extension = imageFormatExtension(format);
    const QString path = co_await partFilePath(folder, QStringLiteral("IMG"), extension, startTime);
    const bool written = co_await writePartFile(path, bytes);
    if (written) files->written.append(path);
    files->imageFile = QFileInfo(path).fileName();
    FileDto part = newPart(extension, FileType::image, startTime);
    part.size = bytes.size();
    SendingFile sending;
    sending.file = part;
    sending.status = FileStatus::queue;
    sending.path = path;
    plan.imageId = part.id;
    plan.parts.insert(part.id, sending);
    // The clipboard state holds these bytes in any case: sent from memory, they cost no read of
    // the file back. A re-encoded image is left to its file, and so is one whose file failed
    // (its upload fails as the file's would).
    if (written && !reencoded) plan.bodies.insert(part.id, bytes);
  } else if (clipboard.text) {
    auto [textDto, textSending] = co_await textPart(*clipboard.text, QStringLiteral("txt"), QStringLiteral("TXT"),
                                                    folder, startTime, files, false);
    plan.textId = textDto.id;
    plan.parts.insert(textDto.id, textSending);
    if (clipboard.html && preserveFormatting) {
      auto [htmlDto, htmlSending] = co_await textPart(*clipboard.html, QStringLiteral("html"), QStringLiteral("HTML"),
                                                      folder, startTime, files, true);
      plan.htmlId = htmlDto.id;
      plan.parts.insert(htmlDto.id, htmlSending);
    }
  }
  co_return plan;
}

}  // namespace qb
