#pragma once

// What the copy and paste routes, and sending this device's clipboard, use beside the exchange's
// common part.

#include "clipboard/ClipboardOperations.h"
#include "core/model/Clipboard.h"
#include "core/model/Device.h"
#include "network/client/PeerClient.h"
#include "network/exchange/ExchangeBase.h"

#include <QList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace qb {

class ClipboardUiContext;
class SendSessionsNotifier;
class SendSideAccess;
class TransferProgressNotifier;

// The routes: who may copy and paste, this device's clipboard, the answer to a copy request, and
// where a pasted entry goes.
struct CopyPasteContext : ExchangeBase {
  std::function<QList<FavoriteDevice>()> favorites;
  std::function<ClipboardState()> clipboard;
  // The paste that answers a peer's copy request.
  std::function<SendSideAccess&()> sendSide;
  // Puts a received entry on the clipboard and says so with `message` on `ui`.
  std::function<QCoro::Task<void>(ClipboardEntry entry, std::shared_ptr<ClipboardUiContext> ui, QString message)>
      copyToClipboard;
  // Adds an entry to the history; throws when that fails.
  std::function<QCoro::Task<void>(ClipboardEntry entry)> addHistoryEntry;
};

// Sending: the paste and copy requests, the uploads and the cancel.
struct SendContext : ExchangeBase {
  // The client of pair, copy, paste and upload, and the one of cancel.
  std::function<std::shared_ptr<PeerClient>()> longClient;
  std::function<std::shared_ptr<PeerClient>()> shortClient;
  // The message for a request that reached no peer: `error` while `device` still answers, else
  // that `shownName` is offline.
  std::function<QCoro::Task<void>(Device device, QString error, QString shownName)> showUnreachable;
  // The text-editing dialog over an empty clipboard.
  std::function<QCoro::Task<void>()> editEmptyClipboard;
  // Adds an entry to the history; throws when that fails.
  std::function<QCoro::Task<void>(ClipboardEntry entry)> addHistoryEntry;
  // The outgoing sessions and the progress of their uploads.
  std::function<SendSessionsNotifier&()> sessions;
  std::function<TransferProgressNotifier&()> progress;
  // The pair request; with `confirm`, the user is asked first.
  std::function<QCoro::Task<void>(Device device, bool confirm)> pair;
  // The receiving side: the sender of the transfer under way, the copy id whose answering paste
  // is accepted, and the local cancel of the transfer.
  std::function<std::optional<Device>()> receivingFrom;
  std::function<std::optional<QString>()> expectedCopyId;
  std::function<void(std::optional<QString> copyId)> setExpectedCopyId;
  std::function<void()> cancelReceiving;
};

}  // namespace qb
