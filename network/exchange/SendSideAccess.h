#pragma once

// What the receiving routes need of this device's sending side: the answer to an accepted copy
// request, the outgoing transfers that a peer may cancel, and the transfer progress.

#include "core/model/Clipboard.h"
#include "core/model/Device.h"
#include "core/model/Sessions.h"

#include <QString>

#include <memory>
#include <optional>

namespace qb {

class SendSideAccess {
 public:
  virtual ~SendSideAccess() = default;

  // Starts sending `clipboard` to `target` as the answer to copy request `copyId` (not awaited).
  virtual void sendClipboard(ClipboardState clipboard, FavoriteDevice favorite, Device target,
                             std::optional<QString> copyId) = 0;
  // The first outgoing session whose remoteSessionId is `remoteSessionId`.
  virtual std::optional<SendSessionState> sendSessionByRemoteId(const QString& remoteSessionId) = 0;
  // The receiver cancelled the outgoing session `sessionId`.
  virtual void cancelSendSession(const QString& sessionId) = 0;

  virtual void setTransferProgress(const QString& sessionId, const QString& fileId, double progress) = 0;
  virtual void removeTransferProgress(const QString& sessionId) = 0;
};

}  // namespace qb
