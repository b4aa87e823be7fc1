/*
 * Serves the receive side of a paste: the upload and cancel routes check the caller against the
 * receive session held in the server state, stream each part's body into a file bounded by its
 * declared size, and record the part's outcome. The upload that finds every part done marks the
 * session finished and prepares the clipboard content before answering; finishReceiveSession,
 * queued for after the answer, ends the session, writes the clipboard and adds the history entry.
 * State changes go through ServerContext::update with a session-id check, so a change for a
 * session that has ended meanwhile is dropped. A guard object lets suspended uploads notice that
 * the routes are gone, and an idle timer cancels a session whose sender stops making progress.
 */
#include "network/transfer/ReceiveSessions.h"

#include "core/LogText.h"
#include "core/Logger.h"
#include "core/FileNames.h"
#include "core/SettingsState.h"
#include "network/client/PeerRequests.h"
#include "network/exchange/PeerUi.h"
#include "network/exchange/SendSideAccess.h"
#include "network/http/JsonResponse.h"
#include "network/server/PeerRoutes.h"
#include "network/server/ServerNotifier.h"
#include "network/transfer/FileSaver.h"
#include "texts/TextCatalog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStorageInfo>
#include <QStringDecoder>
#include <QTimer>

#include <algorithm>
#include <limits>

#ifdef Q_OS_UNIX
#include <sys/statvfs.h>

#include <cerrno>
#endif

