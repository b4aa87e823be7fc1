#pragma once

// The interface's glyphs, each a glyph of the icon font (ui/widgets/IconFont.h), in the colour they
// are asked for.

#include <QColor>
#include <QIcon>
#include <QPixmap>

#include "core/model/Enums.h"
#include "ui/widgets/IconFont.h"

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
  visibility, visibilityOff,
  // Lists that fold out, and the network log.
  expandMore, expandLess, textLines
};
inline constexpr int kGlyphCount = int(Glyph::textLines) + 1;

FontGlyph fontGlyph(Glyph glyph);

QPixmap glyphPixmap(Glyph glyph, const QColor& color, int size, qreal devicePixelRatio = 1.0);
QIcon glyphIcon(Glyph glyph, const QColor& color, int size = 24);
Glyph deviceTypeGlyph(DeviceType type);

}  // namespace qb
