// The built editor in a pseudo-terminal that answers the palette queries:
// what the terminal's palette and modes are after each way out.
#include <gtest/gtest.h>
#include <signal.h>

#include <optional>
#include <string>
#include <tuple>

#include "color/rgb.h"
#include "support/program_in_pty.h"
#include "support/temp_dir.h"
#include "support/terminal_put_back.h"
#include "terminal/color_resolver.h"

namespace {

using namespace std::chrono_literals;
using testing_support::DynamicColours;
using testing_support::ParseDynamicChanges;
using testing_support::ParsePaletteChanges;
using testing_support::ParseRgbText;
using testing_support::ProgramExit;
using testing_support::ProgramInPty;
using testing_support::ProgramOptions;
using testing_support::TempDir;
using testing_support::TerminalPalette;
using testing_support::XtermDynamicColours;
using testing_support::XtermPalette;
using Clock = std::chrono::steady_clock;

// Like tmux 3.3a: only the entries the pane set are reported, here red and
// blue as xterm has them.
TerminalPalette TmuxLikePalette() {
  TerminalPalette p{};
  p[1] = "rgb:cdcd/0000/0000";
  p[4] = "rgb:0000/0000/eeee";
  return p;
}

// The first frame is there once the status line, the bottom row, is.
const std::vector<std::string> kFirstFrame = {" Kelvaro ", " Restore Pal      "};

constexpr const char* kTab = "\t";
constexpr const char* kRight = "\x1b[C";
constexpr const char* kDown = "\x1b[B";
constexpr const char* kEnter = "\r";
constexpr const char* kAltX = "\x1bx";
constexpr const char* kAltQ = "\x1bq";
constexpr const char* kAltF = "\x1b"
                              "f";

// The editor starts on VGA colour 1 (blue), ANSI index 4.
constexpr int kEditedAnsi = 4;

enum class Display { TrueColor, Palette };
enum class Quit { AltX, Discard, Retain };

const char* DisplaySetting(Display d) { return d == Display::TrueColor ? "truecolor" : "palette"; }
void PrintTo(Display d, std::ostream* os) { *os << DisplaySetting(d); }
void PrintTo(Quit q, std::ostream* os) {
  *os << (q == Quit::AltX ? "Alt+X" : q == Quit::Discard ? "discard" : "retain");
}

// The colour the edit makes of what the terminal reported for ANSI 4: its
// red raised by three 6-bit steps.
testing_support::Rgb8 EditedColour(const TerminalPalette& reports) {
  const auto reported = ParseRgbText(*reports[kEditedAnsi]);
  const uint8_t red = static_cast<uint8_t>(color::EightToSix(reported->r) + 3);
  return {color::SixToEight(red), color::SixToEight(color::EightToSix(reported->g)),
          color::SixToEight(color::EightToSix(reported->b))};
}

// Whether the terminal has been shown the edited colour: as a 24-bit SGR
// colour in truecolor mode, as a palette change in palette mode.
bool ShowsColour(const std::string& out, Display display, testing_support::Rgb8 c, const TerminalPalette& start) {
  if (display == Display::Palette) {
    const auto now = testing_support::PaletteAfter(start, out)[kEditedAnsi];
    return now && ParseRgbText(*now) == c;
  }
  const std::string sgr = "8;2;" + std::to_string(c.r) + ";" + std::to_string(c.g) + ";" + std::to_string(c.b);
  for (size_t at = out.find(sgr); at != std::string::npos; at = out.find(sgr, at + 1)) {
    const size_t after = at + sgr.size();
    if (after < out.size() && (out[after] == 'm' || out[after] == ';')) return true;
  }
  return false;
}

class EditorInPty {
 public:
  EditorInPty(Display display, TerminalPalette reports, bool answers = true, DynamicColours dynamic = {})
      : display_(display) {
    ProgramOptions options;
    options.drive = dir_.Path();
    options.env = {{"KELVARO_DISPLAY", DisplaySetting(display)}};
    options.reports = std::move(reports);
    options.dynamicReports = std::move(dynamic);
    options.answers = answers;
    program_.emplace(options);
  }

  ProgramInPty& Program() { return *program_; }

  // Time from the start to the first complete frame; nothing if it never came.
  std::optional<Clock::duration> WaitForFirstFrame() {
    const auto at = program_->WaitForOutput(kFirstFrame, 3s);
    if (!at) return std::nullopt;
    return *at - program_->SpawnTime();
  }

  // Tab to the red bar, three steps right, and wait until the terminal
  // shows the new colour.
  bool Edit() {
    program_->SendKeys(std::string(kTab) + kTab + kTab);
    program_->SendKeys(std::string(kRight) + kRight + kRight);
    const testing_support::Rgb8 edited = EditedColour(program_->Reports());
    return program_
        ->WaitUntil([&](const std::string& out) { return ShowsColour(out, display_, edited, program_->Reports()); }, 3s)
        .has_value();
  }

  bool OpenMenuAndWait(const char* altKey, const std::string& shows) {
    const size_t from = program_->OutputSize();
    program_->SendKeys(altKey);
    return program_->WaitForOutput({shows}, 3s, from).has_value();
  }

