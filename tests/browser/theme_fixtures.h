// Theme files of several formats written from sixteen colours, for the
// browser's tests: only the sixteen colours, no name and no specials, so
// a file shows by its file name and two files of one palette are one theme.
#pragma once
#include <array>
#include <cstdio>
#include <string>

#include "color/rgb.h"
#include "support/temp_dir.h"

namespace browser_testing {

using Palette = std::array<std::array<int, 3>, 16>;  // 8-bit, ANSI order

// Sixteen colours that differ from those of every other seed below 65,536
// (colour 15 holds the seed). Colour 0 is dark for an even seed and light
// for an odd one.
inline Palette Colours(int seed) {
  Palette p{};
  for (int n = 0; n < 16; ++n)
    for (int c = 0; c < 3; ++c) p[n][c] = (seed * 37 + n * 23 + c * 71 + 11) % 200 + 20;
  const int ground = seed % 2 ? 0xf0 : 0x12;
  p[0] = {ground, ground, ground - 2};
  p[15] = {seed & 0xff, (seed >> 8) & 0xff, 0x80};
  return p;
}

inline std::string Hex(const std::array<int, 3>& c, const char* prefix = "") {
  char text[16];
  std::snprintf(text, sizeof text, "%s%02x%02x%02x", prefix, c[0], c[1], c[2]);
  return text;
}

inline std::string Foot(const Palette& p) {
  std::string text = "[colors]\n";
  for (int n = 0; n < 16; ++n) text += (n < 8 ? "regular" : "bright") + std::to_string(n % 8) + "=" + Hex(p[n]) + "\n";
  return text;
}

inline std::string Kitty(const Palette& p) {
  std::string text;
  for (int n = 0; n < 16; ++n) text += "color" + std::to_string(n) + " " + Hex(p[n], "#") + "\n";
  return text;
}

inline std::string Xresources(const Palette& p) {
  std::string text;
  for (int n = 0; n < 16; ++n) text += "*color" + std::to_string(n) + ": " + Hex(p[n], "#") + "\n";
  return text;
}

inline std::string Tilix(const Palette& p) {
  std::string text = "{\n  \"palette\": [";
  for (int n = 0; n < 16; ++n) text += std::string(n ? ", " : "") + "\"" + Hex(p[n], "#") + "\"";
  return text + "]\n}\n";
}

// The colour as the browser reads it from these files.
inline color::Rgb Exact(const std::array<int, 3>& c) {
  return color::FromChannels(static_cast<unsigned>(c[0]), static_cast<unsigned>(c[1]), static_cast<unsigned>(c[2]), 8);
}

}  // namespace browser_testing
