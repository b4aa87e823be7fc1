#include "ui/pages/settings/SettingsIcons.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "ui/widgets/Icons.h"

namespace qb {

namespace {

// Paints on a 24 x 24 grid.
void paintGlyph(QPainter& p, SettingsGlyph glyph, const QColor& color) {
  p.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  switch (glyph) {
    case SettingsGlyph::language: {
      p.drawEllipse(QPointF(12, 12), 9, 9);
      p.drawEllipse(QRectF(8, 3, 8, 18));
      p.drawLine(QPointF(3.5, 9), QPointF(20.5, 9));
      p.drawLine(QPointF(3.5, 15), QPointF(20.5, 15));
      break;
    }
    case SettingsGlyph::theme: {
      p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
      QPainterPath half;
      half.moveTo(12, 3.5);
      half.arcTo(QRectF(3.5, 3.5, 17, 17), 90, -180);
      half.closeSubpath();
      p.setBrush(color);
      p.drawPath(half);
      break;
    }
    case SettingsGlyph::palette: {
      QPainterPath outline;
      outline.moveTo(12, 3);
      outline.cubicTo(6.5, 3, 3, 7, 3, 12);
      outline.cubicTo(3, 17, 7, 21, 12, 21);
      outline.cubicTo(13.5, 21, 14, 20, 13.5, 18.8);
      outline.cubicTo(13, 17.5, 13.8, 16, 15.5, 16);
      outline.lineTo(17, 16);
      outline.cubicTo(19.5, 16, 21, 14.5, 21, 12);
      outline.cubicTo(21, 7, 17, 3, 12, 3);
      p.drawPath(outline);
      p.setPen(Qt::NoPen);
      p.setBrush(color);
      for (const QPointF& dot : {QPointF(7.5, 11.5), QPointF(9.5, 7.5), QPointF(14.5, 7.5), QPointF(17, 11)})
        p.drawEllipse(dot, 1.4, 1.4);
      break;
    }
    case SettingsGlyph::autostart: {
      p.drawArc(QRectF(4, 4.5, 16, 16), 120 * 16, 300 * 16);
      p.drawLine(QPointF(12, 3), QPointF(12, 11.5));
      break;
    }
    case SettingsGlyph::background: {
      // A window going down into the tray.
      p.drawRoundedRect(QRectF(3.5, 4.5, 17, 12), 1.5, 1.5);
      p.drawLine(QPointF(3.5, 8), QPointF(20.5, 8));
      p.drawLine(QPointF(6, 20), QPointF(18, 20));
      break;
    }
    case SettingsGlyph::formatting: {
      p.drawLine(QPointF(5, 5), QPointF(19, 5));
      p.drawLine(QPointF(12, 5), QPointF(12, 15));
      p.drawLine(QPointF(5, 19.5), QPointF(19, 19.5));
      break;
    }
    case SettingsGlyph::saveHistory: {
      p.drawArc(QRectF(4, 4, 16, 16), 200 * 16, -290 * 16);
      p.drawLine(QPointF(3, 9.5), QPointF(4.7, 13));
      p.drawLine(QPointF(4.7, 13), QPointF(7.8, 11));
      p.drawLine(QPointF(12, 8), QPointF(12, 12.5));
      p.drawLine(QPointF(12, 12.5), QPointF(15, 14.5));
      break;
    }
    case SettingsGlyph::historyDepth: {
      for (int i = 0; i < 3; ++i) {
        const double y = 6 + i * 6;
        p.drawLine(QPointF(9, y), QPointF(20, y));
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QPointF(5, y), 1.4, 1.4);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      }
      break;
    }
    case SettingsGlyph::clearHistory: {
      p.drawLine(QPointF(4, 7), QPointF(20, 7));
      p.drawLine(QPointF(9.5, 7), QPointF(10, 4));
      p.drawLine(QPointF(10, 4), QPointF(14, 4));
      p.drawLine(QPointF(14, 4), QPointF(14.5, 7));
      QPainterPath bin;
      bin.moveTo(6, 7);
      bin.lineTo(7.2, 20);
      bin.lineTo(16.8, 20);
      bin.lineTo(18, 7);
      p.drawPath(bin);
      p.drawLine(QPointF(10, 10.5), QPointF(10, 16.5));
      p.drawLine(QPointF(14, 10.5), QPointF(14, 16.5));
      break;
    }
    case SettingsGlyph::deviceName: {
      p.drawRoundedRect(QRectF(3, 6, 18, 12), 2, 2);
      p.drawLine(QPointF(7, 10.5), QPointF(13, 10.5));
      p.drawLine(QPointF(7, 13.5), QPointF(11, 13.5));
      break;
    }
    case SettingsGlyph::portDiscovery: {
      p.drawRoundedRect(QRectF(9, 3, 6, 5), 1, 1);
      p.drawRoundedRect(QRectF(3, 16, 6, 5), 1, 1);
      p.drawRoundedRect(QRectF(15, 16, 6, 5), 1, 1);
      p.drawLine(QPointF(12, 8), QPointF(12, 16));
      p.drawLine(QPointF(6, 16), QPointF(6, 12));
      p.drawLine(QPointF(6, 12), QPointF(18, 12));
      p.drawLine(QPointF(18, 12), QPointF(18, 16));
      break;
    }
    case SettingsGlyph::hideUnpaired: {
      QPainterPath eye;
      eye.moveTo(2.5, 12);
      eye.cubicTo(6, 6, 18, 6, 21.5, 12);
      eye.cubicTo(18, 18, 6, 18, 2.5, 12);
      p.drawPath(eye);
      p.drawEllipse(QPointF(12, 12), 3, 3);
      p.drawLine(QPointF(4, 4), QPointF(20, 20));
      break;
    }
    case SettingsGlyph::blockPairing: {
      p.drawEllipse(QPointF(12, 12), 9, 9);
      p.drawLine(QPointF(5.6, 5.6), QPointF(18.4, 18.4));
      break;
    }
    case SettingsGlyph::networkLog: {
      p.drawRoundedRect(QRectF(4.5, 3, 15, 18), 2, 2);
      for (double y : {8.0, 12.0, 16.0}) p.drawLine(QPointF(8, y), QPointF(16, y));
      break;
    }
    case SettingsGlyph::editTranslation: {
      QPainterPath pen;
      pen.moveTo(4, 20);
      pen.lineTo(4.8, 16);
      pen.lineTo(15.5, 5.3);
      pen.lineTo(18.7, 8.5);
      pen.lineTo(8, 19.2);
      pen.closeSubpath();
      p.drawPath(pen);
      p.drawLine(QPointF(13.5, 7.3), QPointF(16.7, 10.5));
      break;
    }
  }
}

}  // namespace

QPixmap settingsGlyphPixmap(SettingsGlyph glyph, const QColor& color, int size, qreal devicePixelRatio) {
  return drawnGlyphPixmap([&](QPainter& p) { paintGlyph(p, glyph, color); }, size, devicePixelRatio);
}

QIcon settingsGlyphIcon(SettingsGlyph glyph, const QColor& color, int size) {
  return drawnGlyphIcon([&](QPainter& p) { paintGlyph(p, glyph, color); }, size);
}

}  // namespace qb
