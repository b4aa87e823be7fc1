#pragma once

// The shell's side of the pairing and the receiving routes: the pairing request page, the
// pairing confirmation sheet, the window and the shell's messages.

#include "network/exchange/ExchangeUi.h"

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

// Registers a ShellExchangeUi for `root` on the container's hub for as long as `root` lives.
void attachExchangeUi(AppRoot& root);

}  // namespace qb
