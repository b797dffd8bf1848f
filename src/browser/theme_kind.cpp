#include "browser/theme_kind.h"

#include <cmath>

namespace {

// Where black and white text contrast alike with a ground:
// (L + 0.05) / 0.05 = 1.05 / (L + 0.05).
const double kEvenLuminance = std::sqrt(1.05 * 0.05) - 0.05;

// The relative luminance of WCAG 2.
double RelativeLuminance(const color::Rgb& c) {
  const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
}

}  // namespace

std::optional<color::Rgb> GroundOf(const color::Theme& theme) {
  if (const auto& background = theme[color::Special::Background]) return background;
  return theme.colors[0];
}

TThemeKind KindOf(const color::Theme& theme) {
  const auto ground = GroundOf(theme);
  if (!ground) return TThemeKind::Unknown;
  return RelativeLuminance(*ground) > kEvenLuminance ? TThemeKind::Light : TThemeKind::Dark;
}

std::optional<double> LowestContrast(const color::Theme&) {
  // Waits for the readability layer's contrast ratio.
  return std::nullopt;
}

const char* KindName(TThemeKind kind) {
  switch (kind) {
    case TThemeKind::Dark: return "dark";
    case TThemeKind::Light: return "light";
    case TThemeKind::Unknown: break;
  }
  return "";
}
