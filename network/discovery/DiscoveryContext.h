#pragma once

// What discovery needs from the rest of the program. The container wiring
// (DiscoveryProviders.cpp) fills it from the settings, server, identity, favourites, network log
// and peer client; tests fill it with fakes.

#include "core/Settings.h"
#include "core/model/Device.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qb {

struct DiscoverySettings {
  int port = settings::port.fallback;
  bool multicastScan = settings::multicastScan.fallback;
  QString multicastGroup = settings::multicastGroup.fallback;
  std::optional<int> multicastPort = settings::multicastPort.fallback;
  bool fullNetScan = settings::fullNetScan.fallback;
  std::optional<QString> scanIpRange = settings::scanIpRange.fallback;

  // The UDP port of listener and announcements: multicastPort, else the HTTPS port.
  int udpPort() const { return multicastPort.value_or(port); }
};

struct RunningServer {
  QString alias;
  int port = 0;
};

struct DiscoveryContext {
  std::function<DiscoverySettings()> settings;
  // The running server, none while it is stopped.
  std::function<std::optional<RunningServer>()> server;
  std::function<QString()> ownFingerprint;
  std::function<QStringList()> localIps;
  std::function<QList<FavoriteDevice>()> favorites;
  std::function<QCoro::Task<void>(QString fingerprint, QString alias, QString ip, int port)> updateFavoriteAddress;
  std::function<void(const QString& line)> addLogLine;
  // The info probe; none on any failure. `expectedFingerprint` none: accept the certificate whose
  // fingerprint the answer itself names.
  std::function<QCoro::Task<std::optional<Device>>(bool announce, QString ip, int port,
                                                   std::optional<QString> expectedFingerprint)>
      fetchDeviceInfo;
  // The hello request; logs its own lines, none on failure.
  std::function<QCoro::Task<std::optional<Device>>(QString ip, int port, std::optional<QString> expectedFingerprint)>
      sendHello;
};

}  // namespace qb
