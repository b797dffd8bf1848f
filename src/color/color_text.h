// Colour texts: the "#" and "rgb:" forms that theme files and terminals
// spell colours in, read at the precision of their digits.
#pragma once
#include <optional>
#include <string_view>

#include "color/rgb.h"

namespace color {

// How "#rgb", one hex digit a channel, reads: each digit doubled, as CSS
// and most themes mean it (#f00 is ff0000), or as X reads it, the high bits
// (#f00 is f00000).
enum class ShortHex { Css, X };

// "#" and 3, 6, 9 or 12 hex digits, either case. Two digits or more a
// channel are scaled from their width (#ffff80800000 keeps its 16 bits).
std::optional<Rgb> ParseHashColor(std::string_view text, ShortHex shortForm);
// "rgb:" r/g/b, 1 to 4 hex digits a channel, each scaled from its own
// width; the prefix in either case.
std::optional<Rgb> ParseXRgb(std::string_view text);
// A colour as a terminal reports it: rgb:, rgba: (the alpha dropped), or
// "#" as X reads it.
std::optional<Rgb> ParseReportedColor(std::string_view text);

}  // namespace color
