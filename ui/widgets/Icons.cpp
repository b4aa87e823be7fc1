#include "ui/widgets/Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

namespace qb {

namespace {


// A clipboard board with its clip; `filled` paints the board solid.
void paintClipboard(QPainter& p, const QColor& color, bool filled, bool lines) {
  QPainterPath board;
  board.addRoundedRect(QRectF(5, 4.5, 14, 17), 2, 2);
  if (filled) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    QPainterPath cut;
    if (lines) {
      cut.addRoundedRect(QRectF(8, 11, 8, 1.8), 0.9, 0.9);
      cut.addRoundedRect(QRectF(8, 15, 6, 1.8), 0.9, 0.9);
    }
    p.drawPath(board.subtracted(cut));
    p.restore();
  } else {
    p.drawPath(board);
    if (lines) {
      p.drawLine(QPointF(8.5, 12), QPointF(15.5, 12));
      p.drawLine(QPointF(8.5, 16), QPointF(13.5, 16));
    }
  }
  p.save();
  p.setPen(QPen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(filled ? QBrush(color) : QBrush(Qt::NoBrush));
  p.drawRoundedRect(QRectF(9, 2.5, 6, 3.5), 1, 1);
  p.restore();
}

void paintHomeGlyph(QPainter& p, Glyph glyph, const QColor& color) {
  const auto fill = [&p, &color] {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
  };
  switch (glyph) {
    case Glyph::menu:
      for (double y : {6.5, 12.0, 17.5}) p.drawLine(QPointF(4, y), QPointF(20, y));
      break;
    case Glyph::settings: {
      // A cog: eight teeth around a ring.
      QPainterPath cog;
      for (int i = 0; i < 8; ++i) {
        QPainterPath tooth;
        tooth.addRoundedRect(QRectF(10.2, 1.8, 3.6, 5), 1, 1);
        QTransform t;
        t.translate(12, 12);
        t.rotate(i * 45);
        t.translate(-12, -12);
        cog = cog.united(t.map(tooth));
      }
      QPainterPath ring;
      ring.addEllipse(QPointF(12, 12), 7.2, 7.2);
      cog = cog.united(ring);
      QPainterPath hole;
      hole.addEllipse(QPointF(12, 12), 3, 3);
      fill();
      p.drawPath(cog.subtracted(hole));
      break;
    }
    case Glyph::warning: {
      QPainterPath tri;
      tri.moveTo(12, 2.5);
      tri.lineTo(22.5, 20.5);
      tri.lineTo(1.5, 20.5);
      tri.closeSubpath();
      QPainterPath mark;
      mark.addRoundedRect(QRectF(11, 8.5, 2, 6.5), 1, 1);
      mark.addEllipse(QPointF(12, 17.5), 1.2, 1.2);
      fill();
      p.drawPath(tri.subtracted(mark));
      break;
    }
    case Glyph::tune:
      p.drawLine(QPointF(4, 7), QPointF(20, 7));
      p.drawLine(QPointF(4, 12), QPointF(20, 12));
      p.drawLine(QPointF(4, 17), QPointF(20, 17));
      fill();
      p.drawEllipse(QPointF(15, 7), 2.4, 2.4);
      p.drawEllipse(QPointF(8, 12), 2.4, 2.4);
      p.drawEllipse(QPointF(13, 17), 2.4, 2.4);
      break;
    case Glyph::add:
      p.drawLine(QPointF(12, 5), QPointF(12, 19));
      p.drawLine(QPointF(5, 12), QPointF(19, 12));
      break;
    case Glyph::fileDrop: {
      QPainterPath sheet;
      sheet.moveTo(14, 2.5);
      sheet.lineTo(6.5, 2.5);
      sheet.quadTo(5, 2.5, 5, 4);
      sheet.lineTo(5, 20);
      sheet.quadTo(5, 21.5, 6.5, 21.5);
      sheet.lineTo(17.5, 21.5);
      sheet.quadTo(19, 21.5, 19, 20);
      sheet.lineTo(19, 7.5);
      sheet.closeSubpath();
      p.drawPath(sheet);
      p.drawLine(QPointF(14, 2.5), QPointF(14, 7.5));
      p.drawLine(QPointF(14, 7.5), QPointF(19, 7.5));
      p.drawLine(QPointF(12, 10.5), QPointF(12, 18));
      p.drawLine(QPointF(9, 15), QPointF(12, 18));
      p.drawLine(QPointF(15, 15), QPointF(12, 18));
      break;
    }
    case Glyph::moreVert:
      fill();
      for (double y : {5.5, 12.0, 18.5}) p.drawEllipse(QPointF(12, y), 2, 2);
      break;
    case Glyph::edit: {
      QPainterPath pen;
      pen.moveTo(4, 20);
      pen.lineTo(4.8, 16);
      pen.lineTo(15.5, 5.3);
      pen.lineTo(18.7, 8.5);
      pen.lineTo(8, 19.2);
      pen.closeSubpath();
      p.drawPath(pen);
      p.drawLine(QPointF(13.2, 7.6), QPointF(16.4, 10.8));
      break;
    }
    case Glyph::image:
    case Glyph::brokenImage: {
      p.drawRoundedRect(QRectF(3.5, 4, 17, 16), 2, 2);
      if (glyph == Glyph::image) {
        QPainterPath hills;
        hills.moveTo(6, 17.5);
        hills.lineTo(10, 12);
        hills.lineTo(13, 15.5);
        hills.lineTo(15, 13.5);
        hills.lineTo(18, 17.5);
        hills.closeSubpath();
        fill();
        p.drawPath(hills);
        p.drawEllipse(QPointF(15.5, 8.5), 1.6, 1.6);
      } else {
        QPainterPath crack;
        crack.moveTo(3.5, 13);
        crack.lineTo(8, 10);
        crack.lineTo(12, 14);
        crack.lineTo(16, 10);
        crack.lineTo(20.5, 13);
        p.drawPath(crack);
      }
      break;
    }
    case Glyph::clearAll:
      p.drawLine(QPointF(7, 7), QPointF(20, 7));
      p.drawLine(QPointF(5.5, 12), QPointF(18.5, 12));
      p.drawLine(QPointF(4, 17), QPointF(17, 17));
      break;
    case Glyph::refresh: {
      p.drawArc(QRectF(5, 5, 14, 14), 60 * 16, 290 * 16);
      QPainterPath head;
      head.moveTo(13.5, 2.8);
      head.lineTo(19.5, 4.5);
      head.lineTo(15.8, 9.3);
      head.closeSubpath();
      fill();
      p.drawPath(head);
      break;
    }
    case Glyph::filter: {
      QPainterPath funnel;
      funnel.moveTo(3.5, 5);
      funnel.lineTo(20.5, 5);
      funnel.lineTo(14, 13);
      funnel.lineTo(14, 19.5);
      funnel.lineTo(10, 17.5);
      funnel.lineTo(10, 13);
      funnel.closeSubpath();
      p.drawPath(funnel);
      break;
    }
    case Glyph::checkBox: {
      QPainterPath box;
      box.addRoundedRect(QRectF(3.5, 3.5, 17, 17), 2.5, 2.5);
      QPainterPath tick;
      tick.moveTo(7, 12.2);
      tick.lineTo(10.4, 15.6);
      tick.lineTo(17, 8.8);
      QPainterPathStroker stroker;
      stroker.setWidth(2.2);
      stroker.setCapStyle(Qt::RoundCap);
      stroker.setJoinStyle(Qt::RoundJoin);
      fill();
      p.drawPath(box.subtracted(stroker.createStroke(tick)));
      break;
    }
    case Glyph::checkBoxBlank:
      p.drawRoundedRect(QRectF(4, 4, 16, 16), 2.5, 2.5);
      break;
    case Glyph::devices:
    case Glyph::devicesFilled: {
      QPainterPath screen;
      screen.addRoundedRect(QRectF(2.5, 4.5, 13, 10), 1.5, 1.5);
      QPainterPath phone;
      phone.addRoundedRect(QRectF(16, 8, 6, 12), 1.5, 1.5);
      if (glyph == Glyph::devicesFilled) {
        p.save();
        fill();
        p.drawPath(screen);
        p.drawPath(phone);
        p.restore();
      } else {
        p.drawPath(screen);
        p.drawPath(phone);
      }
      p.drawLine(QPointF(5, 19), QPointF(13, 19));
      p.drawLine(QPointF(9, 15), QPointF(9, 19));
      break;
    }
    case Glyph::copy:
      p.drawRoundedRect(QRectF(8.5, 7.5, 11, 13.5), 2, 2);
      p.drawLine(QPointF(4.5, 16), QPointF(4.5, 5));
      p.drawLine(QPointF(4.5, 5), QPointF(5.5, 3.5));
      p.drawLine(QPointF(5.5, 3.5), QPointF(14, 3.5));
      break;
    case Glyph::contentPaste:
      paintClipboard(p, color, false, true);
      break;
    case Glyph::clipboard:
    case Glyph::clipboardFilled:
      paintClipboard(p, color, glyph == Glyph::clipboardFilled, true);
      break;
    case Glyph::history:
    case Glyph::historyFilled: {
      if (glyph == Glyph::historyFilled) {
        p.save();
        fill();
        p.drawEllipse(QPointF(12.5, 12), 8.5, 8.5);
        p.restore();
        p.setPen(QPen(QColor(0, 0, 0, 0), 2.0));
        QPainterPath hands;
        hands.moveTo(12.5, 7.5);
        hands.lineTo(12.5, 12.5);
        hands.lineTo(15.5, 14.5);
        QPainterPathStroker stroker;
        stroker.setWidth(2);
        stroker.setCapStyle(Qt::RoundCap);
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.fillPath(stroker.createStroke(hands), Qt::black);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
      } else {
        p.drawArc(QRectF(4, 3.5, 17, 17), -200 * 16, 320 * 16);
        p.drawLine(QPointF(12.5, 7.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 12.5), QPointF(15.5, 14.5));
        p.drawLine(QPointF(2, 11), QPointF(4.3, 13.3));
        p.drawLine(QPointF(4.3, 13.3), QPointF(6.6, 11));
      }
      break;
    }
    case Glyph::deleteSweep:
      p.drawLine(QPointF(14, 7), QPointF(21, 7));
      p.drawLine(QPointF(14, 12), QPointF(19.5, 12));
      p.drawLine(QPointF(14, 17), QPointF(18, 17));
      p.drawRoundedRect(QRectF(3.5, 6.5, 8, 13), 1.5, 1.5);
      p.drawLine(QPointF(2, 4.5), QPointF(13, 4.5));
      p.drawLine(QPointF(5.5, 2.5), QPointF(9.5, 2.5));
      break;
    case Glyph::share: {
      const QPointF a(17.5, 5.5), b(6.5, 12), c(17.5, 18.5);
      p.drawLine(a, b);
      p.drawLine(b, c);
      fill();
      for (const QPointF& at : {a, b, c}) p.drawEllipse(at, 3, 3);
      break;
    }
    case Glyph::trash:
      p.drawLine(QPointF(4, 6.5), QPointF(20, 6.5));
      p.drawLine(QPointF(9.5, 3.5), QPointF(14.5, 3.5));
      p.drawRoundedRect(QRectF(6.5, 6.5, 11, 14), 1.5, 1.5);
      p.drawLine(QPointF(10, 10.5), QPointF(10, 16.5));
      p.drawLine(QPointF(14, 10.5), QPointF(14, 16.5));
      break;
    case Glyph::dragHandle:
      for (double y : {9.0, 15.0}) p.drawLine(QPointF(5, y), QPointF(19, y));
      break;
    case Glyph::radioChecked:
      p.drawEllipse(QPointF(12, 12), 9, 9);
      fill();
      p.drawEllipse(QPointF(12, 12), 5, 5);
      break;
    case Glyph::radioBlank:
      p.drawEllipse(QPointF(12, 12), 9, 9);
      break;
    case Glyph::flipHorizontal:
    case Glyph::flipVertical: {
      // A solid triangle and its outlined mirror image on either side of a dashed axis.
      p.save();
      if (glyph == Glyph::flipVertical) {
        p.translate(12, 12);
        p.rotate(90);
        p.translate(-12, -12);
      }
      QPainterPath left;
      left.moveTo(9, 5);
      left.lineTo(9, 19);
      left.lineTo(2.5, 19);
      left.closeSubpath();
      QPainterPath right;
      right.moveTo(15, 5);
      right.lineTo(15, 19);
      right.lineTo(21.5, 19);
      right.closeSubpath();
      p.drawPath(right);
      for (double y : {2.5, 7.5, 12.5, 17.5}) p.drawLine(QPointF(12, y), QPointF(12, y + 2.5));
      p.setBrush(color);
      p.drawPath(left);
      p.restore();
      break;
    }
    case Glyph::visibility:
    case Glyph::visibilityOff: {
      QPainterPath eye;
      eye.moveTo(2, 12);
      eye.quadTo(12, 2.5, 22, 12);
      eye.quadTo(12, 21.5, 2, 12);
      p.drawPath(eye);
      p.drawEllipse(QPointF(12, 12), 3.2, 3.2);
      if (glyph == Glyph::visibilityOff) p.drawLine(QPointF(4, 4), QPointF(20, 20));
      break;
    }
    default:
      break;
  }
}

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
    default: paintHomeGlyph(p, glyph, color); break;
  }
}

}  // namespace

