/*
 * The peer server's copy and paste routes and the helpers they share with the rest of the
 * exchange. A copy request is checked for pairing and permission, answered with 200 at once, and
 * the clipboard goes back as a paste through `sendSide` on a later turn of the event loop. A paste
 * is refused while a receive session is open, matched against the copy id recorded by
 * setExpectedCopyId, checked for pairing, permission and size, and then either opens a receive
 * session with a token per part or is answered inline. The inline case finishes in
 * finishInlinePaste after the answer. All server state (the receive session and the awaited copy
 * id) changes only through `ServerContext::update`, which maps the current optional state to the
 * next.
 */
#include "network/copypaste/CopyPaste.h"

#include "core/FileNames.h"
#include "core/LogText.h"
#include "core/Logger.h"
#include "network/exchange/ExchangeIds.h"
#include "network/exchange/PeerUi.h"
#include "network/exchange/SendSideAccess.h"
#include "network/http/JsonResponse.h"
#include "network/server/PeerRoutes.h"
#include "network/server/RouteBodies.h"
#include "network/server/ServerNotifier.h"
#include "network/transfer/PastePreparation.h"
#include "network/transfer/ReceiveSessions.h"
#include "texts/TextCatalog.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <limits>

namespace qb {

namespace {

// Empty, "." and ".." are refused because, joined under the session folder, they would name that
// folder or its parent instead of a file inside it.
bool isPlainFileName(const QString& name) {
  return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..");
}

// The part's file name without folders; a name that leaves nothing usable takes the part's id.
QString savedFileName(const FileDto& part) {
  // For example, "docs/x.txt" gives "x.txt". "a/" gives "" and ".." gives "..", so both fall back
  // to the part's id, and then to "file" if the id is no better.
  const QString name = lastPathComponent(part.fileName);
  if (isPlainFileName(name)) return name;
  const QString id = lastPathComponent(part.id);
  return isPlainFileName(id) ? id : QStringLiteral("file");
}

}  // namespace

// The address comes from the current request's caller; every other field is copied from the
// favourite.
Device favoriteAsDevice(const FavoriteDevice& favorite, const QString& ip) {
  Device device;
  device.ip = ip;
  device.port = favorite.port;
  device.fingerprint = favorite.fingerprint;
  device.alias = favorite.alias;
  device.deviceModel = favorite.deviceModel;
  device.deviceType = favorite.deviceType;
  return device;
}

QString lastPathComponent(const QString& name) {
  // Taking the later of the two separators handles mixed paths. For "a\\b/c.txt", '/' is at 3 and
  // '\\' at 1, so the cut is at 3 and the result is "c.txt". With neither separator both indexes
  // are -1 and the whole name is kept.
  const qsizetype cut = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
  QString last = cut < 0 ? name : name.mid(cut + 1);
  // A NUL would end the name at the file system ("a\0b.txt" saved as "a"); no control
  // character belongs in a file name.
  for (QChar& c : last)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = QLatin1Char('_');
  return last;
}

ReceiveSessionState newReceiveSession(const ReceiveSessionRequest& input) {
  const PasteRequestDto& request = input.request;
  ReceiveSessionState session;
  session.sessionId = input.sessionId;
  session.status = SessionStatus::sending;
  session.sender = favoriteAsDevice(input.favorite, input.callerIp);
  for (const FileDto& part : input.partsToUpload) {
    // `extension` holds the sender's whole last path component, which timestampedFileName receives
    // as it is.
    const QString extension = lastPathComponent(part.fileName);
    QString desired;
    // The text, HTML and image parts get a timestamped name directly in the destination folder.
    // Any other part goes under a folder named after the session id, so two parts with the same
    // file name from different pastes cannot collide. The image id is tested first.
    if (request.imageId && part.id == *request.imageId)
      desired = timestampedFileName(QStringLiteral("IMG"), extension, input.timestamp);
    else if (request.textId && part.id == *request.textId)
      desired = timestampedFileName(QStringLiteral("TXT"), extension, input.timestamp);
    else if (request.htmlId && part.id == *request.htmlId)
      desired = timestampedFileName(QStringLiteral("HTML"), extension, input.timestamp);
    else
      desired = input.sessionId + QLatin1Char('/') + savedFileName(part);
    ReceivingFile file;
    file.file = part;
    file.status = FileStatus::queue;
    // Each part gets its own fresh token. The answer hands these to the sender, and an upload must
    // name the token of its part.
    file.token = newRandomId();
    file.desiredName = desired;
    session.files.insert(part.id, file);
  }
  session.destinationDirectory = input.historyPath;
  const std::optional<QString> inlineText = request.inlineText();
  const std::optional<QString> inlineHtml = request.inlineHtml();
  // Inline text takes the place of the text part, so `textId` is dropped when the text came
  // inline. HTML is kept only when formatting is preserved, either inline or as the `htmlId` part,
  // but never both.
  session.text = inlineText;
  session.textId = inlineText ? std::nullopt : request.textId;
  session.html = input.preserveFormatting ? inlineHtml : std::nullopt;
  session.htmlId = input.preserveFormatting && !inlineHtml ? request.htmlId : std::nullopt;
  session.imageId = request.imageId;
  session.timestamp = DateTime::fromQDateTime(input.timestamp);
  return session;
}

std::optional<ServerState> buildReceiveSession(const std::optional<ServerState>& current,
                                               const ReceiveSessionState& session) {
  if (!current) return std::nullopt;
  // Any earlier session in the state is replaced. The paste route checks just before that none is
  // open.
  ServerState next = *current;
  next.session = session;
  return next;
}

CopyPasteRoutes::CopyPasteRoutes(ServerContext& context, CopyPasteContext copyPaste, TransferRoutes& transfers)
    : context_(context), copyPaste_(std::move(copyPaste)), transfers_(transfers) {}

QList<PeerRoute> CopyPasteRoutes::routes(const ServedDevice&) {
  // The handlers hold this object by plain pointer, so it must outlive every route it returns.
  CopyPasteRoutes* h = this;
  // Each handler receives the body limit of its own route, so the copy route reads at most
  // kSmallJsonBodyLimit bytes and the paste route at most kPasteJsonBodyLimit.
  return {
      {"POST", ApiRoute::copy, kSmallJsonBodyLimit,
       [h](std::shared_ptr<HttpRequest> r, qint64 limit) { return h->handleCopyRequest(std::move(r), limit); }},
      {"POST", ApiRoute::paste, kPasteJsonBodyLimit,
       [h](std::shared_ptr<HttpRequest> r, qint64 limit) { return h->handlePasteRequest(std::move(r), limit); }},
  };
}

// ---------------------------------------------------------------------------------------------
// Copy route

QCoro::Task<HttpResponse> CopyPasteRoutes::handleCopyRequest(std::shared_ptr<HttpRequest> request, qint64 bodyLimit) {
  const CopyPasteContext& copyPaste = copyPaste_;
  const QString ip = callerIpOf(*request);
  copyPaste.addLogLine(QStringLiteral("[TCP] Received /COPY from %1").arg(ip));
  const CopyDto body = co_await readJsonBody<CopyDto>(*request, bodyLimit);

  // The pairing check comes before the permission check, so an unknown caller gets 401 and not
  // 403.
  const auto favorite = pairedCaller(copyPaste.favorites(), *request, body.pairId);
  if (!favorite) co_return jsonResponse(401, "Unpaired devices");
  if (!favorite->allowCopy) co_return jsonResponse(403, "No permission to copy");

  const ClipboardState clipboard = copyPaste.clipboard();
  // An empty string or image counts as no content. Only when both are missing is the answer 204.
  const bool hasText = clipboard.text && !clipboard.text->isEmpty();
  const bool hasImage = clipboard.image && !clipboard.image->isEmpty();
  if (!hasText && !hasImage) co_return jsonResponse(204, "Clipboard is empty");

  const Device target = favoriteAsDevice(*favorite, ip);
  const QString copyId = body.copyId;
  const std::function<SendSideAccess&()> sendSide = copyPaste.sendSide;
  const QPointer<QObject> alive = copyPaste.alive;
  // Deferring with a zero-delay timer lets the 200 answer go out before this device starts its
  // paste. Everything the lambda needs is captured by value, and the `alive` check skips the send
  // when the exchange is gone by then.
  QTimer::singleShot(0, [alive, sendSide, clipboard, favorite = *favorite, target, copyId] {
    if (alive) sendSide().sendClipboard(clipboard, favorite, target, copyId);
  });
  copyPaste.addLogLine(QStringLiteral("[TCP] Allowed copy from %1, %2").arg(favorite->alias, ip));
  co_return jsonResponse(200);
}

// ---------------------------------------------------------------------------------------------
// Paste route

QCoro::Task<HttpResponse> CopyPasteRoutes::handlePasteRequest(std::shared_ptr<HttpRequest> request, qint64 bodyLimit) {
  const QString ip = callerIpOf(*request);
  copyPaste_.addLogLine(QStringLiteral("[TCP] Received /PASTE from %1").arg(ip));
  auto sessionOpen = [this] {
    const auto state = context_.stateOrNull();
    return state && state->session.has_value();
  };
  // This check comes before reading the body, so a busy device does not read a paste it will
  // refuse.
  if (sessionOpen()) co_return jsonResponse(409, "Blocked by another session");

  const PasteRequestDto body = co_await readJsonBody<PasteRequestDto>(*request, bodyLimit);
  // Another paste may have opened a session while this body was read.
  if (sessionOpen()) co_return jsonResponse(409, "Blocked by another session");

  const auto state = context_.stateOrNull();
  const std::optional<QString> awaitedCopyId = state ? state->copyId : std::nullopt;
  // A paste that names a copy id must name the awaited one. For example, with awaited "A", a body
  // "B" is refused, and so is "A" when nothing is awaited.
  if (body.copyId && body.copyId != awaitedCopyId) co_return jsonResponse(403, "No permission to copy");

  const auto favorite = pairedCaller(copyPaste_.favorites(), *request, body.pairId);
  if (!favorite) co_return jsonResponse(401, "Unpaired devices");
  // A paste answering this device's own copy request needs no paste permission; only an
  // unrequested paste does.
  if (!body.copyId && !favorite->allowPaste) co_return jsonResponse(403, "No permission to paste");

  // A paste answering a copy takes the copy id as its session id, which becomes the id of the
  // history entry; any other paste gets a fresh id.
  AcceptedPaste paste{body, *favorite, ip, awaitedCopyId.value_or(newRandomId()), awaitedCopyId, copyPaste_.settings(),
                      QDateTime::currentDateTime()};
  // Which parts must be uploaded depends on `preserveFormatting`; for example, the HTML part is
  // only wanted when formatting is kept.
  const QList<FileDto> parts = body.filesToUpload(paste.settings.preserveFormatting);
  if (std::optional<HttpResponse> refusal = refuseOversized(body, parts)) co_return std::move(*refusal);
  if (!parts.isEmpty()) co_return openReceiveSession(paste, parts);
  co_return receiveInline(paste);
}

std::optional<HttpResponse> CopyPasteRoutes::refuseOversized(const PasteRequestDto& body, const QList<FileDto>& parts) {
  // A paste may not ask for more parts, or more bytes, than this device can sensibly take.
  if (parts.size() > kMaxPasteParts) return jsonResponse(413, "Could not save file");
  for (const FileDto& part : parts)
    if (part.size < 0) return jsonResponse(400, "Request body malformed");
  const std::optional<QString> inlineText = body.inlineText();
  const std::optional<QString> inlineHtml = body.inlineHtml();
  // A sender puts at most kInlineTextLimit characters inline; anything longer travels as a file,
  // so a longer inline part would only land whole in the settings file with the history.
  if ((inlineText && inlineText->size() > kInlineTextLimit) || (inlineHtml && inlineHtml->size() > kInlineTextLimit))
    return jsonResponse(413, "Could not save file");
  return std::nullopt;
}

HttpResponse CopyPasteRoutes::openReceiveSession(const AcceptedPaste& paste, const QList<FileDto>& parts) {
  qint64 total = 0;
  for (const FileDto& part : parts)
    total = part.size > std::numeric_limits<qint64>::max() - total ? std::numeric_limits<qint64>::max() : total + part.size;
  // When the free space cannot be found, the check is skipped. Otherwise the parts must fit and
  // still leave kFreeSpaceMarginBytes free.
  if (const auto free = freeSpaceFor(paste.settings.historyPath); free && total > *free - kFreeSpaceMarginBytes)
    return jsonResponse(507, "Could not save file");
  ReceiveSessionRequest input;
  input.sessionId = paste.sessionId;
  input.request = paste.body;
  input.partsToUpload = parts;
  input.favorite = paste.favorite;
  input.callerIp = paste.ip;
  input.historyPath = paste.settings.historyPath;
  input.preserveFormatting = paste.settings.preserveFormatting;
  input.timestamp = paste.timestamp;
  const ReceiveSessionState session = newReceiveSession(input);
  // If the server state is none, it stays none and no session is stored.
  context_.update([&](const std::optional<ServerState>& current) { return buildReceiveSession(current, session); });
  transfers_.noteReceiveActivity();

  PasteResponseDto answer;
  answer.sessionId = paste.sessionId;
  QStringList names;
  // Each part id is answered with its token. The sender uploads only the parts it finds here.
  for (const auto& [id, file] : session.files) {
    answer.files.insert(id, file.token.value_or(QString()));
    names.append(logSafeText(file.file.fileName));
  }
  copyPaste_.addLogLine(QStringLiteral("[TCP] Confirming upload from %1, %2 of %3")
                            .arg(paste.favorite.alias, paste.ip, names.join(QStringLiteral(", "))));
  return jsonResponse(200, answer.toJson());
}

HttpResponse CopyPasteRoutes::receiveInline(const AcceptedPaste& paste) {
  const std::optional<QString> inlineText = paste.body.inlineText();
  const std::optional<QString> inlineHtml = paste.body.inlineHtml();
  const SettingsState& settings = paste.settings;
  // The history keeps inline parts in the settings file: the disk keeps its margin for them too.
  if (settings.saveHistory && (inlineText || inlineHtml)) {
    // The UTF-8 sizes of the inline text and HTML are counted. The test below is the same as
    // requiring bytes <= free - margin.
    const qint64 bytes =
        inlineText.value_or(QString()).toUtf8().size() + inlineHtml.value_or(QString()).toUtf8().size();
    if (const auto free = freeSpaceFor(settings.historyPath); free && *free - bytes < kFreeSpaceMarginBytes)
      return jsonResponse(507, "Could not save file");
  }
  ClipboardEntry entry;
  entry.id = paste.sessionId;
  entry.text = inlineText;
  // The text is always kept; the HTML only when formatting is preserved, as in the receive
  // session.
  entry.html = settings.preserveFormatting ? inlineHtml : std::nullopt;
  entry.timestamp = DateTime::fromQDateTime(paste.timestamp);
  entry.fingerprint = paste.favorite.fingerprint;
  entry.alias = paste.favorite.alias;
  // `false` marks an entry received from a peer, whereas the sending side stores `true`.
  entry.pasted = false;
  // These copies outlive this request, because the deferred call runs after the answer is sent.
  ServerContext* context = &context_;
  const CopyPasteContext copyPaste = copyPaste_;
  const std::optional<QString> awaitedCopyId = paste.awaitedCopyId;
  const bool keepInHistory = settings.saveHistory;
  const QString deviceName = paste.favorite.editedAlias.value_or(paste.favorite.alias);
  // The sender waits for nothing of this side's own work: the history and the clipboard follow the answer.
  QTimer::singleShot(0, context->guard(), [context, copyPaste, entry, awaitedCopyId, keepInHistory, deviceName] {
    finishInlinePaste(*context, copyPaste, entry, awaitedCopyId, keepInHistory, deviceName);
  });
  return jsonResponse(204, "Clipboard data received");
}

QCoro::Task<void> finishInlinePaste(ServerContext& context, CopyPasteContext copyPaste, ClipboardEntry entry,
                                    std::optional<QString> awaitedCopyId, bool keepInHistory, QString deviceName) {
  // A receive session opened meanwhile belongs to another paste, and so does a copy id recorded
  // since this one was answered: only the copy id awaited at the paste is forgotten.
  const bool answersCopy = awaitedCopyId.has_value();
  // The id is cleared only if the state still awaits the same one. A copy request recorded after
  // this paste keeps its id.
  if (awaitedCopyId) {
    context.update([&](const std::optional<ServerState>& current) -> std::optional<ServerState> {
      if (!current || current->copyId != awaitedCopyId) return current;
      ServerState next = *current;
      next.copyId = std::nullopt;
      return next;
    });
  }
  // `copyPaste` is a copy: the server may go while the history is saved. The clipboard before the
  // history, whose write waits for the disk: a copy asked for right after the paste is answered
  // with what was pasted.
  if (auto ui = copyPaste.ui().mountedRoot()) {
    const TextCatalog& t = copyPaste.texts();
    const QString message =
        answersCopy ? t.transfer.copiedFromClipboard(deviceName) : t.transfer.copiedToClipboard(deviceName);
    co_await copyPaste.copyToClipboard(entry, ui, message);
    // `alive` is checked after the await, so a history save is not started once the exchange has
    // gone.
    if (!copyPaste.alive) co_return;
  }
  if (keepInHistory) co_await addReceivedToHistory(copyPaste, copyPaste.addHistoryEntry, std::move(entry));
}

void setExpectedCopyId(const ServerContext& context, std::optional<QString> copyId) {
  // A missing server state stays missing. Passing nullopt as the copy id forgets any awaited id.
  context.update([&](const std::optional<ServerState>& current) -> std::optional<ServerState> {
    if (!current) return std::nullopt;
    ServerState next = *current;
    next.copyId = copyId;
    return next;
  });
}

}  // namespace qb