namespace qb {

namespace {

// The receive session while it is still the one with this id.
std::optional<ReceiveSessionState> sessionWithId(const ServerContext& context, const QString& sessionId) {
  const auto state = context.stateOrNull();
  // A session with another id counts as ended: a caller that waited must not act on a newer
  // session.
  if (!state || !state->session || state->session->sessionId != sessionId) return std::nullopt;
  return state->session;
}

// Changes the receive session in one step, unless it has ended meanwhile.
void updateSession(const ServerContext& context, const QString& sessionId,
                   const std::function<void(ReceiveSessionState&)>& change) {
  // The id is checked again inside the update, so a session that ended between the caller's read
  // and this change stays untouched; the current state is then returned as it is.
  context.update([&](const std::optional<ServerState>& current) -> std::optional<ServerState> {
    if (!current || !current->session || current->session->sessionId != sessionId) return current;
    ServerState next = *current;
    change(*next.session);
    return next;
  });
}

// A part id the session does not list is ignored, as is a session that has ended.
void updatePart(const ServerContext& context, const QString& sessionId, const QString& fileId,
                const std::function<void(ReceivingFile&)>& change) {
  updateSession(context, sessionId, [&](ReceiveSessionState& session) {
    if (ReceivingFile* file = session.files.find(fileId)) change(*file);
  });
}

// Any other status counts as still in progress, so completeIfLast waits for that part.
bool isDone(FileStatus status) {
  return status == FileStatus::finished || status == FileStatus::skipped || status == FileStatus::failed;
}

// Only a finished part with a saved path yields a name, its bare file name; a missing, failed or
// skipped part leaves the entry's field empty.
std::optional<QString> savedNameOf(const ReceiveSessionState& session, const std::optional<QString>& partId) {
  if (!partId) return std::nullopt;
  const ReceivingFile* file = session.files.find(*partId);
  if (!file || file->status != FileStatus::finished || !file->path) return std::nullopt;
  return QFileInfo(*file->path).fileName();
}

// The history entry of a completed session.
ClipboardEntry entryOf(const ReceiveSessionState& session) {
  ClipboardEntry entry;
  entry.id = session.sessionId;
  entry.text = session.text;
  entry.textFile = savedNameOf(session, session.textId);
  entry.htmlFile = savedNameOf(session, session.htmlId);
  entry.imageFile = savedNameOf(session, session.imageId);
  entry.html = session.html;
  const QDir destination(session.destinationDirectory);
  for (const auto& [id, file] : session.files) {
    // The text, HTML and image parts are already named by their own fields above, so they are not
    // listed again among the files.
    if (id == session.textId || id == session.htmlId || id == session.imageId) continue;
    // Other parts lie in the session's sub-folder: the entry names them by their path below the
    // destination folder, so that removing the entry removes these files and no others.
    if (file.status == FileStatus::finished && file.path) entry.files.append(destination.relativeFilePath(*file.path));
  }
  entry.timestamp = session.timestamp;
  entry.fingerprint = session.sender.fingerprint;
  entry.alias = session.sender.alias;
  entry.pasted = false;
  return entry;
}

// Rethrows to read the message: a std::exception gives its what(), anything else the fixed
// "Unknown error".
QString exceptionText(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
  }
  return QStringLiteral("Unknown error");
}

// The next chunk of an upload whose body must hold exactly `size` bytes; past that, sets
// `overflow` and fails. A body that ends short fails too, so the part's file is removed.
QCoro::Task<std::optional<QByteArray>> chunkWithin(std::shared_ptr<HttpRequest> body, std::shared_ptr<qint64> received,
                                                   qint64 size, bool* overflow) {
  // A declared Content-Length above the size marks the overflow before any byte is read. Example:
  // size 100 and Content-Length 150 throw "longer" at once.
  if (body->contentLength() && *body->contentLength() > size) *overflow = true;
  if (!*overflow) {
    std::optional<QByteArray> chunk = co_await body->readChunk();
    // Example: a body that ends after 90 of 100 bytes throws here, and saveStreamToFile deletes
    // the file.
    if (!chunk && *received < size) throw std::runtime_error("The upload is shorter than the part's size");
    if (chunk) *received += chunk->size();
    // Exactly 100 of 100 bytes pass; the next call gets no chunk with received equal to size and
    // returns none, which ends the stream. 120 bytes set the overflow and throw.
    if (*received <= size) co_return chunk;
    *overflow = true;
  }
  throw std::runtime_error("The upload is longer than the part's size");
}

// Reads the first bytes of the saved text part as the session's text.
void keepTextPrefix(const ServerContext& context, const QString& sessionId, const QString& path) {
  QFile file(path);
  // A file that cannot be opened leaves the session's text as it was.
  if (!file.open(QIODevice::ReadOnly)) return;
  const QByteArray head = file.read(kTextPrefixBytes);
  // The prefix counts as cut when the file holds more than the bytes read; a prefix that does not
  // decode leaves the text unchanged.
  if (const auto text = decodeTextPrefix(head, file.size() > kTextPrefixBytes))
    updateSession(context, sessionId, [&](ReceiveSessionState& s) { s.text = *text; });
}

// Makes a completed entry ready for the clipboard; the problem or the failure's text otherwise.
QCoro::Task<ReceivedContent> prepareReceived(TransferContext transfer, ClipboardEntry entry) {
  // The image error is caught before any other std::exception so that its problem is kept; in both
  // cases content.prepared stays empty and only the texts are filled.
  ReceivedContent content;
  try {
    content.prepared = co_await transfer.prepareClipboard(std::move(entry));
  } catch (const platform::ClipboardImageError& error) {
    content.problem = error.problem;
    content.detail = QString::fromUtf8(error.what());
  } catch (const std::exception& error) {
    content.detail = QString::fromUtf8(error.what());
  }
  co_return content;
}

}  // namespace

std::optional<QString> decodeTextPrefix(const QByteArray& bytes, bool truncated) {
  QByteArray text = bytes;
  if (truncated) {
    // Find the lead byte of the last character and drop the character when it is cut off.
    qsizetype lead = text.size() - 1;
    int continuation = 0;
    // Walks back over continuation bytes (10xxxxxx), at most four of them, so that a run of such
    // bytes cannot move the lead far back.
    while (lead >= 0 && continuation < 4 && (quint8(text[lead]) & 0xC0) == 0x80) {
      --lead;
      ++continuation;
    }
    if (lead >= 0) {
      const quint8 first = quint8(text[lead]);
      // The lead byte's high bits give the sequence length: 0xxxxxxx 1, 110xxxxx 2, 1110xxxx 3,
      // 11110xxx 4, anything else 0.
      const int length = first < 0x80 ? 1 : (first & 0xE0) == 0xC0 ? 2 : (first & 0xF0) == 0xE0 ? 3
                                          : (first & 0xF8) == 0xF0 ? 4 : 0;
      // Example: a prefix ending in E2 82, the first two bytes of a three-byte character, has its
      // lead two bytes from the end; 2 is less than 3, so both bytes go. A complete last
      // character, or a lead of length 0, is kept.
      if (length > 1 && text.size() - lead < length) text.truncate(lead);
    }
  }
  // Stateless decoding: any invalid sequence left, including an unfinished one in an uncut prefix,
  // rejects the whole prefix as nullopt.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString result = decoder.decode(text);
  if (decoder.hasError()) return std::nullopt;
  return result;
}

