// The colour-vision simulation against Machado, Oliveira and Fernandes'
// published matrices for severity 1.0, and what a dichromat's and an
// achromat's view must be whatever the matrices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "random_colors.h"
#include "readability/ciede2000.h"
#include "readability/contrast.h"
#include "readability/vision_simulation.h"

namespace {

using readability::Deficiency;
using readability::LinearRgb;

struct Published {
  Deficiency deficiency;
  double m[3][3];
};

// Table 3 of Machado et al. (2009), the row for severity 1.0 of each.
const Published kMachado[] = {
    {Deficiency::Protan,
     {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}},
    {Deficiency::Deutan,
     {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}},
    {Deficiency::Tritan,
     {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}},
};

color::Rgb Hex(unsigned rgb) { return color::FromChannels(rgb >> 16, (rgb >> 8) & 0xff, rgb & 0xff, 8); }

// The matrix applied by hand: decode, multiply, clip, encode.
color::Rgb ThroughMatrix(const double (&m)[3][3], const color::Rgb& rgb) {
  const double in[3] = {readability::DecodeSrgb(rgb.red), readability::DecodeSrgb(rgb.green),
                        readability::DecodeSrgb(rgb.blue)};
  double out[3];
  for (int i = 0; i < 3; ++i)
    out[i] = readability::EncodeSrgb(std::clamp(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2], 0.0, 1.0));
  return {out[0], out[1], out[2]};
}

double Distance(const color::Rgb& a, const color::Rgb& b) {
  return readability::Ciede2000(readability::SrgbToLab(a), readability::SrgbToLab(b));
}

TEST(VisionSimulation, IsThePublishedMatrixOnLinearRgbClippedToTheGamut) {
  // Primaries (whose simulation leaves the gamut and is clipped), grays
  // and theme colours.
  const unsigned colours[] = {0xff0000, 0x00ff00, 0x0000ff, 0xffff00, 0xff00ff, 0x00ffff, 0xffffff, 0x000000,
                              0x808080, 0xff5555, 0x50fa7b, 0xbd93f9, 0xdc322f, 0x859900, 0x268bd2, 0x2aa198};
  for (const auto& published : kMachado)
    for (const unsigned hex : colours) {
      const color::Rgb expected = ThroughMatrix(published.m, Hex(hex));
      const color::Rgb seen = readability::Simulate(Hex(hex), published.deficiency);
      EXPECT_NEAR(seen.red, expected.red, 1e-12) << std::hex << hex;
      EXPECT_NEAR(seen.green, expected.green, 1e-12) << std::hex << hex;
      EXPECT_NEAR(seen.blue, expected.blue, 1e-12) << std::hex << hex;
    }
}

TEST(VisionSimulation, EverySimulatedColourIsInTheGamut) {
  for (const color::Rgb& rgb : RandomColors(300))
    for (const Deficiency d : {Deficiency::Protan, Deficiency::Deutan, Deficiency::Tritan, Deficiency::Achromat}) {
      const color::Rgb seen = readability::Simulate(rgb, d);
      for (const double channel : {seen.red, seen.green, seen.blue}) {
        ASSERT_GE(channel, 0);
        ASSERT_LE(channel, 1);
      }
    }
  // Pure blue has a negative red through the protan matrix: clipped to 0.
  EXPECT_EQ(readability::Simulate(Hex(0x0000ff), Deficiency::Protan).red, 0);
}

TEST(VisionSimulation, GraysLookTheSameToEveryViewer) {
  for (unsigned v = 0; v < 256; v += 17)
    for (const Deficiency d : {Deficiency::Protan, Deficiency::Deutan, Deficiency::Tritan, Deficiency::Achromat})
      EXPECT_LT(Distance(readability::Simulate(Hex(v * 0x010101), d), Hex(v * 0x010101)), 0.01) << v;
}

TEST(VisionSimulation, EachDichromatConfusesItsOwnPairOnly) {
  // Pairs far apart to normal vision on one dichromat's confusion line:
  // that viewer takes them for one colour, the other two do not.
  struct Case {
    Deficiency deficiency;
    unsigned first, second;
  };
  const Case cases[] = {
      {Deficiency::Protan, 0xd03030, 0x206030},  // red and a dark green
      {Deficiency::Deutan, 0xd03030, 0x6c8420},  // red and an olive green
      {Deficiency::Tritan, 0x3070c0, 0x088470},  // blue and a blue-green
  };
  for (const auto& c : cases) {
    ASSERT_GT(Distance(Hex(c.first), Hex(c.second)), 30);
    for (const Deficiency d : {Deficiency::Protan, Deficiency::Deutan, Deficiency::Tritan}) {
      const double seen = Distance(readability::Simulate(Hex(c.first), d), readability::Simulate(Hex(c.second), d));
      if (d == c.deficiency)
        EXPECT_LT(seen, 10) << std::hex << c.first << " " << c.second;
      else
        EXPECT_GT(seen, 15) << std::hex << c.first << " " << c.second;
    }
  }
}

TEST(VisionSimulation, AnAchromatSeesTheLuminanceAsAGray) {
  for (const color::Rgb& rgb : RandomColors(100)) {
    const color::Rgb seen = readability::Simulate(rgb, Deficiency::Achromat);
    EXPECT_DOUBLE_EQ(seen.red, seen.green);
    EXPECT_DOUBLE_EQ(seen.green, seen.blue);
    EXPECT_NEAR(readability::RelativeLuminance(seen), readability::RelativeLuminance(rgb), 1e-12);
  }
}

}  // namespace
