#pragma once

// What pairing uses beside the exchange's common part: this device, its favourites and the long
// client.

#include "core/Platform.h"
#include "core/model/Device.h"
#include "network/client/PeerClient.h"
#include "network/exchange/ExchangeBase.h"

#include <QList>

#include <qcoro/qcorotask.h>

#include <memory>

namespace qb {

class OutgoingPairingsNotifier;

struct PairingContext : ExchangeBase {
  std::function<DeviceInfo()> deviceInfo;
  // This device as peers see it (address, port and alias of the running server).
  std::function<Device()> thisDevice;
  std::function<QList<FavoriteDevice>()> favorites;
  // Stores the favourite (replacing one with the same fingerprint); throws when that fails.
  std::function<QCoro::Task<void>(FavoriteDevice favorite)> saveFavorite;
  // The client of the pair request.
  std::function<std::shared_ptr<PeerClient>()> longClient;
  // The message for a request that reached no peer: `error` while `device` still answers, else
  // that `shownName` is offline.
  std::function<QCoro::Task<void>(Device device, QString error, QString shownName)> showUnreachable;
  // The pair requests sent and waiting for their answer.
  std::function<OutgoingPairingsNotifier&()> pairings;
};

}  // namespace qb