std::optional<qint64> freeSpaceFor(const QString& folder) {
#ifdef Q_OS_UNIX
  // statvfs on the folder, else on the nearest folder above it that exists (the history folder is
  // made with its first file): QStorageInfo reads and parses the whole mount table first, on every paste.
  QString path = QDir(folder).absolutePath();
  // Climbs one folder at a time while the path does not exist; any other statvfs error, or
  // reaching a path whose parent is itself, gives no answer.
  struct statvfs disk {};
  while (::statvfs(QFile::encodeName(path).constData(), &disk) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) return std::nullopt;
    const QString up = QFileInfo(path).path();
    if (up == path) return std::nullopt;
    path = up;
  }
  // Blocks free to unprivileged users times the fragment size; for example 1000 blocks of 4096
  // bytes give 4096000.
  return qint64(disk.f_bavail) * qint64(disk.f_frsize);
#else
  // Climbs with cdUp until a folder exists or the root is reached, then asks QStorageInfo about
  // that folder.
  QDir dir(folder);
  while (!dir.exists() && !dir.isRoot())
    if (!dir.cdUp()) break;
  const QStorageInfo storage(dir.absolutePath());
  if (!storage.isValid() || storage.bytesAvailable() < 0) return std::nullopt;
  return storage.bytesAvailable();
#endif
}

// The idle watch starts only with the first receive activity; guard_ is a child of the server's
// guard, so it also goes when the server's guard does.
TransferRoutes::TransferRoutes(ServerContext& context, TransferContext transfer, int receiveIdleTimeoutMs)
    : context_(context),
      transfer_(std::move(transfer)),
      receiveIdleTimeoutMs_(receiveIdleTimeoutMs),
      receiveWatch_(std::make_unique<QTimer>()),
      guard_(new QObject(context.guard())) {
  // The watch checks at a sixth of the idle timeout, kept within 50 to 5000 ms: a timeout of 30000
  // checks every 5000 ms, one of 120 every 50 ms, so an idle session ends at most about one
  // interval late.
  receiveWatch_->setInterval(std::clamp(receiveIdleTimeoutMs_ / 6, 50, 5000));
  QObject::connect(receiveWatch_.get(), &QTimer::timeout, [this] { checkReceiveIdle(); });
}

// guard_ is a QPointer: when the server's guard deleted it first, data() is null and the delete
// does nothing.
TransferRoutes::~TransferRoutes() { delete guard_.data(); }

// The upload route's limit is left unbounded because chunkWithin holds each body to its part's
// size; the cancel route takes no body.
QList<PeerRoute> TransferRoutes::routes(const ServedDevice&) {
  TransferRoutes* h = this;
  return {
      // An upload's body is bounded by the size its part declared in the paste request.
      {"POST", ApiRoute::upload, std::numeric_limits<qint64>::max(),
       [h](std::shared_ptr<HttpRequest> r, qint64) { return h->handleUploadRequest(std::move(r)); }},
      {"POST", ApiRoute::cancel, 0,
       [h](std::shared_ptr<HttpRequest> r, qint64) { return h->handleCancelRequest(std::move(r)); }},
  };
}

// Records the time of the latest progress and starts the watch if it was stopped.
void TransferRoutes::noteReceiveActivity() {
  receiveActivityMs_ = QDateTime::currentMSecsSinceEpoch();
  if (!receiveWatch_->isActive()) receiveWatch_->start();
}

// No session stops the watch. Only a session that is sending can time out: with a timeout of 30000
// ms and the last activity 31000 ms ago, it is logged, the watch stops and the session is
// cancelled, which also tells the sender.
void TransferRoutes::checkReceiveIdle() {
  const auto state = context_.stateOrNull();
  if (!state || !state->session) {
    receiveWatch_->stop();
    return;
  }
  if (state->session->status != SessionStatus::sending) return;
  if (QDateTime::currentMSecsSinceEpoch() - receiveActivityMs_ < receiveIdleTimeoutMs_) return;
  transfer_.addLogLine(QStringLiteral("[TCP] Receive session %1 timed out: no data from %2")
                           .arg(state->session->sessionId, state->session->sender.ip));
  receiveWatch_->stop();
  cancelReceiveSession(context_, transfer_);
}

