/*
 * Writes colours as hex text and parses hex colours and decimal bytes; text that does not fit
 * gives nullopt.
 */
#include "formats/color_values.h"

#include <cstdio>

namespace formats {

std::string HexDigits(const color::Rgb& rgb) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02x%02x%02x", color::ToEight(rgb.red), color::ToEight(rgb.green),
                color::ToEight(rgb.blue));
  return buf;
}

std::string HashHex(const color::Rgb& rgb) {
  std::string out = "#";
  out += HexDigits(rgb);
  return out;
}

std::optional<color::Rgb> ParseBareHex(std::string_view text) {
  // Checked before the "#" is added, so that a short "fff" cannot pass as "#fff".
  if (text.size() != 6) return std::nullopt;
  std::string hash = "#";
  hash += text;
  return ParseHashColor(hash, ShortHex::Css);
}

std::optional<unsigned> ParseByte(std::string_view text) {
  // Three digits at most keep the sum from overflowing; "007" is accepted as 7.
  if (text.empty() || text.size() > 3) return std::nullopt;
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value > 255) return std::nullopt;
  return value;
}

}  // namespace formats
