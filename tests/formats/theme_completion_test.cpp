// What a format needs and a theme lacks: some of the sixteen colours go
// where a format holds a partial set and fail elsewhere naming them; the
// default colours and the name a format needs are filled in from colours
// 7 and 0 and "Kelvaro", and said so.
#include <gtest/gtest.h>

#include <string>

#include "formats/color_values.h"
#include "formats/palette_samples.h"

namespace {

using color::Special;
using formats::Bit;
using formats_testing::ReadAs;

color::Rgb Gray(unsigned v) { return color::FromChannels(v, v, v, 8); }

color::Theme FirstEight() {
  color::Theme theme;
  for (unsigned n = 0; n < 8; ++n) theme.colors[n] = Gray(n + 1);
  return theme;
}

class EveryWritableFormat : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryWritableFormat, SomeColoursGoWhereAPartialSetFitsAndFailElsewhereNamingThem) {
  const formats::Format& format = *formats::FindFormat(GetParam());
  const formats::WriteResult written = formats::WriteTheme(format, FirstEight());
  if (!format.holds.someColors) {
    EXPECT_FALSE(written.Written());
    EXPECT_EQ(written.bytes, "");
    EXPECT_NE(written.missing.find("all sixteen colours, and the theme lacks colours 8 to 15"), std::string::npos)
        << written.missing;
    return;
  }
  ASSERT_TRUE(written.Written()) << written.missing;
  if (!format.read) return;
  const color::Theme back = ReadAs(format.name.data(), written.bytes);
  for (unsigned n = 0; n < 16; ++n)
    EXPECT_EQ(formats_testing::Hex(back.colors[n], 8), formats_testing::Hex(FirstEight().colors[n], 8)) << n;
}

// A theme of the sixteen colours alone: each format gets what it needs and
// nothing more, each filled value from its colour, each said.
TEST_P(EveryWritableFormat, WhatTheFormatNeedsIsFilledInAndSaid) {
  const formats::Format& format = *formats::FindFormat(GetParam());
  color::Theme theme;
  for (unsigned n = 0; n < 16; ++n) theme.colors[n] = Gray(10 * n);
  const formats::WriteResult written = formats::WriteTheme(format, theme);
  ASSERT_TRUE(written.Written()) << written.missing;
  std::vector<std::string> expected;
  for (const Special s : color::kAllSpecials)
    if (format.holds.required & Bit(s))
      expected.push_back(
          std::string(s == Special::Foreground ? "foreground from colour 7" : "background from colour 0"));
  if (format.holds.name == formats::NamePlace::Required) expected.push_back("name \"Kelvaro\"");
  EXPECT_EQ(written.filled, expected);
  if (!format.read) return;
  const color::Theme back = ReadAs(format.name.data(), written.bytes);
  for (const Special s : color::kAllSpecials) {
    if (!(format.holds.required & Bit(s))) {
      EXPECT_FALSE(back[s]) << "nothing the format can do without: " << static_cast<int>(s);
      continue;
    }
    EXPECT_EQ(formats_testing::Hex(back[s], 8),
              formats_testing::Hex(theme.colors[s == Special::Foreground ? 7 : 0], 8));
  }
  EXPECT_EQ(back.name, format.holds.name == formats::NamePlace::Required ? "Kelvaro" : "");
}

std::vector<std::string> Writable() {
  std::vector<std::string> names;
  for (const formats::Format* f : formats::AllFormats())
    if (f->write) names.emplace_back(f->name);
  return names;
}

INSTANTIATE_TEST_SUITE_P(Table, EveryWritableFormat, ::testing::ValuesIn(Writable()), [](const auto& info) {
  std::string name = info.param;
  for (char& c : name)
    if (c == '-') c = '_';
  return name;
});

TEST(PairedSpecials, OneOfAPairBringsItsPartnerFromItsColour) {
  color::Theme theme = FirstEight();
  theme[Special::Cursor] = Gray(200);
  theme[Special::SelectionBackground] = Gray(201);
  // foot keeps the cursor and its text in one key, and both selection colours or neither.
  formats::WriteResult foot = formats::WriteTheme(*formats::FindFormat("foot"), theme);
  ASSERT_TRUE(foot.Written()) << foot.missing;
  EXPECT_EQ(foot.filled, (std::vector<std::string>{"cursor text from colour 0", "selection foreground from colour 0"}));
  const color::Theme back = ReadAs("foot", foot.bytes);
  EXPECT_EQ(formats_testing::Hex(back[Special::Cursor], 8), "c8/c8/c8");
  EXPECT_EQ(formats_testing::Hex(back[Special::CursorText], 8), "1/1/1");
  // kitty keeps each on its own.
  EXPECT_TRUE(formats::WriteTheme(*formats::FindFormat("kitty"), theme).filled.empty());
  // Without colour 0 there is nothing to fill the cursor's text from.
  theme.colors[0].reset();
  foot = formats::WriteTheme(*formats::FindFormat("foot"), theme);
  EXPECT_FALSE(foot.Written());
  EXPECT_NE(foot.missing.find("a cursor text, and the theme lacks it and colour 0 to write it from"), std::string::npos)
      << foot.missing;
}

TEST(MissingColours, AreNamedOneByOneAndInRuns) {
  color::Theme theme;
  for (unsigned n : {1u, 2u, 4u, 5u, 6u, 7u}) theme.colors[n] = Gray(n);
  const formats::WriteResult pal = formats::WriteTheme(*formats::FindFormat("pal"), theme);
  EXPECT_EQ(pal.missing, "all sixteen colours, and the theme lacks colours 0, 3 and 8 to 15");
  for (unsigned n = 0; n < 16; ++n) theme.colors[n] = Gray(n);
  theme.colors[11].reset();
  EXPECT_EQ(formats::WriteTheme(*formats::FindFormat("gogh"), theme).missing,
            "all sixteen colours, and the theme lacks colour 11 (bright yellow)");
}

TEST(Names, BytesThatAreNoUtf8AreWrittenAsReplacementCharacters) {
  color::Theme theme = FirstEight();
  for (unsigned n = 8; n < 16; ++n) theme.colors[n] = Gray(n);
  theme.name = "caf\xe9 \xc3\xa9";
  const color::Theme back = ReadAs("tilix", formats_testing::WriteAs("tilix", theme));
  EXPECT_EQ(back.name, "caf\xef\xbf\xbd \xc3\xa9");
}

}  // namespace
