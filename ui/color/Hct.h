#pragma once

// The HCT colour space (CAM16 hue and chroma with L* tone) and the tonal palettes built on it.

#include <QtGlobal>

#include <map>

namespace qb {

using Argb = quint32;

// sRGB <-> CIE conversions used by the colour machinery.
namespace colorutil {
double linearized(int component);           // 0..255 -> 0..100
int delinearized(double component);         // 0..100 -> 0..255, rounded and clamped
double lstarFromArgb(Argb argb);
double yFromLstar(double lstar);            // 0..100
double lstarFromY(double y);
Argb argbFromLstar(double lstar);           // the grey of that tone
double contrastRatioOfTones(double toneA, double toneB);
}  // namespace colorutil

struct Cam16 {
  double hue = 0;
  double chroma = 0;
  double j = 0;
  static Cam16 fromArgb(Argb argb);
};

class Hct {
 public:
  static Hct fromArgb(Argb argb);
  // The colour of that hue and tone whose chroma is the requested one, or the largest
  // chroma that sRGB can show at that hue and tone.
  static Hct from(double hue, double chroma, double tone);
  static Argb solveToArgb(double hue, double chroma, double tone);

  double hue() const { return hue_; }
  double chroma() const { return chroma_; }
  double tone() const { return tone_; }
  Argb toArgb() const { return argb_; }

 private:
  double hue_ = 0, chroma_ = 0, tone_ = 0;
  Argb argb_ = 0xFF000000;
};

// All tones of one hue and chroma.
class TonalPalette {
 public:
  TonalPalette() = default;
  TonalPalette(double hue, double chroma) : hue_(hue), chroma_(chroma) {}
  double hue() const { return hue_; }
  double chroma() const { return chroma_; }
  Argb tone(double t) const;

 private:
  double hue_ = 0, chroma_ = 0;
  mutable std::map<double, Argb> cache_;
};

}  // namespace qb
