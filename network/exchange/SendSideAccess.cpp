/*
 * Builds the container-backed send side that the receiving routes use.
 */
#include "network/exchange/SendSideAccess.h"

#include "network/send/SendClipboard.h"

namespace qb {

std::shared_ptr<SendSideAccess> containerSendSide(AppContainer& container) {
  return std::make_shared<ContainerSendSide>(container);
}

}  // namespace qb
