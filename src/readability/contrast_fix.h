// Bringing a theme's text colours to a minimum contrast against its
// ground by changing their OKLCH lightness alone: hue kept within 2
// degrees, chroma lowered only where the gamut ends. Each colour goes
// lighter on a dark ground (one white stands out on more than black),
// darker on a light one, and as little as reaches the minimum: no 8-bit
// colour one step away on any channels passes with a smaller change.
// Colours that pass, colour 0 and the ground stay exactly as they were;
// a changed colour is an 8-bit value.
#pragma once
#include <vector>

#include "readability/contrast.h"
#include "readability/text_colors.h"

namespace readability {

inline constexpr double kHueTolerance = 2;  // degrees
// Below this OKLCH chroma a colour has no hue to keep: it is gray, and a
// gray stays gray (every 8-bit colour but the grays has 0.001 or more).
// Also where the gamut leaves no more chroma at a fixed colour's lightness.
inline constexpr double kGrayChroma = 0.0005;

struct ColorChange {
  int slot = 0;  // 1..15, or kForegroundSlot
  color::Rgb before, after;
  double distance = 0;  // CIEDE2000 between the two
  // False where no lightness reaches the minimum on this ground (above
  // about 4.58:1 some grounds allow none): the colour is then as far from
  // the ground as it can be, white or black.
  bool reachesMinimum = true;
};

struct ContrastFix {
  TextColors colors;
  std::vector<ColorChange> changes;  // in slot order
};

// The minimum is a ratio from 1 to 21.
ContrastFix FixContrast(const TextColors& colors, double minimum = kBodyTextContrast);

// Whether `after` is `before` with only its lightness changed, as nearly as
// 8-bit values allow: its OKLCH hue within kHueTolerance of the one before
// and its chroma within 0.005 of the one before, or of the most the gamut
// has at the new lightness where that is less. A gray must stay gray, and
// where the gamut leaves less than kGrayChroma the hue is not asked.
bool KeepsHueAndChroma(const color::Rgb& before, const color::Rgb& after);

}  // namespace readability
