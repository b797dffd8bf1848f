// The colours of a theme that text is written in and stands on.
#pragma once
#include <array>
#include <optional>

#include "color/rgb.h"

namespace readability {

struct TextColors {
  std::array<color::Rgb, 16> palette{};  // ANSI order
  std::optional<color::Rgb> foreground;
  std::optional<color::Rgb> background;
};

// The number of the foreground beside the palette's 0..15.
inline constexpr int kForegroundSlot = 16;

// The ground the text stands on: the theme's background, colour 0 where
// it has none.
inline const color::Rgb& Ground(const TextColors& colors) {
  return colors.background ? *colors.background : colors.palette[0];
}

// The colour in a slot: 0..15 or kForegroundSlot (which must be present).
inline const color::Rgb& InSlot(const TextColors& colors, int slot) {
  return slot == kForegroundSlot ? *colors.foreground : colors.palette[static_cast<std::size_t>(slot)];
}
inline color::Rgb& InSlot(TextColors& colors, int slot) {
  return slot == kForegroundSlot ? *colors.foreground : colors.palette[static_cast<std::size_t>(slot)];
}

}  // namespace readability
