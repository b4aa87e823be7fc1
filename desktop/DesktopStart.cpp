#include "desktop/DesktopStart.h"

#include <QDeadlineTimer>
#include <QEvent>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QTcpSocket>
#include <QTimer>

#include <qcoro/qcorosignal.h>

#include "core/CurrentError.h"
#include "core/HomeTab.h"
#include "core/Identity.h"
#include "core/IdentityMaking.h"
#include "core/Platform.h"
#include "core/SettingsState.h"
#include "core/Startup.h"
#include "desktop/Autostart.h"
#include "network/NetworkProviders.h"
#include "network/client/PeerRequests.h"
#include "network/discovery/DiscoveryProviders.h"
#include "network/server/PeerRoutes.h"

namespace qb {

namespace {

// Runs `work` after the first paint of the widget it filters, then goes.
class FirstFrameFilter : public QObject {
 public:
  FirstFrameFilter(QWidget* widget, std::function<void()> work) : QObject(widget), work_(std::move(work)) {
    widget->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && work_) {
      // After the frame has been put on screen, not inside its painting.
      QTimer::singleShot(0, parent(), std::exchange(work_, {}));
      deleteLater();
    }
    return false;
  }

 private:
  std::function<void()> work_;
};

}  // namespace

// Whether anything accepts connections on this machine's `port` within `limit`; a refusal ends the
// wait at once.
QCoro::Task<bool> anyoneListens(int port, std::chrono::milliseconds limit) {
  if (port < 1 || port > 65535) co_return false;
  QTcpSocket socket;
  // No proxy look-up (a worker thread of its own) for a connection to this machine.
  socket.setProxy(QNetworkProxy::NoProxy);
  const QDeadlineTimer deadline(limit);
  socket.connectToHost(QHostAddress::LocalHost, quint16(port));
  while (socket.state() != QAbstractSocket::ConnectedState && socket.state() != QAbstractSocket::UnconnectedState &&
         !deadline.hasExpired()) {
    const auto left = std::chrono::milliseconds(deadline.remainingTime() + 1);
    co_await qCoro(&socket, &QAbstractSocket::stateChanged, left);
  }
  const bool connected = socket.state() == QAbstractSocket::ConnectedState;
  socket.abort();
  co_return connected;
}

QCoro::Task<bool> singleInstanceProbe(const PersistenceService& persistence, std::chrono::milliseconds connectTimeout) {
  if (!isDesktop()) co_return false;
  // An identity still being made is presented by no server: no other instance can answer.
  if (identityBeingMade(persistence)) co_return false;
  try {
    const int port = persistence.value(settings::port);
    // Most starts find no listener: the TLS client, its key and the TLS library are then not
    // needed before the window shows.
    auto listening = anyoneListens(port, connectTimeout);
    if (!co_await std::move(listening)) co_return false;
    const StoredSecurityContext identity = loadSecurityContext(persistence);
    const std::shared_ptr<PeerClient> client = createPeerClient(connectTimeout, identity);
    PeerRequest request;
    request.method = "POST";
    const QList<QPair<QString, QString>> query{{QStringLiteral("token"), QString::fromLatin1(applicationIdentifier)}};
    request.url = peerUrlWithQuery(ApiRoute::show, QStringLiteral("127.0.0.1"), port, query);
    // This machine's own server presents this device's own certificate.
    request.expectedFingerprint = identity.certificateHash;
    // Only the connection and the sending are timed: a running instance that is busy answers late.
    auto send = client->send(std::move(request));
    co_await std::move(send);
    co_return true;
  } catch (...) {
    Logger(QStringLiteral("DesktopStart")).fine(QStringLiteral("No running instance answered: ") + currentErrorText());
    co_return false;
  }
}

QCoro::Task<bool> desktopStart(Desktop& desktop, std::shared_ptr<PersistenceService> persistence, QStringList arguments) {
  auto probe = singleInstanceProbe(*persistence);
  if (co_await std::move(probe)) co_return false;
  desktop.initTray();
  desktop.initWindowControl();
  restoreWindow(*desktop.window(), WindowService{persistence}, desktop.windowChannel());
  if (!startHidden(arguments)) {
    QWidget* window = desktop.window();
    if (window->isMinimized()) window->showNormal();
    window->show();
    window->activateWindow();
  }
  co_return true;
}

QCoro::Task<void> applySystemUiBrightness(AppContainer& container, const HomeFrameContext& context) {
  const bool dark = context.themeIsDark && context.themeIsDark();
  if (container.isBuilt(desktopProvider)) container.read(desktopProvider).applyBrightness(dark);
  co_return;
}

QCoro::Task<void> startServicesAfterFirstFrame(HomeFrameContext context, AppContainer& container) {
  auto brightness = applySystemUiBrightness(container, context);
  co_await std::move(brightness);
  // The server and the clients present the identity of a first start, made meanwhile on a worker.
  const PersistenceService* persistence = nullptr;
  try {
    persistence = &container.read(persistenceProvider);
  } catch (const std::exception&) {
    // A container without a settings store (tests).
  }
  if (persistence) {
    auto ready = identityReady(*persistence);
    co_await std::move(ready);
  }
  std::shared_ptr<ClipboardUiContext> page = context.page;
  auto network = startNetworkServices(container, [page](const QString& error) {
    if (page && page->isMounted()) page->showMessage(error);
  });
  co_await std::move(network);
  if (isDesktop()) {
    AppContainer* c = &container;
    QTimer::singleShot(kAutostartDelay, &container, [c] { applyAutostart(c->read(settingsProvider).state().autostart); });
  }
}

QCoro::Task<void> onHomeFirstFrame(AppContainer& container, HomeFrameContext context) {
  container.read(homeTabProvider).dispatchNow(SelectTabAction{HomeTab::clipboard});
  QPointer<AppContainer> alive(&container);
  auto services = startServicesAfterFirstFrame(context, container);
  co_await std::move(services);
  if (!alive) co_return;
  if (container.isBuilt(desktopProvider)) container.read(desktopProvider).registerSleepHandler();
  if (context.page && context.page->isMounted() && context.markInitialized) context.markInitialized();
}

void afterFirstFrame(QWidget* widget, std::function<void()> work) {
  if (!widget->window()->isVisible()) {
    QTimer::singleShot(0, widget, std::move(work));
    return;
  }
  new FirstFrameFilter(widget, std::move(work));
}

}  // namespace qb