  // The terminal as the program found it: see ExpectTerminalPutBack.
  void ExpectTerminalModesRestored() { testing_support::ExpectTerminalPutBack(*program_); }

  // After a discard: truecolor never touched the palette at all; palette
  // mode put every entry back as the terminal had it, reported ones with
  // the very text it reported, the others reset to its defaults.
  void ExpectPaletteAsAtStart() {
    if (display_ == Display::TrueColor) {
      EXPECT_TRUE(ParsePaletteChanges(program_->Output()).empty()) << "truecolor mode sent a palette change";
      return;
    }
    const TerminalPalette now = program_->Palette();
    for (int n = 0; n < 16; ++n) EXPECT_EQ(now[n], program_->Reports()[n]) << "ANSI " << n;
  }

  // The run set no dynamic colour, so it sent none, on any way out: they
  // answer as before, byte for byte.
  void ExpectDynamicColoursUntouched() {
    EXPECT_TRUE(ParseDynamicChanges(program_->Output()).empty()) << "a dynamic colour was sent";
    EXPECT_EQ(program_->Dynamic(), program_->DynamicReports());
  }

 private:
  TempDir dir_;
  Display display_;
  std::optional<ProgramInPty> program_;
};

using QuitCase = std::tuple<Display, bool /* all 16 reported */, Quit>;

class EditorQuits : public ::testing::TestWithParam<QuitCase> {};

TEST_P(EditorQuits, LeavesThePaletteAsTheQuitChoiceSays) {
  const auto [display, allReported, quit] = GetParam();
  // tmux 3.3a answers no dynamic colour; xterm all five.
  EditorInPty editor(display, allReported ? XtermPalette() : TmuxLikePalette(), true,
                     allReported ? XtermDynamicColours() : DynamicColours{});
  ProgramInPty& program = editor.Program();
  ASSERT_TRUE(editor.WaitForFirstFrame()) << "no first frame";
  EXPECT_EQ(program.PaletteQueries(), 16);
  EXPECT_EQ(program.DynamicColourQueries(), 5);
  EXPECT_EQ(program.DeviceAttributeRequests(), 1);
  ASSERT_TRUE(editor.Edit()) << "the edit never reached the terminal";

  if (quit == Quit::AltX) {
    program.SendKeys(kAltX);
  } else {
    ASSERT_TRUE(editor.OpenMenuAndWait(kAltQ, "etain changes"));
    if (quit == Quit::Retain) program.SendKeys(kDown);
    program.SendKeys(kEnter);
  }
  const ProgramExit end = program.WaitForExit();
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.code, 0);
  EXPECT_EQ(program.Stderr(), "");
  editor.ExpectTerminalModesRestored();
  editor.ExpectDynamicColoursUntouched();

  if (quit != Quit::Retain) {
    editor.ExpectPaletteAsAtStart();
    return;
  }
  const TerminalPalette now = program.Palette();
  for (int n = 0; n < 16; ++n) {
    if (n == kEditedAnsi) continue;
    EXPECT_EQ(now[n], program.Reports()[n]) << "ANSI " << n << " was not edited";
  }
  ASSERT_TRUE(now[kEditedAnsi]);
  EXPECT_EQ(ParseRgbText(*now[kEditedAnsi]), EditedColour(program.Reports())) << *now[kEditedAnsi];
}

