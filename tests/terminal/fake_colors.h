// Sixteen colours a test sets at will, in place of the VGA's DAC.
#pragma once
#include <array>

#include "terminal/color_resolver.h"

namespace term::testing {

// They start as the standard VGA colours.
class FakeColors : public ColorResolver {
 public:
  Rgb8 Resolve(int vgaColor) const override { return rgb[static_cast<size_t>(vgaColor)]; }
  std::array<Rgb8, 16> rgb = {{{0x00, 0x00, 0x00},
                               {0x00, 0x00, 0xAA},
                               {0x00, 0xAA, 0x00},
                               {0x00, 0xAA, 0xAA},
                               {0xAA, 0x00, 0x00},
                               {0xAA, 0x00, 0xAA},
                               {0xAA, 0x55, 0x00},
                               {0xAA, 0xAA, 0xAA},
                               {0x55, 0x55, 0x55},
                               {0x55, 0x55, 0xFF},
                               {0x55, 0xFF, 0x55},
                               {0x55, 0xFF, 0xFF},
                               {0xFF, 0x55, 0x55},
                               {0xFF, 0x55, 0xFF},
                               {0xFF, 0xFF, 0x55},
                               {0xFF, 0xFF, 0xFF}}};
};

}  // namespace term::testing
