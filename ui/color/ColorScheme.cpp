#include "ui/color/ColorScheme.h"

#include <cmath>

namespace qb {

namespace {

QColor color(Argb argb) { return QColor::fromRgba(argb); }

// Raises or lowers `tone` until it reaches `ratio` against `background`, when it does not already.
double withContrast(double tone, double background, double ratio) {
  if (colorutil::contrastRatioOfTones(tone, background) >= ratio) return tone;
  const bool lighter = tone > background;
  for (double t = tone; t >= 0.0 && t <= 100.0; t += lighter ? 0.5 : -0.5)
    if (colorutil::contrastRatioOfTones(t, background) >= ratio) return t;
  return lighter ? 100.0 : 0.0;
}

}  // namespace

ColorScheme tonalSpotScheme(Argb seed, Brightness brightness) {
  const Hct source = Hct::fromArgb(seed | 0xFF000000u);
  const double hue = source.hue();
  const TonalPalette primary(hue, 36.0);
  const TonalPalette secondary(hue, 16.0);
  const TonalPalette tertiary(std::fmod(hue + 60.0, 360.0), 24.0);
  const TonalPalette neutral(hue, 6.0);
  const TonalPalette neutralVariant(hue, 8.0);
  const TonalPalette error(25.0, 84.0);
  const bool dark = brightness == Brightness::dark;
  auto pick = [dark](double lightTone, double darkTone) { return dark ? darkTone : lightTone; };

  ColorScheme s;
  s.brightness = brightness;
  const double surfaceTone = pick(98, 6);

  // Accent roles: the accent against the surface, its "on" colour against the accent.
  auto accent = [&](const TonalPalette& p, QColor& role, QColor& on, QColor& container, QColor& onContainer) {
    const double roleTone = withContrast(pick(40, 80), surfaceTone, 4.5);
    role = color(p.tone(roleTone));
    on = color(p.tone(withContrast(pick(100, 20), roleTone, 7.0)));
    const double containerTone = pick(90, 30);
    container = color(p.tone(containerTone));
    onContainer = color(p.tone(withContrast(pick(10, 90), containerTone, 7.0)));
  };
  accent(primary, s.primary, s.onPrimary, s.primaryContainer, s.onPrimaryContainer);
  accent(secondary, s.secondary, s.onSecondary, s.secondaryContainer, s.onSecondaryContainer);
  accent(tertiary, s.tertiary, s.onTertiary, s.tertiaryContainer, s.onTertiaryContainer);
  accent(error, s.error, s.onError, s.errorContainer, s.onErrorContainer);

  s.surface = color(neutral.tone(surfaceTone));
  s.onSurface = color(neutral.tone(pick(10, 90)));
  s.surfaceVariant = color(neutralVariant.tone(pick(90, 30)));
  s.onSurfaceVariant = color(neutralVariant.tone(pick(30, 80)));
  s.surfaceDim = color(neutral.tone(pick(87, 6)));
  s.surfaceBright = color(neutral.tone(pick(98, 24)));
  s.surfaceContainerLowest = color(neutral.tone(pick(100, 4)));
  s.surfaceContainerLow = color(neutral.tone(pick(96, 10)));
  s.surfaceContainer = color(neutral.tone(pick(94, 12)));
  s.surfaceContainerHigh = color(neutral.tone(pick(92, 17)));
  s.surfaceContainerHighest = color(neutral.tone(pick(90, 22)));
  s.outline = color(neutralVariant.tone(pick(50, 60)));
  s.outlineVariant = color(neutralVariant.tone(pick(80, 30)));
  s.inverseSurface = color(neutral.tone(pick(20, 90)));
  s.onInverseSurface = color(neutral.tone(pick(95, 20)));
  s.inversePrimary = color(primary.tone(pick(80, 40)));
  s.shadow = color(neutral.tone(0));
  s.scrim = color(neutral.tone(0));
  s.surfaceTint = s.primary;
  return s;
}

}  // namespace qb
