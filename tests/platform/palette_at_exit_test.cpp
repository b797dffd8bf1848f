/*
 * Checks which escape sequences go to the terminal when the program ends. Each test parses canned
 * terminal replies, loads them into a VGA and captures that as the start state; PaletteAtExit then
 * compares the VGA with the start. The capture must come after the load and before any edit, or
 * the edit would not count as one. The last argument selects palette mode, in which unedited
 * colours are put back too.
 */
#include "platform/palette_at_exit.h"

#include <gtest/gtest.h>

#include "terminal/palette_escapes.h"

namespace {

using platform::PaletteAtExit;
using platform::TerminalPaletteAnswer;

TerminalPaletteAnswer XtermAnswer() {
  // Only ANSI 1 and 4 are reported, in 16 bits per channel; the final sequence is a device
  // attributes reply and carries no colour.
  TerminalPaletteAnswer a = platform::ParsePaletteReplies(
      "\x1b]4;1;rgb:cdcd/0000/0000\x07\x1b]4;4;rgb:0000/0000/eeee\x07\x1b[?64;1c");
  return a;
}

TEST(PaletteAtExitTest, UntouchedTruecolorRunSendsNothing) {
  vga::Vga v;
  const auto answer = XtermAnswer();
  platform::LoadAnswerIntoVga(answer, v);
  const auto start = platform::CaptureTextColours(v);
  EXPECT_EQ(PaletteAtExit(answer, term::PaletteProtocol::Osc4, start, v, false), "");
}

TEST(PaletteAtExitTest, DiscardInPaletteModeResendsTheExactAnswersAndResetsTheRest) {
  vga::Vga v;
  const auto answer = XtermAnswer();
  platform::LoadAnswerIntoVga(answer, v);
  const auto start = platform::CaptureTextColours(v);
  const std::string out = PaletteAtExit(answer, term::PaletteProtocol::Osc4, start, v, true);
  EXPECT_NE(out.find("\x1b]4;1;rgb:cdcd/0000/0000\x1b\\"), std::string::npos) << out;
  EXPECT_NE(out.find("\x1b]4;4;rgb:0000/0000/eeee\x1b\\"), std::string::npos) << out;
  // ANSI 7 was never reported, so there is no value to send back: it gets a reset, and no set
  // sequence.
  EXPECT_NE(out.find(term::EncodePaletteReset(7)), std::string::npos) << out;
  EXPECT_EQ(out.find("\x1b]4;7;rgb"), std::string::npos) << out;
}

TEST(PaletteAtExitTest, RetainedEditsAreSentAndTheRestPutBack) {
  vga::Vga v;
  const auto answer = XtermAnswer();
  platform::LoadAnswerIntoVga(answer, v);
  const auto start = platform::CaptureTextColours(v);
  // VGA colour 4 (red) is ANSI 1; edit it to a green.
  v.SetDacRegister(v.ReadPaletteRegister(4), 0, 63, 0);
  // With truecolor only the edited colour is sent, as the whole output. Green 63 is the six-bit
  // maximum and becomes 255.
  const std::string truecolor = PaletteAtExit(answer, term::PaletteProtocol::Osc4, start, v, false);
  EXPECT_EQ(truecolor, term::EncodePaletteSet(term::PaletteProtocol::Osc4, 1, {0, 255, 0}));
  const std::string palette = PaletteAtExit(answer, term::PaletteProtocol::Osc4, start, v, true);
  EXPECT_NE(palette.find(term::EncodePaletteSet(term::PaletteProtocol::Osc4, 1, {0, 255, 0})),
            std::string::npos);
  // The old answer for the edited colour must be absent, as sending it as well could undo the
  // edit.
  EXPECT_EQ(palette.find("rgb:cdcd/0000/0000"), std::string::npos) << palette;
  EXPECT_NE(palette.find("\x1b]4;4;rgb:0000/0000/eeee\x1b\\"), std::string::npos);
}

}  // namespace
