/*
 * Converts between sRGB colours and HCT (CAM16 hue and chroma, with L* as tone), and solves a hue,
 * chroma and tone back to an sRGB colour. Going forward, Cam16::fromArgb linearizes the channels
 * and maps them to XYZ and then to cone responses, using the standard ViewingConditions, which are
 * built once on first use. Going back, Hct::solveToArgb first tries findResultByJ, a few Newton
 * steps on CAM16 lightness. When that colour lies outside sRGB, it falls back to bisectToLimit,
 * which searches the cube's edges and then the 8-bit critical planes for the most colourful
 * in-gamut colour at that tone. TonalPalette::tone caches each solved tone for its palette.
 */
#include "ui/color/Hct.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace qb {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Rows give X, Y and Z from linear sRGB on 0..100; the middle row alone yields the luminance Y
// behind every tone.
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

// Returns 0 for 0, so zero components stay zero through the signed compressions below.
double signum(double v) { return v < 0 ? -1.0 : (v > 0 ? 1.0 : 0.0); }

// Wraps into [0, 360): -30 becomes 330 and 720 becomes 0.
double sanitizeDegrees(double degrees) {
  degrees = std::fmod(degrees, 360.0);
  if (degrees < 0) degrees += 360.0;
  return degrees;
}

// The CIE L* curve: a cube root above the small threshold and a straight line below it, so labF(0)
// is 16 / 116 and black maps to L* 0.
double labF(double t) {
  constexpr double e = 216.0 / 24389.0;
  constexpr double kappa = 24389.0 / 27.0;
  return t > e ? std::pow(t, 1.0 / 3.0) : (kappa * t + 16.0) / 116.0;
}

// Inverse of labF; it tests the cubed value so that both pieces switch at the same threshold.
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

  // Built on the first call; the function-local static is initialized once, even across threads,
  // and is only read afterwards.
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
    // Surround 2 gives f = 1.0, so c takes lerp(0.59, 0.69, 1.0) = 0.69 and nc is 1.0.
    const double f = 0.8 + surround / 10.0;
    auto lerp = [](double start, double stop, double amount) { return (1.0 - amount) * start + amount * stop; };
    vc.c = f >= 0.9 ? lerp(0.59, 0.69, (f - 0.9) * 10.0) : lerp(0.525, 0.59, (f - 0.8) * 10.0);
    double d = f * (1.0 - (1.0 / 3.6) * std::exp((-adaptingLuminance - 42.0) / 92.0));
    // The degree of adaptation d is clamped to 0..1; rgbD then blends full discounting of the
    // white (d = 1, factor 100 / W) with none (d = 0, factor 1).
    d = std::clamp(d, 0.0, 1.0);
    vc.nc = f;
    vc.rgbD = {d * (100.0 / rW) + 1.0 - d, d * (100.0 / gW) + 1.0 - d, d * (100.0 / bW) + 1.0 - d};
    const double k = 1.0 / (5.0 * adaptingLuminance + 1.0);
    const double k4 = k * k * k * k;
    const double k4F = 1.0 - k4;
    vc.fl = k4 * adaptingLuminance + 0.1 * k4F * k4F * std::cbrt(5.0 * adaptingLuminance);
    vc.flRoot = std::pow(vc.fl, 0.25);
    // n is the background's relative luminance, about 0.184 for L* 50; z, nbb and ncb all follow
    // from it.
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
    // aw is the white's achromatic response, built like p2 in Cam16::fromArgb, which divides by it
    // to get J, so sRGB white comes out near J 100.
    vc.aw = (2.0 * rgbA[0] + rgbA[1] + 0.05 * rgbA[2]) * vc.nbb;
    return vc;
  }
};

// The solver below follows the published HCT solver of material-color-utilities (Apache
// License 2.0) step for step, so that its colours equal those of Material's own tools.