// ---------------------------------------------------------------------------------------------
// Upload route

QCoro::Task<HttpResponse> TransferRoutes::handleUploadRequest(std::shared_ptr<HttpRequest> request) {
  // The caller's IP is logged before any check, so refused uploads show up in the network log as
  // well.
  const QString ip = callerIpOf(*request);
  transfer_.addLogLine(QStringLiteral("[TCP] Received /UPLOAD from %1").arg(ip));
  auto checked = acceptUpload(*request, ip);
  if (HttpResponse* refusal = std::get_if<HttpResponse>(&checked)) co_return std::move(*refusal);
  const AcceptedUpload upload = std::get<AcceptedUpload>(std::move(checked));

  // The routes or the server may be gone when a wait of this upload ends (the server stopped
  // while the body was being read): from then on nothing of them is touched.
  const QPointer<QObject> alive = guard_;

  // Without the routes the session cannot record the part, so the file just written is removed.
  const SavedUpload saved = co_await saveUpload(request, upload, alive);
  if (!alive) {
    if (saved.path) QFile::remove(*saved.path);
    co_return jsonResponse(500, "Server is in invalid state");
  }
  // recordUpload refuses a successful save once the session has ended or left the sending state.
  if (!recordUpload(upload, saved)) co_return jsonResponse(500, "Server is in invalid state");

  bool clipboardReady = true;
  // Only the upload that finds every part done gets an entry back; the others skip the clipboard
  // step.
  if (const std::optional<ClipboardEntry> completed = completeIfLast(upload.sessionId)) {
    // What goes on the clipboard is made ready before the answer, so that the sender learns whether
    // the paste arrived; writing it, and the history, follow the answer.
    const ReceivedContent content = co_await prepareReceived(transfer_, *completed);
    if (!alive) co_return jsonResponse(500, "Server is in invalid state");
    if (!content.prepared)
      Logger("Server").warning(QStringLiteral("Could not put the received entry on the clipboard"), content.detail);
    clipboardReady = content.prepared.has_value();
    ServerContext* context = &context_;
    const TransferContext transfer = transfer_;
    const bool keepInHistory = transfer.settings().saveHistory;
    // The zero-delay timer runs the end of the session after this answer is sent, and not at all
    // once the server's guard is gone; the entry and the content are copied into it.
    QTimer::singleShot(0, context->guard(), [context, transfer, entry = *completed, content, keepInHistory] {
      finishReceiveSession(*context, transfer, entry, content, keepInHistory);
    });
  }

  // 200 only when this part finished and, for the last upload, the clipboard content is ready; an
  // overflow answers 413, any other failure 500.
  const auto after = sessionWithId(context_, upload.sessionId);
  const ReceivingFile* result = after ? after->files.find(upload.partId) : nullptr;
  if (result && result->status == FileStatus::finished && clipboardReady) co_return jsonResponse(200);
  if (saved.tooLarge) co_return jsonResponse(413, "Could not save file");
  co_return jsonResponse(500, "Could not save file");
}

