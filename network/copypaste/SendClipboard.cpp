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
  if (!what.fromClient) co_return;
  const QString& error = call.error;
  const TextCatalog& t = context.texts();
  if (what.status == 401) {
    context.ui().showError(t.transfer.devicesNotPaired(deviceName));
    QTimer::singleShot(2s, [context, target] {
      if (context.alive()) context.pair(target, true);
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

// Steps after the session was put; `historyAdded` tells the caller whether the files now belong
// to the history.
QCoro::Task<void> runPaste(SendContext context, QString sessionId, qint64 startTime, ClipboardState clipboard,
                           FavoriteDevice favorite, Device target, std::optional<QString> copyId,
                           std::shared_ptr<CancelToken> cancelToken, PasteFiles* files, bool* historyAdded) {
  const TextCatalog& t = context.texts();
  const bool answersCopy = copyId.has_value();
  const QString deviceName = favoriteDisplayName(favorite);
  const SettingsState settings = context.settings();

  if (!clipboard.files.isEmpty()) {
    if (!answersCopy) context.ui().showError(t.clipboardTab.filesNotSupported);
    co_return;
  }
  const bool secret = clipboard.secret;
  const PastePlan plan =
      co_await preparePaste(std::move(clipboard), settings.historyPath, settings.preserveFormatting, startTime, files);
  if (!context.alive()) co_return;
  const OrderedMap<QString, SendingFile>& parts = plan.parts;

  if (parts.isEmpty()) {
    if (!answersCopy) {
      const std::function<QCoro::Task<void>()> edit = context.editEmptyClipboard;
      context.ui().showMessageWithAction(t.clipboardTab.clipboardIsEmpty, t.clipboardTab.text, [edit] { edit(); });
    }
    co_return;
  }

  context.sessions().update(sessionId, [&](SendSessionState& s) {
    s.status = SessionStatus::sending;
    s.files = parts;
  });

  PasteRequestDto body;
  body.pairId = favorite.pairId.value_or(QString());
  body.copyId = copyId;
  body.textId = plan.textId;
  body.htmlId = plan.htmlId;
  body.imageId = plan.imageId;
  for (const auto& [id, part] : parts) body.files.insert(id, part.file);

  const std::shared_ptr<PeerClient> client = context.longClient();
  PeerCall call = co_await callPeer(client, context.addLogLine, ApiRoute::paste, QStringLiteral("/PASTE"),
                                    target, body.toJson(), QStringLiteral("[TCP] Error /PASTE %1: %2"), cancelToken);
  if (!context.alive()) co_return;
  if (call.failure) {
    co_await showRequestFailure(context, std::move(call), target, deviceName, false);
    co_return;
  }
  const PeerResponse& response = *call.response;

  std::optional<PasteResponseDto> answer;
  if (response.status != 204) {
    try {
      const std::optional<Json> json = response.json ? response.json : parseJsonText(response.body);
      if (!json || !json->is_object()) throw std::runtime_error("The answer is no JSON object");
      answer = PasteResponseDto::fromJson(*json);
    } catch (const std::exception& e) {
      const QString text = peerErrorText(e);
      context.addLogLine(QStringLiteral("[TCP] Error parsing /PASTE response: %1").arg(text));
      context.ui().showError(text);
      co_return;
    }
    context.sessions().update(sessionId, [&](SendSessionState& s) { s.remoteSessionId = answer->sessionId; });
  }

  const bool uploads = answer && !answer->files.isEmpty();
  // Without uploads the paste is over: the user learns it before this side's history is written.
  if (!uploads && !answersCopy) context.ui().showInfo(t.transfer.pastedToClipboard(deviceName));

  // A secret is sent, never kept: without the entry its files are removed at the end, too.
  if (settings.saveHistory && !secret) {
    ClipboardEntry entry;
    entry.id = sessionId;
    entry.text = files->historyText;
    entry.textFile = files->textFile;
    entry.html = files->inlineHtml;
    entry.htmlFile = files->htmlFile;
    entry.imageFile = files->imageFile;
    entry.timestamp = DateTime::fromMSecsSinceEpoch(startTime);
    entry.fingerprint = favorite.fingerprint;
    entry.alias = favorite.alias;
    entry.pasted = true;
    co_await context.addHistoryEntry(entry);
    if (!context.alive()) co_return;
    *historyAdded = true;
  }

  if (uploads) {
    OrderedMap<QString, SendingFile> withTokens = parts;
    for (const auto& [id, part] : parts) {
      SendingFile* file = withTokens.find(id);
      file->token = answer->files.value(id);
      if (!file->token) file->status = FileStatus::skipped;
    }
    context.sessions().update(sessionId, [&](SendSessionState& s) {
      s.status = SessionStatus::sending;
      s.files = withTokens;
    });
    co_await uploadFiles(context, sessionId, client, target, withTokens, answersCopy);
  }
}

// A body stream for one part: its file, else its bytes in memory.
std::unique_ptr<QIODevice> openBody(const SendingFile& file) {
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

}  // namespace

QCoro::Task<void> sendClipboard(SendContext context, ClipboardState clipboard, std::optional<FavoriteDevice> favorite,
                                Device target, std::optional<QString> copyId) {
  if (!favorite || !favorite->pairId) {
    co_await context.pair(target, true);
    co_return;
  }

  if (!copyId) {
    for (const auto& [id, running] : context.sessions().state()) {
      if (running.target.ip != target.ip) continue;
      const QString runningId = id;
      const std::optional<bool> confirmed = co_await context.ui().confirm(context.texts().transferCancel.cancelPasteQuestion);
      if (!context.alive() || confirmed != true) co_return;
      sendCancel(context, runningId);
      context.ui().showInfo(context.texts().transferCancel.pasteCanceled(favoriteDisplayName(*favorite)));
      co_return;
    }
  }

  const qint64 startTime = QDateTime::currentMSecsSinceEpoch();
  const QString sessionId = newRandomId();
  auto cancelToken = std::make_shared<CancelToken>();
  SendSessionState session;
  session.sessionId = sessionId;
  session.status = SessionStatus::waiting;
  session.target = target;
  session.cancelToken = cancelToken;
  context.sessions().put(session);

  PasteFiles files;
  bool historyAdded = false;
  try {
    co_await runPaste(context, sessionId, startTime, std::move(clipboard), *favorite, target, copyId, cancelToken,
                      &files, &historyAdded);
  } catch (const std::exception& e) {
    if (context.alive())
      context.addLogLine(QStringLiteral("[TCP] Error /PASTE %1: %2").arg(target.alias, QString::fromUtf8(e.what())));
  } catch (...) {
  }
  if (context.alive()) context.sessions().removeSendSession(sessionId);
  if (!historyAdded) deletePasteFiles(files.written);
}

QCoro::Task<void> uploadFiles(SendContext context, QString sessionId, std::shared_ptr<PeerClient> client,
                              Device target, OrderedMap<QString, SendingFile> files, bool answersCopy) {
  const auto first = context.sessions().session(sessionId);
  const std::optional<QString> remoteSessionId = first ? first->remoteSessionId : std::nullopt;
  context.sessions().update(sessionId, [](SendSessionState& s) { s.startTime = QDateTime::currentMSecsSinceEpoch(); });
  bool errors = false;

  auto setFile = [&](const QString& id, const std::function<void(SendingFile&)>& change) {
    if (SendingFile* local = files.find(id)) change(*local);
    context.sessions().update(sessionId, [&](SendSessionState& s) {
      if (SendingFile* held = s.files.find(id)) change(*held);
    });
  };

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

    auto token = std::make_shared<CancelToken>();
    context.sessions().update(sessionId, [&](SendSessionState& s) { s.cancelToken = token; });

    std::optional<QString> failureText;
    std::shared_ptr<QIODevice> body;
    try {
      body = openBody(part);
      QList<QPair<QString, QString>> query;
      if (remoteSessionId) query.append({QStringLiteral("sessionId"), *remoteSessionId});
      query.append({QStringLiteral("fileId"), id});
      query.append({QStringLiteral("token"), *part.token});

      auto clock = std::make_shared<QElapsedTimer>();
      clock->start();
      TransferProgressNotifier* progress = &context.progress();
      PeerRequest request;
      request.method = "POST";
      request.url = peerUrlWithQuery(ApiRoute::upload, target.ip, target.port, query);
      request.expectedFingerprint = target.fingerprint;
      request.contentType = fileMimeType(part.file.fileName).toUtf8();
      request.bodyDevice = body;
      request.cancelToken = token;
      QPointer<TransferProgressNotifier> progressAlive(progress);
      request.onUploadProgress = [clock, progressAlive, sessionId, id](qint64 sent, qint64 total) {
        if (clock->elapsed() < kProgressIntervalMs || total <= 0 || !progressAlive) return;
        clock->restart();
        progressAlive->setTransferProgress(sessionId, id, double(sent) / double(total));
      };
      co_await client->send(std::move(request));
      if (!context.alive()) co_return;
      context.progress().setTransferProgress(sessionId, id, 1.0);
    } catch (...) {
      if (!context.alive()) co_return;
      failureText = peerErrorText(std::current_exception());
      context.addLogLine(QStringLiteral("[TCP] Error while uploading %1: %2").arg(part.file.fileName, *failureText));
      errors = true;
    }
    // The client holds the device until its reply is gone; the file closes then.
    body.reset();
    setFile(id, [&](SendingFile& f) {
      f.status = failureText ? FileStatus::failed : FileStatus::finished;
      f.errorMessage = failureText;
    });
  }

  const auto last = context.sessions().session(sessionId);
  if (!last) co_return;
  if (last->status == SessionStatus::sending) {
    const TextCatalog& t = context.texts();
    if (errors) {
      const QString error = last->errorMessage.value_or(QStringLiteral("Error"));
      context.ui().showError(answersCopy ? t.transfer.copyFailed(target.alias, error) : t.transfer.pasteFailed(target.alias, error));
    } else if (!answersCopy) {
      context.ui().showInfo(t.transfer.pastedToClipboard(target.alias));
    }
    context.sessions().removeSendSession(sessionId);
    context.addLogLine(errors ? QStringLiteral("[TCP] Uploading finished with errors")
                                 : QStringLiteral("[TCP] Uploading finished successfully"));
  } else {
    context.addLogLine(QStringLiteral("[TCP] Uploading was canceled"));
    context.sessions().removeSendSession(sessionId);
  }
}

void sendCancel(const SendContext& context, const QString& sessionId) {
  const auto session = context.sessions().session(sessionId);
  if (!session) return;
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
  if (const std::optional<Device> sender = context.receivingFrom(); sender && sender->ip == target.ip) {
    const std::optional<bool> confirmed = co_await context.ui().confirm(context.texts().transferCancel.cancelCopyQuestion);
    if (!context.alive() || confirmed != true) co_return;
    context.cancelReceiving();
    context.ui().showInfo(context.texts().transferCancel.copyCanceled(deviceName));
    co_return;
  }

  const QString copyId = newRandomId();
  const CopyDto body{favorite->pairId.value_or(QString()), copyId};
  // The peer's paste may arrive before its answer to this request is read: the copy id is known
  // to the server before the request leaves, and dropped again unless the answer is 200.
  context.setExpectedCopyId(copyId);
  auto dropCopyId = [&context, copyId] {
    if (context.expectedCopyId() == copyId) context.setExpectedCopyId(std::nullopt);
  };

  PeerCall call = co_await callPeer(context.longClient(), context.addLogLine, ApiRoute::copy, QStringLiteral("/COPY"),
                                    target, body.toJson(), QStringLiteral("[TCP] Error /COPY %1: %2"));
  if (!context.alive()) co_return;
  if (call.failure) {
    dropCopyId();
    co_await showRequestFailure(context, std::move(call), target, deviceName, true);
    co_return;
  }
  const PeerResponse& response = *call.response;
  context.addLogLine(QStringLiteral("[TCP] Copy response from %1: %2").arg(target.alias).arg(response.status));
  if (response.status == 200) co_return;
  dropCopyId();
  if (response.status == 204) context.ui().showError(context.texts().transfer.peerClipboardEmpty(deviceName));
}

// ---------------------------------------------------------------------------------------------

ContainerSendSide::ContainerSendSide(SendContext context) : context_(std::move(context)) {}

void ContainerSendSide::sendClipboard(ClipboardState clipboard, FavoriteDevice favorite, Device target,
                                      std::optional<QString> copyId) {
  qb::sendClipboard(context_, std::move(clipboard), std::move(favorite), std::move(target), std::move(copyId));
}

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