constexpr double kScaledDiscountFromLinrgb[3][3] = {
    {0.001200833568784504, 0.002389694492170889, 0.0002795742885861124},
    {0.0005891086651375999, 0.0029785502573438758, 0.0003270666104008398},
    {0.00010146692491640572, 0.0005364214359186694, 0.0032979401770712076},
};
// Inverse of the matrix above; the two move between linear RGB and the scaled, discounted cone
// space in which hueOf and findResultByJ work.
constexpr double kLinrgbFromScaledDiscount[3][3] = {
    {1373.2198709594231, -1100.4251190754821, -7.278681089101213},
    {-271.815969077903, 559.6580465940733, -32.46047482791194},
    {1.9622899599665666, -57.173814538844006, 308.7233197812385},
};
// Luminance weights, equal to the middle row of kSrgbToXyz.
constexpr double kYFromLinrgb[3] = {0.2126, 0.7152, 0.0722};

// The linear-RGB values (0..100) at which an 8-bit sRGB component changes.
constexpr double kCriticalPlanes[255] = {
    0.015176349177441876, 0.045529047532325624, 0.07588174588720938, 0.10623444424209313,
    0.13658714259697685, 0.16693984095186062, 0.19729253930674434, 0.2276452376616281,
    0.2579979360165119, 0.28835063437139563, 0.3188300904430532, 0.350925934958123,
    0.3848314933096426, 0.42057480301049466, 0.458183274052838, 0.4976837250274023,
    0.5391024159806381, 0.5824650784040898, 0.6277969426914107, 0.6751227633498623,
    0.7244668422128921, 0.775853049866786, 0.829304845476233, 0.8848452951698498,
    0.942497089126609, 1.0022825574869039, 1.0642236851973577, 1.1283421258858297,
    1.1946592148522128, 1.2631959812511864, 1.3339731595349034, 1.407011200216447,
    1.4823302800086415, 1.5599503113873272, 1.6398909516233677, 1.7221716113234105,
    1.8068114625156377, 1.8938294463134073, 1.9832442801866852, 2.075074464868551,
    2.1693382909216234, 2.2660538449872063, 2.36523901573795, 2.4669114995532007,
    2.5710888059345764, 2.6777882626779785, 2.7870270208169257, 2.898822059350997,
    3.0131901897720907, 3.1301480604002863, 3.2497121605402226, 3.3718988244681087,
    3.4967242352587946, 3.624204428461639, 3.754355295633311, 3.887192587735158,
    4.022731918402185, 4.160988767090289, 4.301978482107941, 4.445716283538092,
    4.592217266055746, 4.741496401646282, 4.893568542229298, 5.048448422192488,
    5.20615066083972, 5.3666897647573375, 5.5300801301023865, 5.696336044816294,
    5.865471690767354, 6.037501145825082, 6.212438385869475, 6.390297286737924,
    6.571091626112461, 6.7548350853498045, 6.941541251256611, 7.131223617812143,
    7.323895587840543, 7.5195704746346665, 7.7182615035334345, 7.919981813454504,
    8.124744458384042, 8.332562408825165, 8.543448553206703, 8.757415699253682,
    8.974476575321063, 9.194643831691977, 9.417930041841839, 9.644347703669503,
    9.873909240696694, 10.106627003236781, 10.342513269534024, 10.58158024687427,
    10.8238400726681, 11.069304815507364, 11.317986476196008, 11.569896988756009,
    11.825048221409341, 12.083451977536606, 12.345119996613247, 12.610063955123938,
    12.878295467455942, 13.149826086772048, 13.42466730586372, 13.702830557985108,
    13.984327217668513, 14.269168601521828, 14.55736596900856, 14.848930523210871,
    15.143873411576273, 15.44220572664832, 15.743938506781891, 16.04908273684337,
    16.35764934889634, 16.66964922287304, 16.985093187232053, 17.30399201960269,
    17.62635644741625, 17.95219714852476, 18.281524751807332, 18.614349837764564,
    18.95068293910138, 19.290534541298456, 19.633915083172692, 19.98083495742689,
    20.331304511189067, 20.685334046541502, 21.042933821039977, 21.404114048223256,
    21.76888489811322, 22.137256497705877, 22.50923893145328, 22.884842241736916,
    23.264076429332462, 23.6469514538663, 24.033477234264016, 24.42366364919083,
    24.817520537484558, 25.21505769858089, 25.61628489293138, 26.021211842414342,
    26.429848230738664, 26.842203703840827, 27.258287870275353, 27.678110301598522,
    28.10168053274597, 28.529008062403893, 28.96010235337422, 29.39497283293396,
    29.83362889318845, 30.276079891419332, 30.722335150426627, 31.172403958865512,
    31.62629557157785, 32.08401920991837, 32.54558406207592, 33.010999283389665,
    33.4802739966603, 33.953417292456834, 34.430438229418264, 34.911345834551085,
    35.39614910352207, 35.88485700094671, 36.37747846067349, 36.87402238606382,
    37.37449765026789, 37.87891309649659, 38.38727753828926, 38.89959975977785,
    39.41588851594697, 39.93615253289054, 40.460400508064545, 40.98864111053629,
    41.520882981230194, 42.05713473317016, 42.597404951718396, 43.141702194811224,
    43.6900349931913, 44.24241185063697, 44.798841244188324, 45.35933162437017,
    45.92389141541209, 46.49252901546552, 47.065252796817916, 47.64207110610409,
    48.22299226451468, 48.808024568002054, 49.3971762874833, 49.9904556690408,
    50.587870934119984, 51.189430279724725, 51.79514187861014, 52.40501387947288,
    53.0190544071392, 53.637271562750364, 54.259673423945976, 54.88626804504493,
    55.517063457223934, 56.15206766869424, 56.79128866487574, 57.43473440856916,
    58.08241284012621, 58.734331877617365, 59.39049941699807, 60.05092333227251,
    60.715611475655585, 61.38457167773311, 62.057811747619894, 62.7353394731159,
    63.417162620860914, 64.10328893648692, 64.79372614476921, 65.48848194977529,
    66.18756403501224, 66.89098006357258, 67.59873767827808, 68.31084450182222,
    69.02730813691093, 69.74813616640164, 70.47333615344107, 71.20291564160104,
    71.93688215501312, 72.67524319850172, 73.41800625771542, 74.16517879925733,
    74.9167682708136, 75.67278210128072, 76.43322770089146, 77.1981124613393,
    77.96744375590167, 78.74122893956174, 79.51947534912904, 80.30219030335869,
    81.08938110306934, 81.88105503125999, 82.67721935322541, 83.4778813166706,
    84.28304815182372, 85.09272707154808, 85.90692527145302, 86.72564993000343,
    87.54890820862819, 88.3767072518277, 89.2090541872801, 90.04595612594655,
    90.88742016217518, 91.73345337380438, 92.58406282226491, 93.43925555268066,
    94.29903859396902, 95.16341895893969, 96.03240364439274, 96.9059996312159,
    97.78421388448044, 98.6670533535366, 99.55452497210776,
};

