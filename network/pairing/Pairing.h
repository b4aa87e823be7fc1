#pragma once

// Pairing: the client side of the pair request. The server side is PeerRouteHandlers'
// handlePairRequest and respondToPairRequest (network/server/PeerRoutes.h).

#include "core/AppContainer.h"
#include "core/model/Device.h"
#include "network/exchange/ExchangeContext.h"

#include <qcoro/qcorotask.h>

namespace qb {

// Asks `device` to pair; with `confirm`, the user is asked first while the window is shown. Every
// outcome ends in one network-log line and, while the window is shown, one message.
QCoro::Task<void> sendPairRequest(ExchangeContext context, Device device, bool confirm = true);
QCoro::Task<void> sendPairRequest(AppContainer& container, Device device, bool confirm = true);
// sendPairRequest with confirmation.
QCoro::Task<void> sendPairConfirmed(AppContainer& container, Device device);

// The name a message shows for a favourite: its edited alias, else its alias.
QString favoriteDisplayName(const FavoriteDevice& favorite);

}  // namespace qb
