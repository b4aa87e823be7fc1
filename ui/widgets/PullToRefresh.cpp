#include "ui/widgets/PullToRefresh.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace qb {

PullIndicator::PullIndicator(std::function<const ColorScheme&()> scheme, QWidget* parent)
    : QWidget(parent), scheme_(std::move(scheme)) {
  setObjectName(QStringLiteral("PullIndicator"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_TranslucentBackground);
  setFocusPolicy(Qt::NoFocus);
  setFixedSize(kSize, kSize);
  hide();
}

void PullIndicator::setProgress(double progress) {
  progress_ = progress;
  update();
}

void PullIndicator::paintEvent(QPaintEvent*) {
  const ColorScheme& s = scheme_();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF disc = QRectF(rect()).adjusted(2, 2, -2, -2);
  p.setPen(QPen(s.outlineVariant, 1));
  p.setBrush(s.surfaceContainerHigh);
  p.drawEllipse(disc);
  // The arc grows to almost a full circle at the threshold and turns with the pull.
  const double shown = std::clamp(progress_, 0.0, 1.0);
  QColor arc = s.primary;
  arc.setAlphaF(progress_ >= 1 ? 1.0 : 0.4 + 0.5 * shown);
  p.setPen(QPen(arc, 3, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  const QRectF ring = disc.adjusted(9, 9, -9, -9);
  const int start = int(std::lround((90 - progress_ * 180) * 16));
  p.drawArc(ring, start, -int(std::lround((30 + shown * 270) * 16)));
}

PullToRefresh::PullToRefresh(QAbstractScrollArea* area, std::function<const ColorScheme&()> scheme,
                             std::function<void()> refresh)
    : QObject(area), area_(area), refresh_(std::move(refresh)) {
  setObjectName(QStringLiteral("PullToRefresh"));
  indicator_ = new PullIndicator(std::move(scheme), area);
  wheelRest_.setSingleShot(true);
  wheelRest_.setInterval(kWheelRestMs);
  connect(&wheelRest_, &QTimer::timeout, this, [this] {
    wheelPull_ = 0;
    wheelDone_ = false;
    if (!pressed_) setPulled(0);
  });
  // Installed after the view's drag scrolling, so this filter sees each event first and passes
  // it on.
  qApp->installEventFilter(this);
}

bool PullToRefresh::inArea(QWidget* widget) const {
  return widget && (widget == area_->viewport() || area_->viewport()->isAncestorOf(widget));
}

bool PullToRefresh::atTop() const { return area_->verticalScrollBar()->value() == area_->verticalScrollBar()->minimum(); }

bool PullToRefresh::scrolls() const {
  return area_->verticalScrollBar()->maximum() > area_->verticalScrollBar()->minimum();
}

void PullToRefresh::setPulled(int pixels) {
  pulled_ = std::max(0, pixels);
  if (pulled_ == 0) {
    indicator_->hide();
    indicator_->setProgress(0);
    return;
  }
  const QRect view = area_->viewport()->geometry();
  const int travel = std::min(pulled_ / 2, kMaxTravel);
  indicator_->move(view.x() + (view.width() - PullIndicator::kSize) / 2, view.y() + travel - PullIndicator::kSize / 2);
  indicator_->setProgress(double(pulled_) / kThreshold);
  indicator_->show();
  indicator_->raise();
}

void PullToRefresh::release() {
  const bool ready = pulled_ >= kThreshold;
  setPulled(0);
  if (!ready) return;
  if (refresh_) refresh_();
  emit refreshed();
}

bool PullToRefresh::eventFilter(QObject* watched, QEvent* event) {
  const auto type = event->type();
  if (sendingRelease_ || !area_->isVisible()) return false;
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease &&
      type != QEvent::Wheel)
    return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget) return false;

  if (type == QEvent::Wheel) {
    if (!inArea(widget)) return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    // Only a touchpad's scroll, which comes in pixels, is a pull; a wheel's steps are not.
    const int dy = wheel->pixelDelta().y();
    if (wheel->pixelDelta().isNull() || dy == 0) return false;
    // A scroll that reached the top on its way up does not pull: only one that began there.
    const bool newGesture = !wheelRest_.isActive();
    wheelRest_.start();
    if (newGesture) wheelDone_ = !atTop();
    if (dy < 0 || !atTop()) {
      wheelPull_ = 0;
      wheelDone_ = true;
      if (!pressed_) setPulled(0);
      return false;
    }
    if (wheelDone_) return false;
    wheelPull_ += dy;
    setPulled(wheelPull_);
    if (wheelPull_ >= kThreshold) {
      wheelDone_ = true;
      release();
    }
    return false;
  }

  auto* mouse = static_cast<QMouseEvent*>(event);
  const QPoint global = mouse->globalPosition().toPoint();
  if (type == QEvent::MouseButtonPress) {
    if (mouse->button() != Qt::LeftButton || !inArea(widget)) return false;
    pressed_ = true;
    pulling_ = false;
    pressedWidget_ = widget;
    start_ = global;
    startOffset_ = area_->verticalScrollBar()->value() - area_->verticalScrollBar()->minimum();
    return false;
  }
  if (!pressed_) return false;
  if (type == QEvent::MouseMove) {
    if (!(mouse->buttons() & Qt::LeftButton)) {
      pressed_ = pulling_ = false;
      setPulled(0);
      return false;
    }
    // Past the top: what the pointer moved beyond the distance back to the top.
    const int beyond = global.y() - start_.y() - startOffset_;
    if (!pulling_) {
      if (beyond < QApplication::startDragDistance()) return false;
      pulling_ = true;
      // A view that scrolls lets go of the pressed control itself; one that does not is left
      // to this object: the control gets its release outside itself and is not clicked.
      if (!scrolls() && pressedWidget_ && pressedWidget_ != area_->viewport()) {
        QMouseEvent outside(QEvent::MouseButtonRelease, QPointF(-10000, -10000), QPointF(-10000, -10000),
                            Qt::LeftButton, Qt::NoButton, mouse->modifiers());
        sendingRelease_ = true;
        QCoreApplication::sendEvent(pressedWidget_, &outside);
        sendingRelease_ = false;
      }
    }
    setPulled(beyond);
    return !scrolls();
  }
  // Release.
  const bool wasPulling = pulling_;
  pressed_ = pulling_ = false;
  if (!wasPulling) return false;
  release();
  return !scrolls();
}

PullToRefresh* enablePullToRefresh(QAbstractScrollArea* area, std::function<const ColorScheme&()> scheme,
                                   std::function<void()> refresh) {
  return new PullToRefresh(area, std::move(scheme), std::move(refresh));
}

}  // namespace qb
