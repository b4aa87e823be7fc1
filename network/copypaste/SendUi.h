#pragma once

// What sending the clipboard needs of the interface beyond the root context's messages: a yes/no
// question, an error message with one action, and the text-editing dialog. The interface
// implements it and registers itself on the hub; without it, questions count as no and a
// message's action is left out.

#include "clipboard/ClipboardUi.h"
#include "core/AppContainer.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace qb {

class SendUi {
 public:
  virtual ~SendUi() = default;

  // A confirmation dialog with that title: true on confirmation, false or none otherwise.
  virtual QCoro::Task<std::optional<bool>> confirm(QString title) = 0;
  // An error message on the root context with one action of `actionLabel`.
  virtual void showMessageWithAction(const QString& text, const QString& actionLabel, std::function<void()> action) = 0;
  // The text-editing dialog; none while there is no interface.
  virtual TextEditPrompt* textEditPrompt() = 0;
};

class SendUiHub : public SendUi {
 public:
  void setTarget(SendUi* target) { target_ = target; }
  SendUi* target() const { return target_; }

  QCoro::Task<std::optional<bool>> confirm(QString title) override;
  // Without an interface: the message without its action, on `fallback` when it is mounted.
  void showMessageWithAction(const QString& text, const QString& actionLabel, std::function<void()> action) override;
  TextEditPrompt* textEditPrompt() override { return target_ ? target_->textEditPrompt() : nullptr; }

  void setFallbackContext(std::function<std::shared_ptr<ClipboardUiContext>()> context) {
    fallback_ = std::move(context);
  }

 private:
  SendUi* target_ = nullptr;
  std::function<std::shared_ptr<ClipboardUiContext>()> fallback_;
};

SendUiHub& sendUi(AppContainer& container);

extern const Provider<SendUiHub> sendUiProvider;

}  // namespace qb
