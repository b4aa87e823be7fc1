#pragma once

// The interface's glyphs, drawn as vectors in the colour they are asked for.

#include <QColor>
#include <QIcon>
#include <QPixmap>

#include "core/model/Enums.h"

namespace qb {

enum class Glyph { error, info, infoOutlined, close, check, arrowBack, computer, laptop, phone, tablet, help };

QPixmap glyphPixmap(Glyph glyph, const QColor& color, int size, qreal devicePixelRatio = 1.0);
QIcon glyphIcon(Glyph glyph, const QColor& color, int size = 24);
Glyph deviceTypeGlyph(DeviceType type);

}  // namespace qb
