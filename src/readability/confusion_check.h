// Which chromatic colours of a palette (1..6 and 9..14) a viewer with a
// colour-vision deficiency cannot tell apart.
#pragma once
#include <array>
#include <vector>

#include "color/rgb.h"
#include "readability/vision_simulation.h"

namespace readability {

// CIEDE2000 below which two text colours are taken for the same.
inline constexpr double kConfusionThreshold = 10;

struct ConfusedPair {
  int first = 0, second = 0;  // colour numbers, first < second
  double seen = 0;            // CIEDE2000 as the viewer sees them
  double normal = 0;          // and with normal colour vision
};

// The pairs the viewer loses: closer than the threshold once simulated,
// though not with normal vision (two colours nobody can tell apart, such
// as a colour and its identical bright twin, are no finding about this
// viewer). In order of their colour numbers.
std::vector<ConfusedPair> FindConfusedPairs(const std::array<color::Rgb, 16>& palette, Deficiency deficiency,
                                            double threshold = kConfusionThreshold);

}  // namespace readability
