/*
 * Sends this device's clipboard to a paired peer as a paste request, uploads the parts the peer
 * asks for, and sends copy and cancel requests. sendClipboard puts a send session in the shared
 * send-sessions store, runPaste prepares the parts and posts /PASTE, and uploadFiles then posts
 * each part that got a token while the session's status stays sending. Every step that waits
 * checks a QPointer to the container before touching it again, since the container may be gone by
 * then. Files written while preparing are deleted at the end unless a history entry now refers to
 * them. ContainerSendSide hands the same operations to code that holds only the container.
 */
#include "network/send/SendClipboard.h"

#include "clipboard/ClipboardOperations.h"
#include "clipboard/History.h"
#include "clipboard/ImageFormats.h"
#include "clipboard/ImagePreparation.h"
#include "core/FileNames.h"
#include "core/Platform.h"
#include "core/SettingsState.h"
#include "core/model/Json.h"
#include "network/NetworkProviders.h"
#include "network/client/PeerRequests.h"
#include "network/discovery/DiscoveryProviders.h"
#include "network/exchange/CopyPaste.h"
#include "network/exchange/ExchangeIds.h"
#include "network/exchange/ExchangeUi.h"
#include "network/exchange/Pairing.h"
#include "network/exchange/ReceiveSessions.h"
#include "network/send/PastePreparation.h"
#include "network/send/SendSessions.h"
#include "network/send/SendUi.h"
#include "network/state/NetworkLog.h"
#include "texts/TextCatalog.h"
#include "locales/LocaleSettings.h"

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

// Every use in this file reads this one notifier, the store whose sessions are put, updated and
// removed below.
SendSessionsNotifier& sessions(AppContainer& container) { return container.read(sendSessionsProvider); }

// The message of a failed paste or copy request, shown also when the paste answers a copy.
QCoro::Task<void> showRequestFailure(AppContainer& container, PeerCall call, Device target, QString deviceName,
                                     bool isCopy) {
  // A failure not marked as coming from the client shows no message here.
  const PeerFailure& what = call.what;
  if (!what.fromClient) co_return;
  const QString& error = call.error;
  // The 401 timer below can fire after the container is gone; the QPointer turns that case into
  // nothing.
  QPointer<AppContainer> alive(&container);
  const TextCatalog& t = currentTranslations(container);
  // 401 means the peer does not accept the pairing: the error shows first, and two seconds later a
  // pair request to the target follows.
  if (what.status == 401) {
    showError(container, t.transfer.devicesNotPaired(deviceName));
    QTimer::singleShot(2s, &container, [alive, target] {
      if (alive) sendPairConfirmed(*alive, target);
    });
  } else if (what.status == 403) {
    showError(container, isCopy ? t.transfer.noCopyPermission(deviceName) : t.transfer.noPastePermission(deviceName));
  } else if (what.status == 409) {
    showError(container, t.transfer.busyWithAnotherRequest(deviceName));
  } else if (what.kind == PeerFailureKind::connection) {
    // Connection failures get the unreachable message, which is awaited because it may ask the
    // network first.
    co_await showUnreachable(container, target, error, deviceName);
  } else {
    showError(container, error);
  }
}

// The action of the "Clipboard is empty" message: the text-editing dialog with an empty field.
QCoro::Task<void> editEmptyClipboard(AppContainer* container) {
  TextEditPrompt* prompt = sendUi(*container).textEditPrompt();
  auto context = mountedRootContext(*container);
  // Without a prompt or a mounted root context the message's action does nothing.
  if (!prompt || !context) co_return;
  co_await editClipboardText(*container, *prompt, context, std::nullopt);
}

