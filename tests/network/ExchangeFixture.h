#pragma once

// Peers for the pairing and exchange tests: each is a container of its own with a server on
// 127.0.0.1, its own settings store and history folder, a fake clipboard, a fake interface and,
// optionally, a fake sending side. Two of them talk to each other over loopback.

#include "clipboard/ClipboardNotifier.h"
#include "clipboard/ClipboardOperations.h"
#include "clipboard/History.h"
#include "core/Identity.h"
#include "core/Persistence.h"
#include "core/Providers.h"
#include "core/SettingsState.h"
#include "network/ExchangeWiring.h"
#include "network/NetworkProviders.h"
#include "network/discovery/DiscoveryProviders.h"
#include "network/pairing/BoolChannel.h"
#include "network/exchange/PeerUi.h"
#include "network/exchange/SendSideAccess.h"
#include "network/server/PeerRoutes.h"
#include "network/state/FavoriteDevices.h"
#include "network/state/NetworkLog.h"
#include "tests/clipboard/FakeClipboard.h"
#include "tests/network/AwaitTask.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>


namespace qb::test {

// Sending's questions and its message with an action in a test.
class FakeSendUi {
 public:
  std::optional<bool> answer = false;
  QStringList questions;
  QStringList actionMessages;  // "<text>|<label>"
  QList<std::function<void()>> actions;

  QCoro::Task<std::optional<bool>> confirm(QString title) {
    questions.append(title);
    co_return answer;
  }
  void showMessageWithAction(const QString& text, const QString& label, std::function<void()> action) {
    actionMessages.append(text + QLatin1Char('|') + label);
    actions.append(std::move(action));
  }
};

// The pairing page, the confirmation sheet, the window and the root context of a test; sending's
// questions go to `send` when it is set, else they count as unanswered and a message shows
// without its action.
class FakeExchangeUi : public PeerUi {
 public:
  enum class PageAnswer { approve, decline, hold };

  std::shared_ptr<FakePage> page = std::make_shared<FakePage>();
  bool hasRoot = true;
  PageAnswer pageAnswer = PageAnswer::approve;
  QList<FavoriteDevice> candidates;  // every page shown
  std::optional<PairingPageActions> heldActions;
  bool pageOpen = false;
  std::optional<bool> confirmAnswer = true;
  QStringList confirmQuestions;
  bool minimized = false, visible = true, focused = true;
  int windowShows = 0;
  int pops = 0;

  std::shared_ptr<ClipboardUiContext> rootContext() override { return hasRoot ? page : nullptr; }
  void popToFirstRoute() override { ++pops; }

  QCoro::Task<void> showPairingRequest(FavoriteDevice candidate, PairingPageActions actions) override {
    candidates.append(candidate);
    pageOpen = true;
    if (pageAnswer == PageAnswer::approve) {
      co_await actions.saveFavorite(candidate);
      actions.respond(true);
    } else if (pageAnswer == PageAnswer::hold) {
      heldActions = actions;
      if (actions.whenWithdrawn) actions.whenWithdrawn([closer = pageCloser] { closer->add(true); });
      co_await pageCloser->next();
    }
    // Leaving the page always declines; after an answer that does nothing.
    actions.respond(false);
    pageOpen = false;
  }
  QCoro::Task<std::optional<bool>> confirmPairing(QString alias) override {
    confirmQuestions.append(alias);
    co_return confirmAnswer;
  }
  QCoro::Task<bool> isWindowMinimized() override { co_return minimized; }
  QCoro::Task<bool> isWindowVisible() override { co_return visible; }
  QCoro::Task<bool> isWindowFocused() override { co_return focused; }
  QCoro::Task<void> showWindow() override {
    ++windowShows;
    co_return;
  }
  QCoro::Task<std::optional<bool>> confirm(QString title) override {
    if (!send) co_return std::nullopt;
    co_return co_await send->confirm(std::move(title));
  }
  void showMessageWithAction(const QString& text, const QString& label, std::function<void()> action) override {
    if (send) send->showMessageWithAction(text, label, std::move(action));
    else if (auto root = mountedRoot()) root->showMessage(text);
  }
  TextEditPrompt* textEditPrompt() override { return nullptr; }

  FakeSendUi* send = nullptr;

  // Closes a held page (after the test answered through heldActions, or not).
  void closePage() { pageCloser->add(true); }
  std::shared_ptr<BoolChannel> pageCloser = std::make_shared<BoolChannel>();
};

// The sending side as the receiving routes see it.
class FakeSendSide : public SendSideAccess {
 public:
  struct SendCall {
    ClipboardState clipboard;
    FavoriteDevice favorite;
    Device target;
    std::optional<QString> copyId;
  };
  QList<SendCall> sends;
  QList<SendSessionState> sessions;
  QStringList cancelled;
  QMap<QString, QMap<QString, double>> progress;
  QList<double> progressSeen;  // every value set, in order
  QStringList removedProgress;

