// Colour values as the formats spell them, and the exact conversions
// between channel widths.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formats/format.h"

namespace formats {

// value / (2^bits - 1).
Rgb FromChannels(unsigned red, unsigned green, unsigned blue, int bits);
// The nearest value of `bits` bits, halves rounded up: 8 bits to 6 is
// (v * 63 + 127) / 255 and 6 to 8 is (v * 255 + 31) / 63.
unsigned ToBits(double channel, int bits);
inline uint8_t ToEight(double channel) { return static_cast<uint8_t>(ToBits(channel, 8)); }
// A 6-bit value as the 8-bit one the editor sends for it.
Rgb FromSixBit(uint8_t red, uint8_t green, uint8_t blue);

// "rrggbb" in lower case.
std::string HexDigits(const Rgb& rgb);
// "#rrggbb".
std::string HashHex(const Rgb& rgb);

// How "#rgb" is read: CSS-style (each digit doubled, #f00 is ff0000) or as
// X does (the high bits, #f00 is f00000).
enum class ShortHex { Css, X };

// "#" and 3, 6, 9 or 12 hex digits.
std::optional<Rgb> ParseHashColor(std::string_view text, ShortHex shortForm);
// Six hex digits without a prefix ("0f1419").
std::optional<Rgb> ParseBareHex(std::string_view text);
// "rgb:" r/g/b with 1 to 4 hex digits each, scaled from each one's width.
std::optional<Rgb> ParseXRgb(std::string_view text);
// A decimal 0..255 and nothing else.
std::optional<unsigned> ParseByte(std::string_view text);

}  // namespace formats
