/*
 * Turns a colour written as text, in the rgb:, rgba: or # form, into a color::Rgb. ParseColorText
 * picks the form by its prefix; the helpers split the channels, check their digits and bring each
 * to eight bits before the colour is built. rgb is written only once every channel has parsed, so
 * a failure leaves it alone.
 */
#include "protocol/color_text.h"

#include <cstdint>

namespace protocol {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// 1 to 4 hex digits; false for anything else.
bool ParseHex(std::string_view digits, unsigned& value) {
  // Refusing empty digits matters to ScaleChannel, whose divisor would otherwise be zero.
  if (digits.empty() || digits.size() > 4) return false;
  value = 0;
  for (char c : digits) {
    int v = HexValue(c);
    if (v < 0) return false;
    value = value * 16 + static_cast<unsigned>(v);
  }
  return true;
}

// rgb: channels are scaled: k digits span 0 .. 16^k - 1.
uint8_t ScaleChannel(unsigned value, size_t digits) {
  unsigned max = (1u << (4 * digits)) - 1;
  // Rounds to the nearest of 256 steps: "8" gives (8 * 510 + 15) / 30 = 136, which is 0x88.
  return static_cast<uint8_t>((value * 255 * 2 + max) / (2 * max));
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// "rgb:" r/g/b or "rgba:" r/g/b/a, each channel scaled from its own width.
bool ParseScaledChannels(std::string_view body, size_t channels, color::Rgb& rgb) {
  std::vector<std::string_view> parts = Split(body, '/');
  // An extra or absent slash changes the count and is refused here, which also keeps out within
  // its four entries.
  if (parts.size() != channels) return false;
  uint8_t out[4];
  for (size_t i = 0; i < channels; ++i) {
    unsigned v;
    if (!ParseHex(parts[i], v)) return false;
    out[i] = ScaleChannel(v, parts[i].size());
  }
  rgb = color::FromChannels(out[0], out[1], out[2], 8);
  return true;
}

// "#" with 1 to 4 digits per channel; unlike rgb:, short forms are the
// high bits of the value (#f00 is f0/00/00).
bool ParseHashForm(std::string_view digits, color::Rgb& rgb) {
  if (digits.empty() || digits.size() % 3 != 0 || digits.size() > 12) return false;
  size_t width = digits.size() / 3;
  uint8_t out[3];
  for (size_t i = 0; i < 3; ++i) {
    unsigned v;
    if (!ParseHex(digits.substr(i * width, width), v)) return false;
    // One digit moves to the high half, so "8" gives 0x80 here but 0x88 in the rgb: form; "1234"
    // gives 0x1234 >> 8 = 0x12.
    out[i] = static_cast<uint8_t>(width >= 2 ? v >> (4 * (width - 2)) : v << 4);
  }
  rgb = color::FromChannels(out[0], out[1], out[2], 8);
  return true;
}

}  // namespace

// Yields one part more than there are separators, empty ones included: "a//b" gives "a", "" and
// "b". The parts point into text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

bool ParseColorText(std::string_view text, color::Rgb& rgb) {
  if (StartsWithNoCase(text, "rgba:")) return ParseScaledChannels(text.substr(5), 4, rgb);
  if (StartsWithNoCase(text, "rgb:")) return ParseScaledChannels(text.substr(4), 3, rgb);
  if (!text.empty() && text[0] == '#') return ParseHashForm(text.substr(1), rgb);
  return false;
}

}  // namespace protocol