QPixmap drawnGlyphPixmap(const GlyphDrawing& draw, int size, qreal devicePixelRatio) {
  QPixmap pixmap(QSize(size, size) * devicePixelRatio);
  pixmap.setDevicePixelRatio(devicePixelRatio);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 24.0, size / 24.0);
  draw(p);
  return pixmap;
}

QIcon drawnGlyphIcon(const GlyphDrawing& draw, int size) {
  QIcon icon;
  icon.addPixmap(drawnGlyphPixmap(draw, size, 1.0));
  icon.addPixmap(drawnGlyphPixmap(draw, size, 2.0));
  return icon;
}

QPixmap glyphPixmap(Glyph glyph, const QColor& color, int size, qreal devicePixelRatio) {
  // Messages and cards ask for the same few glyphs over and over: each is drawn once.
  const QString key = QStringLiteral("qb-glyph:%1:%2:%3:%4")
                          .arg(int(glyph))
                          .arg(color.rgba(), 0, 16)
                          .arg(size)
                          .arg(devicePixelRatio);
  QPixmap pixmap;
  if (QPixmapCache::find(key, &pixmap)) return pixmap;
  pixmap = drawnGlyphPixmap([&](QPainter& p) { paintGlyph(p, glyph, color); }, size, devicePixelRatio);
  QPixmapCache::insert(key, pixmap);
  return pixmap;
}

QIcon glyphIcon(Glyph glyph, const QColor& color, int size) {
  return drawnGlyphIcon([&](QPainter& p) { paintGlyph(p, glyph, color); }, size);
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
