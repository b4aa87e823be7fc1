#pragma once

#include "core/model/DateTime.h"
#include "core/model/Device.h"
#include "core/model/Json.h"
#include "core/model/OrderedMap.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace qb {

// One line of the network log; kept in memory only.
struct LogEntry {
  DateTime timestamp;
  QString log;

  static auto fields();
  bool operator==(const LogEntry&) const = default;
  Json toJson() const;
  static LogEntry fromJson(const Json& json);
  QString toString() const;
};

// This device's identity, kept under the settings keys "key", "cert" and "fingerprint".
struct StoredSecurityContext {
  QString privateKey;       // PEM
  QString certificate;      // PEM
  QString certificateHash;  // the fingerprint

  static auto fields();
  bool operator==(const StoredSecurityContext&) const = default;
  // The key itself is never shown.
  QString toString() const;
};

// This machine's local addresses.
struct NetworkState {
  QStringList localIps;
  bool initialized = false;  // true once the addresses were read

  static auto fields();
  bool operator==(const NetworkState&) const = default;
  Json toJson() const;
  static NetworkState fromJson(const Json& json);
  QString toString() const;
};

// The devices found on the network.
struct NearbyDevicesState {
  QSet<QString> runningIps;              // addresses being probed now
  OrderedMap<QString, Device> devices;   // keyed by the device's ip
  bool scanningNow = false;

  static auto fields();
  bool operator==(const NearbyDevicesState&) const = default;
  Json toJson() const;
  static NearbyDevicesState fromJson(const Json& json);
  QString toString() const;
};

}  // namespace qb
