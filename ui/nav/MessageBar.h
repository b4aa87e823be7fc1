#pragma once

// The short message at the bottom of the window: one at a time, 4 seconds, replaced by the next.

#include <QFrame>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>
#include <utility>

#include "ui/UserMessages.h"
#include "ui/color/ColorScheme.h"

class QLabel;
namespace qb { class WrappedLabel; }
class QPushButton;
class QToolButton;

namespace qb {

enum class MessageKind { error, info };

class MessageBar : public QFrame {
  Q_OBJECT
 public:
  static constexpr int kDurationMs = 4000;
  // A message longer than this is cut (with "…") before it is laid out.
  static constexpr int kMaxTextLength = 2000;

  explicit MessageBar(QWidget* parent);

  // Shows a message, dismissing the one that is showing.
  void showMessage(MessageKind kind, const QString& text, std::optional<MessageAction> action,
                   const ColorScheme& scheme);
  void dismiss();
  // The close button's tooltip and accessible name.
  void setCloseLabel(const QString& label);

  bool isShowing() const { return isVisible(); }
  MessageKind kind() const { return kind_; }
  QString text() const;
  QPushButton* actionButton() const { return action_; }
  QToolButton* closeButton() const { return close_; }
  int durationMs() const { return timer_.interval(); }
  bool timerRunning() const { return timer_.isActive(); }
  // Places the bar along the bottom of its parent, `bottomInset` above its lower edge; a hidden
  // bar is placed when it next shows (measuring its text loads fonts the window may not need yet).
  void relayout();
  // The theme changed: a message that shows takes its colours.
  void setColorScheme(const ColorScheme& scheme);
  void setBottomInset(int inset);

 signals:
  void dismissed();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void place();
  void paintIcon(const ColorScheme& scheme);

  QLabel* icon_;
  WrappedLabel* label_;
  QPushButton* action_;
  QToolButton* close_;
  QTimer timer_;
  MessageKind kind_ = MessageKind::info;
  std::optional<std::pair<MessageKind, QRgb>> polishedLook_;
  std::function<void()> onAction_;
  int pressY_ = -1;
  int bottomInset_ = 0;
};

}  // namespace qb
