/*
 * Computes the colour difference of two Lab values from their differences in lightness, chroma and
 * hue, each divided by a weight that depends on the pair's means. Chroma and hue are taken after a
 * has been stretched, so the first steps must precede all the others. Hues are in degrees and are
 * turned into radians only for the trigonometric calls.
 */
#include "readability/ciede2000.h"

#include <cmath>
#include <numbers>

namespace readability {

namespace {

constexpr double kRadians = std::numbers::pi / 180;
constexpr double kPow25To7 = 6103515625.0;  // 25^7

double Pow7(double v) {
  const double v2 = v * v;
  return v2 * v2 * v2 * v;
}

// The hue angle in degrees, 0..360; 0 for a neutral colour.
double HueAngle(double b, double a) {
  if (a == 0 && b == 0) return 0;
  const double h = std::atan2(b, a) / kRadians;
  // atan2 gives -180..180; b = -1 with a = 0 is -90 and becomes 270.
  return h < 0 ? h + 360 : h;
}

}  // namespace

// The formula as Sharma, Wu and Dalal (2005) set it out, step by step.
double Ciede2000(const Lab& first, const Lab& second) {
  const double meanChroma = (std::hypot(first.a, first.b) + std::hypot(second.a, second.b)) / 2;
  // Near 0.5 for greyish pairs and near 0 for vivid ones; at a mean chroma of 25 it is about
  // 0.146.
  const double g = 0.5 * (1 - std::sqrt(Pow7(meanChroma) / (Pow7(meanChroma) + kPow25To7)));
  const double a1 = (1 + g) * first.a, a2 = (1 + g) * second.a;
  const double c1 = std::hypot(a1, first.b), c2 = std::hypot(a2, second.b);
  const double h1 = HueAngle(first.b, a1), h2 = HueAngle(second.b, a2);

  const double deltaL = second.lightness - first.lightness;
  const double deltaC = c2 - c1;
  double deltaHue = 0;
  if (c1 * c2 != 0) {
    deltaHue = h2 - h1;
    // The short way round the circle: from 350 to 10 is -340, which becomes 20.
    if (deltaHue > 180) deltaHue -= 360;
    if (deltaHue < -180) deltaHue += 360;
  }
  const double deltaH = 2 * std::sqrt(c1 * c2) * std::sin(deltaHue / 2 * kRadians);

  const double meanL = (first.lightness + second.lightness) / 2;
  const double meanC = (c1 + c2) / 2;
  // If either colour is neutral its hue is 0, so the plain sum is already the other one's hue and
  // must not be halved.
  double meanHue = h1 + h2;
  if (c1 * c2 != 0) {
    // Hues more than 180 apart average across 0: 300 and 20 sum to 320 and give 340, where plain
    // halving would give 160, on the opposite side.
    if (std::fabs(h1 - h2) <= 180)
      meanHue /= 2;
    else
      meanHue = meanHue < 360 ? (meanHue + 360) / 2 : (meanHue - 360) / 2;
  }

  const double t = 1 - 0.17 * std::cos((meanHue - 30) * kRadians) + 0.24 * std::cos(2 * meanHue * kRadians) +
                   0.32 * std::cos((3 * meanHue + 6) * kRadians) - 0.20 * std::cos((4 * meanHue - 63) * kRadians);
  // A bell around hue 275, at most 30 degrees; away from the blues it fades and takes the cross
  // term rt with it.
  const double deltaTheta = 30 * std::exp(-std::pow((meanHue - 275) / 25, 2));
  const double rc = 2 * std::sqrt(Pow7(meanC) / (Pow7(meanC) + kPow25To7));
  const double lOffset = (meanL - 50) * (meanL - 50);
  const double sl = 1 + 0.015 * lOffset / std::sqrt(20 + lOffset);
  const double sc = 1 + 0.045 * meanC;
  const double sh = 1 + 0.015 * meanC * t;
  const double rt = -std::sin(2 * deltaTheta * kRadians) * rc;

  const double l = deltaL / sl, c = deltaC / sc, h = deltaH / sh;
  return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

}  // namespace readability
