// What the terminal driver asks to learn the RGB a colour number shows as.
// The emulated VGA answers it: colour number -> palette register -> DAC.
#pragma once

#include "color/color_index.h"
#include "color/rgb.h"

namespace term {

class ColorResolver {
 public:
  virtual ~ColorResolver() = default;
  // vgaColor is a text attribute colour, 0..15 (VGA bit order: 1 blue, 4 red).
  virtual color::Rgb Resolve(int vgaColor) const = 0;
};

}  // namespace term
