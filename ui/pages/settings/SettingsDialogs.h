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

// A radio choice that a press anywhere on its row picks, not only on its circle and label. It
// draws the Material radio: a 20 px ring in a 40 px target, the chosen one in the primary colour
// with a dot inside. The theme's style sheet sets the colours.
class ChoiceRadioButton : public QRadioButton {
  Q_OBJECT
  Q_PROPERTY(QColor selectedColor MEMBER selected_)
  Q_PROPERTY(QColor ringColor MEMBER ring_)
  Q_PROPERTY(QColor disabledColor MEMBER disabled_)
  Q_PROPERTY(QColor labelColor MEMBER label_)
 public:
  static constexpr int kTarget = 40;
  static constexpr int kRing = 20;
  static constexpr int kDot = 10;
  static constexpr int kLabelGap = 8;
  explicit ChoiceRadioButton(const QString& text, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  // The centre of the ring.
  QPoint ringCentre() const;

 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor selected_ = Qt::blue, ring_ = Qt::darkGray, disabled_ = Qt::gray, label_ = Qt::black;
};

// One text field: "OK" (or Enter) closes with the text cut of white space, "Cancel" with none.
// A numeric field takes only the digits 0-9.
class ValueInputDialog : public DialogFrame {
  Q_OBJECT
 public:
  // `maxLength`: the field takes at most that many characters and shows how many it holds.
  ValueInputDialog(const TextCatalog& texts, const QString& title, const QString& value,
                   std::optional<QString> hint, bool numeric, std::optional<int> maxLength = std::nullopt,
                   QWidget* parent = nullptr);
  QLineEdit* field() const { return field_; }
  // "12/64" under the field, when there is a limit.
  QLabel* counter() const { return counter_; }

 private:
  void confirm();
  QLineEdit* field_;
  QLabel* counter_ = nullptr;
  QPushButton* ok_;
  QPushButton* cancel_;
};

QCoro::Task<std::optional<QString>> showValueInputDialog(Navigator& navigator, const TextCatalog& texts,
                                                         QString title, QString value,
                                                         std::optional<QString> hint, bool numeric, std::optional<int> maxLength = std::nullopt);

// The history depth a dialog result stands for: a decimal number clamped to 10..1000, none for
// an absent or empty result and for text that is no number a 64-bit integer holds.
std::optional<int> historyDepthFromInput(const std::optional<QString>& result);

// A device name as peers may see it: control characters (line breaks, tabs) become spaces and the
// ends are trimmed; the dialog takes at most kMaxDeviceNameLength characters (and says so), and a
// longer text from elsewhere is cut there.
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

 private:
  QCoro::Task<void> choose(ThemeMode mode);
  AppContainer& container_;
  QRadioButton* choices_[3];
  QPushButton* cancel_;
};

QCoro::Task<void> showThemeDialog(Navigator& navigator, AppContainer& container, const TextCatalog& texts);

}  // namespace qb
