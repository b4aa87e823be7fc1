/*
 * Draws the refresh button either as the refresh glyph or, while scanning, as a turning arc. A 16
 * ms timer advances the arc's angle and repaints, and setScanning starts and stops that timer.
 * paintEvent picks the drawing from the scanning flag, and on each idle paint it takes the icon
 * colour from the scheme again, so a changed scheme shows up.
 */
#include "ui/pages/home/ScanButton.h"

#include <QPainter>
#include <QPainterPath>

#include "texts/TextCatalog.h"
#include "ui/color/ColorScheme.h"
#include "ui/widgets/Icons.h"

namespace qb {

ScanButton::ScanButton(const TextCatalog& texts, std::function<const ColorScheme&()> scheme,
                       std::function<void()> onRefresh, QWidget* parent)
    : QToolButton(parent), scheme_(std::move(scheme)) {
  setObjectName(QStringLiteral("ScanButton"));
  setToolTip(texts.actions.refresh);
  setAccessibleName(texts.actions.refresh);
  setCursor(Qt::PointingHandCursor);
  setIconSize({24, 24});
  showIconIn(scheme_().onSurfaceVariant);
  connect(this, &QToolButton::clicked, this, [onRefresh = std::move(onRefresh)] {
    if (onRefresh) onRefresh();
  });
  spin_.setInterval(16);
  connect(&spin_, &QTimer::timeout, this, [this] {
    // 6 degrees every 16 ms is a full turn in 60 ticks, about a second; the modulo keeps the angle
    // within 0..359.
    angle_ = (angle_ + 6) % 360;
    update();
  });
}

void ScanButton::setScanning(bool scanning) {
  if (scanning == scanning_) return;
  scanning_ = scanning;
  if (scanning)
    spin_.start();
  else
    spin_.stop();
  update();
}

// A new icon schedules a repaint: setting one on every paint would repaint without end.
void ScanButton::showIconIn(const QColor& color) {
  if (color == iconColor_) return;
  iconColor_ = color;
  setIcon(glyphIcon(Glyph::refresh, color));
}

void ScanButton::paintEvent(QPaintEvent* event) {
  if (!scanning_) {
    showIconIn(scheme_().onSurfaceVariant);
    QToolButton::paintEvent(event);
    return;
  }
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF ring(width() / 2.0 - 9, height() / 2.0 - 9, 18, 18);
  p.setPen(QPen(scheme_().primary, 2.5, Qt::SolidLine, Qt::RoundCap));
  // Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock, so negating
  // the growing angle turns the 100-degree arc clockwise.
  p.drawArc(ring, -angle_ * 16, 100 * 16);
}

}  // namespace qb
