// What the checks stand a theme on, and that a fix touches only what the
// theme sets.
#include "startup/readable_theme.h"

#include <gtest/gtest.h>

#include "readability/contrast_fix.h"

namespace {

color::Rgb Gray(unsigned v) { return color::FromChannels(v, v, v, 8); }

TEST(ReadableTheme, TheGroundIsTheBackgroundElseColourZeroElseNone) {
  color::Theme theme;
  theme.colors[1] = Gray(200);
  EXPECT_FALSE(ReadableThemeOf(theme)) << "nothing to stand on";

  theme.colors[0] = Gray(10);
  auto readable = ReadableThemeOf(theme);
  ASSERT_TRUE(readable);
  EXPECT_FALSE(readable->onBackground);
  EXPECT_EQ(readability::Ground(readable->colors), Gray(10));

  theme[color::Special::Background] = Gray(30);
  readable = ReadableThemeOf(theme);
  ASSERT_TRUE(readable);
  EXPECT_TRUE(readable->onBackground);
  EXPECT_EQ(readability::Ground(readable->colors), Gray(30));
  EXPECT_TRUE(readable->present[0] && readable->present[1]);
  EXPECT_FALSE(readable->present[2]);
  EXPECT_FALSE(readable->present[readability::kForegroundSlot]);
}

// Colours the theme leaves out stand on the ground as fillers, so the fix
// would move them: those changes are dropped, and they stay left out.
TEST(ReadableTheme, AFixChangesOnlyTheColoursTheThemeSets) {
  color::Theme theme;
  theme[color::Special::Background] = Gray(20);
  theme[color::Special::Foreground] = Gray(40);
  theme.colors[0] = Gray(20);
  theme.colors[1] = color::FromChannels(120, 10, 10, 8);
  theme.colors[2] = color::FromChannels(30, 220, 30, 8);
  const auto readable = ReadableThemeOf(theme);
  ASSERT_TRUE(readable);
  readability::ContrastFix fix = readability::FixContrast(readable->colors, 4.5);
  ASSERT_GT(fix.changes.size(), 2u) << "the fillers fail too";
  color::Theme fixed = theme;
  TakeFix(fix, *readable, fixed);
  ASSERT_EQ(fix.changes.size(), 2u);
  EXPECT_EQ(fix.changes[0].slot, 1);
  EXPECT_EQ(fix.changes[1].slot, readability::kForegroundSlot);
  EXPECT_EQ(fixed.colors[1], fix.changes[0].after);
  EXPECT_EQ(fixed[color::Special::Foreground], fix.changes[1].after);
  EXPECT_EQ(fixed.colors[2], theme.colors[2]) << "it passed";
  for (size_t n = 3; n < 16; ++n) EXPECT_FALSE(fixed.colors[n]) << n;
  EXPECT_EQ(fixed[color::Special::Background], theme[color::Special::Background]);
  EXPECT_EQ(fixed.colors[0], theme.colors[0]);
}

}  // namespace
