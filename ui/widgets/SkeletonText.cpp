/*
 * Paints a filled rounded box the size a text would take, as a placeholder. sizeHint measures the
 * text in the widget's font, with the pixel size overridden when one is given, and paintEvent
 * fills the widget's rectangle.
 */
#include "ui/widgets/SkeletonText.h"

#include <QPainter>

namespace qb {

SkeletonText::SkeletonText(QString text, QColor color, std::optional<int> fontSize, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), color_(std::move(color)), fontSize_(fontSize) {
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QFont SkeletonText::textFont() const {
  QFont f = font();
  if (fontSize_) f.setPixelSize(*fontSize_);
  return f;
}

void SkeletonText::setColor(const QColor& color) {
  if (color == color_) return;
  color_ = color;
  update();
}

QSize SkeletonText::sizeHint() const {
  const QFontMetrics m(textFont());
  // Width is the text's advance, height the font's line height; the Maximum policy lets layouts
  // shrink it but not widen it.
  return {m.horizontalAdvance(text_), m.height()};
}

void SkeletonText::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(color_);
  // Inset 2 px top and bottom, with corners of radius 6.
  const QRectF box = QRectF(rect()).adjusted(0, 2, 0, -2);
  p.drawRoundedRect(box, 6, 6);
}

}  // namespace qb
