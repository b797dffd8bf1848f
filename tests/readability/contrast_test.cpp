// WCAG 2's contrast ratio on literal colours whose ratios are well known.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "readability/contrast.h"

namespace {

color::Rgb Hex(unsigned rgb) { return color::FromChannels(rgb >> 16, (rgb >> 8) & 0xff, rgb & 0xff, 8); }

double Ratio(unsigned a, unsigned b) {
  return readability::ContrastRatio(readability::RelativeLuminance(Hex(a)), readability::RelativeLuminance(Hex(b)));
}

TEST(Contrast, LiteralPairsHaveTheirPublishedRatios) {
  struct Case {
    unsigned text, ground;
    double ratio;  // to two decimals
  };
  const Case cases[] = {
      {0x000000, 0xffffff, 21.00},  // the most there is
      {0xffffff, 0xffffff, 1.00},   // a colour on itself
      {0x777777, 0xffffff, 4.48},   // just fails body text
      {0x767676, 0xffffff, 4.54},   // the lightest gray that passes on white
      {0x595959, 0xffffff, 7.00},   // the enhanced level
      {0xff0000, 0xffffff, 4.00},   // pure red
      {0x0000ff, 0xffffff, 8.59},   // pure blue
      {0x00ff00, 0x000000, 15.30},  // pure green on black
      {0x808080, 0x000000, 5.32},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(Ratio(c.text, c.ground), c.ratio, 0.005) << std::hex << c.text << " on " << c.ground;
    EXPECT_EQ(Ratio(c.text, c.ground), Ratio(c.ground, c.text)) << "either order";
  }
}

TEST(Contrast, LuminanceRunsFromBlackToWhite) {
  EXPECT_EQ(readability::RelativeLuminance(Hex(0x000000)), 0);
  EXPECT_NEAR(readability::RelativeLuminance(Hex(0xffffff)), 1, 1e-15);
  EXPECT_NEAR(readability::RelativeLuminance(Hex(0xff0000)), 0.2126, 1e-15);
  EXPECT_NEAR(readability::RelativeLuminance(Hex(0x00ff00)), 0.7152, 1e-15);
  EXPECT_NEAR(readability::RelativeLuminance(Hex(0x0000ff)), 0.0722, 1e-15);
}

TEST(Contrast, BodyTextNeedsFourAndAHalf) {
  EXPECT_LT(Ratio(0x777777, 0xffffff), readability::kBodyTextContrast);
  EXPECT_GE(Ratio(0x767676, 0xffffff), readability::kBodyTextContrast);
}

}  // namespace
