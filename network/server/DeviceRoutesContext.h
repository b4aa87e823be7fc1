#pragma once

// What the device's own routes (info, hello, notify, show), and this device's description in the
// answers of every route, use of the rest of the program. The network root fills it in
// (network/ExchangeWiring.h); tests fill in what they need.

#include "core/Platform.h"
#include "core/model/Device.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

namespace qb {

class AnnouncementGate;
class NearbyDevicesNotifier;

struct DeviceRoutesContext {
  std::function<void(const QString& line)> addLogLine;
  std::function<DeviceInfo()> deviceInfo;
  std::function<QList<FavoriteDevice>()> favorites;
  std::function<QCoro::Task<void>(QString fingerprint, QString alias, QString ip, int port)> updateFavoriteAddress;
  std::function<NearbyDevicesNotifier&()> nearby;
  // The limits that info requests that announce pass.
  std::function<AnnouncementGate&()> announcers;
  // Brings the window to the front for a second start of the program.
  std::function<QCoro::Task<void>()> showWindow;
};

}  // namespace qb
