// WCAG 2's relative luminance and contrast ratio: 1:1 for a colour on
// itself up to 21:1 for black on white; 4.5:1 is the level for body text.
#pragma once
#include "color/rgb.h"
#include "readability/srgb.h"

namespace readability {

inline constexpr double kBodyTextContrast = 4.5;

// 0 for black, 1 for white, with WCAG's coefficients.
double RelativeLuminance(const LinearRgb& linear);
double RelativeLuminance(const color::Rgb& rgb);

// Either order: the lighter over the darker, each plus 0.05 for flare.
double ContrastRatio(double luminance, double otherLuminance);

}  // namespace readability
