#include "network/exchange/SendSideAccess.h"

namespace qb {

namespace {

// Until the sending side is linked in: no outgoing transfers, copy requests answered with nothing.
class NoSendSide : public SendSideAccess {
 public:
  void sendClipboard(ClipboardState, FavoriteDevice, Device, std::optional<QString>) override {}
  std::optional<SendSessionState> sendSessionByRemoteId(const QString&) override { return std::nullopt; }
  void cancelSendSession(const QString&) override {}
  void setTransferProgress(const QString&, const QString&, double) override {}
  void removeTransferProgress(const QString&) override {}
};

}  // namespace

std::shared_ptr<SendSideAccess> containerSendSide(AppContainer&) { return std::make_shared<NoSendSide>(); }

}  // namespace qb
