// Colour values as the formats spell them.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "color/rgb.h"
#include "formats/format.h"

namespace formats {

// "rrggbb" in lower case.
std::string HexDigits(const color::Rgb& rgb);
// "#rrggbb".
std::string HashHex(const color::Rgb& rgb);

// How "#rgb" is read: CSS-style (each digit doubled, #f00 is ff0000) or as
// X does (the high bits, #f00 is f00000).
enum class ShortHex { Css, X };

// "#" and 3, 6, 9 or 12 hex digits.
std::optional<color::Rgb> ParseHashColor(std::string_view text, ShortHex shortForm);
// Six hex digits without a prefix ("0f1419").
std::optional<color::Rgb> ParseBareHex(std::string_view text);
// "rgb:" r/g/b with 1 to 4 hex digits each, scaled from each one's width.
std::optional<color::Rgb> ParseXRgb(std::string_view text);
// A decimal 0..255 and nothing else.
std::optional<unsigned> ParseByte(std::string_view text);

}  // namespace formats