std::variant<HttpResponse, TransferRoutes::AcceptedUpload> TransferRoutes::acceptUpload(const HttpRequest& request,
                                                                                        const QString& ip) {
  // Checks run in this order: a session exists, IP, fingerprint, sending state, parameters,
  // session id, then the part's token.
  const auto state = context_.stateOrNull();
  if (!state || !state->session) return jsonResponse(409, "No session");
  const ReceiveSessionState& session = *state->session;
  if (ip != session.sender.ip) return jsonResponse(403, QStringLiteral("Invalid IP address: %1").arg(ip));
  if (presentedFingerprint(request) != session.sender.fingerprint) return jsonResponse(401, "Unpaired devices");
  if (session.status != SessionStatus::sending) return jsonResponse(409, "Recipient is in wrong state");
  const auto fileId = request.queryValue(QStringLiteral("fileId"));
  const auto token = request.queryValue(QStringLiteral("token"));
  const auto requestedSession = request.queryValue(QStringLiteral("sessionId"));
  if (!fileId || !token || !requestedSession) return jsonResponse(400, "Missing parameters");
  if (*requestedSession != session.sessionId) return jsonResponse(403, "Invalid session id");
  const ReceivingFile* part = session.files.find(*fileId);
  if (!part || !part->token || *part->token != *token) return jsonResponse(403, "Invalid token");

  AcceptedUpload upload{session.sessionId, *fileId, *part, session.destinationDirectory, session.textId == *fileId};
  const qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
  // The token is cleared, so the same token cannot start a second upload of this part; only the
  // first accepted upload sets the session's start time.
  updateSession(context_, upload.sessionId, [&](ReceiveSessionState& s) {
    if (ReceivingFile* file = s.files.find(upload.partId)) {
      file->status = FileStatus::sending;
      file->token = std::nullopt;
    }
    if (!s.startTime) s.startTime = nowMs;
  });
  return upload;
}

QCoro::Task<TransferRoutes::SavedUpload> TransferRoutes::saveUpload(std::shared_ptr<HttpRequest> request,
                                                                   AcceptedUpload upload, QPointer<QObject> alive) {
  SavedUpload saved;
  const QString name = logSafeText(upload.part.file.fileName);  // for log lines
  const qint64 size = upload.part.file.size;
  try {
    // The part's desired name, else its id, made unique within the destination folder.
    const QString path = co_await uniqueFilePath(upload.part.desiredName.value_or(upload.partId), upload.destination);
    // The routes went away during that wait; the catch below records this as the upload's failure.
    if (!alive) throw HttpClientGone();
    transfer_.addLogLine(QStringLiteral("[TCP] Saving %1 to %2").arg(name, path));
    const ServerContext* context = &context_;
    const TransferContext* transfer = &transfer_;
    // Reports the fraction written, for example 2.5 MB of 10 MB as 0.25; a zero size skips the
    // call, whose fraction would divide by zero, as does a session that ended.
    auto onProgress = [context, transfer, alive, sessionId = upload.sessionId, partId = upload.partId,
                       size](qint64 written) {
      if (!alive || size == 0 || !sessionWithId(*context, sessionId)) return;
      transfer->sendSide().setTransferProgress(sessionId, partId, double(written) / double(size));
    };
    // The body may not be longer than the part's declared size: an upload is refused with 413
    // once it is (or once its Content-Length says it will be), and its file is deleted.
    auto received = std::make_shared<qint64>(0);
    // The received count at the last activity note, so a note is taken for each further
    // kReceiveProgressBytes.
    auto counted = std::make_shared<qint64>(0);
    bool* overflow = &saved.tooLarge;
    // Only progress keeps the session from its idle end: a part that starts or ends, or another
    // kReceiveProgressBytes received; a body that trickles a byte now and then does not.
    noteReceiveActivity();
    // Called by saveStreamToFile for each chunk; it throws once the routes are gone, which makes
    // saveStreamToFile delete the file.
    const ByteStream stream = [this, alive, request, received, counted, size, overflow] {
      if (!alive) throw HttpClientGone();
      // Example: with the last note at received 0, a new note is taken once received reaches
      // kReceiveProgressBytes.
      if (*received - *counted >= kReceiveProgressBytes) {
        *counted = *received;
        noteReceiveActivity();
      }
      return chunkWithin(request, received, size, overflow);
    };
    // On any failure the file is deleted and the error rethrown into the catch below, so
    // saved.path stays empty.
    co_await saveStreamToFile(path, onProgress, stream);
    saved.path = path;
    // Only a text part that was saved while the routes still exist feeds the session's text
    // prefix.
    if (upload.isTextPart && alive) keepTextPrefix(context_, upload.sessionId, path);
  } catch (...) {
    saved.failure = std::current_exception();
  }
  co_return saved;
}

