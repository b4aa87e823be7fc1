/*
 * Implements the shared PeerUi helpers on top of the root context, along with the detached
 * interface's answers. While detached, pairing requests are declined through respond(false),
 * window queries report false, and questions come back unanswered.
 */
#include "network/exchange/PeerUi.h"

namespace qb {

std::shared_ptr<ClipboardUiContext> PeerUi::mountedRoot() {
  auto context = rootContext();
  // A context that exists but is not mounted counts as none, so no message is shown on it.
  if (context && context->isMounted()) return context;
  return nullptr;
}

void PeerUi::showError(const QString& text) {
  if (auto context = mountedRoot()) context->showMessage(text);
}

void PeerUi::showInfo(const QString& text) {
  if (auto context = mountedRoot()) context->showInfoMessage(text);
}

QCoro::Task<void> DetachedPeerUi::showPairingRequest(FavoriteDevice, PairingPageActions actions) {
  // Answers before returning, so the pairing handler finds false already on its channel.
  if (actions.respond) actions.respond(false);
  co_return;
}

QCoro::Task<std::optional<bool>> DetachedPeerUi::confirmPairing(QString) { co_return std::nullopt; }
QCoro::Task<bool> DetachedPeerUi::isWindowMinimized() { co_return false; }
QCoro::Task<bool> DetachedPeerUi::isWindowVisible() { co_return false; }
QCoro::Task<bool> DetachedPeerUi::isWindowFocused() { co_return false; }
QCoro::Task<void> DetachedPeerUi::showWindow() { co_return; }
QCoro::Task<std::optional<bool>> DetachedPeerUi::confirm(QString) { co_return std::nullopt; }

PeerUi& peerUi(AppContainer& container) { return container.read(peerUiProvider).current(); }

}  // namespace qb