using Vec3 = std::array<double, 3>;

// Component i is the dot product of the vector with row i of m.
Vec3 multiply(const Vec3& row, const double (&m)[3][3]) {
  return {row[0] * m[0][0] + row[1] * m[0][1] + row[2] * m[0][2], row[0] * m[1][0] + row[1] * m[1][1] + row[2] * m[1][2],
          row[0] * m[2][0] + row[1] * m[2][1] + row[2] * m[2][2]};
}

// Adding 8 pi first keeps fmod's argument positive for angles above -8 pi, so the result lies in
// [0, 2 pi); -pi/2 gives 3pi/2.
double sanitizeRadians(double angle) { return std::fmod(angle + kPi * 8, kPi * 2); }

// Like colorutil::delinearized, but on 0..255 with no rounding or clamping, so the critical-plane
// lookup sees the fractional position.
double trueDelinearized(double component) {
  const double normalized = component / 100.0;
  const double v = normalized <= 0.0031308 ? normalized * 12.92 : 1.055 * std::pow(normalized, 1.0 / 2.4) - 0.055;
  return v * 255.0;
}

// Sign-preserving compression whose magnitude stays below 400; inverseChromaticAdaptation undoes
// it.
double chromaticAdaptation(double component) {
  const double af = std::pow(std::abs(component), 0.42);
  return signum(component) * 400.0 * af / (af + 27.13);
}

