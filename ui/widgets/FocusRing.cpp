#include "ui/widgets/FocusRing.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "ui/color/ColorScheme.h"

namespace qb {

void paintFocusRing(QPainter& painter, const QPainterPath& shape, const ColorScheme& scheme) {
  painter.save();
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(scheme.primary, 2));
  painter.drawPath(shape);
  painter.restore();
}

namespace {

bool isTextField(const QWidget* w) {
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
         qobject_cast<const QPlainTextEdit*>(w);
}

}  // namespace

FocusRing::FocusRing(QWidget* window) : QWidget(window) {
  setObjectName(QStringLiteral("FocusRing"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setAttribute(Qt::WA_TranslucentBackground);
  setFocusPolicy(Qt::NoFocus);
  hide();
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
}

void FocusRing::setColor(const QColor& color) {
  color_ = color;
  refresh();
}

double FocusRing::radiusFor(const QWidget* control) {
  for (const QWidget* w = control; w; w = w->parentWidget()) {
    const QVariant value = w->property("focusRadius");
    if (value.isValid()) return value.toDouble();
    if (w == control) break;
  }
  // The program's buttons are pill-shaped or round: at most 20, half the height for lower ones.
  if (qobject_cast<const QAbstractButton*>(control)) return std::min(20.0, control->height() / 2.0);
  return 8.0;
}

QColor FocusRing::ringColorFor(const QWidget* control) const {
  for (const QWidget* w = control; w; w = w->parentWidget()) {
    const QVariant value = w->property("focusRingColor");
    if (value.isValid() && value.value<QColor>().isValid()) return value.value<QColor>();
  }
  return color_;
}

// A list draws its ring in its viewport.
static void repaintOwnRing(QWidget* control) {
  control->update();
  if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) area->viewport()->update();
}

bool FocusRing::shownOn(const QWidget* control) {
  return control->hasFocus() && control->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void FocusRing::refresh() { follow(QApplication::focusWidget()); }

void FocusRing::keyboardNavigated() {
  // Called after Tab moved focus; a focus move of Qt's own (a hidden widget passing focus on)
  // arrives here too, so only the Tab key itself, seen by the window, turns the ring on.
  refresh();
}

void FocusRing::watchChain(QWidget* widget) {
  for (const auto& w : watched_)
    if (w) w->removeEventFilter(this);
  watched_.clear();
  // Scrolling moves an ancestor; closing a route hides one.
  for (QWidget* w = widget; w && w != parentWidget(); w = w->parentWidget()) {
    w->installEventFilter(this);
    watched_.push_back(w);
  }
}

void FocusRing::follow(QWidget* focused) {
  QWidget* window = parentWidget();
  // A mouse press anywhere in the window ends keyboard navigation: watch the window's presses.
  if (QWindow* handle = window->window()->windowHandle(); handle && handle != windowHandle_) {
    if (windowHandle_) windowHandle_->removeEventFilter(this);
    windowHandle_ = handle;
    handle->installEventFilter(this);
  }
  const bool keyboard = keyboard_;
  if (focused != target_) {
    target_ = focused;
    watchChain(focused);
  }
  if (!focused || !keyboard || !window->isAncestorOf(focused) || !focused->isVisible() || isTextField(focused) ||
      focused->focusPolicy() == Qt::NoFocus || focused->property("ownFocusRing").toBool()) {
    hide();
    return;
  }
  // The control's box in the window, clipped to the scroll view it sits in.
  const QRect box(focused->mapTo(window, QPoint(0, 0)), focused->size());
  QRect clip = window->rect();
  for (QWidget* w = focused->parentWidget(); w && w != window; w = w->parentWidget())
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
      clip &= QRect(area->viewport()->mapTo(window, QPoint(0, 0)), area->viewport()->size())
                  .adjusted(-kOffset - kWidth, -kOffset - kWidth, kOffset + kWidth, kOffset + kWidth);
  const int margin = kOffset + kWidth;
  const QRect outer = box.adjusted(-margin, -margin, margin, margin) & clip;
  if (outer.isEmpty()) {
    hide();
    return;
  }
  const double inset = kOffset + kWidth / 2.0;
  ring_ = QRectF(box).adjusted(-inset, -inset, inset, inset).translated(-outer.topLeft());
  radius_ = radiusFor(focused) + inset;
  drawColor_ = ringColorFor(focused);
  setGeometry(outer);
  show();
  raise();
  update();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
  if (watched == windowHandle_) {
    // Tab, Shift+Tab and the arrow keys navigate; the window sees them before any widget.
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Up || key == Qt::Key_Down ||
          key == Qt::Key_Left || key == Qt::Key_Right)
      {
        keyboard_ = true;
        parentWidget()->window()->setAttribute(Qt::WA_KeyboardFocusChange);
        if (target_) repaintOwnRing(target_);
      }
    }
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
      keyboard_ = false;
      parentWidget()->window()->setAttribute(Qt::WA_KeyboardFocusChange, false);
      hide();
      // A control's own ring goes too (the press may leave the focus where it is).
      if (QWidget* focused = QApplication::focusWidget()) repaintOwnRing(focused);
    }
    return false;
  }
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ZOrderChange:
    case QEvent::DynamicPropertyChange:
      if (watched == target_ || qobject_cast<QWidget*>(watched)) refresh();
      break;
    default: break;
  }
  return QWidget::eventFilter(watched, event);
}

void FocusRing::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPen pen(drawColor_, kWidth);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  const double r = std::min({radius_, ring_.height() / 2.0, ring_.width() / 2.0});
  p.drawRoundedRect(ring_, r, r);
}

}  // namespace qb
