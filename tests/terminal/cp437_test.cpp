/*
 * Checks the conversions between code page 437 bytes, Unicode code points and UTF-8. Sampled
 * glyphs pin the byte-to-Unicode direction, and sweeps over the byte values check that it yields
 * no control and can be reversed. The other tests cover code points that have no byte, the
 * encoding of single code points, and whole UTF-8 strings turned into bytes, malformed ones
 * included.
 */
#include "terminal/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace term {
namespace {

// Bytes 0x01 to 0x1F and 0x7F are expected as pictures, not as the ASCII controls of the same
// value; 0x00 shows as a space.
TEST(Cp437, GlyphsOfSampleBytes) {
  struct Case {
    uint8_t byte;
    char32_t glyph;
  };
  const Case cases[] = {
      {0x00, U' '},      {0x01, U'\u263A'}, {0x07, U'\u2022'}, {0x0D, U'\u266A'}, {0x1B, U'\u2190'},
      {0x1F, U'\u25BC'}, {0x20, U' '},      {0x41, U'A'},      {0x7E, U'~'},      {0x7F, U'\u2302'},
      {0x80, U'\u00C7'}, {0x9B, U'\u00A2'}, {0x9E, U'\u20A7'}, {0xB0, U'\u2591'}, {0xB3, U'\u2502'},
      {0xC9, U'\u2554'}, {0xDB, U'\u2588'}, {0xE1, U'\u00DF'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
  };
  for (const Case& c : cases) {
    // The int keeps the failure message from printing the byte as a character.
    EXPECT_EQ(Cp437ToUnicode(c.byte), c.glyph) << "byte " << int{c.byte};
  }
}

// No byte may show as something a terminal takes for a control.
TEST(Cp437, NoByteMapsToAControlCodePoint) {
  // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
  for (int b = 0; b < 256; ++b) {
    const char32_t c = Cp437ToUnicode(static_cast<uint8_t>(b));
    EXPECT_GE(c, U' ') << "byte " << b;
    EXPECT_NE(c, U'\x7F') << "byte " << b;
    EXPECT_FALSE(c >= 0x80 && c <= 0x9F) << "byte " << b;
  }
}

// Passing means that bytes 1 to 255 all have different glyphs. Zero can't come back, as it shares
// the space with 0x20, and the reverse picks 0x20.
TEST(Cp437, EveryByteButZeroRoundTrips) {
  for (int b = 1; b < 256; ++b) {
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(b))), b) << "byte " << b;
  }
  EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(0x00)), 0x20);
}

// A control code point has no byte even though the byte of that value has a glyph: 0x1B stands for
// U+2190, so U+001B gives -1.
TEST(Cp437, UnmappableCodePointsGiveMinusOne) {
  const char32_t unmappable[] = {U'\0',     U'\x1B',   U'\x1F',   U'\x7F',   U'\u0080',
                                 U'\u009B', U'\u00C0', U'\u4E00', U'\uFFFD', U'\U0001F600'};
  for (char32_t c : unmappable) EXPECT_EQ(UnicodeToCp437(c), -1) << "U+" << std::hex << static_cast<uint32_t>(c);
}

TEST(Cp437, AppendUtf8EncodesEveryLength) {
  struct Case {
    char32_t c;
    std::string utf8;
  };
  const Case cases[] = {
      {U'A', "A"},
      {U'\u00A2', "\xC2\xA2"},
      {U'\u07FF', "\xDF\xBF"},
      {U'\u2591', "\xE2\x96\x91"},
      {U'\U0001F600', "\xF0\x9F\x98\x80"},
      {static_cast<char32_t>(0xD800), "\xEF\xBF\xBD"},    // a surrogate
      {static_cast<char32_t>(0x110000), "\xEF\xBF\xBD"},  // past Unicode
  };
  for (const Case& c : cases) {
    // The leading x shows that the function appends and leaves earlier text in place.
    std::string out = "x";
    AppendUtf8(out, c.c);
    EXPECT_EQ(out, "x" + c.utf8) << "U+" << std::hex << static_cast<uint32_t>(c.c);
  }
}

}  // namespace
}  // namespace term

namespace {

TEST(Cp437Text, OutsideTextBecomesDrawableBytes) {
  struct Case {
    const char* utf8;
    const char* cp437;
  };
  const Case cases[] = {
      {"Dracula", "Dracula"},
      {"Caf\xc3\xa9 \xc3\x91", "Caf\x82 \xa5"},    // é and Ñ have bytes of their own
      {"\xe2\x96\x91 \xe2\x94\x82", "\xb0 \xb3"},  // a shade and a box line
      {"a\x1b]4;1;?\x07z", "a?]4;1;?\x3fz"},       // controls never pass
      {"\xe6\x97\xa5", "?"},                       // a character code page 437 lacks
      {"\xff\xc3", "??"},                          // malformed bytes, one '?' each
      {"\xc0\xaf", "??"},                          // an overlong '/'
      {"\xed\xa0\x80", "???"},                     // a surrogate
      {"\xc2\x9b", "?"},                           // an encoded C1 control
  };
  for (const Case& c : cases) EXPECT_EQ(term::Utf8ToCp437(c.utf8), c.cp437) << c.utf8;
}

}  // namespace