bool TransferRoutes::recordUpload(const AcceptedUpload& upload, const SavedUpload& saved) {
  const QString name = logSafeText(upload.part.file.fileName);
  // Any finished upload, failed or not, counts as activity while its session lasts.
  if (sessionWithId(context_, upload.sessionId)) noteReceiveActivity();
  if (!saved.failure) {
    const auto current = sessionWithId(context_, upload.sessionId);
    // A successful save is refused once the session ended or left sending; a failure is still
    // recorded when the session exists and true is returned.
    if (!current || current->status != SessionStatus::sending) return false;
    updatePart(context_, upload.sessionId, upload.partId, [&](ReceivingFile& file) {
      file.status = FileStatus::finished;
      file.path = saved.path;
      file.errorMessage = std::nullopt;
    });
    transfer_.addLogLine(QStringLiteral("[TCP] %1 saved").arg(name));
  } else {
    const QString error = exceptionText(saved.failure);
    updatePart(context_, upload.sessionId, upload.partId, [&](ReceivingFile& file) {
      file.status = FileStatus::failed;
      file.path = std::nullopt;
      file.errorMessage = error;
    });
    transfer_.addLogLine(QStringLiteral("[TCP] Failed to save file %1: %2").arg(name, error));
  }
  // Progress goes to 1.0 for a failed part too, so its progress ends either way.
  if (sessionWithId(context_, upload.sessionId))
    transfer_.sendSide().setTransferProgress(upload.sessionId, upload.partId, 1.0);
  return true;
}

// Skipped parts count as done without making the session finish with errors; only failed ones do.
std::optional<ClipboardEntry> TransferRoutes::completeIfLast(const QString& sessionId) {
  // Test and status change without a wait between them: exactly one upload completes the session.
  const auto current = sessionWithId(context_, sessionId);
  if (!current || current->status != SessionStatus::sending) return std::nullopt;
  bool allDone = true, anyFailed = false;
  for (const auto& [id, file] : current->files) {
    allDone = allDone && isDone(file.status);
    anyFailed = anyFailed || file.status == FileStatus::failed;
  }
  if (!allDone) return std::nullopt;
  const qint64 endMs = QDateTime::currentMSecsSinceEpoch();
  updateSession(context_, sessionId, [&](ReceiveSessionState& s) {
    s.status = anyFailed ? SessionStatus::finishedWithErrors : SessionStatus::finished;
    s.endTime = endMs;
  });
  // The session is read again after the update, so the entry is built from the state that holds
  // its new status.
  return entryOf(*sessionWithId(context_, sessionId));
}

// An empty entry adds nothing. Only a std::exception is caught, and the error is shown only while
// the UI side is alive.
QCoro::Task<void> addReceivedToHistory(ExchangeBase context,
                                       std::function<QCoro::Task<void>(ClipboardEntry entry)> addHistoryEntry,
                                       ClipboardEntry entry) {
  if (entry.isEmpty()) co_return;
  try {
    co_await addHistoryEntry(std::move(entry));
  } catch (const std::exception& error) {
    // The content still reaches the clipboard; the user learns that the history did not keep it.
    const QString text = QString::fromUtf8(error.what());
    Logger("Server").warning(QStringLiteral("Could not add the received entry to the history"), text);
    if (context.alive) context.ui().showError(text);
  }
}

namespace {

// The sender as the device list names it: the user's name for the favourite, else its alias.
QString announcedName(const TransferContext& transfer, const ClipboardEntry& entry) {
  // favorites may be empty; the user's edited alias wins over the favourite's alias, and a sender
  // that is no favourite gives its own alias or an empty text.
  if (transfer.favorites)
    for (const FavoriteDevice& favorite : transfer.favorites())
      if (favorite.fingerprint == entry.fingerprint) return favorite.editedAlias.value_or(favorite.alias);
  return entry.alias.value_or(QString());
}

}  // namespace

