#include "ui/widgets/Icons.h"

#include <QPainter>
#include <QPainterPath>

namespace qb {

namespace {

// Paints on a 24 x 24 grid.
void paintGlyph(QPainter& p, Glyph glyph, const QColor& color) {
  QPen pen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  switch (glyph) {
    case Glyph::error: {
      p.setPen(Qt::NoPen);
      p.setBrush(color);
      QPainterPath path;
      path.addEllipse(QPointF(12, 12), 10, 10);
      QPainterPath mark;
      mark.addRoundedRect(QRectF(11, 6.5, 2, 7.5), 1, 1);
      mark.addEllipse(QPointF(12, 17), 1.25, 1.25);
      p.drawPath(path.subtracted(mark));
      break;
    }
    case Glyph::info: {
      p.setPen(Qt::NoPen);
      p.setBrush(color);
      QPainterPath path;
      path.addEllipse(QPointF(12, 12), 10, 10);
      QPainterPath mark;
      mark.addRoundedRect(QRectF(11, 10.5, 2, 7), 1, 1);
      mark.addEllipse(QPointF(12, 7.5), 1.25, 1.25);
      p.drawPath(path.subtracted(mark));
      break;
    }
    case Glyph::infoOutlined:
    case Glyph::help: {
      p.drawEllipse(QPointF(12, 12), 9, 9);
      if (glyph == Glyph::infoOutlined) {
        p.drawLine(QPointF(12, 11), QPointF(12, 16.5));
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QPointF(12, 7.8), 1.2, 1.2);
      } else {
        QPainterPath q;
        q.moveTo(9.5, 9.5);
        q.cubicTo(9.5, 6.5, 14.5, 6.5, 14.5, 9.5);
        q.cubicTo(14.5, 11.5, 12, 11.5, 12, 14);
        p.drawPath(q);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QPointF(12, 17), 1.2, 1.2);
      }
      break;
    }
    case Glyph::close:
      p.drawLine(QPointF(6, 6), QPointF(18, 18));
      p.drawLine(QPointF(18, 6), QPointF(6, 18));
      break;
    case Glyph::check: {
      QPainterPath path;
      path.moveTo(4.5, 12.5);
      path.lineTo(9.5, 17.5);
      path.lineTo(19.5, 7);
      p.drawPath(path);
      break;
    }
    case Glyph::arrowBack:
      p.drawLine(QPointF(20, 12), QPointF(4.5, 12));
      p.drawLine(QPointF(11, 5.5), QPointF(4.5, 12));
      p.drawLine(QPointF(11, 18.5), QPointF(4.5, 12));
      break;
    case Glyph::computer:
      p.drawRoundedRect(QRectF(3, 4, 18, 12), 1.5, 1.5);
      p.drawLine(QPointF(12, 16), QPointF(12, 19.5));
      p.drawLine(QPointF(8, 20), QPointF(16, 20));
      break;
    case Glyph::laptop:
      p.drawRoundedRect(QRectF(5, 5, 14, 10), 1.5, 1.5);
      p.drawLine(QPointF(2, 18.5), QPointF(22, 18.5));
      break;
    case Glyph::phone:
      p.drawRoundedRect(QRectF(7, 2.5, 10, 19), 2, 2);
      p.drawLine(QPointF(10.5, 18.5), QPointF(13.5, 18.5));
      break;
    case Glyph::tablet:
      p.drawRoundedRect(QRectF(4, 3, 16, 18), 2, 2);
      p.drawLine(QPointF(10.5, 18), QPointF(13.5, 18));
      break;
  }
}

}  // namespace

QPixmap glyphPixmap(Glyph glyph, const QColor& color, int size, qreal devicePixelRatio) {
  QPixmap pixmap(QSize(size, size) * devicePixelRatio);
  pixmap.setDevicePixelRatio(devicePixelRatio);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 24.0, size / 24.0);
  paintGlyph(p, glyph, color);
  return pixmap;
}

QIcon glyphIcon(Glyph glyph, const QColor& color, int size) {
  QIcon icon;
  icon.addPixmap(glyphPixmap(glyph, color, size, 1.0));
  icon.addPixmap(glyphPixmap(glyph, color, size, 2.0));
  return icon;
}

Glyph deviceTypeGlyph(DeviceType type) {
  switch (type) {
    case DeviceType::android:
    case DeviceType::ios: return Glyph::phone;
    case DeviceType::mac: return Glyph::laptop;
    case DeviceType::windows:
    case DeviceType::linux:
    case DeviceType::thisDevice: return Glyph::computer;
    case DeviceType::unknown: return Glyph::help;
  }
  return Glyph::help;
}

}  // namespace qb
