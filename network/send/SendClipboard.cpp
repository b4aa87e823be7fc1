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

#include <qcoro/qcorotimer.h>

#include <chrono>

namespace qb {

namespace {

using namespace std::chrono_literals;

SendSessionsNotifier& sessions(AppContainer& container) { return container.read(sendSessionsProvider); }

// The path that a part's file gets; the plain name in the folder when no free name can be had
// (the write then fails, and so does the part's upload).
QCoro::Task<QString> partFilePath(QString folder, QString prefix, QString extension, qint64 startTime) {
  const QString name = timestampedFileName(prefix, extension, QDateTime::fromMSecsSinceEpoch(startTime));
  try {
    co_return co_await uniqueFilePath(name, folder);
  } catch (const std::exception&) {
    co_return QDir(folder).filePath(name);
  }
}

bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const bool written = file.write(bytes) == bytes.size();
  file.close();
  return written && file.error() == QFileDevice::NoError;
}

FileDto newPart(const QString& fileName, FileType type, qint64 startTime) {
  FileDto part;
  part.id = newRandomId();
  part.fileName = fileName;
  part.fileType = type;
  part.timestamp = startTime;
  return part;
}

// The message of a failed paste or copy request, shown also when the paste answers a copy.
QCoro::Task<void> showRequestFailure(AppContainer& container, std::exception_ptr failure, Device target,
                                     QString deviceName, bool isCopy) {
  const PeerFailure what = classifyPeerFailure(failure);
  if (!what.fromClient) co_return;
  const QString error = peerErrorText(failure);
  QPointer<AppContainer> alive(&container);
  const TextCatalog& t = currentTranslations(container);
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
    co_await showUnreachable(container, target, error, deviceName);
  } else {
    showError(container, error);
  }
}

// The action of the "Clipboard is empty" message: the text-editing dialog with an empty field.
QCoro::Task<void> editEmptyClipboard(AppContainer* container) {
  TextEditPrompt* prompt = sendUi(*container).textEditPrompt();
  auto context = mountedRootContext(*container);
  if (!prompt || !context) co_return;
  co_await editClipboardText(*container, *prompt, context, std::nullopt);
}

// What a paste wrote to disk and what its history entry names.
struct PasteFiles {
  QStringList written;  // deleted at the end unless the history took them
  std::optional<QString> historyText;
  std::optional<QString> textFile;
  std::optional<QString> inlineHtml;
  std::optional<QString> htmlFile;
  std::optional<QString> imageFile;
};

void deleteFiles(const QStringList& paths) {
  for (const QString& path : paths) QFile::remove(path);
}

// A text part: inline up to the limit, else a file of the history folder.
QCoro::Task<std::pair<FileDto, SendingFile>> textPart(QString text, QString fileName, QString prefix, QString folder,
                                                      qint64 startTime, PasteFiles* files, bool isHtml) {
  FileDto part = newPart(fileName, FileType::text, startTime);
  SendingFile sending;
  if (text.size() <= kInlineTextLimit) {
    part.size = 0;
    part.preview = text;
    if (isHtml) files->inlineHtml = text;
    else files->historyText = text;
  } else {
    const QString path = co_await partFilePath(folder, prefix, QStringLiteral("txt"), startTime);
    const QByteArray bytes = text.toUtf8();
    if (writeFile(path, bytes)) files->written.append(path);
    part.size = bytes.size();
    sending.path = path;
    const QString base = QFileInfo(path).fileName();
    if (isHtml) {
      files->htmlFile = base;
    } else {
      files->textFile = base;
      files->historyText = text.left(kHistoryTextPrefix);
    }
  }
  sending.file = part;
  sending.status = FileStatus::queue;
  co_return std::make_pair(part, sending);
}

