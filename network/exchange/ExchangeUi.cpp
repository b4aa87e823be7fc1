/*
 * Implements the hub's forwarding and the message helpers. When no interface is registered, each
 * hub method still gives an answer: a pairing request is declined, the confirmation yields none,
 * the window queries report false and showWindow does nothing. The message helpers go through the
 * container's hub and show nothing unless the root context is mounted.
 */
#include "network/exchange/ExchangeUi.h"

#include "locales/LocaleSettings.h"
#include "network/discovery/DiscoveryProviders.h"
#include "texts/TextCatalog.h"

#include <QPointer>

namespace qb {

QCoro::Task<void> ExchangeUiHub::showPairingRequest(FavoriteDevice candidate, PairingPageActions actions) {
  if (!target_) {
    // respond may be empty, so it is checked before the decline.
    if (actions.respond) actions.respond(false);
    co_return;
  }
  co_await target_->showPairingRequest(std::move(candidate), std::move(actions));
}

QCoro::Task<std::optional<bool>> ExchangeUiHub::confirmPairing(QString deviceAlias) {
  if (!target_) co_return std::nullopt;
  co_return co_await target_->confirmPairing(std::move(deviceAlias));
}

QCoro::Task<bool> ExchangeUiHub::isWindowMinimized() {
  if (!target_) co_return false;
  co_return co_await target_->isWindowMinimized();
}

QCoro::Task<bool> ExchangeUiHub::isWindowVisible() {
  if (!target_) co_return false;
  co_return co_await target_->isWindowVisible();
}

QCoro::Task<bool> ExchangeUiHub::isWindowFocused() {
  if (!target_) co_return false;
  co_return co_await target_->isWindowFocused();
}

QCoro::Task<void> ExchangeUiHub::showWindow() {
  if (target_) co_await target_->showWindow();
}

std::shared_ptr<ClipboardUiContext> mountedRoot(ExchangeUi& ui) {
  auto context = ui.rootContext();
  if (context && context->isMounted()) return context;
  return nullptr;
}

std::shared_ptr<ClipboardUiContext> mountedRootContext(AppContainer& container) {
  return mountedRoot(container.read(exchangeUiProvider));
}

void showError(AppContainer& container, const QString& text) {
  if (auto context = mountedRootContext(container)) context->showMessage(text);
}

void showInfo(AppContainer& container, const QString& text) {
  if (auto context = mountedRootContext(container)) context->showInfoMessage(text);
}

QCoro::Task<void> showUnreachable(AppContainer& container, Device device, QString error, QString shownName) {
  // The recheck suspends, and the guard skips the message if the container was destroyed in the
  // meantime.
  QPointer<AppContainer> alive(&container);
  bool stillThere = false;
  try {
    // A recheck that throws counts as offline.
    stillThere = co_await container.read(nearbyDevicesProvider).recheckDevice(device);
  } catch (...) {
  }
  if (!alive) co_return;
  showError(container, stillThere ? error : currentTranslations(container).deviceList.deviceOffline(shownName));
}

}  // namespace qb
