// Which text colours of a theme can be read on its background: colours
// 1..15 and the foreground, each against the ground (colour 0 is the
// ground's own colour in most themes and is not text).
#pragma once
#include <vector>

#include "readability/contrast.h"
#include "readability/text_colors.h"

namespace readability {

struct ContrastLine {
  int slot = 0;  // 1..15, or kForegroundSlot
  double ratio = 1;
  bool passes = false;  // ratio >= the minimum, unrounded
};

struct ContrastCheck {
  // Colours 1..15 in order, then the foreground where the theme has one.
  std::vector<ContrastLine> lines;
  bool allPass = true;
};

ContrastCheck CheckContrast(const TextColors& colors, double minimum = kBodyTextContrast);

}  // namespace readability
