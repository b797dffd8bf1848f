// Kelvaro's own palette file: 48 bytes, red, green and blue (0..63) of VGA
// colours 0..15.
#include <string>

#include "color/color_index.h"
#include "formats/all_formats.h"
#include "formats/color_values.h"
#include "formats/text_lines.h"

namespace formats {

namespace {

// Sixteen colours of three bytes each.
constexpr std::size_t kSize = 48;

int Recognise(std::string_view content) {
  if (content.size() != kSize) return 0;
  // The file has no signature, so size and range are all there is to go by. The cast matters where
  // char is signed: a byte of 128 or more would be negative and pass as small.
  for (char c : content)
    if (static_cast<unsigned char>(c) > 63) return 0;
  return 2;
}

bool Read(std::string_view content, const ReadOptions&, color::Theme& theme, ReadError& error) {
  if (content.size() != kSize)
    return Fail(error, 0, "a palette file is 48 bytes, this one is " + std::to_string(content.size()));
  // All bytes are checked before the first colour is stored, so a file refused here leaves the
  // theme as it was.
  for (std::size_t i = 0; i < kSize; ++i) {
    const unsigned v = static_cast<unsigned char>(content[i]);
    if (v > 63) return Fail(error, 0, "byte " + std::to_string(i) + " is " + std::to_string(v) + ", more than 63");
  }
  for (int k = 0; k < 16; ++k) {
    const auto* c = reinterpret_cast<const uint8_t*>(content.data()) + 3 * k;
    // The file counts in VGA order and the theme in ANSI order: blue is 1 in the first and 4 in
    // the second. Entry k starts at byte 3 * k, the last at 45.
    theme.colors[static_cast<std::size_t>(color::VgaToAnsi(k))] = color::FromSix({c[0], c[1], c[2]});
  }
  return true;
}

std::string Write(const color::Theme& theme) {
  std::string out;
  for (int k = 0; k < 16; ++k) {
    // The same mapping as in Read, so a file read and written keeps its order. Each colour must be
    // set, as it is dereferenced untested.
    const color::Rgb& c = *theme.colors[static_cast<std::size_t>(color::VgaToAnsi(k))];
    out += static_cast<char>(color::ToBits(c.red, 6));
    out += static_cast<char>(color::ToBits(c.green, 6));
    out += static_cast<char>(color::ToBits(c.blue, 6));
  }
  return out;
}

}  // namespace

const Format kPalFormat = {
    .name = "pal",
    .summary = "Kelvaro's 48-byte file (6 bits, VGA order)",
    .fileNameHints = ".pal",
    .recognise = Recognise,
    .read = Read,
    .write = Write,
    .binary = true,
};

}  // namespace formats
