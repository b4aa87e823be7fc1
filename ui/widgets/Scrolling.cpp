#include "ui/widgets/Scrolling.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVariantAnimation>

#include <cmath>

namespace qb {

DragScroller::DragScroller(QAbstractScrollArea* area) : QObject(area), area_(area) {
  setObjectName(QStringLiteral("DragScroller"));
  // Presses land on the viewport or on any widget inside the scrolled content: the application
  // filter sees them all, and this one acts only on those inside its area.
  qApp->installEventFilter(this);
  clock_.start();
}

bool DragScroller::isFlinging() const {
  return flingAnimation_ && flingAnimation_->state() == QAbstractAnimation::Running;
}

void DragScroller::stopFling() {
  if (flingAnimation_) flingAnimation_->stop();
}

bool DragScroller::eventFilter(QObject* watched, QEvent* event) {
  const auto type = event->type();
  if (sendingRelease_ ||
      (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease))
    return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || !widget->isWidgetType()) return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  QScrollBar* bar = area_->verticalScrollBar();
  const QPoint global = mouse->globalPosition().toPoint();

  if (type == QEvent::MouseButtonPress) {
    if (mouse->button() != Qt::LeftButton || (!area_->viewport()->isAncestorOf(widget) && widget != area_->viewport()))
      return false;
    // A press during a fling stops it, as a finger on a moving list does.
    const bool wasFlinging = isFlinging();
    stopFling();
    state_ = State::pressed;
    pressed_ = widget;
    start_ = global;
    startValue_ = bar->value();
    lastY_ = global.y();
    lastTime_ = clock_.elapsed();
    velocity_ = 0;
    return wasFlinging;
  }
  if (state_ == State::idle) return false;
  if (type == QEvent::MouseMove) {
    if (!(mouse->buttons() & Qt::LeftButton)) {
      state_ = State::idle;
      return false;
    }
    const int dy = global.y() - start_.y();
    if (state_ == State::pressed) {
      if (std::abs(dy) < QApplication::startDragDistance() || bar->maximum() == bar->minimum()) return false;
      state_ = State::dragging;
      // The widget under the press lets go, outside itself: a button is not clicked.
      if (pressed_ && pressed_ != area_->viewport()) {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-10000, -10000), QPointF(-10000, -10000),
                            Qt::LeftButton, Qt::NoButton, mouse->modifiers());
        sendingRelease_ = true;  // this filter sees the event too
        QCoreApplication::sendEvent(pressed_, &release);
        sendingRelease_ = false;
      }
    }
    bar->setValue(startValue_ - dy);
    const qint64 now = clock_.elapsed();
    if (now > lastTime_) {
      // Smoothed speed of the last moves.
      const double instant = double(global.y() - lastY_) / double(now - lastTime_);
      velocity_ = 0.6 * instant + 0.4 * velocity_;
      lastTime_ = now;
      lastY_ = global.y();
    }
    return true;
  }
  // Release.
  const bool dragged = state_ == State::dragging;
  state_ = State::idle;
  if (!dragged) return false;
  // A pause before letting go leaves no speed.
  if (clock_.elapsed() - lastTime_ > 100) velocity_ = 0;
  fling(velocity_);
  return true;
}

void DragScroller::fling(double velocity) {
  if (std::abs(velocity) < 0.05) return;
  QScrollBar* bar = area_->verticalScrollBar();
  if (!flingAnimation_) {
    flingAnimation_ = new QVariantAnimation(this);
    flingAnimation_->setEasingCurve(QEasingCurve::OutCubic);
    connect(flingAnimation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { area_->verticalScrollBar()->setValue(value.toInt()); });
  }
  // The content goes on by the distance a steady deceleration from the release speed covers.
  constexpr double deceleration = 0.0025;  // pixels per millisecond squared
  const double speed = std::min(std::abs(velocity), 8.0);
  const double distance = speed * speed / (2 * deceleration);
  const int duration = int(std::clamp(speed / deceleration, 200.0, 2500.0));
  const int target = std::clamp(bar->value() - int(std::copysign(distance, velocity)), bar->minimum(), bar->maximum());
  flingAnimation_->stop();
  flingAnimation_->setStartValue(bar->value());
  flingAnimation_->setEndValue(target);
  flingAnimation_->setDuration(duration);
  flingAnimation_->start();
}

void enableDragScrolling(QAbstractScrollArea* area) {
  if (hasDragScrolling(area)) return;
  // Item views move by items unless told otherwise, which makes a drag jump row by row.
  if (auto* view = qobject_cast<QAbstractItemView*>(area)) {
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  }
  new DragScroller(area);
}

bool hasDragScrolling(const QAbstractScrollArea* area) {
  return area->findChild<DragScroller*>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
}

}  // namespace qb
