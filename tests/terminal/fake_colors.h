// Sixteen colours a test sets at will, in place of the VGA's DAC.
#pragma once
#include <array>
#include <optional>

#include "support/rgb8.h"
#include "terminal/color_resolver.h"

namespace term::testing {

// They start as the standard VGA colours.
class FakeColors : public ColorResolver {
 public:
  color::Rgb Resolve(int vgaColor) const override { return rgb[static_cast<size_t>(vgaColor)]; }
  std::optional<color::Rgb> ResolveSpecial(color::Special s) const override { return specials[static_cast<size_t>(s)]; }
  // The same at the 8 bits it goes out with.
  testing_support::Rgb8 Eight(int vgaColor) const { return testing_support::EightOf(Resolve(vgaColor)); }
  void Set(int vgaColor, testing_support::Rgb8 c) { rgb[static_cast<size_t>(vgaColor)] = testing_support::RgbOf(c); }

  std::array<color::Rgb, 16> rgb = [] {
    constexpr testing_support::Rgb8 kStandard[16] = {
        {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
        {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
        {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
        {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};
    std::array<color::Rgb, 16> standard;
    for (size_t k = 0; k < 16; ++k) standard[k] = testing_support::RgbOf(kStandard[k]);
    return standard;
  }();
  // None: the terminal's own.
  std::array<std::optional<color::Rgb>, color::kSpecialCount> specials{};
};

}  // namespace term::testing
