#pragma once

// The platform the program is built for, fixed at build time, and this machine's description.

#include <QString>
#include <QtGlobal>

#include <initializer_list>

#include "core/model/Enums.h"

// GNU dialects predefine `linux` as a macro; it would rename Platform::linux.
#ifdef linux
#undef linux
#endif

namespace qb {

enum class Platform { android, iOS, linux, macOS, windows };

constexpr Platform currentPlatform() {
#if defined(Q_OS_WIN)
  return Platform::windows;
#elif defined(Q_OS_ANDROID)
  return Platform::android;
#elif defined(Q_OS_IOS)
  return Platform::iOS;
#elif defined(Q_OS_MACOS)
  return Platform::macOS;
#else
  return Platform::linux;
#endif
}

constexpr bool isPlatformIn(std::initializer_list<Platform> platforms) {
  for (Platform p : platforms) {
    if (p == currentPlatform()) return true;
  }
  return false;
}

constexpr bool isDesktop() { return isPlatformIn({Platform::linux, Platform::windows, Platform::macOS}); }
constexpr bool isMobilePlatform() { return isPlatformIn({Platform::android, Platform::iOS}); }

// This machine's description: its device type and model.
struct DeviceInfo {
  DeviceType deviceType = DeviceType::unknown;
  QString deviceModel;

  bool operator==(const DeviceInfo&) const = default;
  QString toString() const;
};

// The device type of the platform built for: windows, linux or mac.
DeviceType platformDeviceType();

// The platform's description: (windows, "Windows") on Windows, (linux, "Linux") on Linux,
// (mac, "macOS") on macOS.
DeviceInfo rawDeviceInfo();

}  // namespace qb
