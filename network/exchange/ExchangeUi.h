#pragma once

// How the pairing and the receiving routes reach the user: the pairing page, the pairing
// confirmation sheet, the window, and the root navigator's context for messages. The interface
// implements it and registers itself on the hub; without it, a pairing request is declined at
// once and no message is shown.

#include "clipboard/ClipboardUi.h"
#include "core/AppContainer.h"
#include "core/model/Device.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace qb {

// What the pairing request page does with its answer.
struct PairingPageActions {
  // Stores the favourite (replacing one with the same fingerprint); throws when that fails.
  std::function<QCoro::Task<void>(FavoriteDevice)> saveFavorite;
  // Answers the pending request; only the first answer counts.
  std::function<void(bool approved)> respond;
  // The page hands over how it closes itself; it is called when the requester has gone.
  std::function<void(std::function<void()> close)> whenWithdrawn;
};

class ExchangeUi {
 public:
  virtual ~ExchangeUi() = default;

  // The root navigator's context; none while it is not mounted.
  virtual std::shared_ptr<ClipboardUiContext> rootContext() = 0;
  // Closes every page and dialog above the navigator's first page.
  virtual void popToFirstRoute() = 0;

  // Pushes the pairing request page for the candidate (fade of 300 ms) and completes once the
  // page has closed.
  virtual QCoro::Task<void> showPairingRequest(FavoriteDevice candidate, PairingPageActions actions) = 0;
  // The "Pair with <device>?" sheet: true when the user asked to send the request, false or
  // none otherwise.
  virtual QCoro::Task<std::optional<bool>> confirmPairing(QString deviceAlias) = 0;

  // The window facility.
  virtual QCoro::Task<bool> isWindowMinimized() = 0;
  virtual QCoro::Task<bool> isWindowVisible() = 0;
  virtual QCoro::Task<bool> isWindowFocused() = 0;
  virtual QCoro::Task<void> showWindow() = 0;
};

// The container's entry point; forwards to the interface once it has registered.
class ExchangeUiHub : public ExchangeUi {
 public:
  void setTarget(ExchangeUi* target) { target_ = target; }
  ExchangeUi* target() const { return target_; }

  std::shared_ptr<ClipboardUiContext> rootContext() override { return target_ ? target_->rootContext() : nullptr; }
  void popToFirstRoute() override {
    if (target_) target_->popToFirstRoute();
  }
  QCoro::Task<void> showPairingRequest(FavoriteDevice candidate, PairingPageActions actions) override;
  QCoro::Task<std::optional<bool>> confirmPairing(QString deviceAlias) override;
  QCoro::Task<bool> isWindowMinimized() override;
  QCoro::Task<bool> isWindowVisible() override;
  QCoro::Task<bool> isWindowFocused() override;
  QCoro::Task<void> showWindow() override;

 private:
  ExchangeUi* target_ = nullptr;
};

inline const Provider<ExchangeUiHub> exchangeUiProvider{
    "exchangeUiProvider", [](AppContainer&) { return std::make_shared<ExchangeUiHub>(); }};

// The root context when it is mounted, else none.
std::shared_ptr<ClipboardUiContext> mountedRoot(ExchangeUi& ui);
std::shared_ptr<ClipboardUiContext> mountedRootContext(AppContainer& container);

// The error and the confirmation message on the root context; nothing while it is not mounted.
void showError(AppContainer& container, const QString& text);
void showInfo(AppContainer& container, const QString& text);

// The message for a request that reached no peer: the client's `error` while `device` still
// answers a fresh probe, else that the device (shown as `shownName`) is offline.
QCoro::Task<void> showUnreachable(AppContainer& container, Device device, QString error, QString shownName);

}  // namespace qb
