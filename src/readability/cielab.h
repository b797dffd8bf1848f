// CIE XYZ and CIELAB of sRGB colours, both with sRGB's own white, D65:
// sRGB white is L* 100, a* 0, b* 0, with no chromatic adaptation in between.
#pragma once
#include "color/rgb.h"
#include "readability/srgb.h"

namespace readability {

struct Xyz {
  double x = 0, y = 0, z = 0;  // Y 1 for white
};

struct Lab {
  double lightness = 0;  // L*, 0..100
  double a = 0, b = 0;
};

// D65 as sRGB defines it: chromaticity 0.3127, 0.3290.
inline constexpr Xyz kD65 = {0.3127 / 0.3290, 1.0, (1 - 0.3127 - 0.3290) / 0.3290};

Xyz LinearToXyz(const LinearRgb& linear);
Lab XyzToLab(const Xyz& xyz);
Lab SrgbToLab(const color::Rgb& rgb);

}  // namespace readability
