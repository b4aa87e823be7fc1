/*
 * Non-template enum helpers: a device type read by name with unknown as the fallback, a MIME type
 * mapped to FileType by prefix or exact match, and a route path built as kApiBasePath plus the
 * route's name.
 */
#include "core/model/Enums.h"

namespace qb {

DeviceType deviceTypeFromName(QStringView name) {
  return enumFromName<DeviceType>(name).value_or(DeviceType::unknown);
}

FileType fileTypeFromMimeType(QStringView mimeType) {
  if (mimeType.startsWith(u"image/")) return FileType::image;
  if (mimeType.startsWith(u"video/")) return FileType::video;
  if (mimeType == u"application/pdf") return FileType::pdf;
  if (mimeType.startsWith(u"text/")) return FileType::text;
  if (mimeType == u"application/vnd.android.package-archive") return FileType::apk;
  return FileType::other;
}

QString apiRoutePath(ApiRoute route) { return QLatin1StringView(kApiBasePath) + enumName(route); }

}  // namespace qb
