/*
 * Links the peer routes to the shell. ShellPeerUi reaches the AppRoot through a QPointer and turns
 * prompts, confirmations, window queries and messages into pages, sheets, dialogs and message-bar
 * entries. attachPeerUi ties the registration with the container's peer UI provider to the root's
 * lifetime. Each method returns early with a neutral result once the root is gone.
 */
#include "ui/ShellPeerUi.h"

#include "network/server/PeerRoutes.h"
#include "texts/TextCatalog.h"
#include "ui/AppRoot.h"
#include "ui/dialogs/Frames.h"
#include "ui/nav/Navigator.h"
#include "ui/pages/PairingRequestPage.h"
#include "ui/pages/home/ClipboardSheets.h"

namespace qb {

namespace {

// Holds the root weakly. After the root is destroyed, isMounted is false and messages are dropped.
class ShellContext : public ClipboardUiContext {
 public:
  explicit ShellContext(AppRoot* root) : root_(root) {}
  bool isMounted() const override { return !root_.isNull(); }
  void showMessage(const QString& text) override {
    if (root_) root_->showMessage(text);
  }
  void showInfoMessage(const QString& text) override {
    if (root_) root_->showInfoMessage(text);
  }

 private:
  QPointer<AppRoot> root_;
};

// Owned by the root: detaches the interface when the root goes.
class PeerUiAttachment : public QObject {
 public:
  PeerUiAttachment(AppRoot& root, AppContainer& container)
      : QObject(&root), container_(container), ui_(std::make_unique<ShellPeerUi>(root)) {
    container_.read(peerUiProvider).attach(ui_.get());
  }
  ~PeerUiAttachment() override {
    // isBuilt is checked first, so teardown does not read the provider when it was never built.
    if (container_.isBuilt(peerUiProvider)) container_.read(peerUiProvider).detach(ui_.get());
  }

 private:
  AppContainer& container_;
  std::unique_ptr<ShellPeerUi> ui_;
};

QCoro::Task<void> presentPairingRequest(QPointer<AppRoot> root, FavoriteDevice candidate, PairingPageActions actions) {
  // The root is gone, so the request is declined at once, as PairingPromptHub does without a
  // target.
  if (!root) {
    if (actions.respond) actions.respond(false);
    co_return;
  }
  auto page = root->pairingPresenter().showPairingRequest(std::move(candidate), std::move(actions));
  co_await std::move(page);
}

}  // namespace

ShellPeerUi::ShellPeerUi(AppRoot& root)
    : root_(&root), prompt_(std::make_unique<ShellTextEditPrompt>(root.navigator(), root.container())) {}

std::shared_ptr<ClipboardUiContext> ShellPeerUi::rootContext() {
  if (!root_) return nullptr;
  return std::make_shared<ShellContext>(root_.data());
}

void ShellPeerUi::popToFirstRoute() {
  if (!root_) return;
  Navigator& navigator = root_->navigator();
  // Pops the top route until one is left. `left` caps the number of tries at the starting count,
  // and a refused pop stops the loop. For example, with 4 routes there are at most 4 tries and
  // normally 3 pops.
  for (int left = navigator.routeCount(); left > 0 && navigator.routeCount() > 1; --left)
    if (!navigator.pop(navigator.topRoute())) break;
}

QCoro::Task<void> ShellPeerUi::showPairingRequest(FavoriteDevice candidate, PairingPageActions actions) {
  auto page = presentPairingRequest(root_, std::move(candidate), std::move(actions));
  co_await std::move(page);
}

QCoro::Task<std::optional<bool>> ShellPeerUi::confirmPairing(QString deviceAlias) {
  if (!root_) co_return std::nullopt;
  const TextCatalog& t = root_->texts();
  const QString title = t.pairing.pairWithQuestion(deviceAlias);
  const QString text = t.pairing.pairingRequestNote;
  const QString button = t.pairing.sendPairingRequest;
  auto sheet = showMessageSheet(root_->navigator(), title, text, button, false);
  co_return co_await std::move(sheet);
}

// The && short-circuits, so a destroyed root reads as not minimized, not visible and not focused.
QCoro::Task<bool> ShellPeerUi::isWindowMinimized() { co_return root_ && root_->window()->isMinimized(); }

QCoro::Task<bool> ShellPeerUi::isWindowVisible() { co_return root_ && root_->window()->isVisible(); }

QCoro::Task<bool> ShellPeerUi::isWindowFocused() { co_return root_ && root_->window()->isActiveWindow(); }

QCoro::Task<void> ShellPeerUi::showWindow() {
  if (!root_) co_return;
  const auto& hooks = root_->container().read(peerWindowHooksProvider);
  // When the container provides a hook, it replaces the default entirely. The hook is copied into
  // a local before the co_await.
  if (hooks.showWindow) {
    const auto show = hooks.showWindow;
    auto showing = show();
    co_await std::move(showing);
    co_return;
  }
  // showNormal restores a minimized or maximized window; the window is then raised and asks for
  // focus.
  QWidget* window = root_->window();
  window->showNormal();
  window->raise();
  window->activateWindow();
}

QCoro::Task<std::optional<bool>> ShellPeerUi::confirm(QString title) {
  if (!root_) co_return std::nullopt;
  auto dialog = showConfirmDialog(root_->navigator(), root_->texts(), std::move(title));
  co_return co_await std::move(dialog);
}

void ShellPeerUi::showMessageWithAction(const QString& text, const QString& actionLabel, std::function<void()> action) {
  if (root_) root_->showMessage(text, MessageAction{actionLabel, std::move(action)});
}

// The root owns the attachment as its QObject parent.
void attachPeerUi(AppRoot& root) { new PeerUiAttachment(root, root.container()); }

}  // namespace qb
