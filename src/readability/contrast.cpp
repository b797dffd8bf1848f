/*
 * Weighs linear light into a luminance and sets two luminances in a ratio; encoded colours go
 * through ToLinear first, as the weights hold only for linear light.
 */
#include "readability/contrast.h"

#include <algorithm>

namespace readability {

double RelativeLuminance(const LinearRgb& linear) {
  return 0.2126 * linear.red + 0.7152 * linear.green + 0.0722 * linear.blue;
}

double RelativeLuminance(const color::Rgb& rgb) { return RelativeLuminance(ToLinear(rgb)); }

double ContrastRatio(double luminance, double otherLuminance) {
  // The 0.05 also keeps the divisor above zero for black: white on black gives 1.05 / 0.05 = 21.
  return (std::max(luminance, otherLuminance) + 0.05) / (std::min(luminance, otherLuminance) + 0.05);
}

}  // namespace readability
