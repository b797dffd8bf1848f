// Reading the colour text of an OSC 4 palette escape, "rgb:R/G/B".
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "support/rgb8.h"

namespace testing_support {

// "rgb:R/G/B" with 1 to 4 hex digits per channel, scaled to 8 bits as X
// does; nothing for any other form.
inline std::optional<Rgb8> ParseRgbText(std::string_view text) {
  if (text.substr(0, 4) != "rgb:") return std::nullopt;
  text.remove_prefix(4);
  uint8_t out[3];
  for (size_t i = 0; i < 3; ++i) {
    const size_t slash = text.find('/');
    if ((i < 2) == (slash == std::string_view::npos)) return std::nullopt;
    const std::string_view part = text.substr(0, slash);
    if (part.empty() || part.size() > 4) return std::nullopt;
    unsigned value = 0;
    for (char c : part) {
      int digit = (c >= '0' && c <= '9')   ? c - '0'
                  : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                  : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                           : -1;
      if (digit < 0) return std::nullopt;
      value = value * 16 + static_cast<unsigned>(digit);
    }
    const unsigned max = (1u << (4 * part.size())) - 1;
    out[i] = static_cast<uint8_t>((value * 255 + max / 2) / max);
    text.remove_prefix(slash == std::string_view::npos ? text.size() : slash + 1);
  }
  return Rgb8{out[0], out[1], out[2]};
}

}  // namespace testing_support
