#pragma once

// Small shared widgets: the info button, the application icon, the loading shimmer and a label
// that wraps inside long words.

#include <QIcon>
#include <QImage>
#include <QPointer>
#include <QToolButton>
#include <QVariantAnimation>
#include <QWidget>

#include <QLabel>

namespace qb {

// An info icon; hovering, a click, Return or Space shows the message in a bubble; a press on the
// bubble, Escape or a second click dismisses it. The bubble lies inside the window's themed
// content, so it has the theme's colours and stays within the window.
class InfoButton : public QToolButton {
  Q_OBJECT
 public:
  static constexpr int kMaxBubbleWidth = 300;
  static constexpr int kBubbleOffset = 30;
  explicit InfoButton(QString message, QWidget* parent = nullptr);
  ~InfoButton() override;
  QString message() const { return message_; }
  QLabel* bubble() const { return bubble_; }
  bool bubbleShown() const { return bubble_ && bubble_->isVisible(); }
  void showBubble();
  void hideBubble();

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void updateIcon();
  QWidget* bubbleHost() const;
  QString message_;
  QPointer<QLabel> bubble_;
  bool openedByHover_ = false;
};

// The asset of the application icon at 256 logical pixels for a display's pixel ratio.
// A button or action label shown as written: an '&' in it marks no mnemonic.
QString plainButtonText(QString text);

QString appIconAsset(double pixelRatio);
// The same image from the program's resources.
QImage loadAppIconImage(double pixelRatio);
// The window's icon (task bar, Alt+Tab): every size of the icon's asset files, each decoded when first drawn.
QIcon appWindowIcon();

// The application icon, 256 x 256, with rounded corners. Where a window is too small for it,
// it shrinks (down to 64) instead of being cut, and stays square.
class AppIcon : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kSize = 256;
  static constexpr int kMinimumSize = 64;
  explicit AppIcon(QWidget* parent = nullptr);
  QSize sizeHint() const override { return {kSize, kSize}; }
  QSize minimumSizeHint() const override { return {kMinimumSize, kMinimumSize}; }
  // The square the icon is drawn in.
  QRectF iconRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A moving highlight over a placeholder while something loads.
class Shimmer : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kPeriodMs = 3000;
  Shimmer(QWidget* child, bool enabled, QWidget* parent = nullptr);
  void setShimmerEnabled(bool enabled);
  bool isAnimating() const { return animation_ && animation_->state() == QAbstractAnimation::Running; }
  QWidget* child() const { return child_; }
  // The highlight's position for a controller value in 0..1.
  static double progressAt(double controllerValue);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* child_;
  QWidget* overlay_ = nullptr;
  QVariantAnimation* animation_ = nullptr;
  bool enabled_ = false;
};

// A plain-text label that wraps at word boundaries and inside a word too long for its line, and
// shows at most `maxLines` lines, the last one cut with "…" (never inside a character).
class WrappedLabel : public QLabel {
  Q_OBJECT
 public:
  explicit WrappedLabel(int maxLines, QWidget* parent = nullptr);
  void setMaxLines(int maxLines);
  int maxLines() const { return maxLines_; }
  // The lines drawn at a content width.
  QStringList linesAt(int width) const;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int maxLines_;
  // The lines last laid out: a layout asks for the height at the width it then paints at.
  mutable QString linesText_;
  mutable QFont linesFont_;
  mutable int linesWidth_ = -1;
  mutable int linesDpi_ = 0;
  mutable int linesMaxLines_ = 0;
  mutable QStringList lines_;
};

}  // namespace qb
