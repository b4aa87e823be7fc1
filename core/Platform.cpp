/*
 * Maps the platform fixed at build time to a device type and to a machine description whose model
 * is a fixed name per platform, and formats that description as text.
 */
#include "core/Platform.h"

namespace qb {

QString DeviceInfo::toString() const {
  // The qualified qb::toString is needed because the unqualified name would find this member
  // function first.
  return QStringLiteral("DeviceInfo(deviceType: %1, deviceModel: %2)").arg(qb::toString(deviceType), deviceModel);
}

DeviceType platformDeviceType() {
  switch (currentPlatform()) {
    case Platform::windows: return DeviceType::windows;
    case Platform::linux: return DeviceType::linux;
    case Platform::macOS: return DeviceType::mac;
    case Platform::android: return DeviceType::android;
    case Platform::iOS: return DeviceType::ios;
  }
  // Only a value outside the listed enumerators reaches here.
  return DeviceType::unknown;
}

DeviceInfo rawDeviceInfo() {
  switch (currentPlatform()) {
    case Platform::windows: return {DeviceType::windows, QStringLiteral("Windows")};
    case Platform::linux: return {DeviceType::linux, QStringLiteral("Linux")};
    case Platform::macOS: return {DeviceType::mac, QStringLiteral("macOS")};
    case Platform::android: return {DeviceType::android, QStringLiteral("Android")};
    case Platform::iOS: return {DeviceType::ios, QStringLiteral("iOS")};
  }
  // An empty description: unknown type and empty model.
  return {};
}

}  // namespace qb
