// Whether a theme is dark or light, and how readable its colours are on
// its background.
#pragma once
#include <optional>

#include "browser/theme_entry.h"
#include "color/theme.h"

// The ground text stands on: the background, else colour 0; none when the
// theme has neither.
std::optional<color::Rgb> GroundOf(const color::Theme& theme);

// Light when black text on the ground reads better than white text, that
// is above the relative luminance where both contrast alike; Unknown
// without a ground.
TThemeKind KindOf(const color::Theme& theme);

// The lowest WCAG 2 contrast ratio of colours 1-7 against the ground; none
// without a ground or without those colours.
std::optional<double> LowestContrast(const color::Theme& theme);

const char* KindName(TThemeKind kind);