// Steps after the session was put; `historyAdded` tells the caller whether the files now belong
// to the history.
QCoro::Task<void> runPaste(AppContainer& container, QString sessionId, qint64 startTime, ClipboardState clipboard,
                           FavoriteDevice favorite, Device target, std::optional<QString> copyId,
                           std::shared_ptr<CancelToken> cancelToken, PasteFiles* files, bool* historyAdded) {
  QPointer<AppContainer> alive(&container);
  const TextCatalog& t = currentTranslations(container);
  // A copy id means this paste answers the peer's copy request; then the empty, unsupported and
  // success messages are not shown.
  const bool answersCopy = copyId.has_value();
  const QString deviceName = favoriteDisplayName(favorite);
  const SettingsState settings = container.read(settingsProvider).state();

  // A clipboard holding files is not sent at all; the caller then removes the session and deletes
  // whatever was written.
  if (!clipboard.files.isEmpty()) {
    if (!answersCopy) showError(container, t.clipboardTab.filesNotSupported);
    co_return;
  }
  // preparePaste records each file it writes in `files`, so the caller can delete them even when a
  // later step throws.
  const PastePlan plan =
      co_await preparePaste(std::move(clipboard), settings.historyPath, settings.preserveFormatting, startTime, files);
  if (!alive) co_return;
  const OrderedMap<QString, SendingFile>& parts = plan.parts;

  // With nothing to send, a paste started here offers the text editor through the message's
  // action; a copy answer ends silently.
  if (parts.isEmpty()) {
    if (!answersCopy) {
      AppContainer* c = &container;
      sendUi(container).showMessageWithAction(t.clipboardTab.clipboardIsEmpty, t.clipboardTab.text, [c] {
        editEmptyClipboard(c);
      });
    }
    co_return;
  }

  // The session shows its parts as sending before the request leaves, so the user can cancel it
  // while it waits.
  sessions(container).update(sessionId, [&](SendSessionState& s) {
    s.status = SessionStatus::sending;
    s.files = parts;
  });

  PasteRequestDto body;
  // sendClipboard only gets here with a pair id, so the empty fallback is not reached from it.
  body.pairId = favorite.pairId.value_or(QString());
  body.copyId = copyId;
  body.textId = plan.textId;
  body.htmlId = plan.htmlId;
  body.imageId = plan.imageId;
  for (const auto& [id, part] : parts) body.files.insert(id, part.file);

  const std::shared_ptr<PeerClient> client = container.read(httpClientsProvider).state().longClient;
  // The session's cancel token goes with the request, so sendCancel aborts the /PASTE as well.
  PeerCall call = co_await callPeer(client, networkLogWriter(container), ApiRoute::paste, QStringLiteral("/PASTE"),
                                    target, body.toJson(), QStringLiteral("[TCP] Error /PASTE %1: %2"), cancelToken);
  if (!alive) co_return;
  if (call.failure) {
    co_await showRequestFailure(container, std::move(call), target, deviceName, false);
    co_return;
  }
  const PeerResponse& response = *call.response;

  std::optional<PasteResponseDto> answer;
  // A 204 carries no body: the answer stays empty, nothing is uploaded and the pasted message
  // follows. Any other status must bring a JSON object; otherwise the error is logged and shown
  // and the paste ends.
  if (response.status != 204) {
    try {
      const std::optional<Json> json = response.json ? response.json : parseJsonText(response.body);
      if (!json || !json->is_object()) throw std::runtime_error("The answer is no JSON object");
      answer = PasteResponseDto::fromJson(*json);
    } catch (const std::exception& e) {
      const QString text = peerErrorText(e);
      addLogLine(container, QStringLiteral("[TCP] Error parsing /PASTE response: %1").arg(text));
      showError(container, text);
      co_return;
    }
    // The peer's session id lets sendCancel name the remote session and sendSessionByRemoteId find
    // this one.
    sessions(container).update(sessionId, [&](SendSessionState& s) { s.remoteSessionId = answer->sessionId; });
  }

  // The entry uses the session id and the start time; once it is stored, `historyAdded` tells the
  // caller the written files must stay.
  if (settings.saveHistory) {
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
    co_await container.read(historyProvider).addHistoryEntry(entry);
    if (!alive) co_return;
    *historyAdded = true;
  }

  // Each part the answer names gets its token; the others are marked skipped and uploadFiles
  // passes them over. Example: parts {text, image} and answer files {image: token} upload only the
  // image.
  if (answer && !answer->files.isEmpty()) {
    // The copy is changed while the original `parts` is iterated.
    OrderedMap<QString, SendingFile> withTokens = parts;
    for (const auto& [id, part] : parts) {
      SendingFile* file = withTokens.find(id);
      file->token = answer->files.value(id);
      if (!file->token) file->status = FileStatus::skipped;
    }
    sessions(container).update(sessionId, [&](SendSessionState& s) {
      s.status = SessionStatus::sending;
      s.files = withTokens;
    });
    co_await uploadFiles(container, sessionId, client, target, withTokens, answersCopy);
  } else if (!answersCopy) {
    showInfo(container, t.transfer.pastedToClipboard(deviceName));
  }
}

