/*
 * Derives a light or dark Material-style colour scheme from one seed colour. tonalSpotScheme
 * builds tonal palettes from the seed's hue and describes each colour role as a Role: a palette, a
 * wanted tone, an optional background with a minimum contrast, and an optional pairing. A Solver
 * then settles each tone by raising contrast against the background through foregroundTone,
 * keeping paired roles at least 10 tones apart and steering backgrounds out of tones 50 to 59. The
 * palette turns the settled tone into a colour.
 */
#include "ui/color/ColorScheme.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace qb {

namespace {

// Tone arithmetic of the dynamic colours of material-color-utilities (Apache License 2.0), at
// standard contrast.

double ratioOfTones(double a, double b) { return colorutil::contrastRatioOfTones(a, b); }

// Contrast ratio of two luminances Y on 0..100, lighter over darker with 5 added to each; Y 100
// against 0 gives 105 / 5 = 21.
double ratioOfYs(double y1, double y2) {
  const double lighter = y1 > y2 ? y1 : y2;
  const double darker = lighter == y2 ? y1 : y2;
  return (lighter + 5.0) / (darker + 5.0);
}

// The darkest tone lighter than `tone` with at least `ratio` against it, or -1.
double lighterTone(double tone, double ratio) {
  if (tone < 0.0 || tone > 100.0) return -1.0;
  const double darkY = colorutil::yFromLstar(tone);
  // Solves (lightY + 5) / (darkY + 5) = ratio for lightY; tone 50 has Y about 18.4, so ratio 4.5
  // asks for Y about 100.4, whose tone plus 0.4 exceeds 100 and yields -1.
  const double lightY = ratio * (darkY + 5.0) - 5.0;
  const double real = ratioOfYs(lightY, darkY);
  // Rejects only a shortfall of more than 0.04, so a tiny one from the arithmetic is tolerated.
  if (real < ratio && std::abs(real - ratio) > 0.04) return -1;
  const double value = colorutil::lstarFromY(lightY) + 0.4;
  return value < 0 || value > 100 ? -1 : value;
}

// The lightest tone darker than `tone` with at least `ratio` against it, or -1.
double darkerTone(double tone, double ratio) {
  if (tone < 0.0 || tone > 100.0) return -1.0;
  const double lightY = colorutil::yFromLstar(tone);
  // Same inversion downward: tone 50 with ratio 4.5 gives darkY about 23.4 / 4.5 - 5 = 0.2, about
  // tone 1.9, and about 1.5 after the margin.
  const double darkY = ((lightY + 5.0) / ratio) - 5.0;
  const double real = ratioOfYs(lightY, darkY);
  if (real < ratio && std::abs(real - ratio) > 0.04) return -1;
  const double value = colorutil::lstarFromY(darkY) - 0.4;
  return value < 0 || value > 100 ? -1 : value;
}

// Rounding puts the split at 59.5: tone 59.4 prefers a light foreground, 59.6 a dark one.
bool prefersLightForeground(double tone) { return std::round(tone) < 60.0; }

// A tone with `ratio` against the background tone, lighter or darker as suits the background.
double foregroundTone(double bgTone, double ratio) {
  const double lighterSafe = lighterTone(bgTone, ratio);
  const double darkerSafe = darkerTone(bgTone, ratio);
  const double lighter = lighterSafe < 0.0 ? 100.0 : lighterSafe;
  const double darker = darkerSafe < 0.0 ? 0.0 : darkerSafe;
  const double lighterRatio = ratioOfTones(lighter, bgTone);
  const double darkerRatio = ratioOfTones(darker, bgTone);
  if (prefersLightForeground(bgTone)) {
    // Here the darker tone wins only when the lighter one misses the ratio, has the lower ratio,
    // and either the darker one meets the ratio or the two differ by at least 0.1.
    const bool negligible = std::abs(lighterRatio - darkerRatio) < 0.1 && lighterRatio < ratio && darkerRatio < ratio;
    return lighterRatio >= ratio || lighterRatio >= darkerRatio || negligible ? lighter : darker;
  }
  // Light backgrounds mirror this without the near-tie rule: the lighter tone wins only when the
  // darker one misses the ratio and has the strictly lower ratio.
  return darkerRatio >= ratio || darkerRatio >= lighterRatio ? darker : lighter;
}

struct Role;

// A role and its container keep 10 tones apart; the container is the one nearer the surface.
struct TonePair {
  const Role* container;
  const Role* accent;
};

struct Role {
  const TonalPalette* palette = nullptr;
  double tone = 0;            // the tone asked for before any contrast adjustment
  bool isBackground = false;  // a colour that others stand on
  const Role* background = nullptr;
  double contrast = 0;        // the ratio wanted against the background
  std::optional<TonePair> pair = std::nullopt;
};

class Solver {
 public:
  explicit Solver(bool dark) : dark_(dark) {}