// Steps after the session was put; `historyAdded` tells the caller whether the files now belong
// to the history.
QCoro::Task<void> runPaste(AppContainer& container, QString sessionId, qint64 startTime, ClipboardState clipboard,
                           FavoriteDevice favorite, Device target, std::optional<QString> copyId,
                           std::shared_ptr<CancelToken> cancelToken, PasteFiles* files, bool* historyAdded) {
  QPointer<AppContainer> alive(&container);
  const TextCatalog& t = currentTranslations(container);
  const bool answersCopy = copyId.has_value();
  const QString deviceName = favoriteDisplayName(favorite);
  const SettingsState settings = container.read(settingsProvider).state();
  const QString folder = settings.historyPath;

  if (!clipboard.files.isEmpty()) {
    if (!answersCopy) showError(container, t.clipboardTab.filesNotSupported);
    co_return;
  }

  OrderedMap<QString, SendingFile> parts;
  std::optional<QString> textId, htmlId, imageId;
  if (clipboard.image && !clipboard.image->isEmpty()) {
    QByteArray bytes = *clipboard.image;
    ClipboardImageFormat format = clipboard.imageFormat.value_or(ClipboardImageFormat::png);
    if (format == ClipboardImageFormat::png) {
      const std::optional<QByteArray> prepared = co_await preparePngForSending(bytes);
      if (!alive) co_return;
      if (prepared) {
        bytes = *prepared;
        format = ClipboardImageFormat::jpeg;
      }
    } else if (format == ClipboardImageFormat::bmp) {
      const std::optional<QByteArray> prepared = co_await prepareBmpForSending(bytes);
      if (!alive) co_return;
      if (prepared && !prepared->isEmpty()) {
        bytes = *prepared;
        format = static_cast<unsigned char>(bytes.at(0)) == 0x89 ? ClipboardImageFormat::png
                                                                  : ClipboardImageFormat::jpeg;
      }
    }
    const QString extension = imageFormatExtension(format);
    const QString path = co_await partFilePath(folder, QStringLiteral("IMG"), extension, startTime);
    if (!alive) co_return;
    if (writeFile(path, bytes)) files->written.append(path);
    files->imageFile = QFileInfo(path).fileName();
    FileDto part = newPart(extension, FileType::image, startTime);
    part.size = bytes.size();
    SendingFile sending;
    sending.file = part;
    sending.status = FileStatus::queue;
    sending.path = path;
    imageId = part.id;
    parts.insert(part.id, sending);
  } else if (clipboard.text) {
    auto [textDto, textSending] = co_await textPart(*clipboard.text, QStringLiteral("txt"), QStringLiteral("TXT"),
                                                    folder, startTime, files, false);
    if (!alive) co_return;
    textId = textDto.id;
    parts.insert(textDto.id, textSending);
    if (clipboard.html && settings.preserveFormatting) {
      auto [htmlDto, htmlSending] = co_await textPart(*clipboard.html, QStringLiteral("html"), QStringLiteral("HTML"),
                                                      folder, startTime, files, true);
      if (!alive) co_return;
      htmlId = htmlDto.id;
      parts.insert(htmlDto.id, htmlSending);
    }
  }

  if (parts.isEmpty()) {
    if (!answersCopy) {
      AppContainer* c = &container;
      sendUi(container).showMessageWithAction(t.clipboardTab.clipboardIsEmpty, t.clipboardTab.text, [c] {
        editEmptyClipboard(c);
      });
    }
    co_return;
  }

  sessions(container).update(sessionId, [&](SendSessionState& s) {
    s.status = SessionStatus::sending;
    s.files = parts;
  });

  PasteRequestDto body;
  body.pairId = favorite.pairId.value_or(QString());
  body.copyId = copyId;
  body.textId = textId;
  body.htmlId = htmlId;
  body.imageId = imageId;
  for (const auto& [id, part] : parts) body.files.insert(id, part.file);

  addLogLine(container, QStringLiteral("[TCP] Sending /PASTE to %1, %2").arg(target.alias, target.ip));
  const std::shared_ptr<PeerClient> client = container.read(httpClientsProvider).state().longClient;
  std::optional<PeerResponse> response;
  std::exception_ptr failure;
  try {
    auto sending = client->postJson(peerUrl(ApiRoute::paste, target.ip, target.port), target.fingerprint,
                                    body.toJson(), cancelToken);
    response = co_await std::move(sending);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!alive) co_return;
  co_await QCoro::sleepFor(0ms);
  if (!alive) co_return;

  if (failure) {
    addLogLine(container, QStringLiteral("[TCP] Error /PASTE %1: %2").arg(target.alias, peerErrorText(failure)));
    co_await showRequestFailure(container, failure, target, deviceName, false);
    co_return;
  }

  std::optional<PasteResponseDto> answer;
  if (response->status != 204) {
    try {
      const std::optional<Json> json = response->json ? response->json : parseJsonText(response->body);
      if (!json || !json->is_object()) throw std::runtime_error("The answer is no JSON object");
      answer = PasteResponseDto::fromJson(*json);
    } catch (const std::exception& e) {
      const QString text = peerErrorText(e);
      addLogLine(container, QStringLiteral("[TCP] Error parsing /PASTE response: %1").arg(text));
      showError(container, text);
      co_return;
    }
    sessions(container).update(sessionId, [&](SendSessionState& s) { s.remoteSessionId = answer->sessionId; });
  }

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

  if (answer && !answer->files.isEmpty()) {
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

// The outcome is not looked at; the client is kept until the request ends.
QCoro::Task<void> sendUnanswered(std::shared_ptr<PeerClient> client, PeerRequest request) {
  try {
    co_await client->send(std::move(request));
  } catch (...) {
  }
}

}  // namespace

QCoro::Task<void> sendClipboard(AppContainer& container, ClipboardState clipboard,
                                std::optional<FavoriteDevice> favorite, Device target,
                                std::optional<QString> copyId) {
  QPointer<AppContainer> alive(&container);
  if (!favorite || !favorite->pairId) {
    co_await sendPairRequest(container, target);
    co_return;
  }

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
  sessions(container).put(session);

  PasteFiles files;
  bool historyAdded = false;
  try {
    co_await runPaste(container, sessionId, startTime, std::move(clipboard), *favorite, target, copyId, cancelToken,
                      &files, &historyAdded);
  } catch (const std::exception& e) {
    if (alive) addLogLine(container, QStringLiteral("[TCP] Error /PASTE %1: %2").arg(target.alias, QString::fromUtf8(e.what())));
  } catch (...) {
  }
  if (alive) sessions(container).removeSendSession(sessionId);
  if (!historyAdded) deleteFiles(files.written);
}

QCoro::Task<void> uploadFiles(AppContainer& container, QString sessionId, std::shared_ptr<PeerClient> client,
                              Device target, OrderedMap<QString, SendingFile> files, bool answersCopy) {
  QPointer<AppContainer> alive(&container);
  const auto first = sessions(container).session(sessionId);
  const std::optional<QString> remoteSessionId = first ? first->remoteSessionId : std::nullopt;
  sessions(container).update(sessionId, [](SendSessionState& s) { s.startTime = QDateTime::currentMSecsSinceEpoch(); });
  bool errors = false;

  auto setFile = [&](const QString& id, const std::function<void(SendingFile&)>& change) {
    if (SendingFile* local = files.find(id)) change(*local);
    sessions(container).update(sessionId, [&](SendSessionState& s) {
      if (SendingFile* held = s.files.find(id)) change(*held);
    });
  };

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

    auto token = std::make_shared<CancelToken>();
    sessions(container).update(sessionId, [&](SendSessionState& s) { s.cancelToken = token; });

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
      TransferProgressNotifier* progress = &container.read(transferProgressProvider);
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
      if (!alive) co_return;
      co_await QCoro::sleepFor(0ms);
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

  const auto last = sessions(container).session(sessionId);
  if (!last) co_return;
  if (last->status == SessionStatus::sending) {
    const TextCatalog& t = currentTranslations(container);
    if (errors) {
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

void sendCancel(AppContainer& container, const QString& sessionId) {
  const auto session = sessions(container).session(sessionId);
  if (!session) return;
  if (session->cancelToken) session->cancelToken->cancel();
  const Device target = session->target;
  addLogLine(container, QStringLiteral("[TCP] Sending /CANCEL to %1, %2").arg(target.alias, target.ip));
  try {
    std::optional<QList<QPair<QString, QString>>> query;
    if (session->remoteSessionId) query = QList<QPair<QString, QString>>{{QStringLiteral("sessionId"), *session->remoteSessionId}};
    PeerRequest request;
    request.method = "POST";
    request.url = peerUrlWithQuery(ApiRoute::cancel, target.ip, target.port, query);
    request.expectedFingerprint = target.fingerprint;
    const std::shared_ptr<PeerClient> client = container.read(httpClientsProvider).state().shortClient;
    sendUnanswered(client, std::move(request));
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
  auto dropCopyId = [&container, copyId] {
    ServerNotifier& s = container.read(serverProvider);
    const auto state = s.state();
    if (state && state->copyId == copyId) setExpectedCopyIdOnServer(s, std::nullopt);
  };

  addLogLine(container, QStringLiteral("[TCP] Sending /COPY to %1, %2").arg(target.alias, target.ip));
  std::optional<PeerResponse> response;
  std::exception_ptr failure;
  try {
    const std::shared_ptr<PeerClient> client = container.read(httpClientsProvider).state().longClient;
    auto sending = client->postJson(peerUrl(ApiRoute::copy, target.ip, target.port), target.fingerprint,
                                    body.toJson());
    response = co_await std::move(sending);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!alive) co_return;
  co_await QCoro::sleepFor(0ms);
  if (!alive) co_return;

  if (failure) {
    dropCopyId();
    addLogLine(container, QStringLiteral("[TCP] Error /COPY %1: %2").arg(target.alias, peerErrorText(failure)));
    co_await showRequestFailure(container, failure, target, deviceName, true);
    co_return;
  }
  addLogLine(container, QStringLiteral("[TCP] Copy response from %1: %2").arg(target.alias).arg(response->status));
  if (response->status == 200) co_return;
  dropCopyId();
  if (response->status == 204) showError(container, currentTranslations(container).transfer.peerClipboardEmpty(deviceName));
}

// ---------------------------------------------------------------------------------------------

void ContainerSendSide::sendClipboard(ClipboardState clipboard, FavoriteDevice favorite, Device target,
                                      std::optional<QString> copyId) {
  qb::sendClipboard(container_, std::move(clipboard), std::move(favorite), std::move(target), std::move(copyId));
}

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
