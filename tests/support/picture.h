// A screenshot as plain 8-bit RGB pixels, read from X's own dump format
// (what `xwd -root` writes) or from a binary PPM (what QEMU's screendump
// writes).
#pragma once
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "support/rgb8.h"

namespace testing_support {

struct Picture {
  int width = 0, height = 0;
  std::vector<Rgb8> pixels;  // row by row
  Rgb8 At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Only the dumps a 24-bit Xvfb makes (ZPixmap, 24 or 32 bits a pixel, 8
// bits a channel) are read; anything else is an error, not a guess. A
// DirectColor dump (the root once a GL client has run) maps each channel
// through its colour map.
inline Picture ParseXwd(const std::string& bytes, std::string* error) {
  const auto card = [&](size_t at, size_t size) {
    uint32_t v = 0;
    for (size_t i = 0; i < size; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  const auto field = [&](size_t n) { return card(n * 4, 4); };
  if (bytes.size() < 100) {
    *error = "xwd dump too short";
    return {};
  }
  const uint32_t headerSize = field(0), format = field(2), width = field(4), height = field(5), byteOrder = field(7),
                 bitsPerPixel = field(11), bytesPerLine = field(12), visualClass = field(13), colours = field(19);
  if (field(1) != 7 || format != 2 || (bitsPerPixel != 24 && bitsPerPixel != 32) || field(14) != 0xff0000 ||
      field(15) != 0xff00 || field(16) != 0xff) {
    *error = "not a 24-bit ZPixmap xwd dump";
    return {};
  }
  const size_t data = headerSize + static_cast<size_t>(colours) * 12;
  if (bytes.size() < data + static_cast<size_t>(bytesPerLine) * height) {
    *error = "xwd dump shorter than its image";
    return {};
  }
  // Each channel's 8-bit value through the colour map, or as it is.
  int map[3][256];
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 256; ++i) map[c][i] = i;
  if (visualClass == 5 && colours >= 256) {
    for (int i = 0; i < 256; ++i)
      for (int c = 0; c < 3; ++c) map[c][i] = static_cast<int>(card(headerSize + i * 12 + 4 + c * 2, 2) >> 8);
  }
  Picture image{static_cast<int>(width), static_cast<int>(height), {}};
  image.pixels.reserve(static_cast<size_t>(width) * height);
  const size_t stride = bitsPerPixel / 8;
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + data + y * bytesPerLine + x * stride);
      // Byte order 0: least significant byte first (blue, green, red).
      const int r = byteOrder == 0 ? p[2] : p[stride - 3], g = byteOrder == 0 ? p[1] : p[stride - 2],
                b = byteOrder == 0 ? p[0] : p[stride - 1];
      image.pixels.push_back({map[0][r], map[1][g], map[2][b]});
    }
  }
  return image;
}

// A binary PPM (P6) of 8 bits a channel; anything else is an error.
inline Picture ParsePpm(const std::string& bytes, std::string* error) {
  size_t at = 0;
  const auto token = [&] {
    while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at]))) ++at;
    const size_t start = at;
    while (at < bytes.size() && !std::isspace(static_cast<unsigned char>(bytes[at]))) ++at;
    return bytes.substr(start, at - start);
  };
  const std::string magic = token(), width = token(), height = token(), top = token();
  if (magic != "P6" || top != "255" || width.empty() || height.empty()) {
    *error = "not an 8-bit binary PPM";
    return {};
  }
  Picture picture{std::atoi(width.c_str()), std::atoi(height.c_str()), {}};
  ++at;  // the one blank after the header
  const size_t size = static_cast<size_t>(picture.width) * picture.height;
  if (picture.width <= 0 || picture.height <= 0 || bytes.size() < at + size * 3) {
    *error = "PPM shorter than its image";
    return {};
  }
  picture.pixels.reserve(size);
  for (size_t i = 0; i < size; ++i) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at + i * 3);
    picture.pixels.push_back({p[0], p[1], p[2]});
  }
  return picture;
}

}  // namespace testing_support