// Hue in radians as atan2 returns it, between -pi and pi; callers compare hues only through
// areInCyclicOrder, which wraps the differences.
double hueOf(const Vec3& linrgb) {
  const Vec3 scaled = multiply(linrgb, kScaledDiscountFromLinrgb);
  const double rA = chromaticAdaptation(scaled[0]);
  const double gA = chromaticAdaptation(scaled[1]);
  const double bA = chromaticAdaptation(scaled[2]);
  const double a = (11.0 * rA + -12.0 * gA + bA) / 11.0;
  const double b = (rA + gA - 2.0 * bA) / 9.0;
  return std::atan2(b, a);
}

// True when b comes strictly before c going round from a: with a = 350, b = 10 and c = 30 degrees,
// b is 20 on and c is 40 on, so true.
bool areInCyclicOrder(double a, double b, double c) {
  return sanitizeRadians(b - a) < sanitizeRadians(c - a);
}

Vec3 lerpPoint(const Vec3& source, double t, const Vec3& target) {
  return {source[0] + (target[0] - source[0]) * t, source[1] + (target[1] - source[1]) * t,
          source[2] + (target[2] - source[2]) * t};
}

// The point on the segment where `axis` equals coordinate; the two ends must differ on that axis,
// which bisectToLimit checks before calling.
Vec3 setCoordinate(const Vec3& source, double coordinate, const Vec3& target, int axis) {
  const double t = (coordinate - source[axis]) / (target[axis] - source[axis]);
  return lerpPoint(source, t, target);
}

bool isBounded(double x) { return 0.0 <= x && x <= 100.0; }

// The n-th corner of the plane of luminance y inside the RGB cube, or (-1, -1, -1).
Vec3 nthVertex(double y, int n) {
  const double kR = kYFromLinrgb[0], kG = kYFromLinrgb[1], kB = kYFromLinrgb[2];
  // n / 4 picks the free axis (r for 0-3, g for 4-7, b for 8-11), and n mod 4 sets the other two:
  // 0 gives (0, 0), 1 gives (0, 100), 2 gives (100, 0), 3 gives (100, 100).
  const double coordA = n % 4 <= 1 ? 0.0 : 100.0;
  const double coordB = n % 2 == 0 ? 0.0 : 100.0;
  if (n < 4) {
    const double g = coordA, b = coordB;
    const double r = (y - g * kG - b * kB) / kR;
    // Solves the luminance equation for the free axis; at y = 50, edge 0 would need r = 50 /
    // 0.2126, about 235, so it returns the sentinel.
    return isBounded(r) ? Vec3{r, g, b} : Vec3{-1.0, -1.0, -1.0};
  }
  if (n < 8) {
    const double b = coordA, r = coordB;
    const double g = (y - r * kR - b * kB) / kG;
    return isBounded(g) ? Vec3{r, g, b} : Vec3{-1.0, -1.0, -1.0};
  }
  const double r = coordA, g = coordB;
  const double b = (y - r * kR - g * kG) / kB;
  return isBounded(b) ? Vec3{r, g, b} : Vec3{-1.0, -1.0, -1.0};
}

// Walks the 12 cube edges that the luminance plane may cut and narrows to two vertices whose hues
// bracket targetHue; both stay sentinels if no edge is cut.
std::array<Vec3, 2> bisectToSegment(double y, double targetHue) {
  Vec3 left{-1.0, -1.0, -1.0};
  Vec3 right = left;
  double leftHue = 0.0, rightHue = 0.0;
  bool initialized = false, uncut = true;
  for (int n = 0; n < 12; ++n) {
    const Vec3 mid = nthVertex(y, n);
    if (mid[0] < 0) continue;
    const double midHue = hueOf(mid);
    // The first vertex found becomes both ends, and the second is always accepted (uncut) to open
    // the interval.
    if (!initialized) {
      left = right = mid;
      leftHue = rightHue = midHue;
      initialized = true;
      continue;
    }
    // Later vertices count only when they lie between the current ends, so the interval never
    // widens.
    if (uncut || areInCyclicOrder(leftHue, midHue, rightHue)) {
      uncut = false;
      if (areInCyclicOrder(leftHue, targetHue, midHue)) {
        right = mid;
        rightHue = midHue;
      } else {
        left = mid;
        leftHue = midHue;
      }
    }
  }
  return {left, right};
}

