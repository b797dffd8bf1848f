// sRGB's curve: its published values, a round trip of every 8-bit value,
// the table of 8-bit values against the curve, and the gamut's edge.
#include <gtest/gtest.h>

#include "readability/srgb.h"

namespace {

using readability::DecodeSrgb;
using readability::EncodeSrgb;

TEST(Srgb, DecodesAsTheStandardSays) {
  struct Case {
    double encoded, linear;
  };
  // The linear piece up to 0.04045, the power above it.
  const Case cases[] = {{0, 0},
                        {0.03, 0.03 / 12.92},
                        {0.5, 0.21404114048223255},
                        {1, 1},
                        {128 / 255.0, 0.21586050011389926},
                        {0.02, 0.02 / 12.92}};
  for (const auto& c : cases) {
    EXPECT_NEAR(DecodeSrgb(c.encoded), c.linear, 1e-15) << c.encoded;
    EXPECT_NEAR(EncodeSrgb(c.linear), c.encoded, 1e-12) << c.encoded;
  }
}

TEST(Srgb, EveryEightBitValueComesBackAndTheTableIsTheCurve) {
  for (int v = 0; v < 256; ++v) {
    const double linear = DecodeSrgb(v / 255.0);
    EXPECT_EQ(readability::DecodeEight(v), linear) << v;
    EXPECT_EQ(color::ToBits(EncodeSrgb(linear), 8), static_cast<unsigned>(v));
  }
}

TEST(Srgb, KeepsTheSignOutsideTheGamut) {
  EXPECT_DOUBLE_EQ(DecodeSrgb(-0.5), -DecodeSrgb(0.5));
  EXPECT_DOUBLE_EQ(EncodeSrgb(DecodeSrgb(-0.3)), -0.3);
  EXPECT_DOUBLE_EQ(EncodeSrgb(DecodeSrgb(1.2)), 1.2);
}

TEST(Srgb, TheGamutIsZeroToOneAndClippingStaysInIt) {
  EXPECT_TRUE(readability::InGamut({0, 0.5, 1}));
  EXPECT_FALSE(readability::InGamut({-0.001, 0.5, 0.5}));
  EXPECT_FALSE(readability::InGamut({0.5, 1.001, 0.5}));
  const readability::LinearRgb clipped = readability::ClipToGamut({-0.2, 0.4, 1.7});
  EXPECT_EQ(clipped.red, 0);
  EXPECT_EQ(clipped.green, 0.4);
  EXPECT_EQ(clipped.blue, 1);
}

}  // namespace
