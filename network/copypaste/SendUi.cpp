/*
 * Passes the sending side's interface needs on to the interface registered on the hub, and
 * degrades them when none is. A question then gets no answer, and a message loses its action and
 * goes to the root context only while that is mounted.
 */
#include "network/copypaste/SendUi.h"

#include "network/exchange/ExchangeUi.h"

namespace qb {

QCoro::Task<std::optional<bool>> SendUiHub::confirm(QString title) {
  if (!target_) co_return std::nullopt;
  co_return co_await target_->confirm(std::move(title));
}

void SendUiHub::showMessageWithAction(const QString& text, const QString& actionLabel, std::function<void()> action) {
  if (target_) {
    target_->showMessageWithAction(text, actionLabel, std::move(action));
    return;
  }
  if (!fallback_) return;
  if (auto context = fallback_(); context && context->isMounted()) context->showMessage(text);
}

const Provider<SendUiHub> sendUiProvider{"sendUiProvider", [](AppContainer& c) {
                                           auto hub = std::make_shared<SendUiHub>();
                                           AppContainer* container = &c;
                                           // The fallback looks up the root context on each
                                           // message, so a context mounted after the hub was made
                                           // is still found.
                                           hub->setFallbackContext([container] { return mountedRootContext(*container); });
                                           return hub;
                                         }};

SendUiHub& sendUi(AppContainer& container) { return container.read(sendUiProvider); }

}  // namespace qb
