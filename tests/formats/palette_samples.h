// Themes for the format tests: random ones of a given channel width, and
// the comparisons at a width.
#pragma once
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "formats/color_values.h"
#include "formats/format_table.h"

namespace formats_testing {

inline color::Rgb RandomColor(std::mt19937& random, int bits) {
  std::uniform_int_distribution<unsigned> value(0, (1u << bits) - 1);
  const unsigned r = value(random), g = value(random), b = value(random);
  return bits == 6 ? color::FromSix({static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)})
                   : color::FromChannels(r, g, b, bits);
}

// Sixteen random colours; with `full` also every special and a name.
inline color::Theme RandomTheme(std::mt19937& random, int bits, bool full = false) {
  color::Theme theme;
  for (auto& c : theme.colors) c = RandomColor(random, bits);
  if (full) {
    for (auto& s : theme.specials) s = RandomColor(random, bits);
    theme.name = "Night \"Owl\" \\ caf\xc3\xa9 " + std::to_string(random() % 1000);
  }
  return theme;
}

inline std::string Hex(const std::optional<color::Rgb>& c, int bits) {
  if (!c) return "-";
  char buf[40];
  std::snprintf(buf, sizeof buf, "%x/%x/%x", color::ToBits(c->red, bits), color::ToBits(c->green, bits),
                color::ToBits(c->blue, bits));
  return buf;
}

inline bool SameAt(const std::optional<color::Rgb>& a, const std::optional<color::Rgb>& b, int bits) {
  return Hex(a, bits) == Hex(b, bits);
}

// "12: 0a/ff/03, ..." for the colours, at `bits` bits a channel.
inline std::string Describe(const color::Theme& theme, int bits) {
  std::string out;
  for (std::size_t n = 0; n < 16; ++n) out += std::to_string(n) + ": " + Hex(theme.colors[n], bits) + "  ";
  return out;
}

// The sixteen colours, each there in both or in neither and the same at
// `bits` bits.
inline ::testing::AssertionResult SameAtBits(const color::Theme& a, const color::Theme& b, int bits) {
  for (std::size_t n = 0; n < 16; ++n)
    if (!SameAt(a.colors[n], b.colors[n], bits))
      return ::testing::AssertionFailure() << "colour " << n << " differs at " << bits << " bits:\n  "
                                           << Describe(a, bits) << "\n  " << Describe(b, bits);
  return ::testing::AssertionSuccess();
}

// Reads content as the named format, failing the test (and returning an
// empty theme) when it cannot.
inline color::Theme ReadAs(const char* format, const std::string& content, const formats::ReadOptions& options = {}) {
  color::Theme theme;
  formats::ReadError error;
  const formats::Format* f = formats::FindFormat(format);
  if (!f) {
    ADD_FAILURE() << "no format " << format;
    return theme;
  }
  EXPECT_TRUE(formats::ReadTheme(*f, content, options, theme, error))
      << format << ": line " << error.line << ": " << error.what << "\n"
      << content;
  return theme;
}

// Writes the theme as the named format, failing the test when it cannot.
inline std::string WriteAs(const char* format, const color::Theme& theme) {
  const formats::WriteResult written = formats::WriteTheme(*formats::FindFormat(format), theme);
  EXPECT_TRUE(written.Written()) << format << " needs " << written.missing;
  return written.bytes;
}

}  // namespace formats_testing