Vec3 midpoint(const Vec3& a, const Vec3& b) { return {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2}; }

// Plane i sits between 8-bit values i and i + 1, so x = 10.3 lies above plane 9 and below plane
// 10.
int criticalPlaneBelow(double x) { return int(std::floor(x - 0.5)); }
int criticalPlaneAbove(double x) { return int(std::ceil(x - 0.5)); }

// The most colourful colour of luminance y on the edge of the RGB cube at the target hue.
Vec3 bisectToLimit(double y, double targetHue) {
  const auto segment = bisectToSegment(y, targetHue);
  Vec3 left = segment[0];
  double leftHue = hueOf(left);
  Vec3 right = segment[1];
  for (int axis = 0; axis < 3; ++axis) {
    // An axis that is equal at both ends has no planes to cross, and setCoordinate would divide by
    // zero on it.
    if (left[axis] == right[axis]) continue;
    int lPlane = -1, rPlane = 255;
    if (left[axis] < right[axis]) {
      lPlane = criticalPlaneBelow(trueDelinearized(left[axis]));
      rPlane = criticalPlaneAbove(trueDelinearized(right[axis]));
    } else {
      lPlane = criticalPlaneAbove(trueDelinearized(left[axis]));
      rPlane = criticalPlaneBelow(trueDelinearized(right[axis]));
    }
    // At most 8 halvings per axis, ending when the bounding planes are adjacent; ends more than
    // one apart always put the midpoint in 0..254, even from -1 or 255.
    for (int i = 0; i < 8; ++i) {
      if (std::abs(rPlane - lPlane) <= 1) break;
      const int mPlane = int(std::floor((lPlane + rPlane) / 2.0));
      const double midPlaneCoordinate = kCriticalPlanes[mPlane];
      const Vec3 mid = setCoordinate(left, midPlaneCoordinate, right, axis);
      const double midHue = hueOf(mid);
      // Only leftHue is tracked, since each test asks whether the target lies between the left end
      // and the midpoint.
      if (areInCyclicOrder(leftHue, targetHue, midHue)) {
        right = mid;
        rPlane = mPlane;
      } else {
        left = mid;
        leftHue = midHue;
        lPlane = mPlane;
      }
    }
  }
  // The ends now sit between adjacent planes on each axis searched; their midpoint is the answer.
  return midpoint(left, right);
}

double inverseChromaticAdaptation(double adapted) {
  const double adaptedAbs = std::abs(adapted);
  // Clamps the base at 0 and inverts chromaticAdaptation for magnitudes below 400.
  const double base = std::max(0.0, 27.13 * adaptedAbs / (400.0 - adaptedAbs));
  return signum(adapted) * std::pow(base, 1.0 / 0.42);
}

// Rounds and clamps each channel to 0..255 and sets alpha opaque.
Argb argbFromLinrgb(const Vec3& linrgb) {
  const int r = colorutil::delinearized(linrgb[0]);
  const int g = colorutil::delinearized(linrgb[1]);
  const int b = colorutil::delinearized(linrgb[2]);
  return 0xFF000000u | (Argb(r) << 16) | (Argb(g) << 8) | Argb(b);
}

