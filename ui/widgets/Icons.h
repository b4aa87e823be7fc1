#pragma once

// The interface's glyphs, drawn as vectors in the colour they are asked for.

#include <QColor>
#include <QIcon>
#include <QPixmap>

#include <functional>

class QPainter;

#include "core/model/Enums.h"

namespace qb {

enum class Glyph {
  error, info, infoOutlined, close, check, arrowBack, computer, laptop, phone, tablet, help,
  // The home page and its tabs.
  menu, settings, warning, tune, add, fileDrop, moreVert, edit, image, clearAll, refresh, filter, checkBox,
  checkBoxBlank, devices, copy, contentPaste, clipboard, clipboardFilled, history, historyFilled, devicesFilled,
  deleteSweep, brokenImage,
  // The history and devices tabs.
  share, trash, dragHandle, radioChecked, radioBlank,
  // The crop page.
  flipHorizontal, flipVertical,
  // Content shown or kept hidden.
  visibility, visibilityOff
};

QPixmap glyphPixmap(Glyph glyph, const QColor& color, int size, qreal devicePixelRatio = 1.0);
QIcon glyphIcon(Glyph glyph, const QColor& color, int size = 24);

// A drawing on a 24 x 24 grid, made with an antialiasing painter.
using GlyphDrawing = std::function<void(QPainter&)>;
// The drawing scaled to `size` logical pixels on a transparent pixmap.
QPixmap drawnGlyphPixmap(const GlyphDrawing& draw, int size, qreal devicePixelRatio = 1.0);
// The drawing at `size` for screens of ratio 1 and 2.
QIcon drawnGlyphIcon(const GlyphDrawing& draw, int size = 24);
Glyph deviceTypeGlyph(DeviceType type);

}  // namespace qb
