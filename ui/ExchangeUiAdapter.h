#pragma once

// The shell's side of the pairing, the receiving routes and sending: the pairing request page,
// the pairing confirmation sheet, the window, the shell's messages and the confirmation dialogs.

#include "network/exchange/ExchangeUi.h"
#include "network/copypaste/SendUi.h"

#include <QPointer>

namespace qb {

class AppRoot;

class ShellExchangeUi : public ExchangeUi {
 public:
  explicit ShellExchangeUi(AppRoot& root);

  std::shared_ptr<ClipboardUiContext> rootContext() override;
  void popToFirstRoute() override;
  QCoro::Task<void> showPairingRequest(FavoriteDevice candidate, PairingPageActions actions) override;
  QCoro::Task<std::optional<bool>> confirmPairing(QString deviceAlias) override;
  QCoro::Task<bool> isWindowMinimized() override;
  QCoro::Task<bool> isWindowVisible() override;
  QCoro::Task<bool> isWindowFocused() override;
  QCoro::Task<void> showWindow() override;

 private:
  QPointer<AppRoot> root_;
};

class ShellSendUi : public SendUi {
 public:
  explicit ShellSendUi(AppRoot& root);

  QCoro::Task<std::optional<bool>> confirm(QString title) override;
  void showMessageWithAction(const QString& text, const QString& actionLabel, std::function<void()> action) override;
  TextEditPrompt* textEditPrompt() override { return prompt_.get(); }

 private:
  QPointer<AppRoot> root_;
  std::unique_ptr<TextEditPrompt> prompt_;
};

// Registers a ShellExchangeUi and a ShellSendUi for `root` on the container's hubs for as long as
// `root` lives.
void attachExchangeUi(AppRoot& root);

}  // namespace qb
