#include "readability/oklab.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace readability {

namespace {

constexpr double kDegrees = 180 / std::numbers::pi;
constexpr double kChromaScanStep = 0.001;

}  // namespace

// Ottosson's matrices from linear sRGB, through his cone-like space, to
// OKLab, and back.
Oklab LinearToOklab(const LinearRgb& c) {
  const double l = std::cbrt(0.4122214708 * c.red + 0.5363325363 * c.green + 0.0514459929 * c.blue);
  const double m = std::cbrt(0.2119034982 * c.red + 0.6806995451 * c.green + 0.1073969566 * c.blue);
  const double s = std::cbrt(0.0883024619 * c.red + 0.2817188376 * c.green + 0.6299787005 * c.blue);
  return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
          1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
          0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

LinearRgb OklabToLinear(const Oklab& lab) {
  const double l = lab.lightness + 0.3963377774 * lab.a + 0.2158037573 * lab.b;
  const double m = lab.lightness - 0.1055613458 * lab.a - 0.0638541728 * lab.b;
  const double s = lab.lightness - 0.0894841775 * lab.a - 1.2914855480 * lab.b;
  const double l3 = l * l * l, m3 = m * m * m, s3 = s * s * s;
  return {4.0767416621 * l3 - 3.3077115913 * m3 + 0.2309699292 * s3,
          -1.2684380046 * l3 + 2.6097574011 * m3 - 0.3413193965 * s3,
          -0.0041960863 * l3 - 0.7034186147 * m3 + 1.7076147010 * s3};
}

Oklch ToOklch(const Oklab& lab) {
  double hue = std::atan2(lab.b, lab.a) * kDegrees;
  if (hue < 0) hue += 360;
  return {lab.lightness, std::hypot(lab.a, lab.b), hue};
}

Oklab ToOklab(const Oklch& lch) {
  const double radians = lch.hue / kDegrees;
  return {lch.lightness, lch.chroma * std::cos(radians), lch.chroma * std::sin(radians)};
}

double HueDistance(double first, double second) {
  const double d = std::fmod(std::fabs(first - second), 360.0);
  return d > 180 ? 360 - d : d;
}

double GamutChroma(double lightness, double hue, double chroma) {
  if (!(lightness > 0 && lightness < 1)) return 0;
  const auto inside = [&](double c) { return InGamut(OklabToLinear(ToOklab({lightness, c, hue}))); };
  if (inside(chroma)) return chroma;
  // Along a ray from the gray axis a colour can leave the gamut and come
  // back (the red channel of a ray to blue dips below 0 on the way), so
  // scan down from the chroma asked to the first colour inside, then
  // narrow that step.
  double outside = chroma, in = chroma;
  do {
    outside = in;
    in = std::max(0.0, in - kChromaScanStep);
  } while (in > 0 && !inside(in));
  if (!inside(in)) return 0;
  for (int i = 0; i < 30; ++i) {
    const double mid = (in + outside) / 2;
    (inside(mid) ? in : outside) = mid;
  }
  return in;
}

}  // namespace readability
