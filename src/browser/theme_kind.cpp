/*
 * Judges a theme by the relative luminance of its ground: KindOf sets the ground against black and
 * white, LowestContrast sets seven of the theme's colours against it.
 */
#include "browser/theme_kind.h"

#include <algorithm>

#include "readability/contrast.h"

std::optional<color::Rgb> GroundOf(const color::Theme& theme) {
  if (const auto& background = theme[color::Special::Background]) return background;
  return theme.colors[0];
}

TThemeKind KindOf(const color::Theme& theme) {
  const auto ground = GroundOf(theme);
  if (!ground) return TThemeKind::Unknown;
  const double luminance = readability::RelativeLuminance(*ground);
  // Black text reads better on it than white: a light theme.
  return readability::ContrastRatio(luminance, 0.0) > readability::ContrastRatio(luminance, 1.0) ? TThemeKind::Light
                                                                                                 : TThemeKind::Dark;
}

std::optional<double> LowestContrast(const color::Theme& theme) {
  const auto ground = GroundOf(theme);
  if (!ground) return std::nullopt;
  const double groundLuminance = readability::RelativeLuminance(*ground);
  std::optional<double> lowest;
  // Colour 0 is left out: where it is itself the ground, its ratio of 1 would hide the others. One
  // missing colour voids the whole result.
  for (size_t n = 1; n <= 7; ++n) {
    if (!theme.colors[n]) return std::nullopt;
    const double ratio = readability::ContrastRatio(readability::RelativeLuminance(*theme.colors[n]), groundLuminance);
    lowest = std::min(lowest.value_or(ratio), ratio);
  }
  return lowest;
}

const char* KindName(TThemeKind kind) {
  switch (kind) {
    case TThemeKind::Dark: return "dark";
    case TThemeKind::Light: return "light";
    case TThemeKind::Unknown: break;
  }
  return "";
}
