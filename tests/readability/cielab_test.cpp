// sRGB to XYZ and CIELAB (D65) against littleCMS on random colours: its
// built-in sRGB profile to XYZ (in its D50 connection space, adapted back
// to D65 by the Bradford transform it used), then its XYZ to Lab.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <cstdio>
#include <string>

#include "random_colors.h"
#include "readability/cielab.h"

namespace {

// Compares the sRGB to XYZ and Lab conversions with littleCMS on random colours, then pins white,
// black and the three primaries to fixed values. The wrapper class supplies littleCMS's XYZ under
// D65, which the random test compares with ours and passes on to cmsXYZ2Lab for an end-to-end Lab
// comparison. It then gives our own XYZ to both Lab steps, so that a gap in XYZ cannot be mistaken
// for one in Lab; this is why that last comparison can be held to 1e-9. The worst gaps are
// recorded as test properties.
std::string Printed(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", v);
  return text;
}

using readability::kD65;

// Owns one transform handle from constructor to destructor. Copying is deleted because two copies
// would each delete the same handle.
class LittleCmsSrgbToXyz {
 public:
  LittleCmsSrgbToXyz() {
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE xyz = cmsCreateXYZProfile();
    // Doubles on both sides avoid rounding to integer channels, and the flags turn off the pixel
    // cache and the optimizations that could trade precision for speed.
    transform_ = cmsCreateTransform(srgb, TYPE_RGB_DBL, xyz, TYPE_XYZ_DBL, INTENT_RELATIVE_COLORIMETRIC,
                                    cmsFLAGS_NOCACHE | cmsFLAGS_NOOPTIMIZE);
    // The profiles are needed only to build the transform and can be closed before it is used.
    cmsCloseProfile(srgb);
    cmsCloseProfile(xyz);
  }
  ~LittleCmsSrgbToXyz() { cmsDeleteTransform(transform_); }
  LittleCmsSrgbToXyz(const LittleCmsSrgbToXyz&) = delete;
  LittleCmsSrgbToXyz& operator=(const LittleCmsSrgbToXyz&) = delete;

  // The constructor reports no failure itself, so this must be checked before UnderD65, which uses
  // the handle as it is.
  bool Ready() const { return transform_ != nullptr; }

  cmsCIEXYZ UnderD65(const color::Rgb& rgb) const {
    const double in[3] = {rgb.red, rgb.green, rgb.blue};
    cmsCIEXYZ d50, d65;
    cmsDoTransform(transform_, in, &d50, 1);
    const cmsCIEXYZ white = {kD65.x, kD65.y, kD65.z};
    // The source white comes before the target white in the arguments; swapped, the colour would
    // be adapted away from D65.
    cmsAdaptToIlluminant(&d65, cmsD50_XYZ(), &white, &d50);
    return d65;
  }

 private:
  cmsHTRANSFORM transform_ = nullptr;
};

TEST(Cielab, XyzAndLabMatchLittleCmsOnRandomColours) {
  const LittleCmsSrgbToXyz lcms;
  // An assertion that ends the test, since the loop would otherwise run on a null transform.
  ASSERT_TRUE(lcms.Ready());
  const cmsCIEXYZ white = {kD65.x, kD65.y, kD65.z};
  double worstXyz = 0, worstLab = 0;
  for (const color::Rgb& rgb : RandomColors(400)) {
    const cmsCIEXYZ theirXyz = lcms.UnderD65(rgb);
    const readability::Xyz ourXyz = readability::LinearToXyz(readability::ToLinear(rgb));
    EXPECT_NEAR(ourXyz.x, theirXyz.X, 1e-5);
    EXPECT_NEAR(ourXyz.y, theirXyz.Y, 1e-5);
    EXPECT_NEAR(ourXyz.z, theirXyz.Z, 1e-5);
    worstXyz = std::max({worstXyz, std::fabs(ourXyz.x - theirXyz.X), std::fabs(ourXyz.y - theirXyz.Y),
                         std::fabs(ourXyz.z - theirXyz.Z)});

    cmsCIELab theirLab;
    // The white must be the one the XYZ was adapted to, or neutral colours would come out tinted.
    cmsXYZ2Lab(&white, &theirLab, &theirXyz);
    const readability::Lab ourLab = readability::SrgbToLab(rgb);
    EXPECT_NEAR(ourLab.lightness, theirLab.L, 0.001);
    EXPECT_NEAR(ourLab.a, theirLab.a, 0.001);
    EXPECT_NEAR(ourLab.b, theirLab.b, 0.001);
    worstLab = std::max({worstLab, std::fabs(ourLab.lightness - theirLab.L), std::fabs(ourLab.a - theirLab.a),
                         std::fabs(ourLab.b - theirLab.b)});

    // The Lab step alone, on the same XYZ, agrees to rounding.
    const cmsCIEXYZ same = {ourXyz.x, ourXyz.y, ourXyz.z};
    cmsCIELab theirs;
    cmsXYZ2Lab(&white, &theirs, &same);
    const readability::Lab ours = readability::XyzToLab(ourXyz);
    EXPECT_NEAR(ours.lightness, theirs.L, 1e-9);
    EXPECT_NEAR(ours.a, theirs.a, 1e-9);
    EXPECT_NEAR(ours.b, theirs.b, 1e-9);
  }
  RecordProperty("worst_xyz_difference", Printed(worstXyz));
  RecordProperty("worst_lab_difference", Printed(worstLab));
}

TEST(Cielab, WhiteIsOneHundredAndNeutral) {
  const readability::Lab white = readability::SrgbToLab(color::FromChannels(255, 255, 255, 8));
  EXPECT_NEAR(white.lightness, 100, 1e-9);
  EXPECT_NEAR(white.a, 0, 1e-9);
  EXPECT_NEAR(white.b, 0, 1e-9);
  const readability::Lab black = readability::SrgbToLab(color::FromChannels(0, 0, 0, 8));
  EXPECT_EQ(black.lightness, 0);
}

TEST(Cielab, PrimariesHaveTheirKnownValues) {
  // sRGB red, green and blue under D65, as colour references print them.
  struct Case {
    unsigned r, g, b;
    readability::Lab lab;
  };
  const Case cases[] = {
      {255, 0, 0, {53.24, 80.09, 67.20}}, {0, 255, 0, {87.73, -86.18, 83.18}}, {0, 0, 255, {32.30, 79.19, -107.86}}};
  for (const auto& c : cases) {
    const readability::Lab lab = readability::SrgbToLab(color::FromChannels(c.r, c.g, c.b, 8));
    // The expected values have two decimals, so rounding alone can put them 0.005 off; 0.01 leaves
    // room for that.
    EXPECT_NEAR(lab.lightness, c.lab.lightness, 0.01);
    EXPECT_NEAR(lab.a, c.lab.a, 0.01);
    EXPECT_NEAR(lab.b, c.lab.b, 0.01);
  }
}

}  // namespace
