// Palettes for the format tests: random ones of a given channel width, and
// the comparison at a width.
#pragma once
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "formats/color_values.h"
#include "formats/format.h"

namespace formats_testing {

inline formats::ThemePalette RandomPalette(std::mt19937& random, int bits) {
  std::uniform_int_distribution<unsigned> value(0, (1u << bits) - 1);
  formats::ThemePalette palette;
  for (auto& c : palette) {
    const unsigned r = value(random), g = value(random), b = value(random);
    c = bits == 6 ? color::FromSix({static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)})
                  : color::FromChannels(r, g, b, bits);
  }
  return palette;
}

// "12: 0a/ff/03, ..." for the colours, at `bits` bits a channel.
inline std::string Describe(const formats::ThemePalette& palette, int bits) {
  std::string out;
  for (std::size_t n = 0; n < 16; ++n) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%zu: %x/%x/%x  ", n, color::ToBits(palette[n].red, bits),
                  color::ToBits(palette[n].green, bits), color::ToBits(palette[n].blue, bits));
    out += buf;
  }
  return out;
}

inline ::testing::AssertionResult SameAtBits(const formats::ThemePalette& a, const formats::ThemePalette& b, int bits) {
  for (std::size_t n = 0; n < 16; ++n) {
    const auto& x = a[n];
    const auto& y = b[n];
    if (color::ToBits(x.red, bits) != color::ToBits(y.red, bits) ||
        color::ToBits(x.green, bits) != color::ToBits(y.green, bits) ||
        color::ToBits(x.blue, bits) != color::ToBits(y.blue, bits))
      return ::testing::AssertionFailure() << "colour " << n << " differs at " << bits << " bits:\n  "
                                           << Describe(a, bits) << "\n  " << Describe(b, bits);
  }
  return ::testing::AssertionSuccess();
}

}  // namespace formats_testing
