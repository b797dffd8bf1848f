/*
 * Converts colours between text, integer channels of a given bit width and the 0..1 doubles of
 * Rgb. The hex parsers check the length of their text, turn each group of digits into a number and
 * divide it by the largest value that width can hold. The writers go the other way, rounding each
 * channel to eight bits. A parser that fails returns an empty optional and leaves the wording of
 * the error to its caller.
 */
#include "formats/color_values.h"

#include <cmath>
#include <cstdio>

namespace formats {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// At most four digits are taken, which keeps the value within 16 bits and the shift in Scaled well
// inside an unsigned. Empty text is refused instead of reading as 0.
std::optional<unsigned> ParseHex(std::string_view digits) {
  if (digits.empty() || digits.size() > 4) return std::nullopt;
  unsigned value = 0;
  for (char c : digits) {
    const int d = HexDigit(c);
    if (d < 0) return std::nullopt;
    value = value * 16 + static_cast<unsigned>(d);
  }
  return value;
}

// Divides by the largest value the digits can hold, so f, ff and ffff all give exactly 1, and 8
// gives 8 / 15, the same as 88 (136 / 255).
double Scaled(unsigned value, std::size_t digits) {
  return static_cast<double>(value) / static_cast<double>((1u << (4 * digits)) - 1);
}

}  // namespace

Rgb FromChannels(unsigned red, unsigned green, unsigned blue, int bits) {
  const double max = static_cast<double>((1u << bits) - 1);
  return {red / max, green / max, blue / max};
}

unsigned ToBits(double channel, int bits) {
  const double max = static_cast<double>((1u << bits) - 1);
  if (!(channel > 0)) return 0;  // also NaN
  if (channel >= 1) return static_cast<unsigned>(max);
  // Adding 0.5 before the floor rounds halves up: 0.5 at 8 bits is 127.5 + 0.5 = 128.
  return static_cast<unsigned>(std::floor(channel * max + 0.5));
}

Rgb FromSixBit(uint8_t red, uint8_t green, uint8_t blue) {
  // The mask drops the two high bits, so 64 reads as 0. The 31 rounds to the nearest: 32 gives
  // (8160 + 31) / 63 = 130.
  auto eight = [](uint8_t v) { return static_cast<unsigned>(((v & 63) * 255 + 31) / 63); };
  return FromChannels(eight(red), eight(green), eight(blue), 8);
}

std::string HexDigits(const Rgb& rgb) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02x%02x%02x", ToEight(rgb.red), ToEight(rgb.green), ToEight(rgb.blue));
  return buf;
}

std::string HashHex(const Rgb& rgb) {
  std::string out = "#";
  out += HexDigits(rgb);
  return out;
}

std::optional<Rgb> ParseHashColor(std::string_view text, ShortHex shortForm) {
  if (text.empty() || text[0] != '#') return std::nullopt;
  const std::string_view digits = text.substr(1);
  if (digits.empty() || digits.size() % 3 != 0 || digits.size() > 12) return std::nullopt;
  const std::size_t width = digits.size() / 3;
  double channel[3];
  for (std::size_t i = 0; i < 3; ++i) {
    const auto v = ParseHex(digits.substr(i * width, width));
    if (!v) return std::nullopt;
    // Under the X reading the digit fills only the high four bits, so f becomes 240 / 255; the CSS
    // reading makes it 15 / 15.
    if (width == 1 && shortForm == ShortHex::X)
      channel[i] = static_cast<double>(*v << 4) / 255.0;
    else
      channel[i] = Scaled(*v, width);
  }
  return Rgb{channel[0], channel[1], channel[2]};
}

std::optional<Rgb> ParseBareHex(std::string_view text) {
  // The length is checked here because ParseHashColor would also take 3, 9 or 12 digits.
  if (text.size() != 6) return std::nullopt;
  std::string hash = "#";
  hash += text;
  return ParseHashColor(hash, ShortHex::Css);
}

std::optional<Rgb> ParseXRgb(std::string_view text) {
  if (text.size() < 4 || text.substr(0, 4) != "rgb:") return std::nullopt;
  std::string_view rest = text.substr(4);
  double channel[3];
  for (int i = 0; i < 3; ++i) {
    const std::size_t slash = rest.find('/');
    // The last part is all that remains, so a further slash ends up in ParseHex and is refused
    // there.
    const std::string_view part = i < 2 ? rest.substr(0, slash) : rest;
    if (i < 2 && slash == std::string_view::npos) return std::nullopt;
    const auto v = ParseHex(part);
    if (!v) return std::nullopt;
    channel[i] = Scaled(*v, part.size());
    if (i < 2) rest.remove_prefix(slash + 1);
  }
  return Rgb{channel[0], channel[1], channel[2]};
}

std::optional<unsigned> ParseByte(std::string_view text) {
  // Three digits cannot overflow the value. Leading zeros pass, so 007 is 7.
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
