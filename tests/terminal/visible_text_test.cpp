#include "terminal/visible_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using term::VisibleText;

TEST(VisibleTextTest, EscapesEveryControlAndMalformedByte) {
  const struct {
    std::string raw;
    std::string shown;
  } cases[] = {
      {"gray.pal", "gray.pal"},
      {"/home/ann/pal/gr\xc3\xa4u.PAL", "/home/ann/pal/gr\xc3\xa4u.PAL"},  // ä as it is
      {"\xe2\x96\x88\xf0\x9f\x8e\xa8", "\xe2\x96\x88\xf0\x9f\x8e\xa8"},    // █ and a 4-byte emoji
      {"a\x1b]4;1;rgb:ff/00/00\x07z", "a\\e]4;1;rgb:ff/00/00\\x07z"},      // OSC 4 with BEL
      {"\x1b[2J", "\\e[2J"},                                               // CSI
      {"\x9b"
       "31m",
       "\\x9b31m"},  // raw C1 CSI
      {"\xc2\x9b"
       "31m",
       "\\xc2\\x9b31m"},           // C1 CSI as UTF-8
      {"\xc2\x85", "\\xc2\\x85"},  // NEL as UTF-8
      {"two\nlines\r", "two\\nlines\\r"},
      {"tab\there", "tab\\there"},
      {std::string("nul\0x", 5), "nul\\x00x"},
      {"del\x7f", "del\\x7f"},
      {"back\\slash", "back\\\\slash"},
      {"\xff\xfe", "\\xff\\xfe"},  // never UTF-8
      {"\x80"
       "a",
       "\\x80a"},                        // stray continuation byte
      {"cut\xe2\x96", "cut\\xe2\\x96"},  // sequence cut at the end
      {"\xe2\x96"
       "A",
       "\\xe2\\x96A"},                               // sequence cut by ASCII
      {"\xc0\xaf", "\\xc0\\xaf"},                    // overlong '/'
      {"\xe0\x80\xaf", "\\xe0\\x80\\xaf"},           // overlong '/' in three bytes
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},           // a surrogate
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // past U+10FFFF
      {"\xc3\xc3\xa4", "\\xc3\xc3\xa4"},             // a bad lead, then a good ä
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(VisibleText(c.raw), c.shown) << c.shown;
}

TEST(VisibleTextTest, NoByteOfTheResultIsAControl) {
  std::string every;
  for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
  const std::string shown = VisibleText(every + every);
  for (unsigned char c : shown) {
    EXPECT_GE(c, 0x20) << "a C0 control left in the result";
    EXPECT_NE(c, 0x7F);
    EXPECT_LT(c, 0x80) << "no lone byte of the input can form a character";
  }
}

}  // namespace
