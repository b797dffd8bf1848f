// Every writable format, read back by its own reader: 6-bit palettes come
// back bit for bit through pal, 8-bit ones through every other format.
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
using formats::ThemePalette;
using formats_testing::RandomPalette;
using formats_testing::SameAtBits;

std::vector<std::string> ReadableAndWritable() {
  std::vector<std::string> names;
  for (const Format* f : formats::AllFormats())
    if (f->read && f->write) names.emplace_back(f->name);
  return names;
}

class RoundTrip : public ::testing::TestWithParam<std::string> {};

TEST_P(RoundTrip, SixBitPalettesComeBackBitForBitThroughPal) {
  const Format* format = FindFormat(GetParam());
  const Format* pal = FindFormat("pal");
  ASSERT_TRUE(format && pal);
  std::mt19937 random(12345);
  for (int trial = 0; trial < 50; ++trial) {
    const ThemePalette original = RandomPalette(random, 6);
    ThemePalette fromPal, back, again;
    ReadError error;
    ASSERT_TRUE(formats::ReadPalette(*pal, pal->write(original), {}, fromPal, error)) << error.what;
    const std::string written = format->write(fromPal);
    ASSERT_TRUE(formats::ReadPalette(*format, written, {}, back, error))
        << "line " << error.line << ": " << error.what << "\n"
        << written;
    ASSERT_TRUE(formats::ReadPalette(*pal, pal->write(back), {}, again, error)) << error.what;
    ASSERT_TRUE(SameAtBits(original, again, 6));
    EXPECT_EQ(pal->write(again), pal->write(original));
  }
}

TEST_P(RoundTrip, EightBitPalettesKeepEveryValue) {
  if (GetParam() == "pal") GTEST_SKIP() << "pal holds 6 bits a channel";
  const Format* format = FindFormat(GetParam());
  std::mt19937 random(777);
  for (int trial = 0; trial < 50; ++trial) {
    const ThemePalette original = RandomPalette(random, 8);
    ThemePalette back;
    ReadError error;
    const std::string written = format->write(original);
    ASSERT_TRUE(formats::ReadPalette(*format, written, {}, back, error))
        << "line " << error.line << ": " << error.what << "\n"
        << written;
    ASSERT_TRUE(SameAtBits(original, back, 8));
  }
}

TEST_P(RoundTrip, WhatItWritesIsDetectedAsItself) {
  const Format* format = FindFormat(GetParam());
  std::mt19937 random(99);
  const std::string written = format->write(RandomPalette(random, 8));
  const auto found = formats::DetectFormats(written, "");
  ASSERT_EQ(found.size(), 1u) << written;
  EXPECT_EQ(found[0]->name, format->name);
}

INSTANTIATE_TEST_SUITE_P(EveryWritableFormat, RoundTrip, ::testing::ValuesIn(ReadableAndWritable()),
                         [](const auto& info) {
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

TEST(Conversion, BetweenTwoEightBitFormatsChangesNoValue) {
  std::mt19937 random(4242);
  const ThemePalette original = RandomPalette(random, 8);
  const std::vector<std::string> names = ReadableAndWritable();
  for (const std::string& from : names) {
    if (from == "pal") continue;
    const Format* source = FindFormat(from);
    ThemePalette read;
    ReadError error;
    ASSERT_TRUE(formats::ReadPalette(*source, source->write(original), {}, read, error)) << from;
    for (const std::string& to : names) {
      if (to == "pal") continue;
      const Format* target = FindFormat(to);
      ThemePalette back;
      ASSERT_TRUE(formats::ReadPalette(*target, target->write(read), {}, back, error)) << from << " -> " << to;
      ASSERT_TRUE(SameAtBits(original, back, 8)) << from << " -> " << to;
    }
  }
}

}  // namespace