QCoro::Task<void> finishReceiveSession(ServerContext& context, TransferContext transfer, ClipboardEntry entry,
                                       ReceivedContent content, bool keepInHistory) {
  const auto state = context.stateOrNull();
  // Read before endReceiveSession clears copyId: it picks the "copied from" message over the
  // "copied to" one.
  const bool answersCopy = state && state->copyId.has_value();
  endReceiveSession(context, transfer);
  // `transfer` is a copy: the server may go while the history is saved. The clipboard before the
  // history, whose write waits for the disk.
  if (auto ui = transfer.ui().mountedRoot()) {
    transfer.ui().popToFirstRoute();
    const TextCatalog& t = transfer.texts();
    const QString device = announcedName(transfer, entry);
    if (content.prepared) {
      try {
        // A false return from writeClipboard shows no message; a throw shows its text.
        if (transfer.writeClipboard(*content.prepared)) {
          if (ui->isMounted())
            ui->showInfoMessage(answersCopy ? t.transfer.copiedFromClipboard(device) : t.transfer.copiedToClipboard(device));
        }
      } catch (const std::exception& error) {
        if (ui->isMounted()) ui->showMessage(QString::fromUtf8(error.what()));
      }
    } else if (ui->isMounted()) {
      // Without a problem the failure's text is shown; a too-large image and any other image
      // problem have their own messages naming the device.
      ui->showMessage(!content.problem                                   ? content.detail
                      : *content.problem == platform::ImageProblem::tooLarge ? t.transfer.receivedImageTooLarge(device)
                                                                         : t.transfer.receivedImageUnreadable(device));
    }
  }
  // The history write comes last because it waits for the disk, after the user already has the
  // clipboard.
  if (keepInHistory) co_await addReceivedToHistory(transfer, transfer.addHistoryEntry, std::move(entry));
}

// ---------------------------------------------------------------------------------------------
// Cancel route

QCoro::Task<HttpResponse> TransferRoutes::handleCancelRequest(std::shared_ptr<HttpRequest> request) {
  // With a receive session open, the cancel applies to it; otherwise the caller may cancel only a
  // send session it is the target of.
  const TransferContext& transfer = transfer_;
  const QString ip = callerIpOf(*request);
  transfer.addLogLine(QStringLiteral("[TCP] Received /CANCEL from %1").arg(ip));
  const auto requested = request->queryValue(QStringLiteral("sessionId"));

  const auto state = context_.stateOrNull();
  if (state && state->session) {
    const ReceiveSessionState& session = *state->session;
    if (ip != session.sender.ip || !requested || *requested != session.sessionId ||
        presentedFingerprint(*request) != session.sender.fingerprint)
      co_return jsonResponse(403, "No permission");
    // A session not in the sending state gets the same refusal as a caller that does not match.
    if (session.status != SessionStatus::sending) co_return jsonResponse(403, "No permission");
    endReceiveSession(context_, transfer_);
    co_return jsonResponse(200);
  }

  SendSideAccess& sendSide = transfer.sendSide();
  // The caller names the send session by the id it was given, which is looked up on the send side.
  const auto outgoing = requested ? sendSide.sendSessionByRemoteId(*requested) : std::nullopt;
  if (!outgoing || outgoing->target.ip != ip || outgoing->target.fingerprint != presentedFingerprint(*request) ||
      outgoing->status != SessionStatus::sending)
    co_return jsonResponse(403, "No permission");
  sendSide.cancelSendSession(outgoing->sessionId);
  co_return jsonResponse(200);
}

// ---------------------------------------------------------------------------------------------
// Local cancel and the end of a session

void cancelReceiveSession(const ServerContext& context, const TransferContext& transfer) {
  // The session is copied before ending it, because endReceiveSession clears it from the state.
  const auto state = context.stateOrNull();
  if (!state || !state->session) return;
  const ReceiveSessionState session = *state->session;
  try {
    // Any exception from notifying the sender is swallowed, so the local end always follows.
    postCancel(transfer.shortClient(), session.sender, session.sessionId);
  } catch (...) {
  }
  endReceiveSession(context, transfer);
}

// Clears both the receive session and copyId in one update; does nothing when neither is set, and
// drops the send side's progress for the session id.
void endReceiveSession(const ServerContext& context, const TransferContext& transfer) {
  const auto state = context.stateOrNull();
  if (!state) return;
  const std::optional<QString> sessionId = state->session ? std::optional(state->session->sessionId) : std::nullopt;
  if (!sessionId && !state->copyId) return;
  context.update([](const std::optional<ServerState>& current) -> std::optional<ServerState> {
    if (!current) return std::nullopt;
    ServerState next = *current;
    next.session = std::nullopt;
    next.copyId = std::nullopt;
    return next;
  });
  if (sessionId) transfer.sendSide().removeTransferProgress(*sessionId);
}

}  // namespace qb
