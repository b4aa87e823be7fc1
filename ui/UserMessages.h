#pragma once

// Short messages at the bottom of the window, as the shell shows them.

#include <QString>

#include <functional>
#include <optional>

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

}  // namespace qb
