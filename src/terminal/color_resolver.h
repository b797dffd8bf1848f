// What the terminal driver asks to learn the RGB a colour number shows as.
// The emulated VGA answers it: colour number -> palette register -> DAC.
#pragma once
#include <cstdint>

#include "color/color_index.h"

namespace term {

struct Rgb8 {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

class ColorResolver {
 public:
  virtual ~ColorResolver() = default;
  // vgaColor is a text attribute colour, 0..15 (VGA bit order: 1 blue, 4 red).
  virtual Rgb8 Resolve(int vgaColor) const = 0;
};

}  // namespace term
