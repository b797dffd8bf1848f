// CIEDE2000 against the 34 test pairs Sharma, Wu and Dalal published with
// their implementation notes (2005), and against littleCMS's
// cmsCIE2000DeltaE on pairs of random colours.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <cstdio>
#include <string>

#include "random_colors.h"
#include "readability/ciede2000.h"

namespace {

// Checks readability::Ciede2000 in two ways: against a fixed table of published differences, in
// both argument orders and with a colour against itself, and against cmsCIE2000DeltaE on colours
// converted by SrgbToLab. Both implementations get the same Lab numbers, so the random tests
// compare the difference formula alone and not the conversion before it. One random test takes its
// colours two at a time and records the worst gap as a test property, in the three significant
// digits formatted here; the other makes each partner by a fixed small offset.
std::string Printed(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", v);
  return text;
}

using readability::Lab;

struct Pair {
  Lab first, second;
  double expected;  // to the four decimals the paper gives
};

// Table 1 of the paper, in its order: the hue angle's wrap, the mean hue
// on either side of 180 degrees, a neutral colour, the blue rotation.
const Pair kSharmaPairs[] = {
    {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
    {{50.0000, 3.1571, -77.2803}, {50.0000, 0.0000, -82.7485}, 2.8615},
    {{50.0000, 2.8361, -74.0200}, {50.0000, 0.0000, -82.7485}, 3.4412},
    {{50.0000, -1.3802, -84.2814}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -1.1848, -84.8006}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -0.9009, -85.5211}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
    {{50.0000, -1.0000, 2.0000}, {50.0000, 0.0000, 0.0000}, 2.3669},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0009}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0010}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0011}, 7.2195},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0012}, 7.2195},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0009, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0010, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0011, -2.4900}, 4.7461},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 0.0000, -2.5000}, 4.3065},
    {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
    {{50.0000, 2.5000, 0.0000}, {61.0000, -5.0000, 29.0000}, 22.8977},
    {{50.0000, 2.5000, 0.0000}, {56.0000, -27.0000, -3.0000}, 31.9030},
    {{50.0000, 2.5000, 0.0000}, {58.0000, 24.0000, 15.0000}, 19.4535},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.1736, 0.5854}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2972, 0.0000}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 1.8634, 0.5757}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2592, 0.3350}, 1.0000},
    {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
    {{61.2901, 3.7196, -5.3901}, {61.4292, 2.2480, -4.9620}, 1.8731},
    {{35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
    {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
    {{36.4612, 47.8580, 18.3852}, {36.2715, 50.5065, 21.2231}, 1.4146},
    {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
    {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
    {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
    {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
};
// A row lost or added in editing stops the build here, where the loops below would just run over
// fewer or more pairs.
static_assert(std::size(kSharmaPairs) == 34);

TEST(Ciede2000, GivesThePublishedDifferenceOfEverySharmaPair) {
  int n = 1;
  for (const auto& pair : kSharmaPairs) {
    // The tolerance is half a unit in the fourth decimal, so the result has to round to the
    // printed value: for 2.0425 it may lie between 2.04245 and 2.04255.
    EXPECT_NEAR(readability::Ciede2000(pair.first, pair.second), pair.expected, 0.00005) << "pair " << n;
    // The difference must not depend on argument order, so a hue wrap or mean hue handled for one
    // sign only shows up here.
    EXPECT_NEAR(readability::Ciede2000(pair.second, pair.first), pair.expected, 0.00005) << "pair " << n << " swapped";
    ++n;
  }
}

TEST(Ciede2000, AColourIsNothingFromItself) {
  // Exact equality is meant, with no tolerance; the table includes a neutral colour, which has no
  // hue to compare.
  for (const auto& pair : kSharmaPairs) EXPECT_EQ(readability::Ciede2000(pair.first, pair.first), 0);
}

TEST(Ciede2000, MatchesLittleCmsOnRandomColours) {
  const std::vector<color::Rgb> colors = RandomColors(600);
  double worst = 0;
  // Each colour is used in one pair only, and the bound i + 1 keeps colors[i + 1] in range even
  // for an odd or empty list.
  for (std::size_t i = 0; i + 1 < colors.size(); i += 2) {
    const Lab a = readability::SrgbToLab(colors[i]), b = readability::SrgbToLab(colors[i + 1]);
    const cmsCIELab la = {a.lightness, a.a, a.b}, lb = {b.lightness, b.a, b.b};
    // The three ones are the weights for lightness, chroma and hue; other values would scale the
    // terms and make the results incomparable.
    const double theirs = cmsCIE2000DeltaE(&la, &lb, 1, 1, 1);
    EXPECT_NEAR(readability::Ciede2000(a, b), theirs, 1e-6) << i;
    worst = std::max(worst, std::fabs(readability::Ciede2000(a, b) - theirs));
  }
  RecordProperty("worst_difference_from_littlecms", Printed(worst));
}

TEST(Ciede2000, MatchesLittleCmsOnNearNeighbours) {
  // Close pairs, the range a colour-vision check decides on.
  const std::vector<color::Rgb> colors = RandomColors(300);
  for (const color::Rgb& c : colors) {
    const Lab a = readability::SrgbToLab(c);
    // The shift is made in Lab, a plain distance of about 2.6 (the root of 2.25 + 4 + 0.49), so b
    // need not be a colour sRGB can show.
    const Lab b = {a.lightness + 1.5, a.a - 2, a.b + 0.7};
    const cmsCIELab la = {a.lightness, a.a, a.b}, lb = {b.lightness, b.a, b.b};
    EXPECT_NEAR(readability::Ciede2000(a, b), cmsCIE2000DeltaE(&la, &lb, 1, 1, 1), 1e-6);
  }
}

}  // namespace
