// Random 8-bit colours from a fixed seed, the same on every run and
// every standard library (mt19937's output is fixed by the standard).
#pragma once
#include <random>
#include <vector>

#include "color/rgb.h"

inline std::vector<color::Rgb> RandomColors(std::size_t count) {
  std::mt19937 random(20240611);
  std::vector<color::Rgb> colors;
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned r = random() % 256, g = random() % 256, b = random() % 256;
    colors.push_back(color::FromChannels(r, g, b, 8));
  }
  return colors;
}
