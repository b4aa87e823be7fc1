#pragma once

// Sending this device's clipboard to a paired peer (the paste request and the uploads after it),
// and asking a paired peer for its clipboard (the copy request).

#include "core/model/Clipboard.h"
#include "core/model/Device.h"
#include "core/model/OrderedMap.h"
#include "core/model/Sessions.h"
#include "network/client/PeerClient.h"
#include "network/copypaste/CopyPasteContext.h"
#include "network/exchange/SendSideAccess.h"
#include "network/transfer/PastePreparation.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace qb {

// Upload progress is reported at most this often per file (plus the final 1).
inline constexpr qint64 kProgressIntervalMs = 100;

// Pastes the clipboard onto `target`: the image alone, else the text and (with formatting kept)
// the HTML; long parts travel as files in the history folder. `copyId` is set when this answers
// the peer's copy request: then success and "nothing to send" stay silent, failures are shown.
QCoro::Task<void> sendClipboard(SendContext context, ClipboardState clipboard, std::optional<FavoriteDevice> favorite,
                                Device target, std::optional<QString> copyId = std::nullopt);

// Uploads the parts that got a token, one after another, each streamed from its file or, for a
// part in `bodies`, from those bytes.
QCoro::Task<void> uploadFiles(SendContext context, QString sessionId, std::shared_ptr<PeerClient> client,
                              Device target, OrderedMap<QString, SendingFile> files, bool answersCopy,
                              QHash<QString, QByteArray> bodies = {});

// Stops the outgoing session here and tells the receiver (not waited for).
void sendCancel(const SendContext& context, const QString& sessionId);

// Asks `target` for its clipboard; the peer answers with a paste.
QCoro::Task<void> sendCopyRequest(SendContext context, std::optional<FavoriteDevice> favorite, Device target);

// The sending side that the receiving routes reach.
class ContainerSendSide : public SendSideAccess {
 public:
  explicit ContainerSendSide(SendContext context);

  void sendClipboard(ClipboardState clipboard, FavoriteDevice favorite, Device target,
                     std::optional<QString> copyId) override;
  std::optional<SendSessionState> sendSessionByRemoteId(const QString& remoteSessionId) override;
  void cancelSendSession(const QString& sessionId) override;
  void setTransferProgress(const QString& sessionId, const QString& fileId, double progress) override;
  void removeTransferProgress(const QString& sessionId) override;

 private:
  SendContext context_;
};

}  // namespace qb
