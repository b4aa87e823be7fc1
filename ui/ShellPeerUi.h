#pragma once

// The shell's side of pairing, receiving and sending: the pairing request page, the pairing
// confirmation sheet, the window, the shell's messages and the confirmation dialogs.

#include "network/exchange/PeerUi.h"

#include <QPointer>

namespace qb {

class AppRoot;

class ShellPeerUi : public PeerUi {
 public:
  explicit ShellPeerUi(AppRoot& root);

  std::shared_ptr<ClipboardUiContext> rootContext() override;
  void popToFirstRoute() override;
  QCoro::Task<void> showPairingRequest(FavoriteDevice candidate, PairingPageActions actions) override;
  QCoro::Task<std::optional<bool>> confirmPairing(QString deviceAlias) override;
  QCoro::Task<bool> isWindowMinimized() override;
  QCoro::Task<bool> isWindowVisible() override;
  QCoro::Task<bool> isWindowFocused() override;
  QCoro::Task<void> showWindow() override;
  QCoro::Task<std::optional<bool>> confirm(QString title) override;
  void showMessageWithAction(const QString& text, const QString& actionLabel, std::function<void()> action) override;
  TextEditPrompt* textEditPrompt() override { return prompt_.get(); }

 private:
  QPointer<AppRoot> root_;
  std::unique_ptr<TextEditPrompt> prompt_;
};

// Attaches a ShellPeerUi for `root` to the container's slot for as long as `root` lives.
void attachPeerUi(AppRoot& root);

}  // namespace qb
