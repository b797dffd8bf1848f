// What --check prints and what --fix says it changed, as text: lines of at
// most 79 columns, outside text (a theme's name) through term::VisibleText.
#pragma once
#include <string>
#include <vector>

#include "color/theme.h"
#include "readability/confusion_check.h"
#include "readability/contrast_check.h"
#include "readability/contrast_fix.h"
#include "startup/readable_theme.h"

// "4.48": two decimals, rounded down, so that a ratio short of a minimum
// never shows as reaching it (4.4999 is "4.49", not "4.50").
std::string RatioText(double ratio);
// "4.5", "7": the shortest decimal that reads back as the value.
std::string MinimumText(double minimum);
// "red", "bright black", "foreground".
std::string SlotName(int slot);
// "protan", "deutan", "tritan", "achromat".
const char* DeficiencyName(readability::Deficiency deficiency);

// The contrast table: a line for each of colours 1..15 and the foreground
// (where the theme has one), its ratio on the ground and, below the
// minimum, a mark; a colour the theme leaves out is said to be `absent`
// ("not in the theme"). Ends with how many fall short.
std::string ContrastTable(const color::Theme& theme, const ReadableTheme& readable,
                          const readability::ContrastCheck& check, double minimum, const char* absent);

// The pairs of chromatic colours a viewer with the deficiency cannot tell
// apart, a line each; or a line saying there are none. Only pairs of
// colours the theme sets.
std::string ConfusionText(readability::Deficiency deficiency, const std::vector<readability::ConfusedPair>& pairs);

// One line for a colour the fix changed: its old and new value and how far
// apart they are ("colour 8 (bright black) #4d4d4d -> #767676, CIEDE2000
// 17.2"), without a newline.
std::string ChangeText(const readability::ColorChange& change, double minimum);
