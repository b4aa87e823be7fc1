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

// The window font family of a locale on Windows. Other platforms keep the toolkit's default
// family (see buildAppTheme), so no Windows-only family is asked for where it does not exist.
QString fontFamilyForLocale(AppLocale locale);

// The Material type scale roles that pages use.
enum class TextRole {
  labelSmall, labelLarge, bodyMedium, bodyLarge, titleMedium, titleLarge, headlineSmall, headlineMedium, headlineLarge
};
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

// Installs the theme on a widget tree (palette, style sheet) and makes its font the
// application's: under a style sheet Qt passes no parent's font down, so the body size has to
// be the application font, and the style sheet sets the roles that differ from it.
void applyTheme(QWidget* root, const AppTheme& theme);

// The font-size and font-weight of a role as style-sheet declarations, for widgets whose
// style-sheet rules would otherwise override the font set on them.
QString cssFontOf(TextRole role);

// The style of pop-up menus (part of the theme's style sheet; menus styled on their own use it).
QString menuStyleSheet(const ColorScheme& scheme);

// Text and icons of a control out of use, and text the theme calls disabled: the on-surface colour
// at an opacity that keeps 3:1 against the theme's surfaces (Material's 38 % falls below it).
inline constexpr double kDisabledContentOpacity = 0.55;
QColor disabledContentColor(const ColorScheme& scheme);

// The colour helpers of the pages.
QColor surfaceTintOf(const ColorScheme& scheme);
QColor cardSurfaceColor(const ColorScheme& scheme);
QColor cardContentColor(const ColorScheme& scheme);
// `overlay` with `opacity` over `base`.
QColor blendOver(const QColor& base, const QColor& overlay, double opacity);
// `color` at `opacity`.
QColor withAlpha(const QColor& color, double opacity);
// `color` with its own opacity times `factor`.
QColor faded(QColor color, double factor);
// The WCAG 2 contrast ratio of `foreground` drawn over the opaque `background` (1 to 21).
double contrastOver(const QColor& foreground, const QColor& background);
// Text that should be read at least at `ratio` over `background` (4.5 for text, 3 for
// placeholders and disabled text): `color` at the lowest opacity from its own up that reaches it.
QColor readableOver(const QColor& color, const QColor& background, double ratio);
inline constexpr double kTextContrast = 4.5;
inline constexpr double kFaintTextContrast = 3.0;
// A colour written as a style-sheet value: "#rrggbb" or "rgba(r, g, b, a)".
QString cssColor(const QColor& color);

}  // namespace qb
