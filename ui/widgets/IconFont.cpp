/*
 * Loads an icon font once, turns codepoints into outlines within a 24-unit square, and draws them
 * at any size. IconFont::system holds the instance that paintFontGlyph uses. outline caches each
 * glyph's path per codepoint and form: it puts a dot in place of a missing glyph and derives the
 * solid and quarter-turned forms. renderedGlyph caches finished pixmaps in QPixmapCache, and
 * GlyphIconEngine wraps the drawing in a QIcon that fades disabled icons.
 */
#include "ui/widgets/IconFont.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

#include "core/Logger.h"

namespace qb {

namespace {

// The font is loaded at pixel size 24, so its outlines span 0 to 24 units; paintFontGlyph scales
// this square to the requested box.
constexpr qreal kGrid = 24;
constexpr auto kFontFile = "fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

Logger iconLog() { return Logger(QStringLiteral("IconFont")); }

// What stands in for a glyph that cannot be drawn: a small dot in the middle of the square.
QPainterPath dot() {
  QPainterPath path;
  // A radius of 4 centred at (12,12).
  path.addEllipse(QPointF(kGrid / 2, kGrid / 2), 4, 4);
  return path;
}

// The outline with its holes filled: each closed contour that lies inside another is dropped.
QPainterPath solidOf(const QPainterPath& path) {
  // The path is split into contours at each moveTo, and elements before the first moveTo are
  // skipped. A curve element is followed by its two remaining points, which the cubicTo consumes,
  // so `i` skips past them.
  QList<QPainterPath> contours;
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    if (e.isMoveTo()) {
      contours.append(QPainterPath(e));
    } else if (contours.isEmpty()) {
      continue;
    } else if (e.isLineTo()) {
      contours.last().lineTo(e);
    } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
      contours.last().cubicTo(e, path.elementAt(i + 1), path.elementAt(i + 2));
      i += 2;
    }
  }
  QPainterPath solid;
  for (const QPainterPath& contour : contours) {
    const QRectF bounds = contour.boundingRect();
    // A contour counts as a hole when another contour's bounding box strictly contains its own;
    // for example, the inner circle of a ring glyph is dropped, leaving a filled disc. Contours
    // with equal boxes do not hide each other.
    const bool hole = std::any_of(contours.cbegin(), contours.cend(), [&](const QPainterPath& other) {
      const QRectF outer = other.boundingRect();
      return &other != &contour && outer != bounds && outer.contains(bounds);
    });
    if (!hole) solid = solid.united(contour);
  }
  return solid;
}

QColor colorFor(const QColor& color, QIcon::Mode mode) {
  if (mode != QIcon::Disabled) return color;
  QColor faint = color;
  // A disabled icon keeps 38% of its colour's alpha: fully opaque becomes 0.38.
  faint.setAlphaF(color.alphaF() * 0.38f);
  return faint;
}

// The glyph in a centred square of `side` device pixels on a transparent canvas of `canvas` device
// pixels. Messages, cards and buttons ask for the same few over and over: each is drawn once.
QPixmap renderedGlyph(const FontGlyph& glyph, const QColor& color, QSize canvas, int side, qreal devicePixelRatio) {
  // The key holds every input that changes the pixels, so the same glyph in another colour, form,
  // canvas, side or ratio is a separate cache entry.
  const QString key = QStringLiteral("qb-glyph:%1:%2:%3:%4x%5:%6:%7")
                          .arg(int(glyph.codepoint), 0, 16)
                          .arg(int(glyph.form))
                          .arg(color.rgba(), 0, 16)
                          .arg(canvas.width())
                          .arg(canvas.height())
                          .arg(side)
                          .arg(devicePixelRatio);
  QPixmap pixmap;
  if (QPixmapCache::find(key, &pixmap)) return pixmap;
  pixmap = QPixmap(canvas);
  pixmap.fill(Qt::transparent);
  {
    QPainter p(&pixmap);
    QRectF box(0, 0, side, side);
    // The glyph square is centred on the canvas, and a side smaller than the canvas leaves a
    // transparent border.
    box.moveCenter(QRectF(QPointF(0, 0), QSizeF(canvas)).center());
    paintFontGlyph(p, glyph, color, box);
  }
  // The ratio is set only after painting, so the glyph is drawn in device pixels and the pixmap
  // then reports a logical size of canvas divided by ratio.
  pixmap.setDevicePixelRatio(devicePixelRatio);
  QPixmapCache::insert(key, pixmap);
  return pixmap;
}

