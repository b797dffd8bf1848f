// A colour as a terminal or a screenshot holds it: 8 bits a channel.
#pragma once
#include <cstdio>
#include <ostream>
#include <string>

#include "color/rgb.h"

namespace testing_support {

struct Rgb8 {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb8&) const = default;
};

// The bytes a colour goes out as.
inline Rgb8 EightOf(const color::Rgb& c) {
  return {color::ToEight(c.red), color::ToEight(c.green), color::ToEight(c.blue)};
}
inline color::Rgb RgbOf(Rgb8 c) {
  return color::FromChannels(static_cast<unsigned>(c.r), static_cast<unsigned>(c.g), static_cast<unsigned>(c.b), 8);
}

inline std::string Hex(Rgb8 c) {
  char text[8];
  std::snprintf(text, sizeof text, "%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

inline void PrintTo(const Rgb8& c, std::ostream* os) { *os << Hex(c); }

}  // namespace testing_support
