#pragma once

// How the pair handler asks the user about a pairing request: it hands over the candidate
// favourite and the actions the page performs, and waits until the page has closed.

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

#include "core/AppContainer.h"
#include "core/model/Device.h"

namespace qb {

struct PairingRequestActions {
  // Stores the favourite (replacing one with the same fingerprint); throws when that fails.
  std::function<QCoro::Task<void>(FavoriteDevice)> saveFavorite;
  // Answers the pending request; only the first answer counts.
  std::function<void(bool approved)> respond;
};

class PairingPrompt {
 public:
  virtual ~PairingPrompt() = default;
  // Shows the pairing request page for the candidate; completes once the page has closed, by
  // which time the request has been answered.
  virtual QCoro::Task<void> showPairingRequest(FavoriteDevice candidate, PairingRequestActions actions) = 0;
};

// The container's entry point; forwards to the shell once it exists. Without a shell the request
// is declined at once.
class PairingPromptHub : public PairingPrompt {
 public:
  void setTarget(PairingPrompt* target) { target_ = target; }
  QCoro::Task<void> showPairingRequest(FavoriteDevice candidate, PairingRequestActions actions) override {
    if (!target_) {
      if (actions.respond) actions.respond(false);
      co_return;
    }
    co_await target_->showPairingRequest(std::move(candidate), std::move(actions));
  }

 private:
  PairingPrompt* target_ = nullptr;
};

inline const Provider<PairingPromptHub> pairingPromptProvider{
    "pairingPromptProvider", [](AppContainer&) { return std::make_shared<PairingPromptHub>(); }};

}  // namespace qb
