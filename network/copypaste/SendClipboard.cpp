/*
 * The sending side of copy and paste. sendClipboard first requires a paired favourite, then offers
 * to cancel a running paste to the same address, puts a waiting outgoing session and runs the
 * paste. runPaste writes the parts to disk with prepareParts, sends /PASTE with postPaste, may add
 * the entry to the history, and then uploads the parts the receiver gave tokens to. uploadFiles
 * streams those parts one at a time through uploadPart and ends with finishUploads. The files
 * written are deleted at the end unless the history took them. sendCopyRequest records the
 * expected copy id before /COPY, so the peer's answering paste is accepted. After each await,
 * `context.alive` decides whether anything may still be touched.
 */
#include "network/copypaste/SendClipboard.h"

#include "core/FileNames.h"
#include "core/model/Json.h"
#include "network/client/PeerRequests.h"
#include "network/exchange/ExchangeIds.h"
#include "network/pairing/Pairing.h"
#include "network/transfer/SendSessions.h"
#include "network/exchange/PeerUi.h"
#include "texts/TextCatalog.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <chrono>

namespace qb {

namespace {

using namespace std::chrono_literals;

// The message of a failed paste or copy request, shown also when the paste answers a copy.
QCoro::Task<void> showRequestFailure(SendContext context, PeerCall call, Device target, QString deviceName,
                                     bool isCopy) {
  const PeerFailure& what = call.what;
  // Only failures marked `fromClient` are shown; any other failure ends here silently.
  if (!what.fromClient) co_return;
  const QString& error = call.error;
  const TextCatalog& t = context.texts();
  // The HTTP status is tested before the failure kind. A 401 also asks for pairing again after two
  // seconds, provided the exchange still lives.
  if (what.status == 401) {
    context.ui().showError(t.transfer.devicesNotPaired(deviceName));
    QTimer::singleShot(2s, [context, target] {
      if (context.alive) context.pair(target, true);
    });
  } else if (what.status == 403) {
    context.ui().showError(isCopy ? t.transfer.noCopyPermission(deviceName) : t.transfer.noPastePermission(deviceName));
  } else if (what.status == 409) {
    context.ui().showError(t.transfer.busyWithAnotherRequest(deviceName));
  } else if (what.kind == PeerFailureKind::connection) {
    co_await context.showUnreachable(target, error, deviceName);
  } else {
    context.ui().showError(error);
  }
}

// One paste to a peer as its steps see it.
struct OutgoingPaste {
  QString sessionId;
  // Milliseconds since the epoch. It is passed to preparePaste and becomes the history entry's
  // timestamp.
  qint64 startTime = 0;
  FavoriteDevice favorite;
  Device target;
  std::optional<QString> copyId;  // set when this answers the peer's copy request
  // The same token is stored in the outgoing session, so sendCancel can abort the /PASTE call
  // while it runs.
  std::shared_ptr<CancelToken> cancelToken;
  // This is a copy taken when the paste started, so a settings change during the paste does not
  // affect it.
  SettingsState settings;  // as the paste started

  bool answersCopy() const { return copyId.has_value(); }
  QString deviceName() const { return favoriteDisplayName(favorite); }
};

// What the end of a paste cleans up: the files written, unless the history took them.
struct PasteOutcome {
  PasteFiles files;
  // When true, the history owns the written files and they are not deleted.
  bool historyAdded = false;
};

// The receiver's answer to the paste request: the parts it wants uploaded; none for a 204.
struct PasteAnswer {
  std::optional<PasteResponseDto> response;

