#pragma once

// The small dialogs of the settings page: one value typed into a field, and the theme choice.

#include <QRadioButton>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

#include "clipboard/History.h"
#include "core/Settings.h"
#include "ui/dialogs/Frames.h"

class QLineEdit;
class QPushButton;

namespace qb {

class AppContainer;
class Navigator;
class TextCatalog;

// A text button ("text") or a filled button ("filled") of a dialog's action row.
QPushButton* dialogButton(const QString& text, const char* role);

// A radio choice that a press anywhere on its row picks, not only on its circle and label.
class ChoiceRadioButton : public QRadioButton {
  Q_OBJECT
 public:
  explicit ChoiceRadioButton(const QString& text, QWidget* parent = nullptr);

 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// One text field: "OK" (or Enter) closes with the text cut of white space, "Cancel" with none.
// A numeric field takes only the digits 0-9.
class ValueInputDialog : public DialogFrame {
  Q_OBJECT
 public:
  ValueInputDialog(const TextCatalog& texts, const QString& title, const QString& value,
                   std::optional<QString> hint, bool numeric, QWidget* parent = nullptr);
  QLineEdit* field() const { return field_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }

 private:
  void confirm();
  QLineEdit* field_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

QCoro::Task<std::optional<QString>> showValueInputDialog(Navigator& navigator, const TextCatalog& texts,
                                                         QString title, QString value,
                                                         std::optional<QString> hint, bool numeric);

// The history depth a dialog result stands for: a decimal number clamped to 10..1000, none for
// an absent or empty result and for text that is no number a 64-bit integer holds.
std::optional<int> historyDepthFromInput(const std::optional<QString>& result);

// A device name as peers may see it: control characters (line breaks, tabs) become spaces, runs
// of white space one space, cut to kMaxDeviceNameLength characters.
inline constexpr int kMaxDeviceNameLength = 64;
QString cleanDeviceName(const QString& name);

// Three choices, "System", "Light" and "Dark"; the current mode is marked. A choice closes the
// dialog and stores the mode; the window's title bar follows the brightness 500 ms later.
class ThemeDialog : public DialogFrame {
  Q_OBJECT
 public:
  static constexpr int kBrightnessDelayMs = 500;
  ThemeDialog(AppContainer& container, const TextCatalog& texts, QWidget* parent = nullptr);
  QRadioButton* choice(ThemeMode mode) const;
  QPushButton* cancelButton() const { return cancel_; }

 private:
  QCoro::Task<void> choose(ThemeMode mode);
  AppContainer& container_;
  QRadioButton* choices_[3];
  QPushButton* cancel_;
};

QCoro::Task<void> showThemeDialog(Navigator& navigator, AppContainer& container, const TextCatalog& texts);

}  // namespace qb
