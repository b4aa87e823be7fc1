#pragma once

// Pairing in both directions: the pair request this device sends, and the pair route that asks
// the user on the pairing page.

#include "core/AppContainer.h"
#include "core/model/Device.h"
#include "network/pairing/PairingContext.h"
#include "network/server/PeerRoute.h"
#include "network/server/ServerNotifier.h"

#include <qcoro/qcorotask.h>

namespace qb {

// Asks `device` to pair; with `confirm`, the user is asked first while the window is shown. Every
// outcome ends in one network-log line and, while the window is shown, one message.
QCoro::Task<void> sendPairRequest(PairingContext context, Device device, bool confirm = true);

// The pair route: a peer asks to pair, and the user approves or declines on the pairing page.
class PairingRoutes : public PeerRouteFeature {
 public:
  PairingRoutes(ServerContext& context, PairingContext pairing);

  QList<PeerRoute> routes(const ServedDevice& self) override;

 private:
  QCoro::Task<HttpResponse> handlePairRequest(std::shared_ptr<HttpRequest> request, qint64 bodyLimit,
                                              ServedDevice self);

  ServerContext& context_;
  PairingContext pairing_;
};

// Answers the pending pairing request once; later calls, and calls without one, do nothing.
void respondToPairRequest(const ServerContext& context, bool approved);

// The name a message shows for a favourite: its edited alias, else its alias.
QString favoriteDisplayName(const FavoriteDevice& favorite);

}  // namespace qb
