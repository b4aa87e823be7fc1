#pragma once

// The look of the interface: the colour scheme of a brightness turned into a palette, a style
// sheet and a font.

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

#include <optional>

#include "core/Providers.h"
#include "texts/AppLocale.h"
#include "ui/color/ColorScheme.h"

class QWidget;

namespace qb {

inline constexpr Argb kDefaultSeedColor = 0xFF2196F3;

// The scheme of one brightness: generated from the primary colour (or the default blue seed),
// or, when no primary colour is set and the system offers colours, the scheme of the system's
// colour for that brightness.
ColorScheme appColorScheme(Brightness brightness, std::optional<Argb> primaryColor,
                           const std::optional<SystemColorSchemes>& systemSchemes);

// The font family of the window for a locale.
QString fontFamilyForLocale(AppLocale locale);

// The Material type scale roles that pages use.
enum class TextRole { labelSmall, bodyMedium, bodyLarge, titleMedium, titleLarge, headlineMedium, headlineLarge };
QFont textStyle(const QFont& base, TextRole role);

struct AppTheme {
  ColorScheme scheme;
  QPalette palette;
  QString styleSheet;
  QFont font;
  bool isDark() const { return scheme.isDark(); }
};

AppTheme buildAppTheme(Brightness brightness, std::optional<Argb> primaryColor,
                       const std::optional<SystemColorSchemes>& systemSchemes, AppLocale locale = AppLocale::en);

// The raised-button style; the foreground colour is set only when given.
QString elevatedButtonStyle(const ColorScheme& scheme, std::optional<QColor> foreground, int padding);

// Installs the theme on a widget tree (palette, style sheet, font).
void applyTheme(QWidget* root, const AppTheme& theme);

// The colour helpers of the pages.
QColor surfaceTintOf(const ColorScheme& scheme);
QColor cardSurfaceColor(const ColorScheme& scheme);
QColor cardContentColor(const ColorScheme& scheme);
// `overlay` with `opacity` over `base`.
QColor blendOver(const QColor& base, const QColor& overlay, double opacity);
// A colour written as a style-sheet value: "#rrggbb" or "rgba(r, g, b, a)".
QString cssColor(const QColor& color);

}  // namespace qb