// The colour of (hue, chroma) and luminance y when sRGB holds it, found by Newton's method on
// the CAM16 lightness J; 0 when it does not.
Argb findResultByJ(double hueRadians, double chroma, double y) {
  // Initial guess from luminance: tone 50 has y about 18.4, which gives j about 47.
  double j = std::sqrt(y) * 11.0;
  const auto& vc = ViewingConditions::standard();
  const double tInnerCoeff = 1 / std::pow(1.64 - std::pow(0.29, vc.n), 0.73);
  const double eHue = 0.25 * (std::cos(hueRadians + 2.0) + 3.8);
  const double p1 = eHue * (50000.0 / 13.0) * vc.nc * vc.ncb;
  const double hSin = std::sin(hueRadians);
  const double hCos = std::cos(hueRadians);
  for (int round = 0; round < 5; ++round) {
    const double jNormalized = j / 100.0;
    // Zero chroma or zero J gives alpha 0, hence t and gamma 0 and a grey candidate.
    const double alpha = chroma == 0.0 || j == 0.0 ? 0.0 : chroma / std::sqrt(jNormalized);
    const double t = std::pow(alpha * tInnerCoeff, 1.0 / 0.9);
    const double ac = vc.aw * std::pow(jNormalized, 1.0 / vc.c / vc.z);
    const double p2 = ac / vc.nbb;
    const double gamma = 23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11 * t * hCos + 108.0 * t * hSin);
    const double a = gamma * hCos;
    const double b = gamma * hSin;
    const double rA = (460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0;
    const double gA = (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0;
    const double bA = (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0;
    const Vec3 scaled{inverseChromaticAdaptation(rA), inverseChromaticAdaptation(gA), inverseChromaticAdaptation(bA)};
    const Vec3 linrgb = multiply(scaled, kLinrgbFromScaledDiscount);
    // A negative channel or non-positive luminance means the colour lies outside sRGB; 0 can serve
    // as the failure value because every real result has alpha set.
    if (linrgb[0] < 0 || linrgb[1] < 0 || linrgb[2] < 0) return 0;
    const double fnj = kYFromLinrgb[0] * linrgb[0] + kYFromLinrgb[1] * linrgb[1] + kYFromLinrgb[2] * linrgb[2];
    if (fnj <= 0) return 0;
    // Accepts a result within 0.002 of the target luminance, or whatever the fifth round reached,
    // as long as no channel overshoots 100.01.
    if (round == 4 || std::abs(fnj - y) < 0.002) {
      if (linrgb[0] > 100.01 || linrgb[1] > 100.01 || linrgb[2] > 100.01) return 0;
      return argbFromLinrgb(linrgb);
    }
    // Newton's method with 2 * fn(j) / j standing in for the derivative.
    j = j - (fnj - y) * j / (2 * fnj);
  }
  return 0;
}

}  // namespace

namespace colorutil {

// Turns an 8-bit channel into linear light on 0..100: 255 gives 100 and 0 gives 0.
double linearized(int component) {
  const double normalized = component / 255.0;
  return normalized <= 0.040449936 ? normalized / 12.92 * 100.0
                                   : std::pow((normalized + 0.055) / 1.055, 2.4) * 100.0;
}

// Rounds half away from zero and clamps, so out-of-range linear values still give a valid byte.
int delinearized(double component) {
  const double normalized = component / 100.0;
  const double v = normalized <= 0.0031308 ? normalized * 12.92 : 1.055 * std::pow(normalized, 1.0 / 2.4) - 0.055;
  return std::clamp(int(std::lround(v * 255.0)), 0, 255);
}

// L* and Y are each on 0..100; L* 50 gives Y about 18.4 and L* 100 gives 100.
double yFromLstar(double lstar) { return 100.0 * labInvF((lstar + 16.0) / 116.0); }

double lstarFromY(double y) { return labF(y / 100.0) * 116.0 - 16.0; }

// Reads only the low 24 bits, so alpha is ignored.
double lstarFromArgb(Argb argb) {
  const double r = linearized(int((argb >> 16) & 0xFF));
  const double g = linearized(int((argb >> 8) & 0xFF));
  const double b = linearized(int(argb & 0xFF));
  return lstarFromY(kSrgbToXyz[1][0] * r + kSrgbToXyz[1][1] * g + kSrgbToXyz[1][2] * b);
}

// An opaque grey of the given tone; tone 0 gives black.
Argb argbFromLstar(double lstar) {
  const int c = delinearized(yFromLstar(lstar));
  return 0xFF000000u | (Argb(c) << 16) | (Argb(c) << 8) | Argb(c);
}

// Tones are clamped to 0..100 first, so the ratio lies between 1 and 21; tone 0 against 100 gives
// 105 / 5 = 21.
double contrastRatioOfTones(double toneA, double toneB) {
  const double a = yFromLstar(std::clamp(toneA, 0.0, 100.0));
  const double b = yFromLstar(std::clamp(toneB, 0.0, 100.0));
  return (std::max(a, b) + 5.0) / (std::min(a, b) + 5.0);
}

}  // namespace colorutil

// Alpha is ignored; the cone matrix here is the one make applies to the white point, so the colour
// and the white are compared in the same space.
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
  const double hue = sanitizeDegrees((std::atan2(bb, a) * 180.0) / kPi);
  const double ac = p2 * vc.nbb;
  // J grows with the achromatic response relative to the white's aw.
  const double j = 100.0 * std::pow(ac / vc.aw, vc.c * vc.z);
  // Hues below 20.14 are shifted by 360 only for the eccentricity term eHue; the stored hue stays
  // as computed.
  const double huePrime = hue < 20.14 ? hue + 360.0 : hue;
  const double eHue = 0.25 * (std::cos((huePrime * kPi) / 180.0 + 2.0) + 3.8);
  const double p1 = 50000.0 / 13.0 * eHue * vc.nc * vc.ncb;
  const double t = p1 * std::sqrt(a * a + bb * bb) / (u + 0.305);
  const double alpha = std::pow(t, 0.9) * std::pow(1.64 - std::pow(0.29, vc.n), 0.73);
  Cam16 cam;
  cam.hue = hue;
  cam.j = j;
  cam.chroma = alpha * std::sqrt(j / 100.0);
  return cam;
}

