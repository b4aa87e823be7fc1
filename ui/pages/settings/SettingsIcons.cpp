/*
 * Maps each settings glyph to a named codepoint of the icon font, and renders it as a pixmap or
 * icon in a given colour through the IconFont helpers.
 */
#include "ui/pages/settings/SettingsIcons.h"

namespace qb {

// Each glyph by its name in the icon font's codepoint list.
FontGlyph fontGlyph(SettingsGlyph glyph) {
  switch (glyph) {
    case SettingsGlyph::language: return {"language", 0xe894};
    case SettingsGlyph::theme: return {"contrast", 0xeb37};
    case SettingsGlyph::palette: return {"palette", 0xe40a};
    case SettingsGlyph::autostart: return {"power_settings_new", 0xe8ac};
    case SettingsGlyph::background: return {"web_asset", 0xe069};
    case SettingsGlyph::formatting: return {"text_format", 0xe165};
    case SettingsGlyph::saveHistory: return {"history", 0xe889};
    case SettingsGlyph::historyDepth: return {"format_list_bulleted", 0xe241};
    case SettingsGlyph::clearHistory: return {"delete_outline", 0xe92e};
    case SettingsGlyph::deviceName: return {"badge", 0xea67};
    case SettingsGlyph::portDiscovery: return {"lan", 0xeb2f};
    case SettingsGlyph::hideUnpaired: return {"visibility_off", 0xe8f5};
    case SettingsGlyph::blockPairing: return {"block", 0xe14b};
    case SettingsGlyph::networkLog: return {"article", 0xef42};
    case SettingsGlyph::editTranslation: return {"edit", 0xe3c9};
  }
  // A value the switch does not cover, such as one outside the enum, gets the generic settings
  // glyph.
  return {"settings", 0xe8b8};
}

QPixmap settingsGlyphPixmap(SettingsGlyph glyph, const QColor& color, int size, qreal devicePixelRatio) {
  // The size and device pixel ratio pass through unchanged; fontGlyphPixmap does the drawing.
  return fontGlyphPixmap(fontGlyph(glyph), color, size, devicePixelRatio);
}

// Draws the icon in the one given colour at the given size, 24 by default.
QIcon settingsGlyphIcon(SettingsGlyph glyph, const QColor& color, int size) {
  return fontGlyphIcon(fontGlyph(glyph), color, size);
}

}  // namespace qb
