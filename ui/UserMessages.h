#pragma once

// How code outside the page tree reaches the user: short messages at the bottom of the window.
// The shell registers itself as the target once it exists; before that, messages are dropped.

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

#include "core/AppContainer.h"

namespace qb {

struct MessageAction {
  QString label;
  std::function<void()> onPressed;
};

class UserMessages {
 public:
  virtual ~UserMessages() = default;
  // The error form, optionally with one action.
  virtual void showMessage(const QString& text, std::optional<MessageAction> action = std::nullopt) = 0;
  // The confirmation form.
  virtual void showInfoMessage(const QString& text) = 0;
};

// The container's entry point for messages; forwards to the shell.
class UserMessagesHub : public UserMessages {
 public:
  void setTarget(UserMessages* target) { target_ = target; }
  UserMessages* target() const { return target_; }
  void showMessage(const QString& text, std::optional<MessageAction> action = std::nullopt) override {
    if (target_) target_->showMessage(text, std::move(action));
  }
  void showInfoMessage(const QString& text) override {
    if (target_) target_->showInfoMessage(text);
  }

 private:
  UserMessages* target_ = nullptr;
};

inline const Provider<UserMessagesHub> userMessagesProvider{
    "userMessagesProvider", [](AppContainer&) { return std::make_shared<UserMessagesHub>(); }};

}  // namespace qb
