// A theme as the readability checks measure it: its text colours and the
// ground they stand on. The one place that decides what the ground is and
// what a colour the theme does not set means.
#pragma once
#include <bitset>
#include <optional>

#include "color/theme.h"
#include "readability/contrast_fix.h"
#include "readability/text_colors.h"

struct ReadableTheme {
  readability::TextColors colors;
  // The slots the theme sets (0..15 and readability::kForegroundSlot). A
  // colour it leaves out is the terminal's own, which no file tells: its
  // slot holds the ground and is neither checked nor fixed.
  std::bitset<readability::kForegroundSlot + 1> present;
  // The ground is the theme's background; else its colour 0.
  bool onBackground = false;
};

// The theme's colours on its background, or on colour 0 where it has
// none; nothing where it has neither.
std::optional<ReadableTheme> ReadableThemeOf(const color::Theme& theme);

// The fix's changes of colours the theme sets, made in theme; the changes
// of the slots it leaves out are dropped from fix.
void TakeFix(readability::ContrastFix& fix, const ReadableTheme& readable, color::Theme& theme);
