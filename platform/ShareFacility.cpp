/*
 * Shares files and texts on a Linux desktop by asking the file manager to show them. shareFiles
 * turns each existing path into a file URI and calls ShowItems asynchronously. When that call
 * fails or no bus is connected, it falls back to the folder opener with the first file's folder.
 * shareText writes the text to a single timestamped file in the text folder and hands that file to
 * shareFiles. Neither method returns dismissed.
 */
#include "platform/ShareFacility.h"

#include <QDBusMessage>
#include <QDateTime>
#include <QDir>
#include <QSaveFile>
#include <QDBusPendingCall>
#include <QFileInfo>
#include <QUrl>

#include <qcoro/qcorodbuspendingcall.h>

namespace qb::platform {

DesktopShareFacility::DesktopShareFacility(QDBusConnection bus, QString textFolder, OpenFolder openFolder)
    : bus_(std::move(bus)), textFolder_(std::move(textFolder)), openFolder_(std::move(openFolder)) {}

QCoro::Task<ShareResult> DesktopShareFacility::shareFiles(QStringList paths, std::optional<QString>, QRect) {
  if (paths.isEmpty()) co_return ShareResult::unavailable;
  QStringList uris;
  for (const QString& path : paths) {
    const QFileInfo info(path);
    // One missing path fails the whole share before anything is shown.
    if (!info.exists()) co_return ShareResult::unavailable;
    uris << QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded);
  }
  if (bus_.isConnected()) {
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                                       QStringLiteral("/org/freedesktop/FileManager1"),
                                                       QStringLiteral("org.freedesktop.FileManager1"),
                                                       QStringLiteral("ShowItems"));
    // The second argument is the startup id, left empty.
    call << uris << QString();
    // This waits up to five seconds without blocking the event loop. An error reply or a timeout
    // falls through to the folder opener.
    const QDBusMessage reply = co_await bus_.asyncCall(call, 5000);
    if (reply.type() == QDBusMessage::ReplyMessage) co_return ShareResult::success;
  }
  // Only the first file's folder is opened, even when the files lie in several folders.
  if (openFolder_ && openFolder_(QFileInfo(paths.front()).absolutePath())) co_return ShareResult::success;
  co_return ShareResult::unavailable;
}

QCoro::Task<ShareResult> DesktopShareFacility::shareText(QString text, QRect anchor) {
  if (textFolder_.isEmpty() || !QDir().mkpath(textFolder_)) co_return ShareResult::unavailable;
  QDir folder(textFolder_);
  // The texts shared before go: the folder holds one file, not one per share.
  for (const QString& old : folder.entryList({QStringLiteral("Text_*.txt")}, QDir::Files)) folder.remove(old);
  // The name uses local time to the second. An earlier file is removed above in any case, so a
  // name reused within one second causes no clash.
  const QString path = folder.filePath(
      QStringLiteral("Text_%1.txt").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH.mm.ss"))));
  QSaveFile file(path);
  // QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves no
  // partial file under this name.
  if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
    co_return ShareResult::unavailable;
  QStringList paths{path};
  co_return co_await shareFiles(std::move(paths), std::nullopt, anchor);
}

}  // namespace qb::platform
