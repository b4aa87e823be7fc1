#pragma once

// What the receiving side of the transfers uses beside the exchange's common part.

#include "clipboard/ClipboardOperations.h"
#include "core/model/Clipboard.h"
#include "core/model/Device.h"
#include "network/client/PeerClient.h"
#include "network/exchange/ExchangeBase.h"

#include <QList>

#include <qcoro/qcorotask.h>

#include <memory>

namespace qb {

class SendSideAccess;

struct TransferContext : ExchangeBase {
  // The client of the cancel sent to the sender.
  std::function<std::shared_ptr<PeerClient>()> shortClient;
  // The outgoing transfers that a peer may cancel, and the progress of transfers in both
  // directions.
  std::function<SendSideAccess&()> sendSide;
  // Makes a received entry ready for the clipboard (its files read, its image decoded on a
  // worker); throws platform::ClipboardImageError or std::runtime_error as
  // prepareEntryForClipboard does.
  std::function<QCoro::Task<PreparedEntry>(ClipboardEntry entry)> prepareClipboard;
  // Puts a prepared entry on the clipboard; false when nothing was written. Throws ClipboardError.
  std::function<bool(const PreparedEntry& prepared)> writeClipboard;
  // The paired devices, whose user-given names announce what they sent.
  std::function<QList<FavoriteDevice>()> favorites;
  // Adds an entry to the history; throws when that fails.
  std::function<QCoro::Task<void>(ClipboardEntry entry)> addHistoryEntry;
};

}  // namespace qb