  void sendClipboard(ClipboardState clipboard, FavoriteDevice favorite, Device target,
                     std::optional<QString> copyId) override {
    sends.append({clipboard, favorite, target, copyId});
  }
  std::optional<SendSessionState> sendSessionByRemoteId(const QString& id) override {
    for (const auto& s : sessions)
      if (s.remoteSessionId == id) return s;
    return std::nullopt;
  }
  void cancelSendSession(const QString& id) override { cancelled.append(id); }
  void setTransferProgress(const QString& sessionId, const QString& fileId, double value) override {
    progress[sessionId][fileId] = value;
    progressSeen.append(value);
  }
  void removeTransferProgress(const QString& sessionId) override {
    progress.remove(sessionId);
    removedProgress.append(sessionId);
  }
};

class FakeImageChannel : public platform::ClipboardImageChannel {
 public:
  QStringList copied;
  std::optional<QString> failure;  // thrown after the path is recorded
  std::optional<platform::ImageProblem> problem;  // likewise
  QCoro::Task<std::shared_ptr<const platform::PreparedImage>> prepare(QString path) override {
    copied.append(path);
    if (failure) throw std::runtime_error(failure->toStdString());
    if (problem) throw platform::ClipboardImageError(*problem, "image problem");
    co_return std::make_shared<platform::PreparedImage>();
  }
  bool write(const platform::PreparedImage&) override { return true; }
};

inline StoredSecurityContext testIdentity(int index) {
  static QList<StoredSecurityContext> made;
  while (made.size() <= index)
    made.append(generateSecurityContext(QStringLiteral("peer%1").arg(made.size()), QDateTime::currentDateTimeUtc()));
  return made[index];
}

// A port that was free a moment ago (the server stores the port it was started with, and the
// pairing answer carries it, so port 0 will not do).
inline int freeLocalPort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

inline QCoro::Task<std::optional<Device>> noDeviceFound() { co_return std::nullopt; }
inline QCoro::Task<void> noFavoriteUpdate() { co_return; }

// The answer of a request, or the status and body of a refusal.
struct PeerResponseOrError {
  int status = 0;
  QByteArray body;
  std::optional<PeerFailureKind> failure;  // set for failures without an answer

  QString message() const {
    const auto json = parseJsonText(body);
    if (json && json->is_object() && json->contains("message")) return QString::fromStdString((*json)["message"].get<std::string>());
    return {};
  }
};

struct ExchangePeer {
  QTemporaryDir home;
  std::shared_ptr<FakeClipboardFacility> clipboard = std::make_shared<FakeClipboardFacility>();
  std::shared_ptr<FakeImageChannel> images = std::make_shared<FakeImageChannel>();
  std::shared_ptr<FakeExchangeUi> ui = std::make_shared<FakeExchangeUi>();
  std::shared_ptr<FakeSendSide> sendSide;  // none: the container's own sending side
  // Destroyed first: the interface slot inside it points at `ui`.
  std::unique_ptr<AppContainer> container = std::make_unique<AppContainer>();
  StoredSecurityContext identity;
  QString alias;

