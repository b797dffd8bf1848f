// Colour texts as terminals report them in their palette answers.
#pragma once
#include <string_view>
#include <vector>

#include "color/rgb.h"

namespace protocol {

// Parses one colour text as XParseColor would: rgb: with 1 to 4 hex digits
// per channel, rgba:, the # forms, either case. False for anything else.
[[nodiscard]] bool ParseColorText(std::string_view text, color::Rgb& rgb);

// The pieces of text between separators ("a;b;" gives a, b and "").
std::vector<std::string_view> Split(std::string_view text, char separator);

}  // namespace protocol
