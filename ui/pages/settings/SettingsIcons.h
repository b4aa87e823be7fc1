#pragma once

// The leading icons of the settings page and its dialogs: glyphs of the icon font in a given colour.

#include <QColor>
#include <QIcon>
#include <QPixmap>

#include "ui/widgets/IconFont.h"

namespace qb {

enum class SettingsGlyph {
  language, theme, palette, autostart, background, formatting, saveHistory, historyDepth, clearHistory, deviceName,
  portDiscovery, hideUnpaired, blockPairing, networkLog, editTranslation
};
inline constexpr int kSettingsGlyphCount = int(SettingsGlyph::editTranslation) + 1;

FontGlyph fontGlyph(SettingsGlyph glyph);

QPixmap settingsGlyphPixmap(SettingsGlyph glyph, const QColor& color, int size, qreal devicePixelRatio = 1.0);
QIcon settingsGlyphIcon(SettingsGlyph glyph, const QColor& color, int size = 24);

}  // namespace qb
