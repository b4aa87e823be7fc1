#pragma once

// Pairing in both directions: the pair request this device sends, and the pair route that asks
// the user on the pairing page.

#include "core/AppContainer.h"
#include "core/model/Device.h"
#include "core/model/ProtocolDtos.h"
#include "network/pairing/PairingContext.h"
#include "network/server/PeerRoute.h"
#include "network/server/ServerNotifier.h"

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace qb {

class BoolChannel;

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
  // The answer to a request that cannot be asked now or not at all; none when the user is asked.
  std::optional<HttpResponse> refuse(const HttpRequest& request, const PairDto& body,
                                     const std::optional<FavoriteDevice>& existing) const;
  // Marks the request from `requester` as the pending one; its answer arrives on the channel.
  std::shared_ptr<BoolChannel> holdRequest(const QString& requester);
  // Forgets the pending request when it is still this one.
  void releaseRequest(const std::shared_ptr<BoolChannel>& channel);
  // Shows the pairing page while the requester waits: true when the user approved.
  QCoro::Task<bool> askUser(std::shared_ptr<HttpRequest> request, FavoriteDevice candidate,
                            std::shared_ptr<BoolChannel> channel);

  ServerContext& context_;
  PairingContext pairing_;
};

// Answers the pending pairing request once; later calls, and calls without one, do nothing.
void respondToPairRequest(const ServerContext& context, bool approved);

// The name a message shows for a favourite: its edited alias, else its alias.
QString favoriteDisplayName(const FavoriteDevice& favorite);

}  // namespace qb
