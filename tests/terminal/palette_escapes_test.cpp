// The bytes that change a palette entry, for each way a terminal takes them.
#include "terminal/palette_escapes.h"

#include <gtest/gtest.h>

#include "support/rgb8.h"

namespace {

using term::PaletteProtocol;

struct EscapeCase {
  const char* name;
  PaletteProtocol protocol;
  const char* set;    // ANSI 12 to 12/ab/ff
  const char* text;   // ANSI 12 to the reply text rgb:1212/abab/ffff
  const char* reset;  // ANSI 12 back to the terminal's default
};
void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

// Through GNU screen the OSC ends with BEL inside the DCS: an ST there
// would end the DCS and screen would swallow the rest.
const EscapeCase kEscapes[] = {
    {"Osc4", PaletteProtocol::Osc4, "\x1b]4;12;rgb:12/ab/ff\x1b\\", "\x1b]4;12;rgb:1212/abab/ffff\x1b\\",
     "\x1b]104;12\x1b\\"},
    {"ThroughScreen", PaletteProtocol::Osc4ThroughScreen, "\x1bP\x1b]4;12;rgb:12/ab/ff\x07\x1b\\",
     "\x1bP\x1b]4;12;rgb:1212/abab/ffff\x07\x1b\\", "\x1bP\x1b]104;12\x07\x1b\\"},
};

class PaletteEscapes : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(PaletteEscapes, SetSetTextAndReset) {
  const EscapeCase& c = GetParam();
  EXPECT_EQ(term::EncodePaletteSet(c.protocol, 12, testing_support::RgbOf({0x12, 0xab, 0xff})), c.set);
  EXPECT_EQ(term::EncodePaletteSetText(c.protocol, 12, "rgb:1212/abab/ffff"), c.text);
  EXPECT_EQ(term::EncodePaletteReset(c.protocol, 12), c.reset);
}

INSTANTIATE_TEST_SUITE_P(Protocols, PaletteEscapes, ::testing::ValuesIn(kEscapes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PaletteEscapesTest, TheConsoleTakesSixHexDigitsAndNoTerminator) {
  EXPECT_EQ(term::EncodePaletteSet(PaletteProtocol::LinuxConsole, 12, testing_support::RgbOf({0x12, 0xab, 0xff})),
            "\x1b]Pc12abff");
}

// The dynamic colours go as OSC 4 does; the console has none, and no
// terminal takes the cursor's text.
TEST(PaletteEscapesTest, DynamicColoursByTheirNumbers) {
  using color::Special;
  const color::Rgb rgb = testing_support::RgbOf({0x12, 0xab, 0xff});
  const struct {
    Special special;
    const char* number;
  } numbered[] = {{Special::Foreground, "10"},
                  {Special::Background, "11"},
                  {Special::Cursor, "12"},
                  {Special::SelectionBackground, "17"},
                  {Special::SelectionForeground, "19"}};
  for (const auto& [special, number] : numbered) {
    const std::string n = number;
    EXPECT_EQ(term::EncodeDynamicColorSet(PaletteProtocol::Osc4, special, rgb), "\x1b]" + n + ";rgb:12/ab/ff\x1b\\");
    EXPECT_EQ(term::EncodeDynamicColorSet(PaletteProtocol::Osc4ThroughScreen, special, rgb),
              "\x1bP\x1b]" + n + ";rgb:12/ab/ff\x07\x1b\\");
    EXPECT_EQ(term::EncodeDynamicColorSetText(PaletteProtocol::Osc4, special, "rgb:1212/abab/ffff"),
              "\x1b]" + n + ";rgb:1212/abab/ffff\x1b\\");
    EXPECT_EQ(term::EncodeDynamicColorReset(PaletteProtocol::Osc4, special), "\x1b]1" + n + "\x1b\\");
    EXPECT_EQ(term::EncodeDynamicColorSet(PaletteProtocol::LinuxConsole, special, rgb), "");
    EXPECT_EQ(term::EncodeDynamicColorReset(PaletteProtocol::LinuxConsole, special), "");
  }
  EXPECT_EQ(term::EncodeDynamicColorSet(PaletteProtocol::Osc4, Special::CursorText, rgb), "");
  EXPECT_EQ(term::EncodeDynamicColorReset(PaletteProtocol::Osc4, Special::CursorText), "");
}

}  // namespace
