/*
 * Paints a soft shadow as stacked translucent rounded rectangles and then draws the card over it.
 * boundingRectFor widens the effect's area so the rings are not clipped, and setColor repaints
 * only when the colour really changes.
 */
#include "ui/widgets/CardShadow.h"

#include <QPainter>
#include <QPainterPath>

namespace qb {

CardShadowEffect::CardShadowEffect(qreal radius, int spread, int offset, QObject* parent)
    : QGraphicsEffect(parent), radius_(radius), spread_(spread), offset_(offset) {}

void CardShadowEffect::setColor(const QColor& color) {
  if (color == color_) return;
  color_ = color;
  update();
}

QRectF CardShadowEffect::boundingRectFor(const QRectF& rect) const {
  // The union keeps the card itself inside the area when `offset_` exceeds `spread_`. Example: a
  // 100x50 card at the origin, spread 6, offset 2, gives (-6,-4) to (106,58).
  return rect.united(rect.adjusted(-spread_, -spread_ + offset_, spread_, spread_ + offset_));
}

void CardShadowEffect::draw(QPainter* painter) {
  const QRectF card = sourceBoundingRect(Qt::LogicalCoordinates);
  if (spread_ > 0 && color_.alpha() > 0) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    // Each ring adds its share, so the opacity falls off linearly from the card's edge outwards.
    QColor ring = color_;
    // Example: alpha 0.4 with spread 4 gives 0.1 per ring, and a point 1 px outside the card lies
    // under all four rings.
    ring.setAlphaF(color_.alphaF() / spread_);
    painter->setBrush(ring);
    for (int i = spread_; i >= 1; --i) {
      QPainterPath path;
      path.addRoundedRect(card.adjusted(-i, -i, i, i).translated(0, offset_), radius_ + i, radius_ + i);
      painter->drawPath(path);
    }
    painter->restore();
  }
  // The source goes last so the card covers the shadow beneath it; with no spread or a transparent
  // colour, only the card is drawn.
  drawSource(painter);
}

}  // namespace qb
