#pragma once

#include "core/model/Enums.h"
#include "core/model/Json.h"

#include <QString>

#include <optional>

namespace qb {

// A device seen on the network.
struct Device {
  QString ip;
  int port = 0;
  QString fingerprint;
  QString alias;
  std::optional<QString> deviceModel;
  DeviceType deviceType = DeviceType::unknown;

  static auto fields();
  bool operator==(const Device&) const = default;
  Json toJson() const;
  static Device fromJson(const Json& json);
  QString toString() const;
};

// A paired or saved device; stored under "devices" as one JSON text per device.
struct FavoriteDevice {
  QString id;  // the pairing id this device gave the favourite
  QString fingerprint;
  QString ip;
  int port = 0;
  QString alias;
  DeviceType deviceType = DeviceType::unknown;
  std::optional<QString> deviceModel;
  std::optional<QString> pairId;  // the pairing id the favourite gave this device
  bool allowCopy = true;
  bool allowPaste = true;
  bool hideDevice = false;
  std::optional<QString> editedAlias;

  static auto fields();
  bool operator==(const FavoriteDevice&) const = default;
  Json toJson() const;
  static FavoriteDevice fromJson(const Json& json);
  QString toString() const;
};

size_t qHash(const Device& device, size_t seed = 0) noexcept;
size_t qHash(const FavoriteDevice& device, size_t seed = 0) noexcept;

}  // namespace qb
