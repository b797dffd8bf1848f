// X resources as xrdb's preprocessor leaves them: the names a file defines
// stand for their values wherever they are a word, #ifdef and #ifndef
// choose on them, comments go and continued lines join, each line keeping
// its number for messages.
#include <gtest/gtest.h>

#include <string>

#include "formats/color_values.h"
#include "formats/palette_samples.h"
#include "formats/x_preprocessor.h"

namespace {

using color::Special;
using formats_testing::ReadAs;

// An unset colour comes back as "(none)", so a missing entry fails its comparison with readable
// text instead of dereferencing an empty optional.
std::string HexOf(const std::optional<color::Rgb>& rgb) { return rgb ? formats::HexDigits(*rgb) : "(none)"; }

// A base16 theme for xrdb, as such themes are written.
const char kBase16Xresources[] = "! Base16 Default Dark\n"
                                 "#define base00 #181818\n"
                                 "#define base05 #d8d8d8\n"
                                 "#define base08 #ab4642\n"
                                 "#define base0D #7cafc2\n"
                                 "#define  red   base08  /* a name for a name */\n"
                                 "\n"
                                 "*.foreground:   base05\n"
                                 "#ifdef background_opacity\n"
                                 "*.background:   [background_opacity]base00\n"
                                 "#else\n"
                                 "*.background:   base00\n"
                                 "#endif\n"
                                 "*.cursorColor:  base05\n"
                                 "*.color0:       base00\n"
                                 "*.color1:       red\n"
                                 "*.color4:       base0D\n"
                                 "*.color7:       base05\n";

TEST(XresourcesPreprocessor, DefinedNamesStandForTheirColours) {
  // These checks go through the whole reader, not just the preprocessor: color1 is red, red
  // becomes base08, and base08 becomes #ab4642. The comment after base08 has to be gone by then,
  // or it would end up in the value.
  const color::Theme theme = ReadAs("xresources", kBase16Xresources);
  EXPECT_EQ(HexOf(theme.colors[0]), "181818");
  EXPECT_EQ(HexOf(theme.colors[1]), "ab4642") << "a name defined as another name";
  EXPECT_EQ(HexOf(theme.colors[4]), "7cafc2");
  EXPECT_EQ(HexOf(theme.colors[7]), "d8d8d8");
  EXPECT_EQ(HexOf(theme[Special::Foreground]), "d8d8d8");
  EXPECT_EQ(HexOf(theme[Special::Background]), "181818") << "#else of an #ifdef on a name never defined";
  EXPECT_EQ(HexOf(theme[Special::Cursor]), "d8d8d8");
  EXPECT_FALSE(theme.colors[2]) << "the colours it does not set it does not have";
}

std::string Expand(const std::string& content) {
  std::vector<formats::PreprocessedLine> lines;
  formats::ReadError error;
  // EXPECT_TRUE rather than ASSERT_TRUE, because a fatal assertion can't be used in a function
  // that returns a value. After a failure the lines gathered so far are still returned.
  EXPECT_TRUE(formats::PreprocessXResources(content, lines, error)) << error.line << ": " << error.what;
  std::string out;
  // The number goes in front of the text, so one string comparison checks both what survives and
  // where it came from.
  for (const auto& line : lines) out += std::to_string(line.number) + ":" + line.text + "\n";
  return out;
}

TEST(XresourcesPreprocessor, OnlyWholeWordsAreReplacedAndNeverInsideAString) {
  // The two directives yield no line but still count, hence the 3. The # is not part of a word, so
  // #ff becomes #00, while ffee, c0x and 1ff merely contain a defined name and stay.
  EXPECT_EQ(Expand("#define ff 00\n#define c0 #ff0000\n*x: #ff ff ffee c0 c0x 1ff \"c0\"\n"),
            "3:*x: #00 00 ffee #ff0000 c0x 1ff \"c0\"\n");
  // "1f2e3d" is a number to cpp, "a1b2c3" a word.
  EXPECT_EQ(Expand("#define a1b2c3 X\n#define f2e3d Y\n*x: #a1b2c3 #1f2e3d\n"), "3:*x: #X #1f2e3d\n");
}

TEST(XresourcesPreprocessor, AMacroIsNotExpandedInsideItself) {
  // a gives "b a"; the b in it gives a again, which stays because a is still being expanded. The
  // result is "a a" instead of endless recursion.
  EXPECT_EQ(Expand("#define a b a\n#define b a\n*x: a\n"), "3:*x: a a\n");
}

TEST(XresourcesPreprocessor, ConditionalsNestAndColourIsDefined) {
  // COLOR is defined without any #define here. The skipped #if must still claim its #endif:
  // otherwise that #endif would close the #ifndef, the next #else would pair with #ifdef COLOR,
  // and "*a: 4" would be lost.
  const std::string content = "#ifdef COLOR\n"
                              "#ifndef DARK\n"
                              "*a: 1\n"
                              "#else\n"
                              "*a: 2\n"
                              "#endif\n"
                              "#define DARK\n"
                              "#ifndef DARK\n"
                              "#if NOT_READ > 1\n"  // inside a branch not taken: counted, not evaluated
                              "*a: 3\n"
                              "#endif\n"
                              "#else\n"
                              "*a: 4\n"
                              "#endif\n"
                              "#undef DARK\n"
                              "#ifdef DARK\n"
                              "*a: 5\n"
                              "#endif\n"
                              "#else\n"
                              "*a: 6\n"
                              "#endif\n";
  EXPECT_EQ(Expand(content), "3:*a: 1\n13:*a: 4\n");
}

TEST(XresourcesPreprocessor, CommentsGoAndContinuedLinesJoinKeepingTheirNumbers) {
  EXPECT_EQ(Expand("/* a comment\n   over lines */ *a: 1\n*b: \\\n2 /* x */\n*c: 3\n"),
            "1: \n2: *a: 1\n3:*b: 2  \n5:*c: 3\n");
  EXPECT_EQ(Expand("#define LONG #12\\\n3456\n*x: LONG\n"), "3:*x: #123456\n");
}

}  // namespace