class GlyphIconEngine final : public QIconEngine {
 public:
  GlyphIconEngine(const FontGlyph& glyph, const QColor& color, int size) : glyph_(glyph), color_(color), size_(size) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    // The glyph never grows beyond its own size: a 48x32 rect with size 24 gets a 24-unit square
    // centred in it.
    const qreal side = std::min({rect.width(), rect.height(), size_});
    QRectF box(0, 0, side, side);
    box.moveCenter(QRectF(rect).center());
    paintFontGlyph(*painter, glyph_, colorFor(color_, mode), box);
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return scaledPixmap(size, mode, state, 1.0);
  }

  // `size` is in device pixels; the glyph is never drawn larger than its own size at `scale`.
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override {
    if (size.isEmpty()) return {};
    // Example: a 64x64 request with size 24 at scale 2 gives a 48-pixel glyph centred on a
    // 64-pixel canvas.
    const int side = std::min({size.width(), size.height(), int(std::lround(size_ * scale))});
    return renderedGlyph(glyph_, colorFor(color_, mode), size, side, 1.0);
  }

  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    const QSize own(size_, size_);
    // The own size is returned when it fits and is otherwise scaled down with its aspect kept: own
    // 24 asked for 16x32 gives 16x16.
    return own.boundedTo(size) == own ? own : own.scaled(size, Qt::KeepAspectRatio);
  }

  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {QSize(size_, size_)}; }
  QString iconName() override { return QString::fromLatin1(glyph_.name); }
  QString key() const override { return QStringLiteral("qb-glyph"); }
  QIconEngine* clone() const override { return new GlyphIconEngine(*this); }

 private:
  FontGlyph glyph_;
  QColor color_;
  int size_;
};

}  // namespace

// The files are tried in order and the first one that loads wins; empty entries, which locate
// returns when it finds nothing, are skipped. If none loads, the warning is logged and `font_`
// keeps its default.
IconFont::IconFont(const QStringList& files) {
  for (const QString& file : files) {
    if (file.isEmpty()) continue;
    QRawFont font(file, kGrid, QFont::PreferNoHinting);
    if (font.isValid()) {
      font_ = font;
      file_ = file;
      return;
    }
  }
  iconLog().warning(QStringLiteral("Icon font not found, icons are shown as dots"),
                    QStringLiteral("looked for %1 (package fonts-material-design-icons-iconfont)")
                        .arg(files.join(QStringLiteral(", "))));
}

QStringList IconFont::systemFiles() {
  const QString name = QString::fromLatin1(kFontFile);
  // The user and system data directories found by QStandardPaths come first, followed by the fixed
  // /usr/share path.
  return {QStandardPaths::locate(QStandardPaths::GenericDataLocation, name), QStringLiteral("/usr/share/") + name};
}

IconFont& IconFont::system() {
  // A function-local static is built on first use, so the font is looked up and any warning logged
  // only once per process.
  static IconFont font(systemFiles());
  return font;
}

bool IconFont::hasGlyph(const FontGlyph& glyph) const {
  return isLoaded() && font_.supportsCharacter(QChar(glyph.codepoint));
}

QPainterPath IconFont::outline(const FontGlyph& glyph) {
  // The codepoint fills the low 16 bits and the form sits above them: codepoint 0x1234 with form 2
  // gives the key 0x21234.
  const quint32 key = quint32(glyph.codepoint) | quint32(glyph.form) << 16;
  if (const auto found = outlines_.constFind(key); found != outlines_.constEnd()) return *found;
  QPainterPath path;
  if (hasGlyph(glyph)) {
    const QList<quint32> indexes = font_.glyphIndexesForString(QString(QChar(glyph.codepoint)));
    // Only a codepoint that maps to exactly one glyph index gets an outline; otherwise the path
    // stays empty and the dot is used.
    if (indexes.size() == 1) path = font_.pathForGlyph(indexes.first());
    // Glyph paths have their origin on the baseline with negative y above it, so shifting by the
    // ascent moves them into the 0..24 square.
    path.translate(0, font_.ascent());  // from the baseline to the square's top
  }
  if (path.isEmpty()) {
    // Each missing codepoint is reported once, whatever its form. With no font loaded nothing is
    // reported here, because the constructor has already warned.
    if (isLoaded() && !reportedMissing_.contains(glyph.codepoint)) {
      reportedMissing_.insert(glyph.codepoint);
      iconLog().warning(QStringLiteral("The icon font has no glyph \"%1\"").arg(QLatin1String(glyph.name)));
    }
    // The dot is cached like a real outline, so later calls do not search the font again.
    path = dot();
  } else if (glyph.form == GlyphForm::solid) {
    path = solidOf(path);
  } else if (glyph.form == GlyphForm::quarterTurn) {
    QTransform turn;
    // The glyph turns about the square's centre (12,12), so the turned glyph stays within the same
    // square.
    turn.translate(kGrid / 2, kGrid / 2);
    turn.rotate(90);
    turn.translate(-kGrid / 2, -kGrid / 2);
    path = turn.map(path);
  }
  outlines_.insert(key, path);
  return path;
}

void paintFontGlyph(QPainter& p, const FontGlyph& glyph, const QColor& color, const QRectF& box) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(box.topLeft());
  // Example: a 48x48 box scales the 24-unit grid by 2 in each direction.
  p.scale(box.width() / kGrid, box.height() / kGrid);
  p.fillPath(IconFont::system().outline(glyph), color);
  p.restore();
}

QPixmap fontGlyphPixmap(const FontGlyph& glyph, const QColor& color, int size, qreal devicePixelRatio) {
  // The canvas is measured in device pixels, and the glyph fills it: size 24 at ratio 1.5 gives a
  // 36x36 canvas.
  const QSize canvas = QSize(size, size) * devicePixelRatio;
  return renderedGlyph(glyph, color, canvas, canvas.width(), devicePixelRatio);
}

QIcon fontGlyphIcon(const FontGlyph& glyph, const QColor& color, int size) {
  // QIcon takes ownership of the engine and deletes it.
  return QIcon(new GlyphIconEngine(glyph, color, size));
}

}  // namespace qb
