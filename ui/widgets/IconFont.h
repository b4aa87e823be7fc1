#pragma once

// The interface's icons are glyphs of the Material icon font that the system provides (Debian's
// fonts-material-design-icons-iconfont). One engine draws them all: the glyph's outline filled in the
// colour asked for, at the size and pixel ratio of the screen, so they stay sharp at every scale.

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QPainterPath>
#include <QPixmap>
#include <QRawFont>
#include <QSet>
#include <QStringList>

class QPainter;

namespace qb {

// How a glyph sits on its 24 x 24 square.
enum class GlyphForm : quint8 {
  asIs,
  quarterTurn,  // turned 90 degrees clockwise
  solid,        // every outline filled, holes included
};

// A glyph of the icon font: its name in the font's codepoint list and its code point.
struct FontGlyph {
  const char* name;
  char16_t codepoint;
  GlyphForm form = GlyphForm::asIs;
};

class IconFont {
 public:
  // Reads the first of `files` that holds a font. With none, each glyph is a plain dot and the
  // absence is logged once.
  explicit IconFont(const QStringList& files);

  // The system's Material icon font, read on first use.
  static IconFont& system();
  static QStringList systemFiles();

  bool isLoaded() const { return font_.isValid(); }
  const QString& file() const { return file_; }
  bool hasGlyph(const FontGlyph& glyph) const;
  // The glyph's outline on a 24 x 24 square; a dot when the font lacks it.
  QPainterPath outline(const FontGlyph& glyph);

 private:
  QRawFont font_;
  QString file_;
  QHash<quint32, QPainterPath> outlines_;
  QSet<char16_t> reportedMissing_;
};

// Fills the glyph's outline into the square `box`.
void paintFontGlyph(QPainter& p, const FontGlyph& glyph, const QColor& color, const QRectF& box);
// The glyph at `size` logical pixels on a transparent pixmap; drawn once per colour, size and ratio.
QPixmap fontGlyphPixmap(const FontGlyph& glyph, const QColor& color, int size, qreal devicePixelRatio = 1.0);
// An icon drawn afresh for every size, pixel ratio and mode it is asked for (disabled: faint).
// Larger requests than `size` get the glyph at `size`, centred.
QIcon fontGlyphIcon(const FontGlyph& glyph, const QColor& color, int size = 24);

}  // namespace qb
