#include "ui/color/Hct.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace qb {

namespace {

constexpr double kPi = 3.14159265358979323846;

constexpr double kSrgbToXyz[3][3] = {
    {0.41233895, 0.35762064, 0.18051042},
    {0.2126, 0.7152, 0.0722},
    {0.01932141, 0.11916382, 0.95034478},
};
constexpr double kXyzToSrgb[3][3] = {
    {3.2413774792388685, -1.5376652402851851, -0.49885366846268053},
    {-0.9691452513005321, 1.8758853451067872, 0.04156585841935094},
    {0.05562093689691305, -0.20395524564742123, 1.0571799111220335},
};
constexpr double kWhitePointD65[3] = {95.047, 100.0, 108.883};

double signum(double v) { return v < 0 ? -1.0 : (v > 0 ? 1.0 : 0.0); }

double sanitizeDegrees(double degrees) {
  degrees = std::fmod(degrees, 360.0);
  if (degrees < 0) degrees += 360.0;
  return degrees;
}

double labF(double t) {
  constexpr double e = 216.0 / 24389.0;
  constexpr double kappa = 24389.0 / 27.0;
  return t > e ? std::cbrt(t) : (kappa * t + 16.0) / 116.0;
}

double labInvF(double ft) {
  constexpr double e = 216.0 / 24389.0;
  constexpr double kappa = 24389.0 / 27.0;
  const double ft3 = ft * ft * ft;
  return ft3 > e ? ft3 : (116.0 * ft - 16.0) / kappa;
}

// CAM16 viewing conditions of sRGB: D65 white, a grey world of L* 50, average surround.
struct ViewingConditions {
  double n, aw, nbb, ncb, c, nc, fl, flRoot, z;
  std::array<double, 3> rgbD;

  static const ViewingConditions& standard() {
    static const ViewingConditions vc = make();
    return vc;
  }

