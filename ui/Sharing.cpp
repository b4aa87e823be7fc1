/*
 * Builds the desktop share facility on the session bus. Shared files go under the cache folder's
 * "shared" subfolder, and folders open through the desktop's default handler.
 */
#include "ui/Sharing.h"

#include <QDBusConnection>
#include <QDesktopServices>
#include <QStandardPaths>
#include <QUrl>


namespace qb {

std::shared_ptr<platform::ShareFacility> desktopShareFacility() {
  return std::make_shared<platform::DesktopShareFacility>(
      QDBusConnection::sessionBus(),
      QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/shared"),
      [](const QString& folder) { return QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); });
}

}  // namespace qb
