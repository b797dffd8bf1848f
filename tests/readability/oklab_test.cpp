// OKLab against Björn Ottosson's own table of XYZ and OKLab pairs and the
// CSS Color 4 values of sRGB colours; OKLCH's angles; the gamut's edge.
#include <gtest/gtest.h>

#include <cmath>

#include "random_colors.h"
#include "readability/cielab.h"
#include "readability/oklab.h"

namespace {

using readability::LinearRgb;
using readability::Oklab;

// XYZ to linear sRGB by inverting LinearToXyz, read off unit colours.
LinearRgb XyzToLinear(const readability::Xyz& xyz) {
  double m[3][3];
  const LinearRgb units[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int j = 0; j < 3; ++j) {
    // The conversion is linear, so the image of unit colour j is column j of its matrix.
    const readability::Xyz column = readability::LinearToXyz(units[j]);
    m[0][j] = column.x;
    m[1][j] = column.y;
    m[2][j] = column.z;
  }
  // Expanded along the first row. It is not zero, because the three primaries are independent in
  // XYZ.
  const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                     m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                     m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  const double v[3] = {xyz.x, xyz.y, xyz.z};
  double out[3];
  for (int i = 0; i < 3; ++i) {  // Cramer's rule, column i replaced by v
    double a[3][3];
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) a[r][c] = c == i ? v[r] : m[r][c];
    out[i] = (a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
              a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0])) /
             det;
  }
  // Nothing is clipped: XYZ (1, 0, 0) comes out with red above 1 and green below 0.
  return {out[0], out[1], out[2]};
}

// LinearToOklab takes linear RGB, so each XYZ goes through XyzToLinear first. Three of the four
// rows lie outside sRGB, which also tests the cube root on negative input.
TEST(Oklab, MatchesOttossonsTableOfXyzPairs) {
  // bottosson.github.io/posts/oklab, "Table of example XYZ and Oklab pairs",
  // given to three decimals.
  struct Case {
    readability::Xyz xyz;
    Oklab lab;
  };
  const Case cases[] = {{{0.950, 1.000, 1.089}, {1.000, 0.000, 0.000}},
                        {{1.000, 0.000, 0.000}, {0.450, 1.236, -0.019}},
                        {{0.000, 1.000, 0.000}, {0.922, -0.671, 0.263}},
                        {{0.000, 0.000, 1.000}, {0.153, -1.415, -0.449}}};
  for (const auto& c : cases) {
    const Oklab lab = readability::LinearToOklab(XyzToLinear(c.xyz));
    // Rounding to three decimals can be off by 0.0005; the remaining 0.0001 is for small
    // differences between the matrices.
    EXPECT_NEAR(lab.lightness, c.lab.lightness, 0.0006) << c.xyz.x << " " << c.xyz.y << " " << c.xyz.z;
    EXPECT_NEAR(lab.a, c.lab.a, 0.0006) << c.xyz.x << " " << c.xyz.y << " " << c.xyz.z;
    EXPECT_NEAR(lab.b, c.lab.b, 0.0006) << c.xyz.x << " " << c.xyz.y << " " << c.xyz.z;
  }
}

// Starts from 8-bit colours, so the sRGB curve is part of what is tested, unlike in the table
// above.
TEST(Oklab, SrgbColoursHaveTheirCssColorFourValues) {
  struct Case {
    color::Rgb rgb;
    Oklab lab;
  };
  const Case cases[] = {
      {color::FromChannels(255, 255, 255, 8), {1.0, 0.0, 0.0}},
      {color::FromChannels(255, 0, 0, 8), {0.627955, 0.224863, 0.125846}},
      {color::FromChannels(0, 255, 0, 8), {0.866440, -0.233888, 0.179498}},
      {color::FromChannels(0, 0, 255, 8), {0.452014, -0.032457, -0.311528}},
      {color::FromChannels(0x76, 0x54, 0xcd, 8), {0.5443237, 0.0681665, -0.1656703}},
  };
  for (const auto& c : cases) {
    const Oklab lab = readability::LinearToOklab(readability::ToLinear(c.rgb));
    EXPECT_NEAR(lab.lightness, c.lab.lightness, 2e-5);
    EXPECT_NEAR(lab.a, c.lab.a, 2e-5);
    EXPECT_NEAR(lab.b, c.lab.b, 2e-5);
  }
}

// Equal channels have luminance y, as the luminance weights add up to 1. The step of 15 gives 18
// grays and lands on both 0 and 255. Hue is not checked, since it means nothing at a chroma near
// 0.
TEST(Oklab, GraysHaveNoChromaAndLightnessIsTheCubeRootOfLuminance) {
  for (int v = 0; v < 256; v += 15) {
    const double y = readability::DecodeEight(v);
    const readability::Oklch lch = readability::ToOklch(readability::LinearToOklab({y, y, y}));
    EXPECT_LT(lch.chroma, 1e-6) << v;
    EXPECT_NEAR(lch.lightness, std::cbrt(y), 1e-6) << v;
  }
}

