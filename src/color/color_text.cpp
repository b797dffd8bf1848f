/*
 * Reads colour texts into channels from 0 to 1, or gives nothing when any part is malformed. The
 * public functions check the prefix and the layout; HexValue vets the digits of every field, and
 * ScaledHex divides by the largest value of the field's width, so "f", "ff" and "ffff" all give 1.
 */
#include "color/color_text.h"

#include <cstddef>

namespace color {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// 1 to 4 hex digits.
std::optional<unsigned> HexValue(std::string_view digits) {
  if (digits.empty() || digits.size() > 4) return std::nullopt;
  unsigned value = 0;
  for (char c : digits) {
    const int d = HexDigit(c);
    if (d < 0) return std::nullopt;
    value = value * 16 + static_cast<unsigned>(d);
  }
  return value;
}

// A channel of that many digits' width: k digits span 0 .. 16^k - 1.
std::optional<double> ScaledHex(std::string_view digits) {
  const auto value = HexValue(digits);
  if (!value) return std::nullopt;
  // "8" gives 8 / 15 and "80" gives 128 / 255. HexValue has limited the digits to 1 to 4, so the
  // shift is at most 16 and the divisor is never 0.
  return static_cast<double>(*value) / static_cast<double>((1u << (4 * digits.size())) - 1);
}

bool StartsWithNoCase(std::string_view text, std::string_view lowerPrefix) {
  // Only the text is folded: lowerPrefix must already be in lower case.
  if (text.size() < lowerPrefix.size()) return false;
  for (std::size_t i = 0; i < lowerPrefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lowerPrefix[i]) return false;
  }
  return true;
}

// channels fields split by '/', the first three the colour.
std::optional<Rgb> ParseChannels(std::string_view fields, int channels) {
  double value[4] = {};
  for (int i = 0; i < channels; ++i) {
    const std::size_t slash = fields.find('/');
    const bool last = i == channels - 1;
    // A slash must follow every field but the last. With three channels, "1/2" fails at the second
    // field for want of a slash, and "1/2/3/4" at the third for having one.
    if (last != (slash == std::string_view::npos)) return std::nullopt;
    const auto v = ScaledHex(fields.substr(0, slash));
    if (!v) return std::nullopt;
    value[i] = *v;
    fields.remove_prefix(last ? fields.size() : slash + 1);
  }
  return Rgb{value[0], value[1], value[2]};
}

}  // namespace

std::optional<Rgb> ParseHashColor(std::string_view text, ShortHex shortForm) {
  if (text.empty() || text[0] != '#') return std::nullopt;
  const std::string_view digits = text.substr(1);
  // Together these checks leave 3, 6, 9 or 12 digits, hence 1 to 4 a channel, the range HexValue
  // takes.
  if (digits.empty() || digits.size() % 3 != 0 || digits.size() > 12) return std::nullopt;
  const std::size_t width = digits.size() / 3;
  double channel[3];
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string_view field = digits.substr(i * width, width);
    // Checked for both forms here, so the ScaledHex call below cannot come back empty. For "f" the
    // X form gives 240 / 255 and the CSS form 15 / 15.
    const auto v = HexValue(field);
    if (!v) return std::nullopt;
    // One X digit is the high half of a byte: f is f0.
    channel[i] = width == 1 && shortForm == ShortHex::X ? static_cast<double>(*v << 4) / 255 : *ScaledHex(field);
  }
  return Rgb{channel[0], channel[1], channel[2]};
}

std::optional<Rgb> ParseXRgb(std::string_view text) {
  if (!StartsWithNoCase(text, "rgb:")) return std::nullopt;
  return ParseChannels(text.substr(4), 3);
}

std::optional<Rgb> ParseReportedColor(std::string_view text) {
  // The alpha is dropped but must still be there and be valid hex, else the whole text is refused.
  if (StartsWithNoCase(text, "rgba:")) return ParseChannels(text.substr(5), 4);
  if (StartsWithNoCase(text, "rgb:")) return ParseChannels(text.substr(4), 3);
  return ParseHashColor(text, ShortHex::X);
}

}  // namespace color