std::string QuitCaseName(const ::testing::TestParamInfo<QuitCase>& info) {
  const char* quits[] = {"AltX", "Discard", "Retain"};
  return std::string(std::get<0>(info.param) == Display::TrueColor ? "TrueColor" : "Palette") +
         (std::get<1>(info.param) ? "All16" : "TmuxLike") + quits[static_cast<int>(std::get<2>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Ways, EditorQuits,
                         ::testing::Combine(::testing::Values(Display::TrueColor, Display::Palette), ::testing::Bool(),
                                            ::testing::Values(Quit::AltX, Quit::Discard, Quit::Retain)),
                         QuitCaseName);

class EditorDisplay : public ::testing::TestWithParam<Display> {};

TEST_P(EditorDisplay, SigtermWhileEditingRestoresAsADiscardAndEndsByTheSignal) {
  EditorInPty editor(GetParam(), TmuxLikePalette(), true, XtermDynamicColours());
  ASSERT_TRUE(editor.WaitForFirstFrame());
  ASSERT_TRUE(editor.Edit());
  editor.Program().Signal(SIGTERM);
  const ProgramExit end = editor.Program().WaitForExit();
  EXPECT_FALSE(end.exited);
  EXPECT_EQ(end.signal, SIGTERM);
  editor.ExpectTerminalModesRestored();
  editor.ExpectPaletteAsAtStart();
  editor.ExpectDynamicColoursUntouched();
}

TEST_P(EditorDisplay, SigtermWithTheAboutBoxOpenRestoresAsADiscard) {
  EditorInPty editor(GetParam(), TmuxLikePalette());
  ASSERT_TRUE(editor.WaitForFirstFrame());
  ASSERT_TRUE(editor.Edit());
  ASSERT_TRUE(editor.OpenMenuAndWait(kAltF, "bout..."));
  const size_t from = editor.Program().OutputSize();
  editor.Program().SendKeys("a");
  ASSERT_TRUE(editor.Program().WaitForOutput({" Tintora ", "(555) 014-2287"}, 3s, from)) << "no about box";
  if (GetParam() == Display::Palette) {
    // Colour 3 (ANSI 6) is amber while the box is open: one more colour
    // the way out has to put back.
    const auto six = editor.Program().Palette()[6];
    ASSERT_TRUE(six);
    EXPECT_EQ(ParseRgbText(*six), (testing_support::Rgb8{color::SixToEight(48), color::SixToEight(32), 0}));
  }
  editor.Program().Signal(SIGTERM);
  const ProgramExit end = editor.Program().WaitForExit();
  EXPECT_EQ(end.signal, SIGTERM);
  editor.ExpectTerminalModesRestored();
  editor.ExpectPaletteAsAtStart();
}

TEST_P(EditorDisplay, EndsSoonWithoutSpinningWhenTheTerminalGoesAway) {
  for (bool ignoresHangup : {false, true}) {
    SCOPED_TRACE(ignoresHangup ? "started with SIGHUP ignored" : "SIGHUP as usual");
    ProgramOptions options;
    TempDir dir;
    options.drive = dir.Path();
    options.env = {{"KELVARO_DISPLAY", DisplaySetting(GetParam())}};
    options.reports = TmuxLikePalette();
    options.ignoreHangup = ignoresHangup;
    ProgramInPty program(options);
    ASSERT_TRUE(program.WaitForOutput(kFirstFrame, 3s));
    program.SendKeys(kTab);
    program.WaitForQuiet(20ms);
    const auto closed = Clock::now();
    program.CloseTerminal();
    const ProgramExit end = program.WaitForExit(3s);
    const auto took = Clock::now() - closed;
    EXPECT_FALSE(end.timedOut);
    EXPECT_LT(took, 2s);
    // A program that spins on a dead terminal burns its whole wait in CPU.
    EXPECT_LT(end.cpuTime, 500ms) << std::chrono::duration_cast<std::chrono::milliseconds>(end.cpuTime).count()
                                  << " ms of CPU";
    if (!ignoresHangup) {
      EXPECT_EQ(end.signal, SIGHUP);
    }
  }
}

TEST_P(EditorDisplay, ATerminalThatNeverAnswersCostsTheStartAtMostTheBoundedWait) {
  EditorInPty answering(GetParam(), XtermPalette());
  const auto quick = answering.WaitForFirstFrame();
  ASSERT_TRUE(quick);
  answering.Program().SendKeys(kAltX);
  EXPECT_EQ(answering.Program().WaitForExit().code, 0);

  EditorInPty silent(GetParam(), TerminalPalette{}, /*answers=*/false);
  const auto slow = silent.WaitForFirstFrame();
  ASSERT_TRUE(slow) << "no first frame from a terminal that never answers";
  EXPECT_EQ(silent.Program().DeviceAttributeRequests(), 1);
  // About 200 ms of waiting, with slack for a loaded or sanitized build.
  EXPECT_LT(*slow - *quick, 450ms) << std::chrono::duration_cast<std::chrono::milliseconds>(*slow - *quick).count()
                                   << " ms more than with answers";
  // Nothing was reported, so a discard leaves every entry at its default.
  silent.Program().SendKeys(kAltX);
  EXPECT_EQ(silent.Program().WaitForExit().code, 0);
  silent.ExpectPaletteAsAtStart();
}

TEST_P(EditorDisplay, ANewWindowSizeMovesTheStatusLineToTheNewBottomRow) {
  EditorInPty editor(GetParam(), TmuxLikePalette());
  ASSERT_TRUE(editor.WaitForFirstFrame());
  const size_t from = editor.Program().OutputSize();
  ASSERT_TRUE(editor.Program().Resize(100, 31));
  // The bottom row's line is sent in one run after the cursor goes there.
  const auto statusOnRow31 = [from](const std::string& out) {
    const std::string row = "\x1b[31;1H";
    for (size_t at = out.find(row, from); at != std::string::npos; at = out.find(row, at + 1)) {
      const size_t line = at + row.size();
      const size_t text = out.find(" Restore Pal", line);
      if (text != std::string::npos && out.substr(line, text - line).find(";1H") == std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(editor.Program().WaitUntil(statusOnRow31, 3s)) << "no status line on row 31";
  editor.Program().SendKeys(kAltX);
  EXPECT_EQ(editor.Program().WaitForExit().code, 0);
  editor.ExpectTerminalModesRestored();
}

INSTANTIATE_TEST_SUITE_P(Modes, EditorDisplay, ::testing::Values(Display::TrueColor, Display::Palette),
                         [](const auto& info) {
                           return std::string(info.param == Display::TrueColor ? "TrueColor" : "Palette");
                         });

}  // namespace
