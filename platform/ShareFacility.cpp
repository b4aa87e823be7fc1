#include "platform/ShareFacility.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QFileInfo>
#include <QUrl>

#include <qcoro/qcorodbuspendingcall.h>

namespace qb::platform {

DesktopShareFacility::DesktopShareFacility(QDBusConnection bus, SaveText saveText, OpenFolder openFolder)
    : bus_(std::move(bus)), saveText_(std::move(saveText)), openFolder_(std::move(openFolder)) {}

QCoro::Task<ShareResult> DesktopShareFacility::shareFiles(QStringList paths, std::optional<QString>, QRect) {
  if (paths.isEmpty()) co_return ShareResult::unavailable;
  QStringList uris;
  for (const QString& path : paths) {
    const QFileInfo info(path);
    if (!info.exists()) co_return ShareResult::unavailable;
    uris << QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded);
  }
  if (bus_.isConnected()) {
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                                       QStringLiteral("/org/freedesktop/FileManager1"),
                                                       QStringLiteral("org.freedesktop.FileManager1"),
                                                       QStringLiteral("ShowItems"));
    call << uris << QString();
    const QDBusMessage reply = co_await bus_.asyncCall(call, 5000);
    if (reply.type() == QDBusMessage::ReplyMessage) co_return ShareResult::success;
  }
  if (openFolder_ && openFolder_(QFileInfo(paths.front()).absolutePath())) co_return ShareResult::success;
  co_return ShareResult::unavailable;
}

QCoro::Task<ShareResult> DesktopShareFacility::shareText(QString text, QRect) {
  if (!saveText_) co_return ShareResult::unavailable;
  co_return co_await saveText_(std::move(text));
}

}  // namespace qb::platform