// A body stream for one part: its file, else its bytes in memory.
std::unique_ptr<QIODevice> openBody(const SendingFile& file) {
  // A part with a path streams from its file, and a failed open throws, which uploadFiles counts
  // as that file failing; otherwise its bytes, or none, are read from memory.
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

QCoro::Task<void> sendClipboard(AppContainer& container, ClipboardState clipboard,
                                std::optional<FavoriteDevice> favorite, Device target,
                                std::optional<QString> copyId) {
  QPointer<AppContainer> alive(&container);
  // Without a stored pair id the devices are not paired, so a pair request goes out instead of the
  // paste.
  if (!favorite || !favorite->pairId) {
    co_await sendPairRequest(container, target);
    co_return;
  }

  // Only a paste started here checks for a running session to the same IP: the first one found is
  // canceled if the user confirms, and either way no new paste starts.
  if (!copyId) {
    for (const auto& [id, running] : sessions(container).state()) {
      if (running.target.ip != target.ip) continue;
      const QString runningId = id;
      const TextCatalog& t = currentTranslations(container);
      const std::optional<bool> confirmed = co_await sendUi(container).confirm(t.transferCancel.cancelPasteQuestion);
      if (!alive || confirmed != true) co_return;
      sendCancel(container, runningId);
      showInfo(container, currentTranslations(container).transferCancel.pasteCanceled(favoriteDisplayName(*favorite)));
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
  // The session is put as waiting with its token before any work, so it can be found and canceled
  // from the start.
  sessions(container).put(session);

  // Both live here, so the cleanup below also runs when runPaste throws.
  PasteFiles files;
  bool historyAdded = false;
  // Exceptions are logged while the container lives; anything else is swallowed, so the cleanup
  // always runs.
  try {
    co_await runPaste(container, sessionId, startTime, std::move(clipboard), *favorite, target, copyId, cancelToken,
                      &files, &historyAdded);
  } catch (const std::exception& e) {
    if (alive) addLogLine(container, QStringLiteral("[TCP] Error /PASTE %1: %2").arg(target.alias, QString::fromUtf8(e.what())));
  } catch (...) {
  }
  if (alive) sessions(container).removeSendSession(sessionId);
  // Files are deleted even when the container is gone, unless the history entry now refers to
  // them.
  if (!historyAdded) deletePasteFiles(files.written);
}

QCoro::Task<void> uploadFiles(AppContainer& container, QString sessionId, std::shared_ptr<PeerClient> client,
                              Device target, OrderedMap<QString, SendingFile> files, bool answersCopy) {
  QPointer<AppContainer> alive(&container);
  const auto first = sessions(container).session(sessionId);
  // The remote session id is read once; every upload of this session sends the same one.
  const std::optional<QString> remoteSessionId = first ? first->remoteSessionId : std::nullopt;
  sessions(container).update(sessionId, [](SendSessionState& s) { s.startTime = QDateTime::currentMSecsSinceEpoch(); });
  bool errors = false;

  // A change goes to both the local map and the stored session, so the loop and whatever shows the
  // session see the same file status.
  auto setFile = [&](const QString& id, const std::function<void(SendingFile&)>& change) {
    if (SendingFile* local = files.find(id)) change(*local);
    sessions(container).update(sessionId, [&](SendSessionState& s) {
      if (SendingFile* held = s.files.find(id)) change(*held);
    });
  };

  // Parts go in key order; one without a token is skipped, and the loop stops once the session is
  // removed or no longer sending, e.g. after sendCancel.
  for (const QString& id : files.keys()) {
    const SendingFile part = *files.find(id);
    if (!part.token) continue;
    const auto now = sessions(container).session(sessionId);
    if (!now || now->status != SessionStatus::sending) break;

    addLogLine(container, QStringLiteral("[TCP] Uploading %1 to %2, %3").arg(part.file.fileName, target.alias, target.ip));
    setFile(id, [](SendingFile& f) {
      f.status = FileStatus::sending;
      f.errorMessage = std::nullopt;
    });

    // Each part gets its own token, stored in the session, so a cancel reaches the upload running
    // now.
    auto token = std::make_shared<CancelToken>();
    sessions(container).update(sessionId, [&](SendSessionState& s) { s.cancelToken = token; });

    std::optional<QString> failureText;
    std::shared_ptr<QIODevice> body;
    try {
      body = openBody(part);
      QList<QPair<QString, QString>> query;
      // The session id is sent only when the peer gave one; file id and token are always sent.
      if (remoteSessionId) query.append({QStringLiteral("sessionId"), *remoteSessionId});
      query.append({QStringLiteral("fileId"), id});
      query.append({QStringLiteral("token"), *part.token});

      auto clock = std::make_shared<QElapsedTimer>();
      clock->start();
      TransferProgressNotifier* progress = &container.read(transferProgressProvider);
      PeerRequest request;
      request.method = "POST";
      request.url = peerUrlWithQuery(ApiRoute::upload, target.ip, target.port, query);
      request.expectedFingerprint = target.fingerprint;
      request.contentType = fileMimeType(part.file.fileName).toUtf8();
      request.bodyDevice = body;
      request.cancelToken = token;
      QPointer<TransferProgressNotifier> progressAlive(progress);
      // Progress is reported at most once per kProgressIntervalMs and not for an unknown total;
      // sent 512 of 2048 bytes reports 0.25.
      request.onUploadProgress = [clock, progressAlive, sessionId, id](qint64 sent, qint64 total) {
        if (clock->elapsed() < kProgressIntervalMs || total <= 0 || !progressAlive) return;
        clock->restart();
        progressAlive->setTransferProgress(sessionId, id, double(sent) / double(total));
      };
      co_await client->send(std::move(request));
      if (!alive) co_return;
      container.read(transferProgressProvider).setTransferProgress(sessionId, id, 1.0);
    } catch (...) {
      if (!alive) co_return;
      failureText = peerErrorText(std::current_exception());
      addLogLine(container, QStringLiteral("[TCP] Error while uploading %1: %2").arg(part.file.fileName, *failureText));
      errors = true;
    }
    // The client holds the device until its reply is gone; the file closes then.
    body.reset();
    setFile(id, [&](SendingFile& f) {
      f.status = failureText ? FileStatus::failed : FileStatus::finished;
      f.errorMessage = failureText;
    });
  }

  // A session removed meanwhile ends silently; one still sending gets its final message, and any
  // other was canceled.
  const auto last = sessions(container).session(sessionId);
  if (!last) co_return;
  if (last->status == SessionStatus::sending) {
    const TextCatalog& t = currentTranslations(container);
    if (errors) {
      // The session's own error message is used when it has one, else the fixed text.
      const QString error = last->errorMessage.value_or(QStringLiteral("Error"));
      showError(container, answersCopy ? t.transfer.copyFailed(target.alias, error) : t.transfer.pasteFailed(target.alias, error));
    } else if (!answersCopy) {
      showInfo(container, t.transfer.pastedToClipboard(target.alias));
    }
    sessions(container).removeSendSession(sessionId);
    addLogLine(container, errors ? QStringLiteral("[TCP] Uploading finished with errors")
                                 : QStringLiteral("[TCP] Uploading finished successfully"));
  } else {
    addLogLine(container, QStringLiteral("[TCP] Uploading was canceled"));
    sessions(container).removeSendSession(sessionId);
  }
}

// The local token is canceled first, then /CANCEL goes out on the short client; a failing post is
// only logged and the session is removed either way.
void sendCancel(AppContainer& container, const QString& sessionId) {
  const auto session = sessions(container).session(sessionId);
  if (!session) return;
  if (session->cancelToken) session->cancelToken->cancel();
  const Device target = session->target;
  addLogLine(container, QStringLiteral("[TCP] Sending /CANCEL to %1, %2").arg(target.alias, target.ip));
  try {
    postCancel(container.read(httpClientsProvider).state().shortClient, target, session->remoteSessionId);
  } catch (const std::exception& e) {
    addLogLine(container, QStringLiteral("[TCP] Error /CANCEL %1: %2").arg(target.alias, peerErrorText(e)));
  }
  sessions(container).removeSendSession(sessionId);
}

QCoro::Task<void> sendCopyRequest(AppContainer& container, std::optional<FavoriteDevice> favorite, Device target) {
  QPointer<AppContainer> alive(&container);
  if (!favorite || !favorite->pairId) {
    co_await sendPairRequest(container, target);
    co_return;
  }
  const QString deviceName = favoriteDisplayName(*favorite);
  ServerNotifier& server = container.read(serverProvider);
  {
    const auto state = server.state();
    // A receive session from the same IP is offered for cancel instead, and no copy request is
    // sent then.
    if (state && state->session && state->session->sender.ip == target.ip) {
      const std::optional<bool> confirmed =
          co_await sendUi(container).confirm(currentTranslations(container).transferCancel.cancelCopyQuestion);
      if (!alive || confirmed != true) co_return;
      cancelReceiveSessionOnServer(container.read(serverProvider));
      showInfo(container, currentTranslations(container).transferCancel.copyCanceled(deviceName));
      co_return;
    }
  }

  const QString copyId = newRandomId();
  const CopyDto body{favorite->pairId.value_or(QString()), copyId};
  // The peer's paste may arrive before its answer to this request is read: the copy id is known
  // to the server before the request leaves, and dropped again unless the answer is 200.
  setExpectedCopyIdOnServer(server, copyId);
  // The id is cleared only while the server still expects this one, so a newer copy request keeps
  // its own.
  auto dropCopyId = [&container, copyId] {
    ServerNotifier& s = container.read(serverProvider);
    const auto state = s.state();
    if (state && state->copyId == copyId) setExpectedCopyIdOnServer(s, std::nullopt);
  };

  PeerCall call = co_await callPeer(container.read(httpClientsProvider).state().longClient,
                                    networkLogWriter(container), ApiRoute::copy, QStringLiteral("/COPY"), target,
                                    body.toJson(), QStringLiteral("[TCP] Error /COPY %1: %2"));
  if (!alive) co_return;
  if (call.failure) {
    dropCopyId();
    co_await showRequestFailure(container, std::move(call), target, deviceName, true);
    co_return;
  }
  const PeerResponse& response = *call.response;
  addLogLine(container, QStringLiteral("[TCP] Copy response from %1: %2").arg(target.alias).arg(response.status));
  // 200 means the peer's paste follows, so the id stays; any other answer drops it, and 204 means
  // the peer's clipboard is empty.
  if (response.status == 200) co_return;
  dropCopyId();
  if (response.status == 204) showError(container, currentTranslations(container).transfer.peerClipboardEmpty(deviceName));
}

// ---------------------------------------------------------------------------------------------

void ContainerSendSide::sendClipboard(ClipboardState clipboard, FavoriteDevice favorite, Device target,
                                      std::optional<QString> copyId) {
  // The container's send side runs the free function on its own container.
  qb::sendClipboard(container_, std::move(clipboard), std::move(favorite), std::move(target), std::move(copyId));
}

// The first session whose remote id matches is returned, none when no session has it.
std::optional<SendSessionState> ContainerSendSide::sendSessionByRemoteId(const QString& remoteSessionId) {
  for (const auto& [id, session] : container_.read(sendSessionsProvider).state())
    if (session.remoteSessionId == remoteSessionId) return session;
  return std::nullopt;
}

void ContainerSendSide::cancelSendSession(const QString& sessionId) {
  container_.read(sendSessionsProvider).cancelSendSession(sessionId);
}

void ContainerSendSide::setTransferProgress(const QString& sessionId, const QString& fileId, double progress) {
  container_.read(transferProgressProvider).setTransferProgress(sessionId, fileId, progress);
}

void ContainerSendSide::removeTransferProgress(const QString& sessionId) {
  container_.read(transferProgressProvider).removeTransferProgress(sessionId);
}

}  // namespace qb
