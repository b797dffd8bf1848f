// What the terminal driver asks to learn the RGB a colour number shows as,
// and the terminal's dynamic colours the program wants shown. The emulated
// VGA answers it: colour number -> palette register -> DAC.
#pragma once
#include <optional>

#include "color/color_index.h"
#include "color/rgb.h"
#include "color/theme.h"

namespace term {

class ColorResolver {
 public:
  virtual ~ColorResolver() = default;
  // vgaColor is a text attribute colour, 0..15 (VGA bit order: 1 blue, 4 red).
  virtual color::Rgb Resolve(int vgaColor) const = 0;
  // The colour the terminal's default foreground, background, cursor or
  // selection colour is to show; none: the terminal's own, as it had it.
  virtual std::optional<color::Rgb> ResolveSpecial(color::Special) const { return std::nullopt; }
};

}  // namespace term
