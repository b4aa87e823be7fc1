/*
 * Draws a 100° arc on a 40 px circle that advances 6° every 16 ms tick; the timer runs only
 * between show and hide events.
 */
#include "ui/widgets/Spinner.h"

#include <QPainter>

namespace qb {

Spinner::Spinner(std::function<const ColorScheme&()> scheme, QWidget* parent)
    : QWidget(parent), scheme_(std::move(scheme)) {
  timer_.setInterval(16);
  connect(&timer_, &QTimer::timeout, this, [this] {
    // 60 ticks make one turn, about a second at this interval.
    angle_ = (angle_ + 6) % 360;
    update();
  });
}

void Spinner::showEvent(QShowEvent*) { timer_.start(); }

void Spinner::hideEvent(QHideEvent*) { timer_.stop(); }

void Spinner::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(scheme_().primary, 4, Qt::SolidLine, Qt::RoundCap));
  // Qt angles are in sixteenths of a degree, so the growing negative start turns the arc
  // clockwise.
  p.drawArc(QRectF(width() / 2.0 - 20, height() / 2.0 - 20, 40, 40), -angle_ * 16, 100 * 16);
}

}  // namespace qb
