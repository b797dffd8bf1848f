/*
 * Tests how a palette is applied to a Linux console, with a pty and a FakeConsole in place of the
 * real device. Colours are kept in VGA order but leave in ANSI order, three bytes per colour,
 * through a colour map call; where that is refused, an escape sequence written to the terminal
 * takes over. Further tests cover the map built from a terminal's answer and the notice about
 * special colours the console cannot set.
 */
#include "protocol/console_palette.h"
#include "color/rgb.h"

#include <gtest/gtest.h>

#include "protocol/terminal_palette.h"
#include "support/fake_console.h"
#include "support/pty_pair.h"
#include "support/rgb8.h"
#include "terminal/tty.h"

namespace {

using namespace std::chrono_literals;
using testing_support::FakeConsole;
using testing_support::PtyPair;

// A VGA whose colour k is (k, 2k, 3k) in 6 bits, so every entry differs.
vga::Vga DistinctVga() {
  vga::Vga v;
  // The largest value is 3 * 15 = 45, within six bits. Going through the palette register matters
  // because the numbers differ for some colours: colour 6 uses DAC register 20.
  for (int k = 0; k < 16; ++k)
    v.SetDacRegister(v.ReadPaletteRegister(static_cast<uint8_t>(k)), static_cast<uint8_t>(k),
                     static_cast<uint8_t>(2 * k), static_cast<uint8_t>(3 * k));
  return v;
}

class ConsolePalette : public ::testing::Test {
 protected:
  void SetUp() override {
    tty_ = term::Tty::FromFd(pty_.Slave(), false);
    ASSERT_NE(tty_, nullptr);
  }
  PtyPair pty_;
  FakeConsole console_;
  // Declared last so that it is destroyed first, before the pty whose slave descriptor it uses.
  std::unique_ptr<term::Tty> tty_;
};

TEST_F(ConsolePalette, TheOneArgumentModeWritesTheColourMapInAnsiOrder) {
  // The rest makes sense only if the pty is taken for a Linux console, so the test stops here
  // otherwise.
  ASSERT_EQ(protocol::ProtocolFor(*tty_), term::PaletteProtocol::LinuxConsole);
  const vga::Vga v = DistinctVga();
  std::string error, notice;
  ASSERT_TRUE(protocol::ApplyPaletteToConsole(*tty_, v, &error, &notice)) << error;
  EXPECT_EQ(notice, "");
  // The sixteen colours must go out in a single call, not one call per colour.
  ASSERT_EQ(console_.writes.size(), 1u);
  for (int n = 0; n < 16; ++n) {
    const color::Rgb expected = v.Resolve(color::AnsiToVga(n));
    EXPECT_EQ(console_.map[3 * n], color::ToEight(expected.red)) << "ANSI " << n;
    EXPECT_EQ(console_.map[3 * n + 1], color::ToEight(expected.green)) << "ANSI " << n;
    EXPECT_EQ(console_.map[3 * n + 2], color::ToEight(expected.blue)) << "ANSI " << n;
  }
  // VGA colour 1 (blue) sits at ANSI 4.
  EXPECT_EQ(console_.map[3 * 4 + 2], color::SixToEight(3));
  // Waits 50 ms for the start of an escape and expects none, since the map was accepted and the
  // escape is only the fallback.
  EXPECT_EQ(pty_.ReadFromSlave("\x1b]P", 50ms), "") << "the escape too";
  // What the next start reads back is what was applied.
  const protocol::TerminalPaletteAnswer start = protocol::LinuxConsolePalette(*tty_);
  for (int n = 0; n < 16; ++n) EXPECT_EQ(start.rgb[n], v.Resolve(color::AnsiToVga(n))) << "ANSI " << n;
}

TEST_F(ConsolePalette, WhereTheMapIsRefusedTheEscapeSetsThisConsoleAndSaysSo) {
  console_.refuseWrites = true;
  const vga::Vga v = DistinctVga();
  std::string error, notice;
  // A refused map is still a success: the reason goes into the notice, which must fit on one line,
  // and the error text is not used.
  ASSERT_TRUE(protocol::ApplyPaletteToConsole(*tty_, v, &error, &notice)) << error;
  EXPECT_NE(notice.find("Operation not permitted"), std::string::npos) << notice;
  EXPECT_NE(notice.find("this console only"), std::string::npos) << notice;
  EXPECT_EQ(notice.find('\n'), std::string::npos);
  const std::string expected = protocol::PaletteApplySequence(v, term::PaletteProtocol::LinuxConsole);
  EXPECT_EQ(pty_.ReadFromSlave(expected, 2s), expected);
}

TEST(ColorMapOf, TheStartMapIsWhatWasReportedAndTheStandardColourElse) {
  protocol::TerminalPaletteAnswer answer;
  // The reported flag decides, not the value: ANSI 1 fills bytes 3 to 5 with the answer, while
  // ANSI 4, at bytes 12 to 14, falls back to (0, 0, 0xaa).
  answer.reported[1] = true;
  answer.rgb[1] = testing_support::RgbOf({1, 2, 3});
  const term::ConsoleColorMap map = protocol::ColorMapOf(answer);
  EXPECT_EQ(map[3], 1);
  EXPECT_EQ(map[4], 2);
  EXPECT_EQ(map[5], 3);
  // ANSI 4, never reported: the VGA's blue.
  EXPECT_EQ(map[12], 0);
  EXPECT_EQ(map[13], 0);
  EXPECT_EQ(map[14], 0xaa);
}

}  // namespace

namespace {

TEST(ConsoleSpecialsNotice, NamesTheSpecialsTheConsoleCannotSet) {
  color::Theme theme;
  // An ordinary palette colour can be set on the console, so it must not cause a notice.
  theme.colors[1] = testing_support::RgbOf({1, 2, 3});
  EXPECT_EQ(protocol::ConsoleSpecialsNotice(theme), "") << "no specials, nothing to say";
  theme[color::Special::Background] = testing_support::RgbOf({0x28, 0x2a, 0x36});
  EXPECT_EQ(protocol::ConsoleSpecialsNotice(theme),
            "the Linux console has no default colours apart from its palette: the theme's background is not set");
  // Background was set first but is named second: the list has its own order, whatever the order
  // of assignment. With more than one name the ending changes from "is not set" to "are not set".
  theme[color::Special::Foreground] = theme[color::Special::CursorText] = testing_support::RgbOf({0xf8, 0xf8, 0xf2});
  EXPECT_EQ(protocol::ConsoleSpecialsNotice(theme),
            "the Linux console has no default colours apart from its palette: the theme's foreground, background "
            "and cursor text are not set");
}

}  // namespace
