#pragma once

// How the network reaches the user: the pairing page and its confirmation sheet, the window, the
// messages and questions of sending, and the root navigator's context. The interface implements it
// once and attaches it to the container's slot for as long as it lives; while nothing is attached,
// a pairing request is declined at once, questions count as unanswered and no message is shown.

#include "clipboard/ClipboardUi.h"
#include "core/AppContainer.h"
#include "core/model/Device.h"

#include <QString>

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

class PeerUi {
 public:
  virtual ~PeerUi() = default;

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

  virtual QCoro::Task<bool> isWindowMinimized() = 0;
  virtual QCoro::Task<bool> isWindowVisible() = 0;
  virtual QCoro::Task<bool> isWindowFocused() = 0;
  virtual QCoro::Task<void> showWindow() = 0;

  // A confirmation dialog with that title: true on confirmation, false or none otherwise.
  virtual QCoro::Task<std::optional<bool>> confirm(QString title) = 0;
  // An error message on the root context with one action of `actionLabel`.
  virtual void showMessageWithAction(const QString& text, const QString& actionLabel, std::function<void()> action) = 0;
  // The text-editing dialog; none while there is no interface.
  virtual TextEditPrompt* textEditPrompt() = 0;

  // The root context while it is mounted, else none.
  std::shared_ptr<ClipboardUiContext> mountedRoot();
  // The error and the confirmation message on the mounted root context; else nothing.
  void showError(const QString& text);
  void showInfo(const QString& text);
};

// The answers while no interface is attached.
class DetachedPeerUi : public PeerUi {
 public:
  std::shared_ptr<ClipboardUiContext> rootContext() override { return nullptr; }
  void popToFirstRoute() override {}
  // Declines the request.
  QCoro::Task<void> showPairingRequest(FavoriteDevice candidate, PairingPageActions actions) override;
  QCoro::Task<std::optional<bool>> confirmPairing(QString deviceAlias) override;
  QCoro::Task<bool> isWindowMinimized() override;
  QCoro::Task<bool> isWindowVisible() override;
  QCoro::Task<bool> isWindowFocused() override;
  QCoro::Task<void> showWindow() override;
  QCoro::Task<std::optional<bool>> confirm(QString title) override;
  void showMessageWithAction(const QString&, const QString&, std::function<void()>) override {}
  TextEditPrompt* textEditPrompt() override { return nullptr; }
};

// The container's place for the interface: the attached one, else the detached answers.
class PeerUiSlot {
 public:
  PeerUi& current() { return attached_ ? *attached_ : detached_; }
  PeerUi* attached() const { return attached_; }
  void attach(PeerUi* ui) { attached_ = ui; }
  // Detaches `ui` when it is the one attached.
  void detach(PeerUi* ui) {
    if (attached_ == ui) attached_ = nullptr;
  }

 private:
  PeerUi* attached_ = nullptr;
  DetachedPeerUi detached_;
};

inline const Provider<PeerUiSlot> peerUiProvider{"peerUiProvider",
                                                 [](AppContainer&) { return std::make_shared<PeerUiSlot>(); }};

PeerUi& peerUi(AppContainer& container);

}  // namespace qb
