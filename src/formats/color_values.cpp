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

double Scaled(unsigned value, std::size_t digits) {
  return static_cast<double>(value) / static_cast<double>((1u << (4 * digits)) - 1);
}

}  // namespace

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

std::optional<color::Rgb> ParseHashColor(std::string_view text, ShortHex shortForm) {
  if (text.empty() || text[0] != '#') return std::nullopt;
  const std::string_view digits = text.substr(1);
  if (digits.empty() || digits.size() % 3 != 0 || digits.size() > 12) return std::nullopt;
  const std::size_t width = digits.size() / 3;
  double channel[3];
  for (std::size_t i = 0; i < 3; ++i) {
    const auto v = ParseHex(digits.substr(i * width, width));
    if (!v) return std::nullopt;
    if (width == 1 && shortForm == ShortHex::X)
      channel[i] = static_cast<double>(*v << 4) / 255.0;
    else
      channel[i] = Scaled(*v, width);
  }
  return color::Rgb{channel[0], channel[1], channel[2]};
}

std::optional<color::Rgb> ParseBareHex(std::string_view text) {
  if (text.size() != 6) return std::nullopt;
  std::string hash = "#";
  hash += text;
  return ParseHashColor(hash, ShortHex::Css);
}

std::optional<color::Rgb> ParseXRgb(std::string_view text) {
  if (text.size() < 4 || text.substr(0, 4) != "rgb:") return std::nullopt;
  std::string_view rest = text.substr(4);
  double channel[3];
  for (int i = 0; i < 3; ++i) {
    const std::size_t slash = rest.find('/');
    const std::string_view part = i < 2 ? rest.substr(0, slash) : rest;
    if (i < 2 && slash == std::string_view::npos) return std::nullopt;
    const auto v = ParseHex(part);
    if (!v) return std::nullopt;
    channel[i] = Scaled(*v, part.size());
    if (i < 2) rest.remove_prefix(slash + 1);
  }
  return color::Rgb{channel[0], channel[1], channel[2]};
}

std::optional<unsigned> ParseByte(std::string_view text) {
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
