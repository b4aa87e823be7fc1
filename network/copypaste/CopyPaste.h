#pragma once

// The copy and paste routes and their helpers: the receive session of a paste with uploads, the
// work after an inline paste, and the copy id that links a copy request to the paste that answers
// it. Sending a paste or a copy request is network/copypaste/SendClipboard.h.

#include "core/AppContainer.h"
#include "core/SettingsState.h"
#include "core/model/Clipboard.h"
#include "core/model/Device.h"
#include "core/model/ProtocolDtos.h"
#include "core/model/Sessions.h"
#include "network/copypaste/CopyPasteContext.h"
#include "network/server/PeerRoute.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace qb {

class ServerContext;
class TransferRoutes;

// The copy route (a peer asks for this device's clipboard) and the paste route (a peer sends its
// clipboard, inline or as uploads that open a receive session).
class CopyPasteRoutes : public PeerRouteFeature {
 public:
  // `transfers` watches the receive sessions that pastes open.
  CopyPasteRoutes(ServerContext& context, CopyPasteContext copyPaste, TransferRoutes& transfers);

  QList<PeerRoute> routes(const ServedDevice& self) override;

 private:
  QCoro::Task<HttpResponse> handleCopyRequest(std::shared_ptr<HttpRequest> request, qint64 bodyLimit);
  // A paste that passed the checks of its caller.
  struct AcceptedPaste {
    PasteRequestDto body;
    FavoriteDevice favorite;
    QString ip;
    QString sessionId;  // the awaited copy id when it answers one
    std::optional<QString> awaitedCopyId;
    SettingsState settings;
    QDateTime timestamp;  // local time
  };

  QCoro::Task<HttpResponse> handlePasteRequest(std::shared_ptr<HttpRequest> request, qint64 bodyLimit);
  // The refusal of a paste that asks for more parts or bytes than this device takes.
  static std::optional<HttpResponse> refuseOversized(const PasteRequestDto& body, const QList<FileDto>& parts);
  // Opens the receive session of a paste whose parts travel as uploads.
  HttpResponse openReceiveSession(const AcceptedPaste& paste, const QList<FileDto>& parts);
  // Answers an inline paste; the clipboard and the history follow the answer.
  HttpResponse receiveInline(const AcceptedPaste& paste);

  ServerContext& context_;
  CopyPasteContext copyPaste_;
  TransferRoutes& transfers_;
};

// The favourite as a device at `ip`.
Device favoriteAsDevice(const FavoriteDevice& favorite, const QString& ip);

// The text after the last slash or backslash, control characters replaced by "_".
QString lastPathComponent(const QString& name);

// What a paste request with uploads opens.
struct ReceiveSessionRequest {
  QString sessionId;
  PasteRequestDto request;
  QList<FileDto> partsToUpload;
  FavoriteDevice favorite;
  QString callerIp;
  QString historyPath;
  bool preserveFormatting = false;
  QDateTime timestamp;  // local time
};

// The new receive session: one ReceivingFile with a fresh token per part to upload. Every desired
// name is a single file name, or "<session id>/<file name>" for parts other than the text, HTML
// and image, so that every file lies inside the destination folder.
ReceiveSessionState newReceiveSession(const ReceiveSessionRequest& input);
// The server state with that session; none stays none.
std::optional<ServerState> buildReceiveSession(const std::optional<ServerState>& current,
                                               const ReceiveSessionState& session);

// After an inline paste has been answered: forgets the copy id that was awaited when it arrived
// (unless another has been recorded since), keeps the entry in the history when asked to, and puts
// it on the clipboard while the window is shown. A receive session is left alone.
QCoro::Task<void> finishInlinePaste(ServerContext& context, CopyPasteContext copyPaste, ClipboardEntry entry,
                                    std::optional<QString> awaitedCopyId, bool keepInHistory, QString deviceName);

// Records the copy id whose answering paste this device accepts; none forgets it.
void setExpectedCopyId(const ServerContext& context, std::optional<QString> copyId);

}  // namespace qb