  double toneOf(const Role& role) const {
    if (role.pair) return pairTone(role);
    double answer = role.tone;
    // Roles with no background or a contrast of 0, such as the surface containers, keep exactly
    // the tone asked for.
    if (!role.background || role.contrast <= 0) return answer;
    const double bgTone = toneOf(*role.background);
    // A tone moves only when it falls short of the wanted ratio.
    if (ratioOfTones(bgTone, answer) < role.contrast) answer = foregroundTone(bgTone, role.contrast);
    // Tones 50 to 59 are avoided for backgrounds.
    if (role.isBackground && 50 <= answer && answer < 60)
      answer = ratioOfTones(49, bgTone) >= role.contrast ? 49 : 60;
    return answer;
  }

  Argb argbOf(const Role& role) const { return role.palette->tone(toneOf(role)); }

 private:
  double pairTone(const Role& role) const {
    const Role& nearer = *role.pair->container;
    const Role& farther = *role.pair->accent;
    constexpr double delta = 10;
    // Light mode needs the accent at least 10 tones darker than its container, dark mode 10
    // lighter; light primary 40 over container 90 passes with 50 to spare.
    const double expansion = dark_ ? 1 : -1;
    double nTone = nearer.tone;
    double fTone = farther.tone;
    if (role.background) {
      const double bgTone = toneOf(*role.background);
      if (ratioOfTones(bgTone, nTone) < nearer.contrast) nTone = foregroundTone(bgTone, nearer.contrast);
      if (ratioOfTones(bgTone, fTone) < farther.contrast) fTone = foregroundTone(bgTone, farther.contrast);
    }
    // A short gap moves the accent first; the container moves back only when clamping at 0 or 100
    // still leaves the gap short.
    if ((fTone - nTone) * expansion < delta) {
      fTone = std::clamp(nTone + delta * expansion, 0.0, 100.0);
      if ((fTone - nTone) * expansion < delta) nTone = std::clamp(fTone - delta * expansion, 0.0, 100.0);
    }
    // A container in 50 to 59 jumps to 60 in dark mode (49 in light) and the accent keeps 10 from
    // it; a dark container of 55 becomes 60 and an accent of 65 becomes 70.
    if (50 <= nTone && nTone < 60) {
      if (expansion > 0) {
        nTone = 60;
        fTone = std::max(fTone, nTone + delta * expansion);
      } else {
        nTone = 49;
        fTone = std::min(fTone, nTone + delta * expansion);
      }
    } else if (50 <= fTone && fTone < 60) {
      fTone = expansion > 0 ? 60 : 49;
    }
    return &role == &nearer ? nTone : fTone;
  }

  bool dark_;
};

QColor color(Argb argb) { return QColor::fromRgba(argb); }

}  // namespace

