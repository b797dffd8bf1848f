// The contrast check of a theme's text colours against its ground.
#include <gtest/gtest.h>

#include "readability/contrast_check.h"

namespace {

using readability::kForegroundSlot;
using readability::TextColors;

// Checks CheckContrast, which gives one line for each text colour, with its ratio to the ground
// and whether that passes, and one flag for the whole theme. Most tests start from the same light
// theme and alter a part of it, such as dropping the background or the foreground, to see which
// slots are checked and what they are measured against.
color::Rgb Hex(unsigned rgb) { return color::FromChannels(rgb >> 16, (rgb >> 8) & 0xff, rgb & 0xff, 8); }

// A light theme: black text on white, colour 3 the ground's own colour,
// colour 8 the gray that just fails and colour 9 the one that just passes.
TextColors LightTheme() {
  TextColors t;
  const unsigned palette[16] = {0x000000, 0x000000, 0x0000ff, 0xffffff, 0x000000, 0x000000, 0x000000, 0x000000,
                                0x777777, 0x767676, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000};
  for (int i = 0; i < 16; ++i) t.palette[static_cast<std::size_t>(i)] = Hex(palette[i]);
  t.foreground = Hex(0x333333);
  t.background = Hex(0xffffff);
  return t;
}

// Returns a reference into check.lines, so the check must outlive its use; a temporary check lasts
// only to the end of the full expression.
const readability::ContrastLine& Line(const readability::ContrastCheck& check, int slot) {
  for (const auto& line : check.lines)
    if (line.slot == slot) return line;
  // Static, so the reference stays valid after the return. The failure added next marks the test
  // as failed but lets it go on.
  static const readability::ContrastLine none{-1, 0, false};
  ADD_FAILURE() << "no line for slot " << slot;
  return none;
}

TEST(ContrastCheck, ChecksColoursOneToFifteenAndTheForegroundInOrder) {
  const auto check = readability::CheckContrast(LightTheme());
  // Fifteen palette colours and the foreground; asserted first because the lines below index up to
  // 15.
  ASSERT_EQ(check.lines.size(), 16u);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(check.lines[static_cast<std::size_t>(i)].slot, i + 1);
  EXPECT_EQ(check.lines[15].slot, kForegroundSlot);
}

TEST(ContrastCheck, GivesEachColoursRatioAndWhetherItPasses) {
  const auto check = readability::CheckContrast(LightTheme());
  // Black on white: (1 + 0.05) / (0 + 0.05) = 21.
  EXPECT_NEAR(Line(check, 1).ratio, 21, 1e-9);
  EXPECT_NEAR(Line(check, 2).ratio, 8.59, 0.005);
  EXPECT_DOUBLE_EQ(Line(check, 3).ratio, 1);  // the ground's own colour
  EXPECT_FALSE(Line(check, 3).passes);
  EXPECT_NEAR(Line(check, 8).ratio, 4.48, 0.005);
  EXPECT_FALSE(Line(check, 8).passes);
  EXPECT_TRUE(Line(check, 9).passes);
  EXPECT_NEAR(Line(check, kForegroundSlot).ratio, 12.63, 0.005);
  EXPECT_FALSE(check.allPass);
}

TEST(ContrastCheck, TheMinimumIsGivenAndCompareUnrounded) {
  const TextColors theme = LightTheme();
  // Index 7 is slot 8, because slot 0 has no line.
  const double gray = readability::CheckContrast(theme).lines[7].ratio;  // colour 8, 4.4776...
  EXPECT_TRUE(Line(readability::CheckContrast(theme, gray), 8).passes) << "a ratio equal to the minimum passes";
  // Both minimums would print as 4.48, so a comparison of rounded ratios would wrongly pass this
  // one.
  EXPECT_FALSE(Line(readability::CheckContrast(theme, gray + 1e-9), 8).passes);
  EXPECT_TRUE(Line(readability::CheckContrast(theme, 3), 8).passes);
}

TEST(ContrastCheck, ColourZeroIsTheGroundWhereTheThemeHasNone) {
  TextColors theme = LightTheme();
  theme.background.reset();
  theme.palette[0] = Hex(0x0000ff);
  const auto check = readability::CheckContrast(theme);
  EXPECT_DOUBLE_EQ(Line(check, 2).ratio, 1);  // blue on blue
  // White on blue gives the same 8.59 as blue on white above, as the ratio ignores which side is
  // lighter.
  EXPECT_NEAR(Line(check, 3).ratio, 8.59, 0.005);
  for (const auto& line : check.lines) EXPECT_NE(line.slot, 0) << "colour 0 is not text";
}

TEST(ContrastCheck, AThemeWithoutAForegroundChecksFifteen) {
  TextColors theme = LightTheme();
  theme.foreground.reset();
  EXPECT_EQ(readability::CheckContrast(theme).lines.size(), 15u);
}

TEST(ContrastCheck, AllPassWhenEveryLinePasses) {
  TextColors theme;
  theme.palette.fill(Hex(0xffffff));
  theme.palette[0] = Hex(0x000000);
  const auto check = readability::CheckContrast(theme);
  EXPECT_TRUE(check.allPass);
  for (const auto& line : check.lines) EXPECT_TRUE(line.passes);
  // This gray on black is only about 2.2:1, and one failing slot, here the last of the palette, is
  // enough to clear the flag.
  theme.palette[15] = Hex(0x444444);
  EXPECT_FALSE(readability::CheckContrast(theme).allPass);
}

}  // namespace
