// The contrast fix on a table of small themes, each property checked on
// its own: every checked colour passes, only its lightness moved, passing
// colours and the ground untouched, and no step less would have passed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "readability/ciede2000.h"
#include "readability/contrast_check.h"
#include "readability/contrast_fix.h"
#include "readability/oklab.h"

namespace {

using readability::ContrastFix;
using readability::kForegroundSlot;
using readability::Oklch;
using readability::TextColors;

color::Rgb Hex(unsigned rgb) { return color::FromChannels(rgb >> 16, (rgb >> 8) & 0xff, rgb & 0xff, 8); }

Oklch LchOf(const color::Rgb& rgb) {
  return readability::ToOklch(readability::LinearToOklab(readability::ToLinear(rgb)));
}

double Luminance(const color::Rgb& rgb) { return readability::RelativeLuminance(rgb); }

bool Passes(const color::Rgb& rgb, const color::Rgb& ground, double minimum) {
  return readability::ContrastRatio(Luminance(rgb), Luminance(ground)) >= minimum;
}

struct Fixture {
  std::string name;
  TextColors colors;
};

TextColors Theme(const std::array<unsigned, 16>& palette, std::optional<unsigned> foreground,
                 std::optional<unsigned> background) {
  TextColors t;
  for (std::size_t i = 0; i < 16; ++i) t.palette[i] = Hex(palette[i]);
  if (foreground) t.foreground = Hex(*foreground);
  if (background) t.background = Hex(*background);
  return t;
}

std::vector<Fixture> Fixtures() {
  std::vector<Fixture> fixtures = {
      // A dark theme: colour 1 and the foreground at 1.0:1 (the ground's
      // own bluish black), dark blue and black below the ground, grays.
      {"dark", Theme({0x1e1e2e, 0x1e1e2e, 0xa6e3a1, 0xf9e2af, 0x0000aa, 0xb4005a, 0x008080, 0xbac2de, 0x45475a,
                      0xf38ba8, 0x40a02b, 0xdf8e1d, 0x1e66f5, 0xc000c0, 0x179299, 0x000000},
                     0x1e1e2e, 0x1e1e2e)},
      // A light theme in Solarized's colours: most accents fail on base3,
      // colour 8 is the ground itself.
      {"light", Theme({0xeee8d5, 0xdc322f, 0x859900, 0xb58900, 0x268bd2, 0xd33682, 0x2aa198, 0x93a1a1, 0xfdf6e3,
                       0xcb4b16, 0x586e75, 0x657b83, 0x839496, 0x6c71c4, 0x93a1a1, 0xfdf6e3},
                      0x657b83, 0xfdf6e3)},
      // No background: colour 0 is the ground, and is itself never moved.
      {"colour zero", Theme({0x002b36, 0xdc322f, 0x859900, 0xb58900, 0x268bd2, 0xd33682, 0x2aa198, 0xeee8d5, 0x002b36,
                             0xcb4b16, 0x586e75, 0x657b83, 0x839496, 0x6c71c4, 0x93a1a1, 0xfdf6e3},
                            std::nullopt, std::nullopt)},
      // Everything the ground's colour, at 1.0:1: a blue that must go
      // lighter, and saturated primaries near the gamut's corners.
      {"all one", Theme({0x336699, 0x336699, 0x336699, 0x336699, 0x336699, 0x336699, 0x336699, 0x336699, 0x336699,
                         0xff0000, 0x00ff00, 0xffff00, 0x0000ff, 0xff00ff, 0x00ffff, 0x336699},
                        0x336699, 0x336699)},
      // A mid-gray ground on which white fails: every colour must go darker.
      {"mid gray", Theme({0x777777, 0xff8080, 0x80ff80, 0xffff80, 0x8080ff, 0xff80ff, 0x80ffff, 0xffffff, 0x666666,
                          0xffc0c0, 0xc0ffc0, 0xffffc0, 0xc0c0ff, 0xffc0ff, 0xc0ffff, 0xeeeeee},
                         0xdddddd, 0x777777)},
      // Near-grays with a faint tint, whose hue 8 bits hold only coarsely.
      {"tinted grays", Theme({0x101010, 0x202122, 0x303132, 0x403f41, 0x424244, 0x505152, 0x5f6060, 0x606162, 0x707172,
                              0x2a2a2b, 0x3a3b3a, 0x4b4a4a, 0x404142, 0x363737, 0x616060, 0x1d1e1f},
                             0x2f3031, 0x101010)},
  };
  // Exact colours of 16 bits a channel, as some formats hold them.
  TextColors exact = Theme({0x000000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, std::nullopt, 0x000000);
  for (std::size_t i = 1; i < 16; ++i)
    exact.palette[i] = color::FromChannels(3000 * i, 65535 - 2000 * i, 1000 * i * i % 65536, 16);
  fixtures.push_back({"sixteen bits", exact});
  return fixtures;
}

const double kMinimums[] = {3, readability::kBodyTextContrast, 7};

bool CanReach(const color::Rgb& ground, double minimum) {
  return Passes(Hex(0xffffff), ground, minimum) || Passes(Hex(0x000000), ground, minimum);
}

class ContrastFixTest : public testing::TestWithParam<double> {};

TEST_P(ContrastFixTest, EveryCheckedColourPassesAfterwards) {
  for (const auto& f : Fixtures()) {
    const ContrastFix fix = readability::FixContrast(f.colors, GetParam());
    const bool reachable = CanReach(readability::Ground(f.colors), GetParam());
    EXPECT_EQ(readability::CheckContrast(fix.colors, GetParam()).allPass, reachable) << f.name;
    for (const auto& change : fix.changes) EXPECT_EQ(change.reachesMinimum, reachable) << f.name;
  }
}

TEST_P(ContrastFixTest, PassingColoursColourZeroAndTheGroundStayExactly) {
  for (const auto& f : Fixtures()) {
    const ContrastFix fix = readability::FixContrast(f.colors, GetParam());
    EXPECT_EQ(fix.colors.palette[0], f.colors.palette[0]) << f.name;
    EXPECT_EQ(fix.colors.background, f.colors.background) << f.name;
    EXPECT_EQ(fix.colors.foreground.has_value(), f.colors.foreground.has_value()) << f.name;
    const auto before = readability::CheckContrast(f.colors, GetParam());
    std::size_t next = 0;
    for (const auto& line : before.lines) {
      const bool changed = next < fix.changes.size() && fix.changes[next].slot == line.slot;
      EXPECT_EQ(changed, !line.passes) << f.name << " slot " << line.slot;
      if (changed) {
        EXPECT_EQ(fix.changes[next].before, readability::InSlot(f.colors, line.slot));
        EXPECT_EQ(fix.changes[next].after, readability::InSlot(fix.colors, line.slot));
        ++next;
      } else {
        EXPECT_EQ(readability::InSlot(fix.colors, line.slot), readability::InSlot(f.colors, line.slot))
            << f.name << " slot " << line.slot;
      }
    }
    EXPECT_EQ(next, fix.changes.size()) << f.name << ": changes in slot order, one a failing colour";
  }
}

TEST_P(ContrastFixTest, AChangedColourIsEightBitsAwayFromTheGroundAsTheGroundAsks) {
  for (const auto& f : Fixtures()) {
    const color::Rgb& ground = readability::Ground(f.colors);
    const bool lighter =
        readability::ContrastRatio(1, Luminance(ground)) >= readability::ContrastRatio(0, Luminance(ground));
    for (const auto& change : readability::FixContrast(f.colors, GetParam()).changes) {
      for (const double channel : {change.after.red, change.after.green, change.after.blue})
        EXPECT_EQ(channel * 255, std::round(channel * 255)) << f.name << " slot " << change.slot;
      const double from = LchOf(change.before).lightness, to = LchOf(change.after).lightness;
      EXPECT_EQ(to > from, lighter) << f.name << " slot " << change.slot << ": lighter on a dark ground";
      EXPECT_DOUBLE_EQ(change.distance, readability::Ciede2000(readability::SrgbToLab(change.before),
                                                               readability::SrgbToLab(change.after)));
    }
  }
}

TEST_P(ContrastFixTest, OnlyLightnessMovesHueWithinTwoDegreesChromaWhereTheGamutEnds) {
  for (const auto& f : Fixtures())
    for (const auto& change : readability::FixContrast(f.colors, GetParam()).changes) {
      if (!change.reachesMinimum) continue;
      const std::string where = f.name + " slot " + std::to_string(change.slot);
      const Oklch before = LchOf(change.before), after = LchOf(change.after);
      EXPECT_TRUE(readability::KeepsHueAndChroma(change.before, change.after)) << where;
      if (before.chroma < readability::kGrayChroma) {
        EXPECT_TRUE(change.after.red == change.after.green && change.after.green == change.after.blue)
            << where << ": a gray stays gray";
        continue;
      }
      const double edge = readability::GamutChroma(after.lightness, before.hue, before.chroma);
      if (edge >= readability::kGrayChroma) {
        EXPECT_LE(readability::HueDistance(after.hue, before.hue), readability::kHueTolerance) << where;
      }
      EXPECT_LE(after.chroma, before.chroma + 0.005) << where;
      EXPECT_GE(after.chroma, edge - 0.005) << where << ": chroma lowered only to the gamut's edge";
    }
}

// How much less than the change made some 8-bit colour in the box of
// `reach` units round it changes the lightness while passing and keeping
// hue and chroma; 0 where none does (every channel when reach is 255).
double BestImprovement(const readability::ColorChange& change, const color::Rgb& ground, double minimum, int reach) {
  const double from = LchOf(change.before).lightness;
  const double moved = std::fabs(LchOf(change.after).lightness - from);
  const double groundLuminance = Luminance(ground);
  // Most colours fail on luminance alone: sifted here before the exact
  // check, which a whole cube of them would make slow.
  const double lightest = (groundLuminance + 0.05) / minimum - 0.05;
  const double darkest = minimum * (groundLuminance + 0.05) - 0.05;
  double linear[256];
  for (int i = 0; i < 256; ++i) linear[i] = readability::DecodeEight(i);
  const int v[3] = {static_cast<int>(color::ToEight(change.after.red)),
                    static_cast<int>(color::ToEight(change.after.green)),
                    static_cast<int>(color::ToEight(change.after.blue))};
  double best = 0;
  for (int r = std::max(0, v[0] - reach); r <= std::min(255, v[0] + reach); ++r)
    for (int g = std::max(0, v[1] - reach); g <= std::min(255, v[1] + reach); ++g)
      for (int b = std::max(0, v[2] - reach); b <= std::min(255, v[2] + reach); ++b) {
        const double y = 0.2126 * linear[r] + 0.7152 * linear[g] + 0.0722 * linear[b];
        if (y > lightest + 1e-9 && y < darkest - 1e-9) continue;
        const readability::LinearRgb colour = {linear[r], linear[g], linear[b]};
        if (readability::ContrastRatio(readability::RelativeLuminance(colour), groundLuminance) < minimum) continue;
        const double improvement =
            moved - std::fabs(readability::ToOklch(readability::LinearToOklab(colour)).lightness - from);
        if (improvement <= best) continue;
        if (readability::KeepsHueAndChroma(change.before, color::FromChannels(r, g, b, 8))) best = improvement;
      }
  return best;
}

// Less than a third of the OKLCH lightness between two 8-bit grays at
// mid-lightness (0.0033): colours further off than one step may use the
// slack 8 bits leave in hue and chroma to gain a little, not a step.
constexpr double kLessThanAStep = 0.001;

TEST_P(ContrastFixTest, OneStepLessWouldFail) {
  for (const auto& f : Fixtures())
    for (const auto& change : readability::FixContrast(f.colors, GetParam()).changes) {
      if (!change.reachesMinimum) continue;
      const std::string where = f.name + " slot " + std::to_string(change.slot);
      // No neighbour one step away on any channels changes less and passes,
      EXPECT_EQ(BestImprovement(change, readability::Ground(f.colors), GetParam(), 1), 0) << where;
      // and none further off changes less by as much as a step would.
      EXPECT_LT(BestImprovement(change, readability::Ground(f.colors), GetParam(), 10), kLessThanAStep) << where;
    }
}

TEST(ContrastFix, NoEightBitColourAtAllChangesLessByAStep) {
  // Every 8-bit colour tried, on mid grounds where few pass (which keeps
  // it quick): a blue lightened to near white, where the gamut lowers its
  // chroma, an orange darkened to near black, and a light green that must
  // go to black on a mid gray because no darker colour keeps its hue.
  struct Case {
    unsigned colour, ground;
  };
  const Case cases[] = {{0x3050c0, 0x6b6b6b}, {0xe0a020, 0x7c7c7c}, {0xc0ffc0, 0x777777}};
  for (const auto& c : cases) {
    TextColors theme;
    theme.palette.fill(readability::RelativeLuminance(Hex(c.ground)) < 0.18 ? Hex(0xffffff) : Hex(0x000000));
    theme.palette[0] = Hex(c.ground);
    theme.palette[1] = Hex(c.colour);
    const ContrastFix fix = readability::FixContrast(theme);
    ASSERT_EQ(fix.changes.size(), 1u);
    EXPECT_LT(BestImprovement(fix.changes[0], Hex(c.ground), readability::kBodyTextContrast, 255), kLessThanAStep)
        << std::hex << c.colour << " on " << c.ground;
  }
  TextColors green;
  green.palette.fill(Hex(0x777777));
  green.palette[1] = Hex(0xc0ffc0);
  EXPECT_EQ(readability::FixContrast(green).colors.palette[1], Hex(0x000000));
}

TEST_P(ContrastFixTest, FixingAFixedThemeChangesNothing) {
  for (const auto& f : Fixtures()) {
    const ContrastFix once = readability::FixContrast(f.colors, GetParam());
    if (!CanReach(readability::Ground(f.colors), GetParam())) continue;
    EXPECT_TRUE(readability::FixContrast(once.colors, GetParam()).changes.empty()) << f.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Minimums, ContrastFixTest, testing::ValuesIn(kMinimums));

TEST(ContrastFix, GraysFindTheKnownNearestPassingGray) {
  // #777777 on white is 4.48:1, #767676 4.54:1; #747474 on black 4.49:1,
  // #757575 4.56:1.
  TextColors onWhite = Theme({0xffffff, 0x777777, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0x777777, 0xffffff);
  const ContrastFix fix = readability::FixContrast(onWhite);
  EXPECT_EQ(fix.colors.palette[1], Hex(0x767676));
  EXPECT_EQ(*fix.colors.foreground, Hex(0x767676));
  TextColors onBlack = Theme({0x000000, 0x747474, 0xffffff, 0xffffff, 0xffffff, 0xffffff, 0xffffff, 0xffffff, 0xffffff,
                              0xffffff, 0xffffff, 0xffffff, 0xffffff, 0xffffff, 0xffffff, 0xffffff},
                             std::nullopt, std::nullopt);
  const ContrastFix black = readability::FixContrast(onBlack);
  ASSERT_EQ(black.changes.size(), 1u);
  EXPECT_EQ(black.changes[0].slot, 1);
  EXPECT_EQ(black.colors.palette[1], Hex(0x757575));
  EXPECT_GT(black.changes[0].distance, 0.3);
  EXPECT_LT(black.changes[0].distance, 0.6);
}

TEST(ContrastFix, WhereNoLightnessReachesTheMinimumTheColourGoesAsFarAsItCan) {
  // On #777777 white gives 4.48:1 and black 4.68:1: 7:1 is out of reach.
  const TextColors theme = Theme({0x777777, 0x808080, 0x707070, 0x808080, 0x808080, 0x808080, 0x808080, 0x808080,
                                  0x808080, 0x808080, 0x808080, 0x808080, 0x808080, 0x808080, 0x808080, 0x808080},
                                 std::nullopt, 0x777777);
  const ContrastFix fix = readability::FixContrast(theme, 7);
  ASSERT_EQ(fix.changes.size(), 15u);
  for (const auto& change : fix.changes) {
    EXPECT_FALSE(change.reachesMinimum);
    EXPECT_EQ(change.after, Hex(0x000000));
  }
}

TEST(ContrastFix, KeepsHueAndChromaIsTheRuleAsStated) {
  const color::Rgb orange = Hex(0xd08030);
  const Oklch lch = LchOf(orange);
  const auto at = [&](double lightness, double chroma, double hue) {
    return readability::FromLinear(readability::OklabToLinear(readability::ToOklab({lightness, chroma, hue})));
  };
  struct Case {
    std::string what;
    color::Rgb before, after;
    bool keeps;
  };
  const Case cases[] = {
      {"itself", orange, orange, true},
      {"lighter, same hue and chroma", orange, at(lch.lightness + 0.1, lch.chroma, lch.hue), true},
      {"hue 1.5 degrees round", orange, at(lch.lightness, lch.chroma, lch.hue + 1.5), true},
      {"hue 3 degrees round", orange, at(lch.lightness, lch.chroma, lch.hue - 3), false},
      {"chroma 0.02 lower", orange, at(lch.lightness, lch.chroma - 0.02, lch.hue), false},
      {"chroma 0.02 higher", orange, at(lch.lightness, lch.chroma + 0.02, lch.hue), false},
      {"near white, as much chroma as the gamut has", orange,
       at(0.97, readability::GamutChroma(0.97, lch.hue, lch.chroma), lch.hue), true},
      {"white", orange, Hex(0xffffff), true},
      {"a gray lighter", Hex(0x555555), Hex(0x999999), true},
      {"a gray tinted", Hex(0x555555), Hex(0x99999b), false},
  };
  for (const auto& c : cases) EXPECT_EQ(readability::KeepsHueAndChroma(c.before, c.after), c.keeps) << c.what;
}

}  // namespace
