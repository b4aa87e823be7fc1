#pragma once

// A soft shadow under a card with rounded corners, painted as a few widening rounded rectangles of
// falling opacity instead of blurring an image of the card on every paint.

#include <QColor>
#include <QGraphicsEffect>

namespace qb {

class CardShadowEffect : public QGraphicsEffect {
  Q_OBJECT
 public:
  // `radius`: the card's corner radius; the shadow reaches `spread` pixels beyond the card, moved
  // down by `offset`.
  CardShadowEffect(qreal radius, int spread, int offset, QObject* parent = nullptr);
  void setColor(const QColor& color);
  QColor color() const { return color_; }
  QRectF boundingRectFor(const QRectF& rect) const override;

 protected:
  void draw(QPainter* painter) override;

 private:
  qreal radius_;
  int spread_;
  int offset_;
  QColor color_;
};

}  // namespace qb
