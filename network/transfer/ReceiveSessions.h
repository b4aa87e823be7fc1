#pragma once

// The receive side of transfers: the upload and cancel routes, and the end and completion of a
// receive session.

#include "core/model/Clipboard.h"
#include "core/model/Sessions.h"
#include "network/transfer/TransferContext.h"
#include "network/server/PeerRoute.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

class QTimer;

namespace qb {

class ServerContext;

// The upload route (a part of the receive session that a paste opened) and the cancel route (the
// peer stops a transfer in either direction). A receive session whose parts make no progress for
// the idle time-out is cancelled.
class TransferRoutes : public PeerRouteFeature {
 public:
  TransferRoutes(ServerContext& context, TransferContext transfer, int receiveIdleTimeoutMs);
  ~TransferRoutes() override;

  QList<PeerRoute> routes(const ServedDevice& self) override;

  // The receive session saw activity (it opened, or a part's bytes arrived).
  void noteReceiveActivity();

 private:
  // An upload that passed its checks: the part of the receive session it fills.
  struct AcceptedUpload {
    QString sessionId;
    QString partId;
    ReceivingFile part;
    QString destination;
    bool isTextPart = false;
  };
  // The part's file once saved, else why not.
  struct SavedUpload {
    std::optional<QString> path;
    std::exception_ptr failure;
    bool tooLarge = false;  // the body was longer than the part's declared size
  };

  QCoro::Task<HttpResponse> handleUploadRequest(std::shared_ptr<HttpRequest> request);
  // The refusal of an upload that does not belong to the receive session, else the part it fills,
  // marked as being received.
  std::variant<HttpResponse, AcceptedUpload> acceptUpload(const HttpRequest& request, const QString& ip);
  // Saves the body to the part's file; once `alive` is null, touches nothing of these routes.
  QCoro::Task<SavedUpload> saveUpload(std::shared_ptr<HttpRequest> request, AcceptedUpload upload,
                                      QPointer<QObject> alive);
  // Records the part as finished or failed; false when the session left the sending state meanwhile.
  bool recordUpload(const AcceptedUpload& upload, const SavedUpload& saved);
  // Completes the session when this was its last part: the entry it received.
  std::optional<ClipboardEntry> completeIfLast(const QString& sessionId);
  QCoro::Task<HttpResponse> handleCancelRequest(std::shared_ptr<HttpRequest> request);
  void checkReceiveIdle();

  ServerContext& context_;
  TransferContext transfer_;
  int receiveIdleTimeoutMs_;
  qint64 receiveActivityMs_ = 0;
  std::unique_ptr<QTimer> receiveWatch_;
  // A child of the server's notifier, deleted with these routes: null once either is gone, so that
  // an upload still being read then touches nothing of them.
  QPointer<QObject> guard_;
};

// The local user cancels the incoming transfer.
void cancelReceiveSession(const ServerContext& context, const TransferContext& transfer);

// Ends the receive session (its progress is dropped) and forgets the awaited copy id.
void endReceiveSession(const ServerContext& context, const TransferContext& transfer);

// What a completed session puts on the clipboard, made ready before the last upload is answered:
// the prepared entry, or why there is none (an image's problem, else the failure's text).
struct ReceivedContent {
  std::optional<PreparedEntry> prepared;
  std::optional<platform::ImageProblem> problem;
  QString detail;
};

// The work after the last part: ends the session and, while the window is shown, closes every
// page above the first and puts the entry on the clipboard, or says why it cannot; then adds the
// entry to the history when `keepInHistory`.
QCoro::Task<void> finishReceiveSession(ServerContext& context, TransferContext transfer, ClipboardEntry entry,
                                       ReceivedContent content, bool keepInHistory);

// The UTF-8 text of the first bytes of a file, read as the session's text: an incomplete
// character cut off at the end of a longer file is dropped; none when the bytes are not UTF-8.
std::optional<QString> decodeTextPrefix(const QByteArray& bytes, bool truncated);

inline constexpr qint64 kTextPrefixBytes = 512;

// The bytes of a part that count as progress against the idle time-out: an upload must bring at
// least this many in each idle period (1 KiB/s at 60 s) or the session ends.
inline constexpr qint64 kReceiveProgressBytes = 64 * 1024;

// What one paste may ask this device to receive: at most this many parts, and in all no more
// than the history folder's disk has free, less this margin.
inline constexpr int kMaxPasteParts = 1000;
inline constexpr qint64 kFreeSpaceMarginBytes = 8 * 1024 * 1024;

// Adds a received entry (unless empty) to the history; a failure is logged and shown to the user.
QCoro::Task<void> addReceivedToHistory(ExchangeBase context,
                                       std::function<QCoro::Task<void>(ClipboardEntry entry)> addHistoryEntry,
                                       ClipboardEntry entry);

// The bytes free on the disk of `folder` (or of its nearest existing parent); none when unknown.
std::optional<qint64> freeSpaceFor(const QString& folder);

}  // namespace qb
