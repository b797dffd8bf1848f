#include "protocol/palette_at_exit.h"

#include <gtest/gtest.h>

#include "support/rgb8.h"
#include "terminal/palette_escapes.h"

namespace {

using protocol::PaletteAtExit;
using protocol::TerminalPaletteAnswer;

TerminalPaletteAnswer XtermAnswer() {
  TerminalPaletteAnswer a =
      protocol::ParsePaletteReplies("\x1b]4;1;rgb:cdcd/0000/0000\x07\x1b]4;4;rgb:0000/0000/eeee\x07\x1b[?64;1c");
  return a;
}

TEST(PaletteAtExitTest, UntouchedTruecolorRunSendsNothing) {
  vga::Vga v;
  const auto answer = XtermAnswer();
  protocol::LoadAnswerIntoVga(answer, v);
  const auto start = protocol::CaptureTextColours(v);
  EXPECT_EQ(PaletteAtExit(answer, term::PaletteProtocol::Osc4, start, v, false), "");
}

// ANSI 1 and 4 were reported; the run set 1, 4 and 7 on the terminal.
constexpr protocol::AnsiMask kWritten = (1 << 1) | (1 << 4) | (1 << 7);

TEST(PaletteAtExitTest, DiscardPutsBackExactlyTheColoursTheRunSet) {
  vga::Vga v;
  const auto answer = XtermAnswer();
  protocol::LoadAnswerIntoVga(answer, v);
  const auto start = protocol::CaptureTextColours(v);
  const std::string out = PaletteAtExit(answer, term::PaletteProtocol::Osc4, start, v, kWritten);
  // Reported: the very text; set but never reported: OSC 104; the rest
  // (tmux's pane colour 9, say) untouched.
  std::string expected = "\x1b]4;1;rgb:cdcd/0000/0000\x1b\\\x1b]4;4;rgb:0000/0000/eeee\x1b\\";
  expected += term::EncodePaletteReset(term::PaletteProtocol::Osc4, 7);
  EXPECT_EQ(out, expected);
  EXPECT_EQ(PaletteAtExit(answer, term::PaletteProtocol::Osc4, start, v, 0), "");
}

TEST(PaletteAtExitTest, RetainedEditsAreSentAndOnlyTheSetColoursPutBack) {
  vga::Vga v;
  const auto answer = XtermAnswer();
  protocol::LoadAnswerIntoVga(answer, v);
  const auto start = protocol::CaptureTextColours(v);
  // VGA colour 4 (red) is ANSI 1; edit it to a green.
  v.SetDacRegister(v.ReadPaletteRegister(4), 0, 63, 0);
  const std::string green = term::EncodePaletteSet(term::PaletteProtocol::Osc4, 1, testing_support::RgbOf({0, 255, 0}));
  const std::string truecolor = PaletteAtExit(answer, term::PaletteProtocol::Osc4, start, v, 0);
  EXPECT_EQ(truecolor, green);
  const std::string palette = PaletteAtExit(answer, term::PaletteProtocol::Osc4, start, v, kWritten);
  EXPECT_EQ(palette,
            "\x1b]4;4;rgb:0000/0000/eeee\x1b\\" + term::EncodePaletteReset(term::PaletteProtocol::Osc4, 7) + green);
}

TEST(PaletteRestoreParts, EachVgaColourHasThePieceForItsAnsiIndex) {
  const auto answer = XtermAnswer();
  const auto parts = protocol::PaletteRestoreParts(answer, term::PaletteProtocol::Osc4);
  // VGA 4 is ANSI 1, VGA 1 is ANSI 4, VGA 12 is ANSI 9.
  EXPECT_EQ(parts[4], "\x1b]4;1;rgb:cdcd/0000/0000\x1b\\");
  EXPECT_EQ(parts[1], "\x1b]4;4;rgb:0000/0000/eeee\x1b\\");
  EXPECT_EQ(parts[12], term::EncodePaletteReset(term::PaletteProtocol::Osc4, 9));
}

}  // namespace

namespace {

// Inside GNU screen nothing is reported (screen drops the queries), and
// what the run set goes back through screen to the terminal it runs in.
TEST(PaletteAtExitTest, ThroughScreenTheResetsPassScreenToo) {
  vga::Vga v;
  const TerminalPaletteAnswer answer = protocol::ParsePaletteReplies("\x1b[?1;2c");
  protocol::LoadAnswerIntoVga(answer, v);
  const auto start = protocol::CaptureTextColours(v);
  EXPECT_EQ(PaletteAtExit(answer, term::PaletteProtocol::Osc4ThroughScreen, start, v, 1 << 9),
            "\x1bP\x1b]104;9\x07\x1b\\");
}

struct SessionCase {
  const char* sty;
  const char* tmux;
  bool insideScreen;
};

TEST(ProtocolTest, GnuScreenIsKnownByItsSessionUnlessATmuxRunsInsideIt) {
  const SessionCase cases[] = {
      {nullptr, nullptr, false},
      {"", nullptr, false},
      {"1234.pts-0.host", nullptr, true},
      {"1234.pts-0.host", "", true},
      {"1234.pts-0.host", "/tmp/tmux-0/default,99,0", false},
      {nullptr, "/tmp/tmux-0/default,99,0", false},
  };
  for (const SessionCase& c : cases)
    EXPECT_EQ(protocol::InsideGnuScreen(c.sty, c.tmux), c.insideScreen)
        << "STY=" << (c.sty ? c.sty : "(unset)") << " TMUX=" << (c.tmux ? c.tmux : "(unset)");
}

// The dynamic colours at the end: kept where the VGA still holds them
// (Retain), put back by their reply text or OSC 11x where the run set and
// gave them up (a discard), untouched where the run never set them.
TEST(SpecialsAtExitTest, KeepsWhatStaysPutsBackWhatWentAndLeavesTheRest) {
  using color::Special;
  const TerminalPaletteAnswer answer =
      protocol::ParsePaletteReplies("\x1b]10;rgb:0000/0000/0000\x1b\\\x1b]11;rgb:ffff/ffff/ffff\x1b\\\x1b[?64;1c");
  const term::SpecialMask written = term::SpecialBit(Special::Foreground) | term::SpecialBit(Special::Background) |
                                    term::SpecialBit(Special::SelectionBackground);
  vga::Vga v;
  v.SetSpecial(Special::Background, testing_support::RgbOf({0x28, 0x2a, 0x36}));
  v.SetSpecial(Special::CursorText, testing_support::RgbOf({1, 2, 3}));
  EXPECT_EQ(protocol::SpecialsAtExit(answer, term::PaletteProtocol::Osc4, v, written),
            "\x1b]10;rgb:0000/0000/0000\x1b\\\x1b]11;rgb:28/2a/36\x1b\\\x1b]117\x1b\\");
  v.ClearSpecials();
  EXPECT_EQ(protocol::SpecialsAtExit(answer, term::PaletteProtocol::Osc4, v, written),
            "\x1b]10;rgb:0000/0000/0000\x1b\\\x1b]11;rgb:ffff/ffff/ffff\x1b\\\x1b]117\x1b\\");
  EXPECT_EQ(protocol::SpecialsAtExit(answer, term::PaletteProtocol::Osc4, v, 0), "") << "never set, never touched";
  v.SetSpecial(Special::Background, testing_support::RgbOf({0x28, 0x2a, 0x36}));
  EXPECT_EQ(protocol::SpecialsAtExit(answer, term::PaletteProtocol::LinuxConsole, v, written), "");
}

}  // namespace