// The way back goes through the polar form too, so an error in the angle or its quadrant would
// show as a different colour.
TEST(Oklab, ConvertsBackToTheSameColour) {
  for (const color::Rgb& rgb : RandomColors(300)) {
    const LinearRgb linear = readability::ToLinear(rgb);
    const readability::Oklch lch = readability::ToOklch(readability::LinearToOklab(linear));
    // Hue is kept in the half-open range from 0 to 360, so one angle has one value.
    ASSERT_GE(lch.hue, 0);
    ASSERT_LT(lch.hue, 360);
    // Ottosson's matrices each way are published to ten digits.
    const LinearRgb back = readability::OklabToLinear(readability::ToOklab(lch));
    EXPECT_NEAR(back.red, linear.red, 5e-7);
    EXPECT_NEAR(back.green, linear.green, 5e-7);
    EXPECT_NEAR(back.blue, linear.blue, 5e-7);
  }
}

// 10 and 350 are 340 degrees apart one way and 20 the other, and the smaller counts in either
// order. No distance exceeds 180.
TEST(Oklab, HueDistanceGoesTheShortWayRound) {
  EXPECT_DOUBLE_EQ(readability::HueDistance(10, 350), 20);
  EXPECT_DOUBLE_EQ(readability::HueDistance(350, 10), 20);
  EXPECT_DOUBLE_EQ(readability::HueDistance(90, 270), 180);
  EXPECT_DOUBLE_EQ(readability::HueDistance(45, 44), 1);
}

// Converts the OKLCH colour all the way to linear RGB and asks whether each channel is in range,
// without using GamutChroma, whose answers it judges.
bool Inside(double lightness, double chroma, double hue) {
  return readability::InGamut(readability::OklabToLinear(readability::ToOklab({lightness, chroma, hue})));
}

// Walks a grid of lightness and hue. The scan above the found chroma goes in small steps up to the
// one asked, because the gamut can end and begin again along a ray; testing one point just outside
// would miss that. It starts 2e-6 higher to leave room for the search's own precision, and does
// not run when found equals asked.
TEST(Oklab, GamutChromaIsTheNearestChromaInsideTheGamut) {
  for (double lightness = 0.05; lightness < 1; lightness += 0.05)
    for (double hue = 0; hue < 360; hue += 7.5)
      for (const double asked : {0.4, 0.2, 0.08}) {
        const double found = readability::GamutChroma(lightness, hue, asked);
        // The chroma is only ever reduced, never raised to fill the gamut.
        ASSERT_LE(found, asked);
        EXPECT_TRUE(Inside(lightness, found, hue)) << lightness << " " << hue << " " << asked;
        // Nothing inside between it and the chroma asked.
        for (double chroma = found + 2e-6; chroma <= asked; chroma += 0.0002)
          ASSERT_FALSE(Inside(lightness, chroma, hue)) << lightness << " " << hue << " " << chroma;
      }
}

TEST(Oklab, GamutChromaKeepsAColourInsideAndEndsAtBlackAndWhite) {
  // Exact equality: a chroma already inside is returned as it is, not as the near result of a
  // search.
  EXPECT_EQ(readability::GamutChroma(0.6, 40, 0.05), 0.05);
  // At lightness 0 and 1 the only colours are black and white, so no chroma is left at any hue.
  EXPECT_EQ(readability::GamutChroma(0.0, 40, 0.05), 0);
  EXPECT_EQ(readability::GamutChroma(1.0, 40, 0.05), 0);
  EXPECT_LT(readability::GamutChroma(0.99, 40, 0.05), 0.01);
}

TEST(Oklab, ARayCanLeaveTheGamutAndComeBack) {
  // At sRGB blue's lightness and hue the red channel dips below 0 from
  // chroma 0.266 on and is 0 again only at blue itself: a search that took
  // the gamut for convex there would keep colours outside it.
  const readability::Oklch blue = readability::ToOklch(readability::LinearToOklab({0, 0, 1}));
  EXPECT_TRUE(Inside(blue.lightness, 0.26, blue.hue));
  EXPECT_FALSE(Inside(blue.lightness, 0.29, blue.hue));
  // Blue's own chroma is about 0.313, so 0.3 falls in the gap before it and the answer has to be
  // the near edge, about 0.266.
  const double found = readability::GamutChroma(blue.lightness, blue.hue, 0.3);
  EXPECT_NEAR(found, 0.2656, 0.001);
  EXPECT_TRUE(Inside(blue.lightness, found, blue.hue));
}

// Red, green and magenta are corners of the RGB cube. Asking for 0.4, more than any sRGB colour
// has, must bring back the corner's own chroma. Blue's ray has the test above.
TEST(Oklab, APrimaryIsOnTheEdge) {
  for (const readability::LinearRgb primary :
       {readability::LinearRgb{1, 0, 0}, readability::LinearRgb{0, 1, 0}, readability::LinearRgb{1, 0, 1}}) {
    const readability::Oklch lch = readability::ToOklch(readability::LinearToOklab(primary));
    EXPECT_NEAR(readability::GamutChroma(lch.lightness, lch.hue, 0.4), lch.chroma, 1e-6);
  }
}

}  // namespace