  // `identityIndex` picks one of a few identities made once per process; `systemClipboard`, when
  // given, stands in for the fake one.
  ExchangePeer(QString name, int identityIndex, bool fakeSendSide = true,
               int receiveIdleTimeoutMs = kReceiveIdleTimeoutMs,
               std::shared_ptr<ClipboardFacility> systemClipboard = nullptr)
      : alias(std::move(name)) {
    identity = testIdentity(identityIndex);
    AppContainer& c = *container;
    auto persistence = testing::await(PersistenceService::open(home.filePath(QStringLiteral("support"))));
    QDir().mkpath(historyPath());
    testing::await(persistence->setValue(settings::historyPath, historyPath()));
    c.overrideWith(persistenceProvider, persistence);
    c.overrideWith(deviceRawInfoProvider, std::make_shared<DeviceInfo>(DeviceInfo{DeviceType::linux, "Test model"}));
    c.overrideWith(securityContextProvider, std::make_shared<SecurityContextStore>(identity));
    c.overrideWith<ClipboardFacility>(clipboardFacilityProvider,
                                      systemClipboard ? systemClipboard : std::shared_ptr<ClipboardFacility>(clipboard));
    c.overrideWith<platform::ClipboardImageChannel>(clipboardImageChannelProvider, images);
    auto slot = std::make_shared<PeerUiSlot>();
    slot->attach(ui.get());
    c.overrideWith(peerUiProvider, slot);
    if (fakeSendSide) {
      sendSide = std::make_shared<FakeSendSide>();
      c.overrideWith<SendSideAccess>(sendSideProvider, sendSide);
    }
    DiscoveryContext discovery;
    discovery.settings = [] { return DiscoverySettings{}; };
    discovery.server = [] { return std::optional<RunningServer>(); };
    discovery.ownFingerprint = [fp = identity.certificateHash] { return fp; };
    discovery.localIps = [] { return QStringList{}; };
    discovery.favorites = [] { return QList<FavoriteDevice>{}; };
    discovery.updateFavoriteAddress = [](QString, QString, QString, int) { return noFavoriteUpdate(); };
    discovery.addLogLine = [](const QString&) {};
    discovery.fetchDeviceInfo = [](bool, QString, int, std::optional<QString>) { return noDeviceFound(); };
    discovery.sendHello = [](QString, int, std::optional<QString>) { return noDeviceFound(); };
    c.overrideWith(discoveryContextProvider, std::make_shared<DiscoveryContext>(discovery));

    ServerEnvironment env = containerServerEnvironment(c);
    env.bindAddress = QHostAddress::LocalHost;
    env.receiveIdleTimeoutMs = receiveIdleTimeoutMs;
    c.overrideWith(serverProvider, std::make_shared<ServerNotifier>(env));
  }

  ~ExchangePeer() {
    if (container->isBuilt(serverProvider)) server().stopServer();
  }

  QString historyPath() const { return home.filePath(QStringLiteral("history")); }
  ServerNotifier& server() { return container->read(serverProvider); }
  ServerContext& context() { return server().context(); }
  SettingsNotifier& settings() { return container->read(settingsProvider); }
  FavoriteList favorites() { return container->read(favoriteDevicesProvider).state(); }
  QList<ClipboardEntry> history() { return container->read(historyProvider).state(); }
  std::optional<ReceiveSessionState> session() {
    const auto state = server().state();
    return state ? state->session : std::nullopt;
  }

  void start() {
    for (int attempt = 0; attempt < 5; ++attempt) {
      try {
        if (testing::await(server().startServer(alias, freeLocalPort()))) return;
      } catch (const std::runtime_error&) {
      }
    }
    QFAIL("the server did not start on 127.0.0.1");
  }
  int port() { return server().state()->port; }

  // This peer as a device seen at 127.0.0.1.
  Device asDevice() {
    Device d;
    d.ip = QStringLiteral("127.0.0.1");
    d.port = port();
    d.fingerprint = identity.certificateHash;
    d.alias = alias;
    d.deviceType = DeviceType::linux;
    d.deviceModel = QStringLiteral("Test model");
    return d;
  }

  void addFavorite(const FavoriteDevice& favorite) {
    testing::await(container->read(favoriteDevicesProvider).dispatch(SaveFavoriteAction{favorite}));
  }

  QStringList log() {
    QStringList lines;
    for (const auto& e : container->read(networkLogProvider).state()) lines << e.log;
    return lines;
  }

  // A request to this peer's server with another peer's client identity (3 unless given).
  PeerResponseOrError post(const QString& pathAndQuery, const QByteArray& body,
                           const QByteArray& contentType = "application/json", int clientIdentity = 3);
};

inline QCoro::Task<PeerResponseOrError> sendRequest(std::shared_ptr<PeerClient> client, PeerRequest request) {
  PeerResponseOrError out;
  try {
    const PeerResponse response = co_await client->send(std::move(request));
    out.status = response.status;
    out.body = response.body;
  } catch (const PeerRequestError& e) {
    out.status = e.status();
    out.body = e.body();
    if (!e.hasAnswer()) out.failure = e.kind();
  }
  co_return out;
}

inline std::shared_ptr<PeerClient> clientWith(const StoredSecurityContext& identity) {
  return std::make_shared<PeerClient>(std::chrono::milliseconds(5000), identityCertificate(identity),
                                      identityPrivateKey(identity));
}

inline PeerResponseOrError ExchangePeer::post(const QString& pathAndQuery, const QByteArray& body,
                                              const QByteArray& contentType, int clientIdentity) {
  PeerRequest request;
  request.method = "POST";
  request.url = QStringLiteral("https://127.0.0.1:%1%2").arg(port()).arg(pathAndQuery);
  request.expectedFingerprint = identity.certificateHash;
  request.contentType = contentType;
  request.body = body;
  return testing::await(sendRequest(clientWith(testIdentity(clientIdentity)), std::move(request)));
}

inline QByteArray jsonText(const Json& json) { return toJsonText(json); }

}  // namespace qb::test
