// The text of --check and --fix: ratios never shown above what they are,
// the table's lines within 79 columns, a theme's name made visible.
#include "startup/readability_report.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "readability/contrast.h"

namespace {

// Takes a colour as 0xRRGGBB, one byte to a channel: 0x3a3a3a gives 58 three times. Bits above the
// low 24 are masked off.
color::Rgb Hex(unsigned v) { return color::FromChannels((v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff, 8); }

TEST(RatioText, RoundsDownToHundredths) {
  // 4.49999999 is the case that matters: rounded to nearest it would read 4.50 and seem to reach a
  // minimum of 4.5 that it misses. 4.5 itself must not slip to 4.49.
  const std::pair<double, const char*> cases[] = {{4.4999, "4.49"}, {4.5, "4.50"}, {4.49999999, "4.49"},
                                                  {4.509, "4.50"},  {1, "1.00"},   {21, "21.00"},
                                                  {6.999, "6.99"},  {3, "3.00"},   {12.345, "12.34"}};
  for (const auto& [ratio, text] : cases) EXPECT_EQ(RatioText(ratio), text) << ratio;
  // #777777 on white: 4.478..., shown 4.47 (below 4.5 whichever way it is rounded).
  const double gray = readability::ContrastRatio(readability::RelativeLuminance(Hex(0x777777)), 1.0);
  EXPECT_EQ(RatioText(gray), "4.47");
}

TEST(MinimumText, TheShortestDecimalThatReadsBack) {
  EXPECT_EQ(MinimumText(4.5), "4.5");
  EXPECT_EQ(MinimumText(7), "7");
  EXPECT_EQ(MinimumText(4.51), "4.51");
}

// A theme with colour 0 and no background, colour 3 left out, and a
// foreground: the ground is colour 0, colour 3 is said to be absent and
// counts for nothing.
TEST(ContrastTable, NamesTheGroundMarksWhatFailsAndSaysWhatIsAbsent) {
  color::Theme theme;
  // White on black gives (1 + 0.05) / (0 + 0.05) = 21 and #767676 gives 4.62, so both pass 4.5;
  // the only failures are colour 8 and the foreground, set below.
  for (size_t n = 0; n < 16; ++n) theme.colors[n] = Hex(n < 8 ? 0xffffff : 0x767676);
  theme.colors[0] = Hex(0x000000);
  theme.colors[3].reset();
  theme.colors[8] = Hex(0x3a3a3a);
  theme[color::Special::Foreground] = Hex(0x595959);
  const auto readable = ReadableThemeOf(theme);
  ASSERT_TRUE(readable);
  const auto check = readability::CheckContrast(readable->colors, 4.5);
  const std::string table = ContrastTable(theme, *readable, check, 4.5, "not in the theme");
  std::istringstream lines(table);
  std::vector<std::string> got;
  for (std::string line; std::getline(lines, line);) got.push_back(line);
  // One ground line, one heading, colours 1 to 15, the foreground and the count make 19. Colour 0
  // is the ground and has no row, so colour n stands at got[n + 1].
  ASSERT_EQ(got.size(), 19u) << table;
  EXPECT_EQ(got[0], "Contrast on colour 0, #000000, as there is no background.");
  EXPECT_EQ(got[1], "    colour           value      ratio");
  EXPECT_EQ(got[2], "  1 red              #ffffff   21.00");
  EXPECT_EQ(got[4], "  3 yellow           (not in the theme)");
  // The ratio is about 1.846, so rounding to nearest would show 1.85.
  EXPECT_EQ(got[9], "  8 bright black     #3a3a3a    1.84  below 4.5:1");
  EXPECT_EQ(got[10], "  9 bright red       #767676    4.62");
  EXPECT_EQ(got[17], "    foreground       #595959    2.99  below 4.5:1");
  // Fourteen colours, 1 to 15 without the absent 3, and the foreground make 15.
  EXPECT_EQ(got[18], "2 of 15 are below 4.5:1.");
}

TEST(ContrastTable, ANameFromAFileIsMadeVisibleAndCutToFit) {
  color::Theme theme;
  for (size_t n = 0; n < 16; ++n) theme.colors[n] = Hex(0xffffff);
  theme[color::Special::Background] = Hex(0x000000);
  // Printed raw, ESC ]4;1;... up to the BEL would make a terminal change its colour 1. The 100
  // letters push the name past one line.
  theme.name = "Dusk\x1b]4;1;rgb:ff/00/00\x07 " + std::string(100, 'x');
  const auto readable = ReadableThemeOf(theme);
  ASSERT_TRUE(readable);
  const std::string table =
      ContrastTable(theme, *readable, readability::CheckContrast(readable->colors, 7), 7, "not in the theme");
  EXPECT_EQ(table.find('\x1b'), std::string::npos);
  EXPECT_EQ(table.find('\x07'), std::string::npos);
  // rfind from position 0 matches at the start or not at all, so this asks that the table begins
  // with the name, its ESC and BEL spelt out.
  EXPECT_EQ(table.rfind("Dusk\\e]4;1;rgb:ff/00/00\\x07 xxx", 0), 0u) << table;
  std::istringstream lines(table);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
  EXPECT_NE(table.find("...\nContrast on the background #000000.\n"), std::string::npos) << table;
  // The theme sets all 16 colours but no foreground; 15 shows that colour 0 is not counted even
  // when the ground is the background.
  EXPECT_NE(table.find("\nAll 15 reach 7:1.\n"), std::string::npos) << table;
}

TEST(ConfusionText, APairALineAndNoneSaidSo) {
  const std::string none = ConfusionText(readability::Deficiency::Tritan, {});
  EXPECT_EQ(none, "A tritan viewer tells every pair of colours 1-6 and 9-14 apart.\n");
  // 9.99 shows as 9.9: below the threshold, never as reaching it.
  const std::string two = ConfusionText(readability::Deficiency::Deutan, {{1, 2, 3.04, 55.7}, {13, 14, 9.99, 46.7}});
  EXPECT_EQ(two, "A deutan viewer cannot tell 2 pairs apart (CIEDE2000 below 10):\n"
                 "   1 red            and  2 green            3.0 (with normal vision 55.7)\n"
                 "  13 bright magenta and 14 bright cyan      9.9 (with normal vision 46.7)\n");
}

TEST(ChangeText, OldAndNewValueAndTheirDistance) {
  EXPECT_EQ(ChangeText({8, Hex(0x4d4d4d), Hex(0x767676), 17.24, true}, 4.5),
            "colour 8 (bright black) #4d4d4d -> #767676, CIEDE2000 17.2");
  // A last field of false adds the clause on lightness, and this slot is named instead of
  // numbered.
  EXPECT_EQ(ChangeText({readability::kForegroundSlot, Hex(0x777777), Hex(0x000000), 40.0, false}, 21),
            "foreground #777777 -> #000000, CIEDE2000 40.0; no lightness reaches 21:1 on this background");
}

}  // namespace
