/*
 * Measures each text slot against one ground luminance, worked out once before the loop, and folds
 * the verdicts into allPass.
 */
#include "readability/contrast_check.h"

namespace readability {

ContrastCheck CheckContrast(const TextColors& colors, double minimum) {
  ContrastCheck check;
  check.lines.reserve(16);
  const double ground = RelativeLuminance(Ground(colors));
  for (int slot = 1; slot <= kForegroundSlot; ++slot) {
    // The foreground is the last slot, so stopping here loses no other line and keeps InSlot from
    // dereferencing an empty optional.
    if (slot == kForegroundSlot && !colors.foreground) break;
    const double ratio = ContrastRatio(RelativeLuminance(InSlot(colors, slot)), ground);
    const bool passes = ratio >= minimum;
    check.lines.push_back({slot, ratio, passes});
    check.allPass = check.allPass && passes;
  }
  return check;
}

}  // namespace readability
