// Which chromatic colours a dichromat loses: pairs apart to normal vision
// that come together once simulated.
#include <gtest/gtest.h>

#include <algorithm>

#include "readability/confusion_check.h"

namespace {

using readability::ConfusedPair;
using readability::Deficiency;

// Runs FindConfusedPairs on one fixed palette of sixteen colours and checks which pairs it reports
// for each deficiency, their two distances, their order and the effect of the threshold argument.
// Pairs come back as palette indices with the smaller first, and the lookup helper relies on that.
color::Rgb Hex(unsigned rgb) { return color::FromChannels(rgb >> 16, (rgb >> 8) & 0xff, rgb & 0xff, 8); }

// Red and a dark green that a protan viewer confuses (but not a deutan),
// the rest spread round the hues, colour 9 red's identical twin.
std::array<color::Rgb, 16> Palette() {
  const unsigned colours[16] = {0x000000, 0xd03030, 0x206030, 0xe0c000, 0x3050ff, 0xc040c0, 0x00c0c0, 0xc0c0c0,
                                0x606060, 0xd03030, 0x70ff70, 0xffff80, 0x80a0ff, 0xff80ff, 0x80ffff, 0xffffff};
  std::array<color::Rgb, 16> palette;
  for (std::size_t i = 0; i < 16; ++i) palette[i] = Hex(colours[i]);
  return palette;
}

// Matches in the given order only: a pair stored as 1, 2 is not found by asking for 2, 1, so
// callers must pass the smaller index first for a false result to mean anything.
bool Has(const std::vector<ConfusedPair>& pairs, int first, int second) {
  return std::any_of(pairs.begin(), pairs.end(),
                     [&](const ConfusedPair& p) { return p.first == first && p.second == second; });
}

TEST(ConfusionCheck, FindsThePairTheViewerConfusesAndNotAnotherViewer) {
  const auto protan = readability::FindConfusedPairs(Palette(), Deficiency::Protan);
  EXPECT_TRUE(Has(protan, 1, 2));
  // Colour 9 has the same value as colour 1, so it lies just as far from colour 2; the index order
  // turns the pair into 2, 9.
  EXPECT_TRUE(Has(protan, 2, 9)) << "red's twin is confused with the green too";
  EXPECT_FALSE(Has(readability::FindConfusedPairs(Palette(), Deficiency::Deutan), 1, 2));
  EXPECT_FALSE(Has(readability::FindConfusedPairs(Palette(), Deficiency::Tritan), 1, 2));
}

TEST(ConfusionCheck, GivesBothDistancesAndOnlyPairsNormalVisionTellsApart) {
  for (const Deficiency d : {Deficiency::Protan, Deficiency::Deutan, Deficiency::Tritan})
    for (const auto& pair : readability::FindConfusedPairs(Palette(), d)) {
      // The two bounds meet without overlap: a distance exactly at the threshold counts as apart,
      // not as confused.
      EXPECT_LT(pair.seen, readability::kConfusionThreshold);
      EXPECT_GE(pair.normal, readability::kConfusionThreshold);
      EXPECT_FALSE(pair.first == 1 && pair.second == 9) << "identical colours are nobody's finding";
    }
}

TEST(ConfusionCheck, LooksOnlyAtTheChromaticColoursInOrder) {
  const auto pairs = readability::FindConfusedPairs(Palette(), Deficiency::Deutan, 40);
  // Without this an empty result would pass the loop below unchecked.
  ASSERT_FALSE(pairs.empty());
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    // Leaves out 0, 7, 8 and 15, which hold black, two grays and white in this palette.
    for (const int n : {pairs[i].first, pairs[i].second}) EXPECT_TRUE((n >= 1 && n <= 6) || (n >= 9 && n <= 14)) << n;
    EXPECT_LT(pairs[i].first, pairs[i].second);
    // The comparison is strict, so it rules out a repeated pair as well as a misplaced one; the
    // first pair has no predecessor to compare.
    if (i > 0) {
      EXPECT_TRUE(pairs[i - 1].first < pairs[i].first ||
                  (pairs[i - 1].first == pairs[i].first && pairs[i - 1].second < pairs[i].second));
    }
  }
}

TEST(ConfusionCheck, TheThresholdIsHonoured) {
  // No distance is below 0, so a zero threshold can confuse nothing.
  EXPECT_TRUE(readability::FindConfusedPairs(Palette(), Deficiency::Protan, 0).empty());
  const auto strict = readability::FindConfusedPairs(Palette(), Deficiency::Protan, 2);
  const auto loose = readability::FindConfusedPairs(Palette(), Deficiency::Protan, 20);
  EXPECT_LT(strict.size(), loose.size());
}

}  // namespace
