// Every writable format, read back by its own reader: 6-bit palettes come
// back bit for bit through pal, 8-bit themes through every other format,
// with every special and the name wherever the format holds them.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "formats/color_values.h"
#include "formats/format_table.h"
#include "formats/palette_samples.h"

namespace {

using formats::FindFormat;
using formats::Format;
using formats::ReadError;
using formats_testing::Hex;
using formats_testing::RandomTheme;
using formats_testing::ReadAs;
using formats_testing::SameAt;
using formats_testing::SameAtBits;
using formats_testing::WriteAs;

// Names and not pointers, so that a failing case prints a readable parameter. A format that can
// only be read or only be written has no round trip and is left out.
std::vector<std::string> ReadableAndWritable() {
  std::vector<std::string> names;
  for (const Format* f : formats::AllFormats())
    if (f->read && f->write) names.emplace_back(f->name);
  return names;
}

// The parameter is a format's name; each test looks the format up again with FindFormat.
class RoundTrip : public ::testing::TestWithParam<std::string> {};

TEST_P(RoundTrip, SixBitPalettesComeBackBitForBitThroughPal) {
  const char* format = GetParam().c_str();
  std::mt19937 random(12345);
  for (int trial = 0; trial < 50; ++trial) {
    const color::Theme original = RandomTheme(random, 6);
    const std::string pal = WriteAs("pal", original);
    const color::Theme back = ReadAs(format, WriteAs(format, ReadAs("pal", pal)));
    const color::Theme again = ReadAs("pal", WriteAs("pal", back));
    ASSERT_TRUE(SameAtBits(original, again, 6));
    EXPECT_EQ(WriteAs("pal", again), pal);
  }
}

// The table of the round trip: a theme with all sixteen colours, every
// special and a name comes back value for value, with each special and
// the name where the format holds it and without them where it does not.
TEST_P(RoundTrip, AFullThemeComesBackWithWhatTheFormatHolds) {
  const Format* format = FindFormat(GetParam());
  const int bits = format->name == "pal" ? 6 : 8;
  std::mt19937 random(777);
  for (int trial = 0; trial < 50; ++trial) {
    const color::Theme original = RandomTheme(random, bits, true);
    const formats::WriteResult written = formats::WriteTheme(*format, original);
    ASSERT_TRUE(written.Written()) << written.missing;
    EXPECT_TRUE(written.filled.empty()) << "the theme has all a format can need: " << written.filled[0];
    const color::Theme back = ReadAs(format->name.data(), written.bytes);
    ASSERT_TRUE(SameAtBits(original, back, bits)) << written.bytes;
    for (const color::Special s : color::kAllSpecials) {
      const bool held = format->holds.specials & formats::Bit(s);
      std::optional<color::Rgb> expected;
      if (held) expected = original[s];
      EXPECT_TRUE(SameAt(back[s], expected, bits))
          << "special " << static_cast<int>(s) << ": " << Hex(back[s], bits) << ", not " << Hex(expected, bits) << "\n"
          << written.bytes;
    }
    EXPECT_EQ(back.name, format->holds.name == formats::NamePlace::None ? "" : original.name) << written.bytes;
  }
}

TEST_P(RoundTrip, WhatItWritesIsDetectedAsItself) {
  const Format* format = FindFormat(GetParam());
  std::mt19937 random(99);
  for (bool full : {false, true}) {
    const std::string written = WriteAs(format->name.data(), RandomTheme(random, 8, full));
    const auto found = formats::DetectFormats(written, "");
    ASSERT_EQ(found.size(), 1u) << written;
    EXPECT_EQ(found[0]->name, format->name);
  }
}

// The list is built when the tests are registered, so a format that gains both a reader and a
// writer in the table joins these tests without a change here.
INSTANTIATE_TEST_SUITE_P(EveryWritableFormat, RoundTrip, ::testing::ValuesIn(ReadableAndWritable()),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in the name of
                           // a case, so a dash has to be replaced.
                           std::string name = info.param;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

TEST(ChannelWidths, EightToSixAndSixToEightAreTheEditorsFormulas) {
  for (unsigned v = 0; v < 256; ++v) EXPECT_EQ(color::ToBits(v / 255.0, 6), (v * 63 + 127) / 255) << v;
  for (unsigned v = 0; v < 64; ++v) {
    const color::Rgb rgb = color::FromSix({static_cast<uint8_t>(v), 0, 0});
    EXPECT_EQ(color::ToEight(rgb.red), (v * 255 + 31) / 63) << v;
  }
}

TEST(ChannelWidths, SixteenBitAndRealValuesRoundFromTheirFullPrecision) {
  // 0x0209 / 65535 is 0.5005 at 6 bits, so 1; through 8 bits first (2) it would be 0.
  EXPECT_EQ(color::ToBits(0x0209 / 65535.0, 6), 1u);
  EXPECT_EQ((color::ToBits(0x0209 / 65535.0, 8) * 63 + 127) / 255, 0u);
  EXPECT_EQ(color::ToBits(0.5 / 63.0 - 1e-9, 6), 0u);
  EXPECT_EQ(color::ToBits(0.5 / 63.0 + 1e-9, 6), 1u);
  EXPECT_EQ(color::ToBits(2.0, 8), 255u);
  EXPECT_EQ(color::ToBits(-1.0, 8), 0u);
}

// Between two 8-bit formats nothing changes: each colour both hold, the
// specials included, comes out as it went in.
TEST(Conversion, BetweenTwoEightBitFormatsChangesNoValue) {
  std::mt19937 random(4242);
  const color::Theme original = RandomTheme(random, 8, true);
  const std::vector<std::string> names = ReadableAndWritable();
  for (const std::string& from : names) {
    if (from == "pal") continue;
    const color::Theme read = ReadAs(from.c_str(), WriteAs(from.c_str(), original));
    for (const std::string& to : names) {
      if (to == "pal") continue;
      const Format* target = FindFormat(to);
      const formats::WriteResult written = formats::WriteTheme(*target, read);
      ASSERT_TRUE(written.Written()) << from << " -> " << to << ": " << written.missing;
      const color::Theme back = ReadAs(to.c_str(), written.bytes);
      ASSERT_TRUE(SameAtBits(original, back, 8)) << from << " -> " << to;
      const formats::SpecialSet both = FindFormat(from)->holds.specials & target->holds.specials;
      for (const color::Special s : color::kAllSpecials) {
        if (!(both & formats::Bit(s))) continue;
        EXPECT_TRUE(SameAt(back[s], original[s], 8)) << from << " -> " << to << ": special " << static_cast<int>(s);
      }
    }
  }
}

}  // namespace
