/*
 * Turns a brightness, an optional seed colour, optional system schemes and a locale into an
 * AppTheme made of a colour scheme, a palette, a font and one application style sheet.
 * buildAppTheme derives the scheme first and builds both the palette and the style sheet from it,
 * so the two agree; applyTheme then puts everything on a root widget and the application font. The
 * colour helpers blend, fade and measure the contrast of colours and turn them into style sheet
 * text. The type-scale helpers map a text role to a pixel size and weight, both as a QFont and as
 * CSS.
 */
#include "ui/theme/AppTheme.h"

#include <QApplication>
#include <QFontDatabase>
#include <QWidget>

#include <cmath>

namespace qb {

ColorScheme appColorScheme(Brightness brightness, std::optional<Argb> primaryColor,
                           const std::optional<SystemColorSchemes>& systemSchemes) {
  // An explicit primary colour wins over the system schemes, and with neither the default seed is
  // used. The system colour for the brightness becomes the seed only when no primary is given and
  // system schemes exist.
  if (primaryColor || !systemSchemes) return tonalSpotScheme(primaryColor.value_or(kDefaultSeedColor), brightness);
  const QColor& system = brightness == Brightness::dark ? systemSchemes->dark : systemSchemes->light;
  return tonalSpotScheme(system.rgba(), brightness);
}

// buildAppTheme uses this family only in Windows builds; any locale not listed gets the last
// family.
QString fontFamilyForLocale(AppLocale locale) {
  switch (locale) {
    case AppLocale::ja: return QStringLiteral("Yu Gothic UI");
    case AppLocale::ko: return QStringLiteral("Malgun Gothic");
    case AppLocale::zhHans: return QStringLiteral("Microsoft YaHei UI");
    case AppLocale::zhHant: return QStringLiteral("Microsoft JhengHei UI");
    default: return QStringLiteral("Segoe UI Variable Display");
  }
}

namespace {

struct TypeStyle {
  int pixelSize;
  QFont::Weight weight;
};

// The Material 3 type scale.
TypeStyle typeStyleOf(TextRole role) {
  switch (role) {
    case TextRole::labelSmall: return {11, QFont::Medium};
    case TextRole::labelLarge: return {14, QFont::Medium};
    case TextRole::bodyMedium: return {14, QFont::Normal};
    case TextRole::bodyLarge: return {16, QFont::Normal};
    case TextRole::titleMedium: return {16, QFont::Medium};
    case TextRole::titleLarge: return {22, QFont::Normal};
    case TextRole::headlineSmall: return {24, QFont::Normal};
    case TextRole::headlineMedium: return {28, QFont::Normal};
    case TextRole::headlineLarge: return {32, QFont::Normal};
  }
  // This is reached only by a value outside the listed enumerators, and it gives the same style as
  // bodyMedium.
  return {14, QFont::Normal};
}

}  // namespace

QFont textStyle(const QFont& base, TextRole role) {
  QFont font = base;
  const TypeStyle style = typeStyleOf(role);
  // Pixel sizes are used so that a QFont and the px values from cssFontOf come out the same size
  // for a role.
  font.setPixelSize(style.pixelSize);
  font.setWeight(style.weight);
  return font;
}

QString cssFontOf(TextRole role) {
  const TypeStyle style = typeStyleOf(role);
  // The weight is written as the enum's integer value and read as a CSS font weight.
  return QStringLiteral("font-size: %1px; font-weight: %2;").arg(style.pixelSize).arg(int(style.weight));
}

QColor blendOver(const QColor& base, const QColor& overlay, double opacity) {
  // Each channel moves linearly from base towards overlay and is then rounded. Example: base 255,
  // overlay 0 and opacity 0.08 give 255 − 20.4, which rounds to 235. The result is opaque, because
  // both inputs' alpha is ignored.
  auto mix = [opacity](int b, int o) { return int(std::lround(b + (o - b) * opacity)); };
  return QColor(mix(base.red(), overlay.red()), mix(base.green(), overlay.green()), mix(base.blue(), overlay.blue()));
}

QColor withAlpha(const QColor& color, double opacity) {
  QColor result = color;
  // This replaces the alpha outright, while faded below scales the existing alpha: faded on a
  // colour at 0.5 with factor 0.5 gives 0.25.
  result.setAlphaF(opacity);
  return result;
}

QColor faded(QColor color, double factor) {
  color.setAlphaF(color.alphaF() * factor);
  return color;
}

double contrastOver(const QColor& foreground, const QColor& background) {
  // The foreground is first composited over the background by its own alpha, so a translucent
  // colour is measured as it would look on screen.
  const QColor shown = blendOver(background, foreground, foreground.alphaF());
  auto luminance = [](const QColor& c) {
    // The sRGB channels are converted to linear light and weighted 0.2126, 0.7152 and 0.0722 to
    // give relative luminance, as WCAG defines it.
    auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  const double a = luminance(shown), b = luminance(background);
  // The order of the two colours does not matter. The ratio runs from 1 for equal luminance to 21
  // for black on white, which is (1 + 0.05) / (0 + 0.05).
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor readableOver(const QColor& color, const QColor& background, double ratio) {
  QColor result = color;
  // Opacity in steps of 1/255, the steps a colour can take.
  for (int alpha = color.alpha(); alpha <= 255; ++alpha) {
    // The alpha is raised from the colour's own value and never lowered, and the first alpha that
    // reaches the ratio is returned. If even full opacity falls short, the opaque colour is
    // returned anyway.
    result.setAlpha(alpha);
    if (contrastOver(result, background) >= ratio) return result;
  }
  return result;
}

QString cssColor(const QColor& color) {
  // An opaque colour becomes #rrggbb; any other colour becomes rgba() with its alpha as an integer
  // from 0 to 255.
  if (color.alpha() == 255) return color.name(QColor::HexRgb);
  return QStringLiteral("rgba(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

QColor surfaceTintOf(const ColorScheme& scheme) {
  // A scheme without a valid tint falls back to its primary colour.
  return scheme.surfaceTint.isValid() ? scheme.surfaceTint : scheme.primary;
}

QColor cardSurfaceColor(const ColorScheme& scheme) {
  // cardContentColor below gives the matching foreground for each of these two cases.
  if (scheme.isDark()) return scheme.secondaryContainer;
  // The surface-tint overlay of elevation 3 is 8 % of the tint.
  return blendOver(scheme.surfaceContainerLow, surfaceTintOf(scheme), 0.08);
}

QColor cardContentColor(const ColorScheme& scheme) {
  // This splits on the same dark and light cases as cardSurfaceColor, so the card text matches the
  // card surface.
  return scheme.isDark() ? scheme.onSecondaryContainer : scheme.onSurfaceVariant;
}

// Padding is always set, and a text colour only when a foreground is given. Background and state
// colours come from the application style sheet's QPushButton rules.
QString elevatedButtonStyle(const ColorScheme& scheme, std::optional<QColor> foreground, int padding) {
  QString css = QStringLiteral("QPushButton { padding: %1px; }").arg(padding);
  if (foreground) css += QStringLiteral(" QPushButton { color: %1; }").arg(cssColor(*foreground));
  (void)scheme;
  return css;
}

// Disabled text is onSurface at kDisabledContentOpacity; the palette, the style sheet and the
// menus share this colour.
QColor disabledContentColor(const ColorScheme& scheme) { return withAlpha(scheme.onSurface, kDisabledContentOpacity); }

QString menuStyleSheet(const ColorScheme& s) {
  // Placeholder %3 fills both the border and the separator. A selected item is the container with
  // 8 % of onSurface blended in, the hover tint used elsewhere in the style sheet.
  return QStringLiteral(
             "QMenu { background: %1; color: %2; border: 1px solid %3; border-radius: 4px; padding: 8px 0; }\n"
             "QMenu::item { padding: 10px 32px 10px 12px; background: transparent; }\n"
             "QMenu::item:selected { background: %4; }\n"
             "QMenu::item:disabled { color: %5; }\n"
             "QMenu::icon { padding-left: 12px; }\n"
             "QMenu::separator { height: 1px; background: %3; margin: 8px 0; }\n")
      .arg(cssColor(s.surfaceContainer), cssColor(s.onSurface), cssColor(s.outlineVariant),
           cssColor(blendOver(s.surfaceContainer, s.onSurface, 0.08)), cssColor(disabledContentColor(s)));
}

namespace {

// Active and Inactive get identical colours, so a window looks the same when it loses focus.
QPalette paletteOf(const ColorScheme& s) {
  QPalette p;
  auto set = [&p](QPalette::ColorRole role, const QColor& color) {
    p.setColor(QPalette::Active, role, color);
    p.setColor(QPalette::Inactive, role, color);
  };
  set(QPalette::Window, s.surface);
  set(QPalette::WindowText, s.onSurface);
  set(QPalette::Base, s.surfaceContainerLowest);
  set(QPalette::AlternateBase, s.surfaceContainer);
  set(QPalette::Text, s.onSurface);
  set(QPalette::Button, s.surfaceContainerLow);
  set(QPalette::ButtonText, s.primary);
  set(QPalette::BrightText, s.onError);
  set(QPalette::Highlight, s.primary);
  set(QPalette::HighlightedText, s.onPrimary);
  set(QPalette::ToolTipBase, s.inverseSurface);
  set(QPalette::ToolTipText, s.onInverseSurface);
  set(QPalette::PlaceholderText, s.onSurfaceVariant);
  set(QPalette::Link, s.primary);
  set(QPalette::LinkVisited, s.tertiary);
  set(QPalette::Light, s.surfaceBright);
  set(QPalette::Midlight, s.surfaceContainerHigh);
  set(QPalette::Mid, s.outlineVariant);
  set(QPalette::Dark, s.outline);
  set(QPalette::Shadow, s.shadow);
  const QColor disabledText = disabledContentColor(s);
  // Disabled text roles use the faded content colour.
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, disabledText);
  // Disabled background roles copy the active colours, so a disabled widget keeps its background
  // and only its text fades.
  for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::AlternateBase})
    p.setColor(QPalette::Disabled, role, p.color(QPalette::Active, role));
  return p;
}

// Rules are appended in a fixed order. Qt style sheets pick between rules by selector specificity
// and then by later position, so the order matters wherever two rules tie.
QString styleSheetOf(const ColorScheme& s) {
  const bool dark = s.isDark();
  auto c = [](const QColor& color) { return cssColor(color); };
  // Hover and press are opaque blends of the foreground over the background at 8 % and 12 %.
  auto hover = [](const QColor& base, const QColor& on) { return cssColor(blendOver(base, on, 0.08)); };
  auto press = [](const QColor& base, const QColor& on) { return cssColor(blendOver(base, on, 0.12)); };
  QColor disabledFill = s.onSurface;
  disabledFill.setAlphaF(0.12);
  const QColor disabledText = disabledContentColor(s);
  // Raised button text is white in dark schemes and primary in light ones.
  const QColor raisedText = dark ? QColor(Qt::white) : s.primary;
  QColor scrim = s.scrim;
  // The scrim behind modal dialogs is shown at 32 % alpha.
  scrim.setAlphaF(0.32);

  QString css;
  // Widgets under a style sheet do not inherit the root's palette: the base colours come from here.
  // The base style's square focus box is replaced by the focus ring (ui/widgets/FocusRing).
  css += QStringLiteral("QWidget { color: %1; selection-background-color: %2; selection-color: %3; outline: none; }\n")
             .arg(c(s.onSurface), c(s.primary), c(s.onPrimary));
  // Each widget placed directly in the page host gets the surface colour as its background.
  css += QStringLiteral("QWidget#PageHost > QWidget { background-color: %1; }\n").arg(c(s.surface));
  css += QStringLiteral("QWidget#AppRoot, QWidget#PageHost { background: %1; color: %2; }\n").arg(c(s.surface), c(s.onSurface));
  css += QStringLiteral("QLabel { color: %1; background: transparent; }\n").arg(c(s.onSurface));
  // Scroll areas, their viewports and the content widgets inside are transparent, so the surface
  // behind them shows through.
  css += QStringLiteral("QScrollArea, QScrollArea > QWidget, QScrollArea > QWidget > QWidget { background: transparent; border: none; }\n");

  // Text fields: filled with the secondary container, a 1 px outline of the same colour, focused or not.
  css += QStringLiteral(
             "QLineEdit, QTextEdit, QPlainTextEdit, QSpinBox, QComboBox { background: %1; color: %2; "
             "border: 1px solid %1; border-radius: 5px; padding: 8px 12px; selection-background-color: %3; "
             "selection-color: %4; }\n"
             "QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus, QSpinBox:focus, QComboBox:focus "
             "{ border: 1px solid %1; }\n")
             .arg(c(s.secondaryContainer), c(s.onSecondaryContainer), c(s.primary), c(s.onPrimary));
  // A disabled field is a faint on-surface fill with faded text, so that it reads as out of use.
  QColor disabledField = s.onSurface;
  // The border takes the fill colour, so a disabled field keeps the same 1 px border width as an
  // enabled one and its size does not change.
  disabledField.setAlphaF(0.04);
  css += QStringLiteral(
             "QLineEdit:disabled, QTextEdit:disabled, QPlainTextEdit:disabled, QSpinBox:disabled, QComboBox:disabled "
             "{ background: %1; color: %2; border: 1px solid %1; }\n")
             .arg(c(disabledField), c(disabledText));

  // Raised buttons (the default), text buttons and filled buttons; padding 16 on desktop.
  css += QStringLiteral(
             "QPushButton { background: %1; color: %2; border: none; border-radius: 20px; padding: 16px; "
             "font-size: 14px; font-weight: 500; }\n"
             "QPushButton:hover { background: %3; }\nQPushButton:pressed { background: %4; }\n"
             "QPushButton:disabled { background: %5; color: %6; }\n")
             .arg(c(s.surfaceContainerLow), c(raisedText), hover(s.surfaceContainerLow, s.primary),
                  press(s.surfaceContainerLow, s.primary), c(disabledFill), c(disabledText));
  // Hover and press for text buttons are primary at alphas 20 and 31 out of 255, about 8 % and 12
  // %. They stay translucent over whatever lies behind the button.
  css += QStringLiteral(
             "QPushButton[buttonRole=\"text\"] { background: transparent; color: %1; }\n"
             "QPushButton[buttonRole=\"text\"]:hover { background: %2; }\n"
             "QPushButton[buttonRole=\"text\"]:pressed { background: %3; }\n")
             .arg(c(s.primary), cssColor(QColor(s.primary.red(), s.primary.green(), s.primary.blue(), 20)),
                  cssColor(QColor(s.primary.red(), s.primary.green(), s.primary.blue(), 31)));
  // Filled buttons use primary with onPrimary text, and hover and press blend onPrimary into the
  // primary fill.
  css += QStringLiteral(
             "QPushButton[buttonRole=\"filled\"] { background: %1; color: %2; padding: 10px 24px; min-height: 20px; border-radius: 20px; }\n"
             "QPushButton[buttonRole=\"filled\"]:hover { background: %3; }\n"
             "QPushButton[buttonRole=\"filled\"]:pressed { background: %4; }\n")
             .arg(c(s.primary), c(s.onPrimary), hover(s.primary, s.onPrimary), press(s.primary, s.onPrimary));
  // This is the same pattern as filled buttons, using the error colours.
  css += QStringLiteral(
             "QPushButton[buttonRole=\"filledError\"] { background: %1; color: %2; padding: 10px 24px; min-height: 20px; border-radius: 20px; }\n"
             "QPushButton[buttonRole=\"filledError\"]:hover { background: %3; }\n"
             "QPushButton[buttonRole=\"filledError\"]:pressed { background: %4; }\n")
             .arg(c(s.error), c(s.onError), hover(s.error, s.onError), press(s.error, s.onError));
  // A role's rules outrank the plain disabled rule: disabled filled buttons get their own.
  css += QStringLiteral(
             "QPushButton[buttonRole=\"filled\"]:disabled, QPushButton[buttonRole=\"filledError\"]:disabled "
             "{ background: %1; color: %2; }\n"
             "QPushButton[buttonRole=\"text\"]:disabled { background: transparent; color: %2; }\n")
             .arg(c(disabledFill), c(disabledText));

  // Floating action buttons: circular, surface-container-high with an on-surface-variant icon.
  css += QStringLiteral(
             "QToolButton[buttonRole=\"fab\"] { background: %1; color: %2; border: none; border-radius: 28px; "
             "min-width: 56px; min-height: 56px; }\n"
             "QToolButton[buttonRole=\"fab\"]:hover { background: %3; }\n")
             .arg(c(s.surfaceContainerHigh), c(s.onSurfaceVariant), hover(s.surfaceContainerHigh, s.onSurfaceVariant));
  // Plain tool buttons are transparent, with a translucent onSurface tint of 8 % on hover and 12 %
  // on press.
  css += QStringLiteral(
             "QToolButton { background: transparent; color: %1; border: none; border-radius: 20px; padding: 8px; "
             "font-size: 14px; font-weight: 500; }\n"
             "QToolButton:hover { background: %2; }\nQToolButton:pressed { background: %3; }\n")
             .arg(c(s.onSurfaceVariant), cssColor(withAlpha(s.onSurface, 0.08)), cssColor(withAlpha(s.onSurface, 0.12)));

  // The radios of the choice dialogs draw themselves in these colours.
  css += QStringLiteral(
             "qb--ChoiceRadioButton { qproperty-selectedColor: %1; qproperty-ringColor: %2; "
             "qproperty-disabledColor: %3; qproperty-labelColor: %4; }\n")
             .arg(c(s.primary), c(s.onSurfaceVariant), c(disabledText), c(s.onSurface));

  // Dialogs and sheets.
  css += QStringLiteral("QWidget#ModalBarrier { background: %1; }\n").arg(c(scrim));
  // Dialog frames have 28 px corners on surfaceContainer; their title uses onSurface and their
  // content onSurfaceVariant.
  css += QStringLiteral("QFrame#DialogFrame { background: %1; border-radius: 28px; }\n").arg(c(s.surfaceContainer));
  css += QStringLiteral("QFrame#DialogFrame QLabel#DialogTitle { color: %1; }\n").arg(c(s.onSurface));
  css += QStringLiteral("QFrame#DialogFrame QLabel#DialogContent { color: %1; }\n").arg(c(s.onSurfaceVariant));
  css += QStringLiteral(
             "QFrame#SheetPanel { background: %1; border-top-left-radius: 28px; border-top-right-radius: 28px; }\n"
             "QFrame#SheetPanel[error=\"true\"] { background: %2; }\n"
             "QFrame#SheetPanel[error=\"true\"] QLabel { color: %3; }\n")
             .arg(c(s.surfaceContainer), c(s.errorContainer), c(s.onErrorContainer));

  // The message bar.
  css += QStringLiteral(
             "QFrame#MessageBar[kind=\"error\"] { background: %1; }\n"
             "QFrame#MessageBar[kind=\"error\"] QLabel { color: %2; }\n"
             "QFrame#MessageBar[kind=\"info\"] { background: %3; }\n"
             "QFrame#MessageBar[kind=\"info\"] QLabel { color: %4; }\n"
             "QFrame#MessageBar QPushButton { background: transparent; padding: 10px 12px; border-radius: 20px; }\n"
             "QFrame#MessageBar[kind=\"error\"] QPushButton, QFrame#MessageBar[kind=\"error\"] QToolButton { color: %2; }\n"
             "QFrame#MessageBar[kind=\"info\"] QPushButton { color: %5; }\n"
             "QFrame#MessageBar[kind=\"info\"] QToolButton { color: %4; }\n"
             // Hover and press tint each control with its own foreground, as on any other surface.
             "QFrame#MessageBar[kind=\"error\"] QPushButton:hover, QFrame#MessageBar[kind=\"error\"] QToolButton:hover { background: %6; }\n"
             "QFrame#MessageBar[kind=\"error\"] QPushButton:pressed, QFrame#MessageBar[kind=\"error\"] QToolButton:pressed { background: %7; }\n"
             "QFrame#MessageBar[kind=\"info\"] QPushButton:hover { background: %8; }\n"
             "QFrame#MessageBar[kind=\"info\"] QPushButton:pressed { background: %9; }\n"
             "QFrame#MessageBar[kind=\"info\"] QToolButton:hover { background: %10; }\n"
             "QFrame#MessageBar[kind=\"info\"] QToolButton:pressed { background: %11; }\n")
             .arg(c(s.error), c(s.onError), c(s.inverseSurface), c(s.onInverseSurface), c(s.inversePrimary),
                  c(withAlpha(s.onError, 0.08)), c(withAlpha(s.onError, 0.12)), c(withAlpha(s.inversePrimary, 0.08)),
                  c(withAlpha(s.inversePrimary, 0.12)))
             .arg(c(withAlpha(s.onInverseSurface, 0.08)), c(withAlpha(s.onInverseSurface, 0.12)));

  // Pop-up menus: the raised surface-container with an outline, as Material's menus stand off the
  // page (a drop shadow needs a compositor, which a desktop may not run).
  css += menuStyleSheet(s);

  // The bubble of an info button and the toolkit's tool tips.
  css += QStringLiteral("QLabel#InfoBubble { background: %1; color: %2; border-radius: 4px; padding: 10px; }\n")
             .arg(c(s.inverseSurface), c(s.onInverseSurface));
  // Tool tips use the same inverse colours as the info bubble.
  css += QStringLiteral("QToolTip { background: %1; color: %2; border: none; padding: 6px; }\n")
             .arg(c(s.inverseSurface), c(s.onInverseSurface));

  // The app bar and scroll bars.
  css += QStringLiteral("QFrame#AppBar { background: %1; }\nQLabel#AppBarTitle { font-size: 22px; }\n").arg(c(s.surface));
  // The vertical scroll bar is 10 px wide with a transparent track and no arrow buttons, because
  // the add-line and sub-line parts are sized to zero.
  css += QStringLiteral(
             "QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }\n"
             "QScrollBar::handle:vertical { background: %1; border-radius: 3px; min-height: 24px; }\n"
             "QScrollBar::add-line, QScrollBar::sub-line { height: 0; width: 0; }\n"
             "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }\n")
             .arg(c(s.outlineVariant));
  return css;
}

}  // namespace

AppTheme buildAppTheme(Brightness brightness, std::optional<Argb> primaryColor,
                       const std::optional<SystemColorSchemes>& systemSchemes, AppLocale locale) {
  AppTheme theme;
  // The scheme comes first because the palette and the style sheet are both derived from it.
  theme.scheme = appColorScheme(brightness, primaryColor, systemSchemes);
  theme.palette = paletteOf(theme.scheme);
#ifdef Q_OS_WIN
  theme.font = QFont(fontFamilyForLocale(locale));
#else
  (void)locale;
  theme.font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
#endif
  // On every platform the chosen family then gets bodyMedium's 14 px and normal weight.
  theme.font = textStyle(theme.font, TextRole::bodyMedium);
  theme.styleSheet = styleSheetOf(theme.scheme);
  return theme;
}

void applyTheme(QWidget* root, const AppTheme& theme) {
  // Setting the application font sends a font change to every widget, so the call is skipped when
  // the font is unchanged.
  if (QApplication::font() != theme.font) QApplication::setFont(theme.font);
  root->setPalette(theme.palette);
  root->setFont(theme.font);
  // The palette is set before the style sheet; the sheet covers the root and all its descendants,
  // and the palette serves what the sheet leaves unstyled.
  root->setStyleSheet(theme.styleSheet);
}

}  // namespace qb
