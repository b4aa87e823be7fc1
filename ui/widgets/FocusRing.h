#pragma once

// The keyboard focus indicator: a rounded ring drawn 2 px outside the focused control, following
// its shape (pill-shaped and round buttons alike), in a colour of the scheme.
//
// One ring per window, made by the shell. It shows while focus was moved by the keyboard (Tab,
// Shift+Tab, a shortcut) and hides after a mouse press, as desktop programs do. Text fields get
// no ring: the caret and their own colours show their focus. A control (or one of its ancestors)
// may give the ring another colour with the property "focusRingColor" (a QColor), and another
// corner radius with "focusRadius" (an int, in pixels). A control that draws a ring of its own
// shape sets "ownFocusRing" (true) and draws it while `shownOn` is true, so there is one ring.

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <QWindow>

class QPainter;
class QPainterPath;

namespace qb {

struct ColorScheme;

// The focus ring a control draws itself: 2 px in the primary colour around `shape`.
void paintFocusRing(QPainter& painter, const QPainterPath& shape, const ColorScheme& scheme);

class FocusRing : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 3;
  static constexpr int kOffset = 2;

  explicit FocusRing(QWidget* window);
  void setColor(const QColor& color);
  QColor color() const { return color_; }
  // The control the ring is drawn around, or none while hidden.
  QWidget* target() const { return isVisible() ? target_.data() : nullptr; }
  // Whether a control that draws its own ring draws it now: it has the focus and the focus was
  // last moved by the keyboard.
  static bool shownOn(const QWidget* control);
  // The ring's corner radius around `control`.
  static double radiusFor(const QWidget* control);
  // Follows the focus widget again (after focus or a position changed).
  void refresh();
  // Focus was moved by the keyboard: the ring shows until the next mouse press.
  void keyboardNavigated();

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void follow(QWidget* focused);
  void watchChain(QWidget* widget);
  QColor ringColorFor(const QWidget* control) const;

  QPointer<QWindow> windowHandle_;
  QPointer<QWidget> target_;
  QList<QPointer<QWidget>> watched_;
  QColor color_;
  QRectF ring_;
  double radius_ = 0;
  QColor drawColor_;
  bool keyboard_ = false;
};

}  // namespace qb
