/*
 * Finds the palette pairs that stay apart in normal vision but fall below the threshold once the
 * colour deficiency is simulated, by measuring each pair in both views.
 */
#include "readability/confusion_check.h"

#include "readability/ciede2000.h"

namespace readability {

namespace {

// Indices 0, 7, 8 and 15 are left out: black, white and the greys.
constexpr std::array<int, 12> kChromatic = {1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14};

}  // namespace

std::vector<ConfusedPair> FindConfusedPairs(const std::array<color::Rgb, 16>& palette, Deficiency deficiency,
                                            double threshold) {
  std::array<Lab, kChromatic.size()> seen, normal;
  for (std::size_t i = 0; i < kChromatic.size(); ++i) {
    const LinearRgb linear = ToLinear(palette[static_cast<std::size_t>(kChromatic[i])]);
    seen[i] = XyzToLab(LinearToXyz(Simulate(linear, deficiency)));
    normal[i] = XyzToLab(LinearToXyz(linear));
  }
  std::vector<ConfusedPair> pairs;
  // Starting j after i takes each of the 66 pairs once, lower index first.
  for (std::size_t i = 0; i < kChromatic.size(); ++i)
    for (std::size_t j = i + 1; j < kChromatic.size(); ++j) {
      const double distance = Ciede2000(seen[i], seen[j]);
      if (distance >= threshold) continue;
      const double normalDistance = Ciede2000(normal[i], normal[j]);
      // With a threshold of 10, distances of 4 simulated and 30 normal are reported; 4 and 6 are
      // not, as that pair is close for everyone.
      if (normalDistance >= threshold) pairs.push_back({kChromatic[i], kChromatic[j], distance, normalDistance});
    }
  return pairs;
}

}  // namespace readability