  static ViewingConditions make() {
    ViewingConditions vc{};
    const double adaptingLuminance = (200.0 / kPi) * colorutil::yFromLstar(50.0) / 100.0;
    const double backgroundLstar = 50.0;
    const double surround = 2.0;
    const double* w = kWhitePointD65;
    const double rW = w[0] * 0.401288 + w[1] * 0.650173 + w[2] * -0.051461;
    const double gW = w[0] * -0.250268 + w[1] * 1.204414 + w[2] * 0.045854;
    const double bW = w[0] * -0.002079 + w[1] * 0.048952 + w[2] * 0.953127;
    const double f = 0.8 + surround / 10.0;
    vc.c = f >= 0.9 ? 0.59 + (0.69 - 0.59) * ((f - 0.9) * 10.0) : 0.525 + (0.59 - 0.525) * ((f - 0.8) * 10.0);
    double d = f * (1.0 - (1.0 / 3.6) * std::exp((-adaptingLuminance - 42.0) / 92.0));
    d = std::clamp(d, 0.0, 1.0);
    vc.nc = f;
    vc.rgbD = {d * (100.0 / rW) + 1.0 - d, d * (100.0 / gW) + 1.0 - d, d * (100.0 / bW) + 1.0 - d};
    const double k = 1.0 / (5.0 * adaptingLuminance + 1.0);
    const double k4 = k * k * k * k;
    const double k4F = 1.0 - k4;
    vc.fl = k4 * adaptingLuminance + 0.1 * k4F * k4F * std::cbrt(5.0 * adaptingLuminance);
    vc.flRoot = std::pow(vc.fl, 0.25);
    vc.n = colorutil::yFromLstar(backgroundLstar) / w[1];
    vc.z = 1.48 + std::sqrt(vc.n);
    vc.nbb = 0.725 / std::pow(vc.n, 0.2);
    vc.ncb = vc.nbb;
    const double white[3] = {rW, gW, bW};
    double rgbA[3];
    for (int i = 0; i < 3; ++i) {
      const double factor = std::pow(vc.fl * vc.rgbD[i] * white[i] / 100.0, 0.42);
      rgbA[i] = 400.0 * factor / (factor + 27.13);
    }
    vc.aw = (2.0 * rgbA[0] + rgbA[1] + 0.05 * rgbA[2]) * vc.nbb;
    return vc;
  }
};

// Linear sRGB (0..100) of the CAM16 colour (j, chroma, hue), or none when the inverse has no value.
std::optional<std::array<double, 3>> linearRgbOfCam(double j, double chroma, double hueRadians) {
  const auto& vc = ViewingConditions::standard();
  const double alpha = (chroma == 0.0 || j == 0.0) ? 0.0 : chroma / std::sqrt(j / 100.0);
  const double t = std::pow(alpha / std::pow(1.64 - std::pow(0.29, vc.n), 0.73), 1.0 / 0.9);
  const double eHue = 0.25 * (std::cos(hueRadians + 2.0) + 3.8);
  const double ac = vc.aw * std::pow(j / 100.0, 1.0 / vc.c / vc.z);
  const double p1 = eHue * (50000.0 / 13.0) * vc.nc * vc.ncb;
  const double p2 = ac / vc.nbb;
  const double hSin = std::sin(hueRadians);
  const double hCos = std::cos(hueRadians);
  const double gamma = 23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11.0 * t * hCos + 108.0 * t * hSin);
  const double a = gamma * hCos;
  const double b = gamma * hSin;
  const double adapted[3] = {
      (460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0,
      (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0,
      (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0,
  };
  double f[3];
  for (int i = 0; i < 3; ++i) {
    const double absolute = std::abs(adapted[i]);
    if (absolute >= 400.0 || !std::isfinite(absolute)) return std::nullopt;
    const double base = std::max(0.0, 27.13 * absolute / (400.0 - absolute));
    const double cone = signum(adapted[i]) * (100.0 / vc.fl) * std::pow(base, 1.0 / 0.42);
    f[i] = cone / vc.rgbD[i];
  }
  const double xyz[3] = {
      1.86206786 * f[0] - 1.01125463 * f[1] + 0.14918677 * f[2],
      0.38752654 * f[0] + 0.62144744 * f[1] - 0.00897398 * f[2],
      -0.01584150 * f[0] - 0.03412294 * f[1] + 1.04996444 * f[2],
  };
  std::array<double, 3> rgb{};
  for (int i = 0; i < 3; ++i)
    rgb[i] = kXyzToSrgb[i][0] * xyz[0] + kXyzToSrgb[i][1] * xyz[1] + kXyzToSrgb[i][2] * xyz[2];
  for (double v : rgb)
    if (!std::isfinite(v)) return std::nullopt;
  return rgb;
}

double yOfLinearRgb(const std::array<double, 3>& rgb) {
  return kSrgbToXyz[1][0] * rgb[0] + kSrgbToXyz[1][1] * rgb[1] + kSrgbToXyz[1][2] * rgb[2];
}

// The colour of (hue, chroma) whose luminance is y, when sRGB holds it.
std::optional<std::array<double, 3>> inGamutAt(double hueRadians, double chroma, double y) {
  double j = std::sqrt(y) * 11.0;
  for (int round = 0; round < 30; ++round) {
    auto rgb = linearRgbOfCam(j, chroma, hueRadians);
    if (!rgb) return std::nullopt;
    if ((*rgb)[0] < 0 || (*rgb)[1] < 0 || (*rgb)[2] < 0) return std::nullopt;
    const double fnj = yOfLinearRgb(*rgb);
    if (fnj <= 0) return std::nullopt;
    if (std::abs(fnj - y) < 1e-7 || round == 29) {
      if ((*rgb)[0] > 100.01 || (*rgb)[1] > 100.01 || (*rgb)[2] > 100.01) return std::nullopt;
      return rgb;
    }
    // Newton's method with 2 * fn(j) / j standing in for the derivative.
    j = j - (fnj - y) * j / (2.0 * fnj);
    if (j <= 0 || !std::isfinite(j)) return std::nullopt;
  }
  return std::nullopt;
}

Argb argbFromLinearRgb(const std::array<double, 3>& rgb) {
  const int r = colorutil::delinearized(rgb[0]);
  const int g = colorutil::delinearized(rgb[1]);
  const int b = colorutil::delinearized(rgb[2]);
  return 0xFF000000u | (Argb(r) << 16) | (Argb(g) << 8) | Argb(b);
}

}  // namespace

namespace colorutil {

double linearized(int component) {
  const double normalized = component / 255.0;
  return normalized <= 0.040449936 ? normalized / 12.92 * 100.0
                                   : std::pow((normalized + 0.055) / 1.055, 2.4) * 100.0;
}

int delinearized(double component) {
  const double normalized = component / 100.0;
  const double v = normalized <= 0.0031308 ? normalized * 12.92 : 1.055 * std::pow(normalized, 1.0 / 2.4) - 0.055;
  return std::clamp(int(std::lround(v * 255.0)), 0, 255);
}

double yFromLstar(double lstar) { return 100.0 * labInvF((lstar + 16.0) / 116.0); }

double lstarFromY(double y) { return labF(y / 100.0) * 116.0 - 16.0; }

double lstarFromArgb(Argb argb) {
  const double r = linearized(int((argb >> 16) & 0xFF));
  const double g = linearized(int((argb >> 8) & 0xFF));
  const double b = linearized(int(argb & 0xFF));
  return lstarFromY(kSrgbToXyz[1][0] * r + kSrgbToXyz[1][1] * g + kSrgbToXyz[1][2] * b);
}

Argb argbFromLstar(double lstar) {
  const int c = delinearized(yFromLstar(lstar));
  return 0xFF000000u | (Argb(c) << 16) | (Argb(c) << 8) | Argb(c);
}

double contrastRatioOfTones(double toneA, double toneB) {
  const double a = yFromLstar(std::clamp(toneA, 0.0, 100.0));
  const double b = yFromLstar(std::clamp(toneB, 0.0, 100.0));
  return (std::max(a, b) + 5.0) / (std::min(a, b) + 5.0);
}

}  // namespace colorutil

Cam16 Cam16::fromArgb(Argb argb) {
  const auto& vc = ViewingConditions::standard();
  const double r = colorutil::linearized(int((argb >> 16) & 0xFF));
  const double g = colorutil::linearized(int((argb >> 8) & 0xFF));
  const double b = colorutil::linearized(int(argb & 0xFF));
  const double x = kSrgbToXyz[0][0] * r + kSrgbToXyz[0][1] * g + kSrgbToXyz[0][2] * b;
  const double y = kSrgbToXyz[1][0] * r + kSrgbToXyz[1][1] * g + kSrgbToXyz[1][2] * b;
  const double z = kSrgbToXyz[2][0] * r + kSrgbToXyz[2][1] * g + kSrgbToXyz[2][2] * b;

  const double cone[3] = {
      0.401288 * x + 0.650173 * y - 0.051461 * z,
      -0.250268 * x + 1.204414 * y + 0.045854 * z,
      -0.002079 * x + 0.048952 * y + 0.953127 * z,
  };
  double adapted[3];
  for (int i = 0; i < 3; ++i) {
    const double d = vc.rgbD[i] * cone[i];
    const double af = std::pow(vc.fl * std::abs(d) / 100.0, 0.42);
    adapted[i] = signum(d) * 400.0 * af / (af + 27.13);
  }
  const double a = (11.0 * adapted[0] - 12.0 * adapted[1] + adapted[2]) / 11.0;
  const double bb = (adapted[0] + adapted[1] - 2.0 * adapted[2]) / 9.0;
  const double u = (20.0 * adapted[0] + 20.0 * adapted[1] + 21.0 * adapted[2]) / 20.0;
  const double p2 = (40.0 * adapted[0] + 20.0 * adapted[1] + adapted[2]) / 20.0;
  const double hue = sanitizeDegrees(std::atan2(bb, a) * 180.0 / kPi);
  const double ac = p2 * vc.nbb;
  const double j = 100.0 * std::pow(ac / vc.aw, vc.c * vc.z);
  const double huePrime = hue < 20.14 ? hue + 360.0 : hue;
  const double eHue = 0.25 * (std::cos(huePrime * kPi / 180.0 + 2.0) + 3.8);
  const double p1 = 50000.0 / 13.0 * eHue * vc.nc * vc.ncb;
  const double t = p1 * std::hypot(a, bb) / (u + 0.305);
  const double alpha = std::pow(1.64 - std::pow(0.29, vc.n), 0.73) * std::pow(t, 0.9);
  Cam16 cam;
  cam.hue = hue;
  cam.j = j;
  cam.chroma = alpha * std::sqrt(j / 100.0);
  return cam;
}

Hct Hct::fromArgb(Argb argb) {
  const Cam16 cam = Cam16::fromArgb(argb);
  Hct hct;
  hct.hue_ = cam.hue;
  hct.chroma_ = cam.chroma;
  hct.tone_ = colorutil::lstarFromArgb(argb);
  hct.argb_ = argb | 0xFF000000u;
  return hct;
}

Hct Hct::from(double hue, double chroma, double tone) { return fromArgb(solveToArgb(hue, chroma, tone)); }

Argb Hct::solveToArgb(double hue, double chroma, double tone) {
  if (chroma < 0.0001 || tone < 0.0001 || tone > 99.9999) return colorutil::argbFromLstar(tone);
  const double hueRadians = sanitizeDegrees(hue) * kPi / 180.0;
  const double y = colorutil::yFromLstar(tone);
  if (auto exact = inGamutAt(hueRadians, chroma, y)) return argbFromLinearRgb(*exact);

  // The requested chroma lies outside sRGB: take the most colourful colour of this hue and
  // tone that sRGB holds, found by bisection between the grey (always inside) and the request.
  double low = 0.0, high = chroma;
  std::optional<std::array<double, 3>> best;
  for (int i = 0; i < 48; ++i) {
    const double mid = (low + high) / 2.0;
    if (auto rgb = inGamutAt(hueRadians, mid, y)) {
      low = mid;
      best = rgb;
    } else {
      high = mid;
    }
  }
  if (!best) return colorutil::argbFromLstar(tone);
  return argbFromLinearRgb(*best);
}

Argb TonalPalette::tone(double t) const {
  if (auto it = cache_.find(t); it != cache_.end()) return it->second;
  const Argb argb = Hct::solveToArgb(hue_, chroma_, t);
  cache_.emplace(t, argb);
  return argb;
}

}  // namespace qb
