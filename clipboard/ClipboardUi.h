#pragma once

// What the clipboard operations need of the interface; ui/ implements these.

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qb {

// The page on whose behalf an operation runs. Operations keep it across their waits and show
// messages only while it is still shown.
class ClipboardUiContext {
 public:
  virtual ~ClipboardUiContext() = default;
  // The page is still shown.
  virtual bool isMounted() const = 0;
  // A short error message.
  virtual void showMessage(const QString& text) = 0;
  // A short confirmation.
  virtual void showInfoMessage(const QString& text) = 0;
};

// The text-editing dialog.
class TextEditPrompt {
 public:
  virtual ~TextEditPrompt() = default;
  // Opens the dialog with `text` (an empty field for none) over the page and waits for it: the
  // field's text on "OK", none when it was closed otherwise.
  virtual QCoro::Task<std::optional<QString>> editText(ClipboardUiContext& context, std::optional<QString> text) = 0;
};

}  // namespace qb
