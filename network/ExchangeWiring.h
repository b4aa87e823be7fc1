#pragma once

// The container's side of the exchange: each feature's context filled in from the container's
// providers, the sending side, and the sending and pairing entry points that the interface calls.

#include "core/AppContainer.h"
#include "core/model/Clipboard.h"
#include "core/model/Device.h"
#include "core/model/OrderedMap.h"
#include "core/model/Sessions.h"
#include "network/copypaste/CopyPasteContext.h"
#include "network/exchange/SendSideAccess.h"
#include "network/pairing/PairingContext.h"
#include "network/server/DeviceRoutesContext.h"
#include "network/transfer/TransferContext.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace qb {

PairingContext containerPairingContext(AppContainer& container);
CopyPasteContext containerCopyPasteContext(AppContainer& container);
SendContext containerSendContext(AppContainer& container);
TransferContext containerTransferContext(AppContainer& container);
DeviceRoutesContext containerDeviceRoutesContext(AppContainer& container);

// The sending side that the receiving routes reach.
extern const Provider<SendSideAccess> sendSideProvider;

// Asks `device` to pair; with `confirm`, the user is asked first while the window is shown.
QCoro::Task<void> sendPairRequest(AppContainer& container, Device device, bool confirm = true);
// sendPairRequest with confirmation.
QCoro::Task<void> sendPairConfirmed(AppContainer& container, Device device);

// Sending with the container's send context (network/copypaste/SendClipboard.h).
QCoro::Task<void> sendClipboard(AppContainer& container, ClipboardState clipboard,
                                std::optional<FavoriteDevice> favorite, Device target,
                                std::optional<QString> copyId = std::nullopt);
QCoro::Task<void> uploadFiles(AppContainer& container, QString sessionId, std::shared_ptr<PeerClient> client,
                              Device target, OrderedMap<QString, SendingFile> files, bool answersCopy);
void sendCancel(AppContainer& container, const QString& sessionId);
QCoro::Task<void> sendCopyRequest(AppContainer& container, std::optional<FavoriteDevice> favorite, Device target);

}  // namespace qb
