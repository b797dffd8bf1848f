// Colour values as the formats spell them.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "color/color_text.h"
#include "color/rgb.h"
#include "formats/format.h"

namespace formats {

// "rrggbb" in lower case.
std::string HexDigits(const color::Rgb& rgb);
// "#rrggbb".
std::string HashHex(const color::Rgb& rgb);

// The "#" and "rgb:" forms, as the colour layer reads them.
using color::ParseHashColor;
using color::ParseXRgb;
using color::ShortHex;

// Six hex digits without a prefix ("0f1419").
std::optional<color::Rgb> ParseBareHex(std::string_view text);
// A decimal 0..255 and nothing else.
std::optional<unsigned> ParseByte(std::string_view text);

}  // namespace formats
