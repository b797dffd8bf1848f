// Colour texts against values worked out by hand, at the precision of
// their digits.
#include "color/color_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using color::Rgb;
using color::ShortHex;

constexpr double k16 = 65535, k12 = 4095, k8 = 255, k4 = 15;

struct TextCase {
  const char* text;
  std::optional<Rgb> reported;  // ParseReportedColor
  std::optional<Rgb> css;       // ParseHashColor(Css), or ParseXRgb for rgb: texts
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ColorTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ColorTextTest, ReadsAtThePrecisionOfItsDigits) {
  const TextCase& c = GetParam();
  EXPECT_EQ(color::ParseReportedColor(c.text), c.reported);
  const std::string text = c.text;
  if (text[0] == '#')
    EXPECT_EQ(color::ParseHashColor(text, ShortHex::Css), c.css);
  else
    EXPECT_EQ(color::ParseXRgb(text), c.css);
}

const TextCase kCases[] = {
    // rgb:, 1 to 4 digits a channel, each scaled from its own width.
    {"rgb:cdcd/0000/0000", Rgb{0xcdcd / k16, 0, 0}, Rgb{0xcdcd / k16, 0, 0}},
    {"rgb:00ff/0080/fe80", Rgb{0xff / k16, 0x80 / k16, 0xfe80 / k16}, Rgb{0xff / k16, 0x80 / k16, 0xfe80 / k16}},
    {"rgb:f/8/0", Rgb{1, 8 / k4, 0}, Rgb{1, 8 / k4, 0}},
    {"rgb:fff/800/000", Rgb{1, 0x800 / k12, 0}, Rgb{1, 0x800 / k12, 0}},
    {"rgb:f/80/0000", Rgb{1, 0x80 / k8, 0}, Rgb{1, 0x80 / k8, 0}},
    {"RGB:FF/00/aB", Rgb{1, 0, 0xab / k8}, Rgb{1, 0, 0xab / k8}},
    // rgba: only from a terminal, its alpha dropped.
    {"rgba:7f7f/7f7f/7f7f/ffff", Rgb{0x7f7f / k16, 0x7f7f / k16, 0x7f7f / k16}, std::nullopt},
    {"rgba:7f/7f/7f", std::nullopt, std::nullopt},
    // # forms: one digit is X's high bits from a terminal, doubled in a theme.
    {"#a0b1c2", Rgb{0xa0 / k8, 0xb1 / k8, 0xc2 / k8}, Rgb{0xa0 / k8, 0xb1 / k8, 0xc2 / k8}},
    {"#f80", Rgb{0xf0 / k8, 0x80 / k8, 0}, Rgb{1, 8 / k4, 0}},
    {"#ffff80800000", Rgb{1, 0x8080 / k16, 0}, Rgb{1, 0x8080 / k16, 0}},
    {"#fff800000", Rgb{1, 0x800 / k12, 0}, Rgb{1, 0x800 / k12, 0}},
    // Anything else is no colour.
    {"rgb:zz/00/00", std::nullopt, std::nullopt},
    {"rgb:12/34", std::nullopt, std::nullopt},
    {"rgb:12/34/56/", std::nullopt, std::nullopt},
    {"rgb:12345/0/0", std::nullopt, std::nullopt},
    {"rgb://", std::nullopt, std::nullopt},
    {"rgb:", std::nullopt, std::nullopt},
    {"#12345", std::nullopt, std::nullopt},
    {"#", std::nullopt, std::nullopt},
    {"#ggg", std::nullopt, std::nullopt},
    {"blue", std::nullopt, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Forms, ColorTextTest, ::testing::ValuesIn(kCases));

// A value re-sent at 8 bits is the nearest byte of what was read.
TEST(ColorText, SixteenBitsRoundToTheNearestByte) {
  const std::optional<Rgb> rgb = color::ParseReportedColor("rgb:00ff/0080/fe80");
  ASSERT_TRUE(rgb);
  EXPECT_EQ(color::ToEight(rgb->red), 0x01);
  EXPECT_EQ(color::ToEight(rgb->green), 0x00);
  EXPECT_EQ(color::ToEight(rgb->blue), 0xfe);
}

}  // namespace
