// iTerm2's colour spaces: sRGB taken as it is, Calibrated (also when the key
// is missing) and P3 converted to sRGB, checked against littleCMS.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>
#include <string>

#include "formats/color_spaces.h"
#include "formats/format_table.h"

namespace {

using color::Rgb;
using formats::ColorSpace;

// Repeats one colour in all sixteen Ansi entries. colorSpaceLine goes in between the components,
// so it must be a whole key and value ending in a newline, or empty to leave the key out.
// std::to_string keeps six decimals, which is exact for inputs such as 0.125.
std::string Plist(const std::string& colorSpaceLine, double r, double g, double b) {
  std::string out = "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n<dict>\n";
  for (int n = 0; n < 16; ++n) {
    out += "<key>Ansi " + std::to_string(n) + " Color</key>\n<dict>\n";
    out += "<key>Blue Component</key><real>" + std::to_string(b) + "</real>\n";
    out += colorSpaceLine;
    out += "<key>Green Component</key><real>" + std::to_string(g) + "</real>\n";
    out += "<key>Red Component</key><real>" + std::to_string(r) + "</real>\n</dict>\n";
  }
  return out + "</dict>\n</plist>\n";
}

// EXPECT_TRUE does not stop the test on failure, so an unset colour becomes -1 in each channel,
// which no expected value here matches, instead of an empty optional being read.
Rgb ReadFirst(const std::string& content) {
  color::Theme theme;
  formats::ReadError error;
  EXPECT_TRUE(formats::ReadTheme(*formats::FindFormat("iterm2"), content, {}, theme, error)) << error.what;
  return theme.colors[0].value_or(Rgb{-1, -1, -1});
}

// Linear light to the sRGB curve: a straight segment near zero, a power law above it.
double Encode(double linear) {
  return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

TEST(Iterm2ColorSpaces, SrgbIsTakenAsItIs) {
  const Rgb c = ReadFirst(Plist("<key>Color Space</key><string>sRGB</string>\n", 0.5, 0.25, 0.125));
  EXPECT_DOUBLE_EQ(c.red, 0.5);
  EXPECT_DOUBLE_EQ(c.green, 0.25);
  EXPECT_DOUBLE_EQ(c.blue, 0.125);
}

TEST(Iterm2ColorSpaces, CalibratedGrayIsGammaOnePointEightNotSrgb) {
  // Both spaces have D65 white, so a gray stays gray; only the curve differs.
  for (const std::string& line : {std::string("<key>Color Space</key><string>Calibrated</string>\n"), std::string()}) {
    const Rgb c = ReadFirst(Plist(line, 0.5, 0.5, 0.5));
    // Decode with gamma 1.8, then encode for sRGB: 0.5 becomes about 0.287 linear, then about
    // 0.572.
    const double expected = Encode(std::pow(0.5, 1.8));
    EXPECT_NEAR(c.red, expected, 1e-6) << (line.empty() ? "no Color Space key" : "Calibrated");
    EXPECT_NEAR(c.green, expected, 1e-6);
    EXPECT_NEAR(c.blue, expected, 1e-6);
    // The expected shift is about 0.072, so a reader that ignored the space and returned 0.5 would
    // fail here.
    EXPECT_GT(std::fabs(c.red - 0.5), 0.05) << "not read as if it were sRGB";
  }
}

TEST(Iterm2ColorSpaces, AnUnknownColourSpaceIsRefused) {
  color::Theme theme;
  formats::ReadError error;
  EXPECT_FALSE(formats::ReadTheme(*formats::FindFormat("iterm2"),
                                  Plist("<key>Color Space</key><string>CMYK</string>\n", 0, 0, 0), {}, theme, error));
  // The message must quote the offending name, not merely report a failure.
  EXPECT_NE(error.what.find("\"CMYK\" is not sRGB, Calibrated or P3"), std::string::npos) << error.what;
}

// The same conversion by littleCMS: a profile from the space's primaries,
// white and curve, into its built-in sRGB.
class LittleCms {
 public:
  explicit LittleCms(ColorSpace space) {
    const cmsCIExyY white = {0.3127, 0.3290, 1.0};
    cmsCIExyYTRIPLE primaries;
    cmsToneCurve* curve;
    if (space == ColorSpace::DisplayP3) {
      primaries = {{0.680, 0.320, 1.0}, {0.265, 0.690, 1.0}, {0.150, 0.060, 1.0}};
      // Parameters g, a, b, c, d of littleCMS type 4: (a*x + b)^g from d upwards, c*x below. This
      // decodes to linear light, the inverse of Encode; 0.04045 / 12.92 is its 0.0031308
      // threshold.
      const double srgbCurve[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
      curve = cmsBuildParametricToneCurve(nullptr, 4, srgbCurve);
    } else {
      primaries = {{0.625, 0.340, 1.0}, {0.280, 0.595, 1.0}, {0.155, 0.070, 1.0}};
      curve = cmsBuildGamma(nullptr, 1.8);
    }
    cmsToneCurve* curves[3] = {curve, curve, curve};
    source_ = cmsCreateRGBProfile(&white, &primaries, curves);
    // The curve can go once the profile is built; it is one object shared by the three channels,
    // so it is freed once.
    cmsFreeToneCurve(curve);
    target_ = cmsCreate_sRGBProfile();
    // Doubles in and out, with channels from 0 to 1, so no rounding to integer steps blurs the
    // comparison.
    transform_ = cmsCreateTransform(source_, TYPE_RGB_DBL, target_, TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC,
                                    cmsFLAGS_NOCACHE);
  }
  ~LittleCms() {
    cmsDeleteTransform(transform_);
    cmsCloseProfile(source_);
    cmsCloseProfile(target_);
  }
  Rgb Convert(const Rgb& in) const {
    const double src[3] = {in.red, in.green, in.blue};
    double out[3];
    cmsDoTransform(transform_, src, out, 1);
    // Results in doubles can fall outside 0 to 1 for colours sRGB cannot hold.
    auto clip = [](double v) { return v < 0 ? 0.0 : v > 1 ? 1.0 : v; };
    return {clip(out[0]), clip(out[1]), clip(out[2])};
  }

 private:
  cmsHPROFILE source_, target_;
  cmsHTRANSFORM transform_;
};

TEST(Iterm2ColorSpaces, CalibratedAndP3AgreeWithLittleCms) {
  for (ColorSpace space : {ColorSpace::Calibrated, ColorSpace::DisplayP3}) {
    const LittleCms reference(space);
    // In gamut of both, so clipping plays no part.
    for (const Rgb& in : {Rgb{0.8, 0.3, 0.2}, Rgb{0.2, 0.6, 0.4}, Rgb{0.3, 0.35, 0.7}, Rgb{0.9, 0.85, 0.6},
                          Rgb{0.05, 0.1, 0.08}, Rgb{0.5, 0.5, 0.5}}) {
      // Calls the conversion directly, so the plist reader has no part in this comparison.
      const Rgb ours = formats::ToSrgb(space, in);
      const Rgb theirs = reference.Convert(in);
      // 0.002 is about half an 8-bit step (1/255 is about 0.0039).
      EXPECT_NEAR(ours.red, theirs.red, 0.002) << in.red << "," << in.green << "," << in.blue;
      EXPECT_NEAR(ours.green, theirs.green, 0.002) << in.red << "," << in.green << "," << in.blue;
      EXPECT_NEAR(ours.blue, theirs.blue, 0.002) << in.red << "," << in.green << "," << in.blue;
    }
  }
}

// In linear sRGB, full P3 red is about 1.22, -0.04, -0.02, so each channel is clipped on its own
// to 1, 0, 0.
TEST(Iterm2ColorSpaces, P3RedOutsideSrgbIsClippedToItsRed) {
  const Rgb c = ReadFirst(Plist("<key>Color Space</key><string>P3</string>\n", 1, 0, 0));
  EXPECT_DOUBLE_EQ(c.red, 1.0);
  EXPECT_DOUBLE_EQ(c.green, 0.0);
  EXPECT_DOUBLE_EQ(c.blue, 0.0);
}

}  // namespace