// Tone is the colour's L*, not CAM16 J; the stored colour is made opaque.
Hct Hct::fromArgb(Argb argb) {
  const Cam16 cam = Cam16::fromArgb(argb);
  Hct hct;
  hct.hue_ = cam.hue;
  hct.chroma_ = cam.chroma;
  hct.tone_ = colorutil::lstarFromArgb(argb);
  hct.argb_ = argb | 0xFF000000u;
  return hct;
}

// Goes through the solved sRGB colour, so the resulting hue and chroma are those of the colour
// actually produced and can fall short of the request when it lies outside sRGB.
Hct Hct::from(double hue, double chroma, double tone) { return fromArgb(solveToArgb(hue, chroma, tone)); }

Argb Hct::solveToArgb(double hue, double chroma, double tone) {
  // Near-zero chroma, or a tone at either end, skips the search and returns the grey of that tone.
  if (chroma < 0.0001 || tone < 0.0001 || tone > 99.9999) return colorutil::argbFromLstar(tone);
  const double hueRadians = sanitizeDegrees(hue) / 180 * kPi;
  const double y = colorutil::yFromLstar(tone);
  if (const Argb exact = findResultByJ(hueRadians, chroma, y); exact != 0) return exact;
  // The requested chroma lies outside sRGB: the most colourful colour of this hue and tone.
  return argbFromLinrgb(bisectToLimit(y, hueRadians));
}

// Results are cached by exact tone value, so 40 and 40.0001 are solved separately.
Argb TonalPalette::tone(double t) const {
  if (auto it = cache_.find(t); it != cache_.end()) return it->second;
  Argb argb = 0;
  // Hues from 105 up to 125 at tone 99 take this branch; its recursive calls also fill the cache
  // for tones 98 and 100.
  if (t == 99 && hue_ >= 105 && hue_ < 125) {
    // Yellows: tone 99 is the mean of 98 and 100, which stays nearer the hue than solving does.
    const Argb a = tone(98), b = tone(100);
    // Each channel is averaged and rounded half away from zero: 250 and 255 give 253.
    auto mean = [a, b](int shift) { return Argb(std::lround((((a >> shift) & 0xFF) + ((b >> shift) & 0xFF)) / 2.0)); };
    argb = 0xFF000000u | (mean(16) << 16) | (mean(8) << 8) | mean(0);
  } else {
    argb = Hct::solveToArgb(hue_, chroma_, t);
  }
  cache_.emplace(t, argb);
  return argb;
}

}  // namespace qb