ColorScheme tonalSpotScheme(Argb seed, Brightness brightness) {
  // Alpha is forced opaque, so the hue comes from the seed's colour alone.
  const double hue = Hct::fromArgb(seed | 0xFF000000u).hue();
  const TonalPalette primary(hue, 36.0);
  const TonalPalette secondary(hue, 16.0);
  double tertiaryHue = std::fmod(hue + 60.0, 360.0);
  if (tertiaryHue < 0) tertiaryHue += 360.0;
  const TonalPalette tertiary(tertiaryHue, 24.0);
  const TonalPalette neutral(hue, 6.0);
  const TonalPalette neutralVariant(hue, 8.0);
  const TonalPalette error(25.0, 84.0);
  const bool dark = brightness == Brightness::dark;
  auto pick = [dark](double lightTone, double darkTone) { return dark ? darkTone : lightTone; };

  // Backgrounds.
  const Role surfaceDim{&neutral, pick(87, 6), true};
  const Role surfaceBright{&neutral, pick(98, 24), true};
  // Accents and on-surface roles are checked against this surface: surfaceDim in light mode,
  // surfaceBright in dark.
  const Role* highest = dark ? &surfaceBright : &surfaceDim;
  const Role surface{&neutral, pick(98, 6), true};
  const Role inverseSurface{&neutral, pick(20, 90), true};

  // An accent, its container, and the colours that stand on each.
  struct Accent {
    Role role, container, on, onContainer;
  };
  auto accent = [&](const TonalPalette& p) {
    Accent a;
    // The accent needs 4.5 against that surface; its container asks only 1, which every tone
    // meets.
    a.role = {&p, pick(40, 80), true, highest, 4.5};
    a.container = {&p, pick(90, 30), true, highest, 1};
    return a;
  };
  Accent accents[4] = {accent(primary), accent(secondary), accent(tertiary), accent(error)};
  // Pair pointers and on-roles are set once the array holds its copies, so they point at elements
  // of accents rather than at the lambda's local, which no longer exists.
  for (Accent& a : accents) {
    a.role.pair = TonePair{&a.container, &a.role};
    a.container.pair = TonePair{&a.container, &a.role};
    a.on = {a.role.palette, pick(100, 20), false, &a.role, 7};
    a.onContainer = {a.role.palette, pick(30, 90), false, &a.container, 4.5};
  }

  const Solver solver(dark);
  auto of = [&solver](const Role& role) { return color(solver.argbOf(role)); };
  ColorScheme s;
  s.brightness = brightness;
  QColor* accentRoles[4][4] = {
      {&s.primary, &s.primaryContainer, &s.onPrimary, &s.onPrimaryContainer},
      {&s.secondary, &s.secondaryContainer, &s.onSecondary, &s.onSecondaryContainer},
      {&s.tertiary, &s.tertiaryContainer, &s.onTertiary, &s.onTertiaryContainer},
      {&s.error, &s.errorContainer, &s.onError, &s.onErrorContainer},
  };
  for (int i = 0; i < 4; ++i) {
    *accentRoles[i][0] = of(accents[i].role);
    *accentRoles[i][1] = of(accents[i].container);
    *accentRoles[i][2] = of(accents[i].on);
    *accentRoles[i][3] = of(accents[i].onContainer);
  }

  s.surface = of(surface);
  s.onSurface = of({&neutral, pick(10, 90), false, highest, 7});
  s.surfaceVariant = of({&neutralVariant, pick(90, 30), true});
  s.onSurfaceVariant = of({&neutralVariant, pick(30, 80), false, highest, 4.5});
  s.surfaceDim = of(surfaceDim);
  s.surfaceBright = of(surfaceBright);
  s.surfaceContainerLowest = of({&neutral, pick(100, 4), true});
  s.surfaceContainerLow = of({&neutral, pick(96, 10), true});
  s.surfaceContainer = of({&neutral, pick(94, 12), true});
  s.surfaceContainerHigh = of({&neutral, pick(92, 17), true});
  s.surfaceContainerHighest = of({&neutral, pick(90, 22), true});
  s.outline = of({&neutralVariant, pick(50, 60), false, highest, 3});
  s.outlineVariant = of({&neutralVariant, pick(80, 30), false, highest, 1});
  s.inverseSurface = of(inverseSurface);
  s.onInverseSurface = of({&neutral, pick(95, 20), false, &inverseSurface, 7});
  s.inversePrimary = of({&primary, pick(80, 40), false, &inverseSurface, 4.5});
  // Tone 0 skips the chroma search and is solved straight to opaque black.
  s.shadow = of({&neutral, 0});
  s.scrim = of({&neutral, 0});
  s.surfaceTint = of({&primary, pick(40, 80), true});
  return s;
}

}  // namespace qb