  // There are no uploads for a 204 answer, and none when the receiver asked for no files.
  bool wantsUploads() const { return response && !response->files.isEmpty(); }
};

// The parts on disk, or none when there is nothing to send (the user is told unless this
// answers a copy). What is written is recorded in `files` even when this throws.
QCoro::Task<std::optional<PastePlan>> prepareParts(const SendContext& context, const OutgoingPaste& paste,
                                                   ClipboardState clipboard, PasteFiles& files) {
  const TextCatalog& t = context.texts();
  // File lists are not sent. The user is told only when the paste was the user's own, not when it
  // answers a peer's copy request.
  if (!clipboard.files.isEmpty()) {
    if (!paste.answersCopy()) context.ui().showError(t.clipboardTab.filesNotSupported);
    co_return std::nullopt;
  }
  PastePlan plan = co_await preparePaste(std::move(clipboard), paste.settings.historyPath,
                                         paste.settings.preserveFormatting, paste.startTime, &files);
  // The disk work may outlast the exchange, so `alive` is checked before anything else is touched.
  if (!context.alive) co_return std::nullopt;
  if (plan.parts.isEmpty()) {
    if (!paste.answersCopy()) {
      // The action keeps its own copy of the function, so it does not refer to `context` when
      // clicked later.
      const std::function<QCoro::Task<void>()> edit = context.editEmptyClipboard;
      context.ui().showMessageWithAction(t.clipboardTab.clipboardIsEmpty, t.clipboardTab.text, [edit] { edit(); });
    }
    co_return std::nullopt;
  }
  co_return plan;
}

// Sends the paste request; none when it failed (the user is told).
QCoro::Task<std::optional<PasteAnswer>> postPaste(const SendContext& context, const OutgoingPaste& paste,
                                                  const PastePlan& plan, std::shared_ptr<PeerClient> client) {
  // The session switches from waiting to sending and lists the parts before the request, so
  // progress and cancel already see them.
  context.sessions().update(paste.sessionId, [&](SendSessionState& s) {
    s.status = SessionStatus::sending;
    s.files = plan.parts;
  });
  PasteRequestDto body;
  // sendClipboard has already required a pair id, so the empty fallback does not occur on this
  // path.
  body.pairId = paste.favorite.pairId.value_or(QString());
  body.copyId = paste.copyId;
  body.textId = plan.textId;
  body.htmlId = plan.htmlId;
  body.imageId = plan.imageId;
  for (const auto& [id, part] : plan.parts) body.files.insert(id, part.file);

  PeerCall call = co_await callPeer(std::move(client), context.addLogLine, ApiRoute::paste, QStringLiteral("/PASTE"),
                                    paste.target, body.toJson(), QStringLiteral("[TCP] Error /PASTE %1: %2"),
                                    paste.cancelToken);
  if (!context.alive) co_return std::nullopt;
  if (call.failure) {
    co_await showRequestFailure(context, std::move(call), paste.target, paste.deviceName(), false);
    co_return std::nullopt;
  }
  const PeerResponse& response = *call.response;
  // A 204 means the receiver took everything inline, so there is nothing to upload.
  if (response.status == 204) co_return PasteAnswer{};
  PasteAnswer answer;
  try {
    // An already parsed JSON value is used if present; otherwise the body text is parsed. Anything
    // that is not a JSON object is logged and shown.
    const std::optional<Json> json = response.json ? response.json : parseJsonText(response.body);
    if (!json || !json->is_object()) throw std::runtime_error("The answer is no JSON object");
    answer.response = PasteResponseDto::fromJson(*json);
  } catch (const std::exception& e) {
    const QString text = peerErrorText(e);
    context.addLogLine(QStringLiteral("[TCP] Error parsing /PASTE response: %1").arg(text));
    context.ui().showError(text);
    co_return std::nullopt;
  }
  // The receiver's session id is stored so the uploads and a cancel can name it, and so
  // sendSessionByRemoteId can find this session.
  context.sessions().update(paste.sessionId, [&](SendSessionState& s) { s.remoteSessionId = answer.response->sessionId; });
  co_return answer;
}

// Keeps the sent entry in the history; true once the history holds its files.
QCoro::Task<bool> addSentToHistory(const SendContext& context, const OutgoingPaste& paste, const PasteFiles& files) {
  ClipboardEntry entry;
  entry.id = paste.sessionId;
  entry.text = files.historyText;
  entry.textFile = files.textFile;
  entry.html = files.inlineHtml;
  entry.htmlFile = files.htmlFile;
  entry.imageFile = files.imageFile;
  entry.timestamp = DateTime::fromMSecsSinceEpoch(paste.startTime);
  entry.fingerprint = paste.favorite.fingerprint;
  entry.alias = paste.favorite.alias;
  entry.pasted = true;
  co_await context.addHistoryEntry(entry);
  // If addHistoryEntry throws, the exception reaches runPaste, `historyAdded` stays false and the
  // files are deleted. If the exchange went during the save, this also returns false.
  co_return !context.alive.isNull();
}

// Uploads the parts the receiver gave a token; the others are skipped.
QCoro::Task<void> uploadAnswered(const SendContext& context, const OutgoingPaste& paste,
                                 const PastePlan& plan, const PasteResponseDto& answer,
                                 std::shared_ptr<PeerClient> client) {
  const OrderedMap<QString, SendingFile>& parts = plan.parts;
  // Each part is given the token the answer holds for its id. A part without a token is marked
  // skipped, and uploadFiles passes over it.
  OrderedMap<QString, SendingFile> withTokens = parts;
  for (const auto& [id, part] : parts) {
    SendingFile* file = withTokens.find(id);
    file->token = answer.files.value(id);
    if (!file->token) file->status = FileStatus::skipped;
  }
  context.sessions().update(paste.sessionId, [&](SendSessionState& s) {
    s.status = SessionStatus::sending;
    s.files = withTokens;
  });
  co_await uploadFiles(context, paste.sessionId, std::move(client), paste.target, withTokens, paste.answersCopy(),
                       plan.bodies);
}

// The paste's steps after its session was put. A failure is logged; the outcome says what the
// end of the paste cleans up.
QCoro::Task<PasteOutcome> runPaste(SendContext context, OutgoingPaste paste, ClipboardState clipboard) {
  PasteOutcome outcome;
  try {
    // A secret is sent, never kept: without the entry its files are removed at the end, too.
    const bool keep = paste.settings.saveHistory && !clipboard.secret;
    const std::optional<PastePlan> plan = co_await prepareParts(context, paste, std::move(clipboard), outcome.files);
    if (!plan) co_return outcome;
    const std::shared_ptr<PeerClient> client = context.longClient();
    const std::optional<PasteAnswer> answer = co_await postPaste(context, paste, *plan, client);
    if (!answer) co_return outcome;
    // Without uploads the paste is over: the user learns it before this side's history is written.
    if (!answer->wantsUploads() && !paste.answersCopy())
      context.ui().showInfo(context.texts().transfer.pastedToClipboard(paste.deviceName()));
    if (keep) {
      outcome.historyAdded = co_await addSentToHistory(context, paste, outcome.files);
      if (!context.alive) co_return outcome;
    }
    // Uploads begin only after the history entry was written.
    if (answer->wantsUploads()) co_await uploadAnswered(context, paste, *plan, *answer->response, client);
  } catch (const std::exception& e) {
    if (context.alive)
      context.addLogLine(
          QStringLiteral("[TCP] Error /PASTE %1: %2").arg(paste.target.alias, QString::fromUtf8(e.what())));
  } catch (...) {
  }
  co_return outcome;
}

// Offers to cancel a paste to the same device that is still under way; true when there is one.
QCoro::Task<bool> offerCancelOfRunning(const SendContext& context, const FavoriteDevice& favorite,
                                       const Device& target) {
  // Sessions are matched by the target's IP address only, and only the first match is considered.
  // The result is true even when the user declines or dismisses the dialog (nullopt), so no new
  // paste starts.
  for (const auto& [id, running] : context.sessions().state()) {
    if (running.target.ip != target.ip) continue;
    const QString runningId = id;
    const QString name = favoriteDisplayName(favorite);
    const std::optional<bool> confirmed = co_await context.ui().confirm(context.texts().transferCancel.cancelPasteQuestion);
    if (!context.alive || confirmed != true) co_return true;
    sendCancel(context, runningId);
    context.ui().showInfo(context.texts().transferCancel.pasteCanceled(name));
    co_return true;
  }
  co_return false;
}

// A body stream for one part: the bytes at hand, else its file, else the bytes it carries.
std::unique_ptr<QIODevice> openBody(const SendingFile& file, const std::optional<QByteArray>& body) {
  // The bytes passed in take precedence, then the part's file, then the bytes the part carries. A
  // file that cannot be opened throws, and uploadPart turns that into a failure.
  if (body) {
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(*body);
    buffer->open(QIODevice::ReadOnly);
    return buffer;
  }
  if (file.path) {
    auto device = std::make_unique<QFile>(*file.path);
    if (!device->open(QIODevice::ReadOnly)) throw std::runtime_error(("Could not open " + *file.path).toStdString());
    return device;
  }
  auto buffer = std::make_unique<QBuffer>();
  buffer->setData(file.bytes.value_or(QByteArray()));
  buffer->open(QIODevice::ReadOnly);
  return buffer;
}

// Where a paste's parts go: the outgoing session, the receiver's session, the receiver.
struct UploadTarget {
  QString sessionId;
  std::optional<QString> remoteSessionId;
  Device device;
};

// How one part's upload ended: its failure's text, if any; `contextGone` when nothing may be
// touched any more.
struct PartUpload {
  bool contextGone = false;
  std::optional<QString> failure;
};

// Streams one part to the receiver, reporting its progress.
QCoro::Task<PartUpload> uploadPart(const SendContext& context, std::shared_ptr<PeerClient> client,
                                   const UploadTarget& to, QString id, SendingFile part,
                                   std::optional<QByteArray> bytes, std::shared_ptr<CancelToken> token) {
  PartUpload result;
  std::shared_ptr<QIODevice> body;
  try {
    body = openBody(part, bytes);
    QList<QPair<QString, QString>> query;
    // `sessionId` is sent only when the receiver gave one; `fileId` and `token` are always sent.
    // `token` is set for every part uploadFiles passes here.
    if (to.remoteSessionId) query.append({QStringLiteral("sessionId"), *to.remoteSessionId});
    query.append({QStringLiteral("fileId"), id});
    query.append({QStringLiteral("token"), *part.token});

    // The clock is shared with the callback and limits progress reports to one per
    // kProgressIntervalMs. A total of 0 or less is ignored, and the QPointer skips reports once
    // the notifier is destroyed.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    PeerRequest request;
    request.method = "POST";
    request.url = peerUrlWithQuery(ApiRoute::upload, to.device.ip, to.device.port, query);
    request.expectedFingerprint = to.device.fingerprint;
    request.contentType = fileMimeType(part.file.fileName).toUtf8();
    request.bodyDevice = body;
    request.cancelToken = std::move(token);
    QPointer<TransferProgressNotifier> progress(&context.progress());
    request.onUploadProgress = [clock, progress, sessionId = to.sessionId, id](qint64 sent, qint64 total) {
      if (clock->elapsed() < kProgressIntervalMs || total <= 0 || !progress) return;
      clock->restart();
      progress->setTransferProgress(sessionId, id, double(sent) / double(total));
    };
    // A failed or canceled send throws and ends in the catch below.
    co_await client->send(std::move(request));
    if (!context.alive) co_return PartUpload{true, std::nullopt};
    // The throttled callback may skip the last report, so the part is set to complete here.
    context.progress().setTransferProgress(to.sessionId, id, 1.0);
  } catch (...) {
    // Once the exchange has gone, `contextGone` makes uploadFiles return without touching the
    // sessions or the log.
    if (!context.alive) co_return PartUpload{true, std::nullopt};
    result.failure = peerErrorText(std::current_exception());
    context.addLogLine(QStringLiteral("[TCP] Error while uploading %1: %2").arg(part.file.fileName, *result.failure));
  }
  // The client holds the device until its reply is gone; the file closes then.
  body.reset();
  co_return result;
}

// The end of the uploads: the user learns how they went, and the outgoing session ends.
void finishUploads(const SendContext& context, const QString& sessionId, const Device& target, bool errors,
                   bool answersCopy) {
  // A session that no longer exists is left alone. One that is no longer sending was canceled, and
  // no message is shown for it.
  const auto last = context.sessions().session(sessionId);
  if (!last) return;
  if (last->status != SessionStatus::sending) {
    context.addLogLine(QStringLiteral("[TCP] Uploading was canceled"));
    context.sessions().removeSendSession(sessionId);
    return;
  }
  const TextCatalog& t = context.texts();
  if (errors) {
    // The session's error message is shown, or "Error" when it has none.
    const QString error = last->errorMessage.value_or(QStringLiteral("Error"));
    context.ui().showError(answersCopy ? t.transfer.copyFailed(target.alias, error) : t.transfer.pasteFailed(target.alias, error));
  } else if (!answersCopy) {
    context.ui().showInfo(t.transfer.pastedToClipboard(target.alias));
  }
  context.sessions().removeSendSession(sessionId);
  context.addLogLine(errors ? QStringLiteral("[TCP] Uploading finished with errors")
                               : QStringLiteral("[TCP] Uploading finished successfully"));
}

}  // namespace

QCoro::Task<void> sendClipboard(SendContext context, ClipboardState clipboard, std::optional<FavoriteDevice> favorite,
                                Device target, std::optional<QString> copyId) {
  // Without a paired favourite, nothing is sent and the user is asked to pair instead.
  if (!favorite || !favorite->pairId) {
    co_await context.pair(target, true);
    co_return;
  }
  // Only the user's own paste offers a cancel; a paste answering a copy request always proceeds.
  if (!copyId && co_await offerCancelOfRunning(context, *favorite, target)) co_return;

  OutgoingPaste paste;
  paste.sessionId = newRandomId();
  paste.startTime = QDateTime::currentMSecsSinceEpoch();
  paste.favorite = *favorite;
  paste.target = target;
  paste.copyId = copyId;
  paste.cancelToken = std::make_shared<CancelToken>();
  paste.settings = context.settings();
  SendSessionState session;
  session.sessionId = paste.sessionId;
  session.status = SessionStatus::waiting;
  session.target = target;
  session.cancelToken = paste.cancelToken;
  // The session is put with `waiting` status and the cancel token before any work starts, so a
  // cancel or a second paste to the same address sees it.
  context.sessions().put(session);

  const QString sessionId = paste.sessionId;
  const PasteOutcome outcome = co_await runPaste(context, std::move(paste), std::move(clipboard));
  // The written files are deleted even when the exchange has gone, unless the history holds them.
  if (context.alive) context.sessions().removeSendSession(sessionId);
  if (!outcome.historyAdded) deletePasteFiles(outcome.files.written);
}

QCoro::Task<void> uploadFiles(SendContext context, QString sessionId, std::shared_ptr<PeerClient> client,
                              Device target, OrderedMap<QString, SendingFile> files, bool answersCopy,
                              QHash<QString, QByteArray> bodies) {
  // The receiver's session id is read once, before the first part is sent.
  const auto first = context.sessions().session(sessionId);
  const UploadTarget to{sessionId, first ? first->remoteSessionId : std::nullopt, target};
  context.sessions().update(sessionId, [](SendSessionState& s) { s.startTime = QDateTime::currentMSecsSinceEpoch(); });
  bool errors = false;

  // The change goes to both the local list and the session's own copy, so the two stay the same.
  auto setFile = [&](const QString& id, const std::function<void(SendingFile&)>& change) {
    if (SendingFile* local = files.find(id)) change(*local);
    context.sessions().update(sessionId, [&](SendSessionState& s) {
      if (SendingFile* held = s.files.find(id)) change(*held);
    });
  };

  // Parts go in key order, one at a time. Tokenless parts are skipped, and the loop stops as soon
  // as the session is no longer sending, for example after a cancel.
  for (const QString& id : files.keys()) {
    const SendingFile part = *files.find(id);
    if (!part.token) continue;
    const auto now = context.sessions().session(sessionId);
    if (!now || now->status != SessionStatus::sending) break;

    context.addLogLine(QStringLiteral("[TCP] Uploading %1 to %2, %3").arg(part.file.fileName, target.alias, target.ip));
    setFile(id, [](SendingFile& f) {
      f.status = FileStatus::sending;
      f.errorMessage = std::nullopt;
    });
    // Each part gets a fresh token stored in the session, so sendCancel aborts the upload that is
    // running at that moment.
    auto token = std::make_shared<CancelToken>();
    context.sessions().update(sessionId, [&](SendSessionState& s) { s.cancelToken = token; });

    const auto body = bodies.constFind(id);
    auto uploading = uploadPart(context, client, to, id, part,
                                body == bodies.cend() ? std::nullopt : std::optional<QByteArray>(*body), token);
    const PartUpload result = co_await std::move(uploading);
    if (result.contextGone) co_return;
    // One failed part marks the whole transfer as having errors, but the remaining parts are still
    // sent.
    errors = errors || result.failure.has_value();
    setFile(id, [&](SendingFile& f) {
      f.status = result.failure ? FileStatus::failed : FileStatus::finished;
      f.errorMessage = result.failure;
    });
  }
  finishUploads(context, sessionId, target, errors, answersCopy);
}

void sendCancel(const SendContext& context, const QString& sessionId) {
  const auto session = context.sessions().session(sessionId);
  if (!session) return;
  // The running request is aborted before the receiver is told, and the session is removed even if
  // telling the receiver throws.
  if (session->cancelToken) session->cancelToken->cancel();
  const Device target = session->target;
  context.addLogLine(QStringLiteral("[TCP] Sending /CANCEL to %1, %2").arg(target.alias, target.ip));
  try {
    postCancel(context.shortClient(), target, session->remoteSessionId);
  } catch (const std::exception& e) {
    context.addLogLine(QStringLiteral("[TCP] Error /CANCEL %1: %2").arg(target.alias, peerErrorText(e)));
  }
  context.sessions().removeSendSession(sessionId);
}

QCoro::Task<void> sendCopyRequest(SendContext context, std::optional<FavoriteDevice> favorite, Device target) {
  if (!favorite || !favorite->pairId) {
    co_await context.pair(target, true);
    co_return;
  }
  const QString deviceName = favoriteDisplayName(*favorite);
  // When a transfer from the same address is already coming in, the user is asked whether to
  // cancel it instead of sending a new copy request.
  if (const std::optional<Device> sender = context.receivingFrom(); sender && sender->ip == target.ip) {
    const std::optional<bool> confirmed = co_await context.ui().confirm(context.texts().transferCancel.cancelCopyQuestion);
    if (!context.alive || confirmed != true) co_return;
    context.cancelReceiving();
    context.ui().showInfo(context.texts().transferCancel.copyCanceled(deviceName));
    co_return;
  }

  const QString copyId = newRandomId();
  const CopyDto body{favorite->pairId.value_or(QString()), copyId};
  // The peer's paste may arrive before its answer to this request is read: the copy id is known
  // to the server before the request leaves, and dropped again unless the answer is 200.
  context.setExpectedCopyId(copyId);
  // The id is cleared only if it is still the expected one, so an id recorded by a later copy
  // request survives.
  auto dropCopyId = [&context, copyId] {
    if (context.expectedCopyId() == copyId) context.setExpectedCopyId(std::nullopt);
  };

  PeerCall call = co_await callPeer(context.longClient(), context.addLogLine, ApiRoute::copy, QStringLiteral("/COPY"),
                                    target, body.toJson(), QStringLiteral("[TCP] Error /COPY %1: %2"));
  if (!context.alive) co_return;
  if (call.failure) {
    dropCopyId();
    co_await showRequestFailure(context, std::move(call), target, deviceName, true);
    co_return;
  }
  const PeerResponse& response = *call.response;
  context.addLogLine(QStringLiteral("[TCP] Copy response from %1: %2").arg(target.alias).arg(response.status));
  // A 200 means the peer's paste will follow, so the copy id stays. Any other status drops it;
  // only 204 is shown, as the peer's empty clipboard.
  if (response.status == 200) co_return;
  dropCopyId();
  if (response.status == 204) context.ui().showError(context.texts().transfer.peerClipboardEmpty(deviceName));
}

// ---------------------------------------------------------------------------------------------

ContainerSendSide::ContainerSendSide(SendContext context) : context_(std::move(context)) {}

void ContainerSendSide::sendClipboard(ClipboardState clipboard, FavoriteDevice favorite, Device target,
                                      std::optional<QString> copyId) {
  // The coroutine starts here, and this call does not wait for it to finish.
  qb::sendClipboard(context_, std::move(clipboard), std::move(favorite), std::move(target), std::move(copyId));
}

// The first outgoing session whose receiver-side id matches is returned, or none.
std::optional<SendSessionState> ContainerSendSide::sendSessionByRemoteId(const QString& remoteSessionId) {
  for (const auto& [id, session] : context_.sessions().state())
    if (session.remoteSessionId == remoteSessionId) return session;
  return std::nullopt;
}

void ContainerSendSide::cancelSendSession(const QString& sessionId) { context_.sessions().cancelSendSession(sessionId); }

void ContainerSendSide::setTransferProgress(const QString& sessionId, const QString& fileId, double progress) {
  context_.progress().setTransferProgress(sessionId, fileId, progress);
}

void ContainerSendSide::removeTransferProgress(const QString& sessionId) {
  context_.progress().removeTransferProgress(sessionId);
}

}  // namespace qb
