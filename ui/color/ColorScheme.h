#pragma once

// The colour roles of a Material Design 3 scheme, and the tonal-spot scheme made from a seed.

#include <QColor>
#include <QString>

#include "ui/color/Hct.h"

namespace qb {

enum class Brightness { light, dark };

struct ColorScheme {
  Brightness brightness = Brightness::light;
  QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
  QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
  QColor tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
  QColor error, onError, errorContainer, onErrorContainer;
  QColor surface, onSurface, surfaceVariant, onSurfaceVariant;
  QColor surfaceDim, surfaceBright;
  QColor surfaceContainerLowest, surfaceContainerLow, surfaceContainer, surfaceContainerHigh,
      surfaceContainerHighest;
  QColor outline, outlineVariant;
  QColor inverseSurface, onInverseSurface, inversePrimary;
  QColor shadow, scrim, surfaceTint;

  bool isDark() const { return brightness == Brightness::dark; }
  bool operator==(const ColorScheme&) const = default;
};

// The tonal-spot scheme at standard contrast for `seed` (alpha ignored).
ColorScheme tonalSpotScheme(Argb seed, Brightness brightness);

}  // namespace qb
