#include "readability/cielab.h"

#include <cmath>

namespace readability {

namespace {

// CIE's constants as exact fractions, so the two pieces of f meet.
constexpr double kEpsilon = 216.0 / 24389.0;
constexpr double kKappa = 24389.0 / 27.0;

double LabCurve(double t) { return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16) / 116; }

}  // namespace

// From sRGB's primaries and white, each column scaled so that RGB 1,1,1
// is D65 at Y = 1.
Xyz LinearToXyz(const LinearRgb& c) {
  return {0.4123907992659595 * c.red + 0.3575843393838780 * c.green + 0.1804807884018343 * c.blue,
          0.2126390058715104 * c.red + 0.7151686787677559 * c.green + 0.0721923153607337 * c.blue,
          0.0193308187155918 * c.red + 0.1191947797946260 * c.green + 0.9505321522496606 * c.blue};
}

Lab XyzToLab(const Xyz& xyz) {
  const double fx = LabCurve(xyz.x / kD65.x);
  const double fy = LabCurve(xyz.y / kD65.y);
  const double fz = LabCurve(xyz.z / kD65.z);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

Lab SrgbToLab(const color::Rgb& rgb) { return XyzToLab(LinearToXyz(ToLinear(rgb))); }

}  // namespace readability
