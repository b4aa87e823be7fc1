#pragma once

// The small views that act on this device's clipboard: the text-editing dialog, the clipboard
// options sheet and the phone layouts' sheet of clipboard actions.

#include <QPointer>

#include <qcoro/qcorotask.h>

#include <optional>

#include "clipboard/ClipboardUi.h"
#include "core/Settings.h"
#include "ui/dialogs/Frames.h"

class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace qb {

class AppContainer;
class Navigator;
class SwitchTile;
struct ColorScheme;

// Typed over by the add-URL button: offsets 12 to 18 are "domain".
inline const QString kUrlTemplate = QStringLiteral("https://www.domain.com");
inline constexpr int kUrlSelectionStart = 12;
inline constexpr int kUrlSelectionEnd = 18;

// The field's height for a window height: less 340, at least 40, at most 200.
int textEditFieldHeight(int windowHeight);

// A text to become the clipboard's content: "OK" closes with the field's text (untrimmed),
// "Cancel", Escape or a tap outside with none.
class TextEditDialog : public DialogFrame {
  Q_OBJECT
 public:
  static constexpr int kFieldWidth = 400;

  TextEditDialog(const TextCatalog& texts, std::optional<QString> text, QWidget* parent = nullptr);
  struct Parts;
  QPlainTextEdit* field() const { return field_; }
  // Follows the window's height.
  void fitToWindow(int windowHeight);

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TextEditDialog(const Parts& parts, std::optional<QString> text, QWidget* parent);
  QPlainTextEdit* field_;
  QToolButton* addUrl_;
  QToolButton* clear_;
  QPushButton* cancel_;
  QPushButton* ok_;
};

// Opens the dialog over the navigator and waits for its result.
QCoro::Task<std::optional<QString>> showTextEditDialog(Navigator& navigator, const TextCatalog& texts,
                                                       std::optional<QString> text);

// The text-editing dialog as the clipboard operations and the send code reach it.
class ShellTextEditPrompt : public TextEditPrompt {
 public:
  ShellTextEditPrompt(Navigator& navigator, AppContainer& container);
  QCoro::Task<std::optional<QString>> editText(ClipboardUiContext& context, std::optional<QString> text) override;

 private:
  QPointer<Navigator> navigator_;
  AppContainer& container_;
};

// "Preserve text formatting" and "Save to history", each stored at once, and "Close".
class ClipboardOptionsSheet : public SheetPanel {
  Q_OBJECT
 public:
  ClipboardOptionsSheet(AppContainer& container, const TextCatalog& texts, std::function<const ColorScheme&()> scheme,
                        QWidget* parent = nullptr);
  QPushButton* closeButton() const { return close_; }

 private:
  void showSettings();
  // Stores a switch's new value; a failed write shows the stored value again and the error.
  QCoro::Task<void> storeSwitch(const Setting<bool>& setting, bool value);
  AppContainer& container_;
  SwitchTile* formatting_;
  SwitchTile* history_;
  QPushButton* close_;
};

// The phone layouts' clipboard actions (edit the text, a photo, an image from the gallery, empty
// the clipboard); each closes the sheet first. No desktop path opens it.
class ClipboardActionsSheet : public SheetPanel {
  Q_OBJECT
 public:
  struct Actions {
    std::function<void()> editText, takePhoto, pickImage, clear;
  };
  ClipboardActionsSheet(const TextCatalog& texts, Actions actions, QWidget* parent = nullptr);
};

}  // namespace qb
