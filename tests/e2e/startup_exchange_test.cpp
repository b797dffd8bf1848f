// The built editor in a pseudo-terminal that answers the start-up queries
// the way particular terminals do, or not at all: the guard during the
// wait, the bound on the wait, the colours the run may touch, and the
// modes put back as the terminal reported them.
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <unistd.h>
#include <atomic>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "color/rgb.h"
#include "support/program_in_pty.h"
#include "support/temp_dir.h"
#include "terminal/color_resolver.h"

namespace {

using namespace std::chrono_literals;
using testing_support::PaletteChange;
using testing_support::ParsePaletteChanges;
using testing_support::ParseRgbText;
using testing_support::ProgramExit;
using testing_support::ProgramInPty;
using testing_support::ProgramOptions;
using testing_support::TempDir;
using testing_support::TerminalPalette;
using testing_support::XtermPalette;
using Clock = std::chrono::steady_clock;
using Replies = ProgramOptions::Replies;

const std::vector<std::string> kFirstFrame = {" Kelvaro ", " Restore Pal      "};
constexpr const char* kAltX = "\x1bx";
// The first of the start-up queries, sent once the terminal is raw.
const std::string kFirstQuery = "\x1b]4;0;?";
// The editor starts on VGA colour 1 (blue), ANSI index 4.
constexpr int kEditedAnsi = 4;

enum class Display { TrueColor, Palette };
const char* DisplaySetting(Display d) { return d == Display::TrueColor ? "truecolor" : "palette"; }
void PrintTo(Display d, std::ostream* os) { *os << DisplaySetting(d); }
std::string DisplayName(const ::testing::TestParamInfo<Display>& info) {
  return info.param == Display::TrueColor ? "TrueColor" : "Palette";
}

// Like tmux 3.3a: only the entries the pane set answer, here red and blue;
// its colour 9, set before the start too, never answers.
TerminalPalette TmuxPane() {
  TerminalPalette p{};
  p[1] = "rgb:cdcd/0000/0000";
  p[4] = "rgb:0000/0000/eeee";
  return p;
}

// urxvt 9.30's defaults, all 16 answered.
TerminalPalette UrxvtPalette() {
  return {"rgb:0000/0000/0000", "rgb:cdcd/0000/0000", "rgb:0000/cdcd/0000", "rgb:cdcd/cdcd/0000",
          "rgb:0000/0000/cdcd", "rgb:cdcd/0000/cdcd", "rgb:0000/cdcd/cdcd", "rgb:fafa/ebeb/d7d7",
          "rgb:4040/4040/4040", "rgb:ffff/0000/0000", "rgb:0000/ffff/0000", "rgb:ffff/ffff/0000",
          "rgb:0000/0000/ffff", "rgb:ffff/0000/ffff", "rgb:0000/ffff/ffff", "rgb:ffff/ffff/ffff"};
}

ProgramOptions Options(const TempDir& dir, Display display, TerminalPalette reports, Replies replies) {
  ProgramOptions options;
  options.drive = dir.Path();
  options.env = {{"KELVARO_DISPLAY", DisplaySetting(display)}};
  options.reports = std::move(reports);
  options.replies = replies;
  return options;
}

// The reported ANSI 4 with its red raised by three 6-bit steps.
testing_support::Rgb8 EditedColour(const TerminalPalette& reports) {
  const auto reported = ParseRgbText(*reports[kEditedAnsi]);
  return {color::SixToEight(static_cast<uint8_t>(color::EightToSix(reported->r) + 3)),
          color::SixToEight(color::EightToSix(reported->g)), color::SixToEight(color::EightToSix(reported->b))};
}

bool ShowsColour(const std::string& out, Display display, testing_support::Rgb8 c, const TerminalPalette& start) {
  if (display == Display::Palette) {
    const auto now = testing_support::PaletteAfter(start, out)[kEditedAnsi];
    return now && ParseRgbText(*now) == c;
  }
  return out.find("8;2;" + std::to_string(c.r) + ";" + std::to_string(c.g) + ";" + std::to_string(c.b) + "m") !=
             std::string::npos ||
         out.find("8;2;" + std::to_string(c.r) + ";" + std::to_string(c.g) + ";" + std::to_string(c.b) + ";") !=
             std::string::npos;
}

// Tab to the red bar, three steps right, until the terminal shows it.
bool EditBlue(ProgramInPty& program, Display display) {
  program.SendKeys("\t\t\t\x1b[C\x1b[C\x1b[C");
  const testing_support::Rgb8 edited = EditedColour(program.Reports());
  return program
      .WaitUntil([&](const std::string& out) { return ShowsColour(out, display, edited, program.Reports()); }, 3s)
      .has_value();
}

bool Touches(const std::string& out, int ansi) {
  for (const PaletteChange& c : ParsePaletteChanges(out))
    if (c.index == ansi || c.kind == PaletteChange::Kind::ResetAll) return true;
  return false;
}

bool SameMode(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag;
}

// --- the guard during the start-up wait ---

class SignalDuringTheQueryWait : public ::testing::TestWithParam<int> {};

TEST_P(SignalDuringTheQueryWait, PutsTheTerminalBackAndEndsByTheSignal) {
  TempDir dir;
  ProgramOptions options = Options(dir, Display::Palette, {}, Replies::Xterm);
  options.answers = false;  // the wait lasts its whole bound
  ProgramInPty program(options);
  ASSERT_TRUE(program.WaitForOutput({"\x1b[c"}, 3s)) << "no start-up queries";
  ASSERT_TRUE(program.Signal(GetParam()));
  const ProgramExit end = program.WaitForExit();
  EXPECT_FALSE(end.exited);
  EXPECT_EQ(end.signal, GetParam());
  const auto mode = program.ModeAtExit();
  ASSERT_TRUE(mode);
  EXPECT_TRUE(SameMode(*mode, program.ModeAtStart())) << "the tty was left raw";
  const std::string out = program.Output();
  if (out.find("\x1b[?1049h") == std::string::npos) {
    // Nothing was entered, so nothing of a restore is sent either: no
    // cleared screen, no palette change.
    EXPECT_EQ(out.find("\x1b[2J"), std::string::npos);
    EXPECT_TRUE(ParsePaletteChanges(out).empty());
  } else {
    // A machine so loaded that the wait was over before the signal came:
    // then the whole restore.
    const size_t left = out.rfind("\x1b[?1049l");
    ASSERT_NE(left, std::string::npos) << "the alternate screen was never left";
    EXPECT_GT(left, out.rfind("\x1b[?1049h"));
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalDuringTheQueryWait, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// --- the bound on the wait ---

// User plus system CPU time of a running process, from /proc.
std::optional<Clock::duration> CpuTimeOf(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  long long utime = 0, stime = 0;
  // Fields 3..13 come before utime (14) and stime (15).
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stoll(field);
    if (i == 15) stime = std::stoll(field);
  }
  const long ticks = sysconf(_SC_CLK_TCK);
  return std::chrono::microseconds((utime + stime) * 1'000'000 / ticks);
}

struct FirstFrame {
  Clock::duration after;
  Clock::duration cpu;
};

enum class Input {
  None,
  Flood,    // mouse reports as fast as the program takes them
  Trickle,  // one mouse report every 5 ms: never much, never a pause
};

// Starts the editor on a terminal that never answers, with input going on
// for 6 s as `input` says; when and at what CPU cost the first frame came.
std::optional<FirstFrame> FirstFrameOfASilentTerminal(Input input) {
  TempDir dir;
  ProgramOptions options = Options(dir, Display::Palette, {}, Replies::Xterm);
  options.answers = false;
  ProgramInPty program(options);
  std::atomic<bool> stop{false};
  std::thread feeder;
  if (input != Input::None) {
    feeder = std::thread([&] {
      // Only from the queries on, when the terminal is raw: before, the
      // line discipline keeps 4095 bytes of a flood and drops the rest, and
      // the joined pieces can make a press no one made.
      if (!program.WaitForOutput({kFirstQuery}, 10s)) return;
      std::string reports;
      for (int i = 0; i < (input == Input::Flood ? 64 : 1); ++i)
        reports += "\x1b[<35;" + std::to_string(10 + i % 50) + ";7M";
      const auto until = Clock::now() + 6s;
      while (!stop && Clock::now() < until) {
        if (!program.SendKeys(reports)) return;
        if (input == Input::Trickle) std::this_thread::sleep_for(5ms);
      }
    });
  }
  const auto at = program.WaitForOutput(kFirstFrame, 10s);
  const auto cpu = CpuTimeOf(program.Pid());
  stop = true;
  if (feeder.joinable()) feeder.join();
  program.SendKeys(kAltX);
  // The quit waits behind whatever input the pty still holds; a sanitized
  // build on a busy machine can take seconds to work through it.
  const ProgramExit end = program.WaitForExit(30s);
  EXPECT_TRUE(end.exited && end.code == 0);
  if (!at || !cpu) return std::nullopt;
  return FirstFrame{*at - program.SpawnTime(), *cpu};
}

TEST(StartupWait, ContinuousInputFromASilentTerminalCostsNoMoreThanSilence) {
  const auto quiet = FirstFrameOfASilentTerminal(Input::None);
  const auto flooded = FirstFrameOfASilentTerminal(Input::Flood);
  const auto trickled = FirstFrameOfASilentTerminal(Input::Trickle);
  ASSERT_TRUE(quiet && flooded && trickled) << "no first frame";
  const auto ms = [](Clock::duration d) {
    return static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
  };
  std::printf("first frame from a silent terminal: no input %lld ms (CPU %lld ms); a flood of input %lld ms "
              "(CPU %lld ms); a trickle %lld ms (CPU %lld ms)\n",
              ms(quiet->after), ms(quiet->cpu), ms(flooded->after), ms(flooded->cpu), ms(trickled->after),
              ms(trickled->cpu));
  // The same 200 ms bound, with slack for a loaded or sanitized build.
  for (const FirstFrame& busy : {*flooded, *trickled}) {
    EXPECT_LT(busy.after - quiet->after, 400ms) << ms(busy.after) << " ms";
    EXPECT_LT(busy.after, 1500ms) << ms(busy.after) << " ms";
    EXPECT_LT(busy.cpu, 500ms) << ms(busy.cpu) << " ms of CPU";
  }
}

// --- the colours the run may touch ---

class StartupColours : public ::testing::TestWithParam<Display> {};

TEST_P(StartupColours, ATmuxPaneColourThatNeverAnsweredSurvivesAnEditAndDiscard) {
  TempDir dir;
  ProgramInPty program(Options(dir, GetParam(), TmuxPane(), Replies::Tmux));
  ASSERT_TRUE(program.WaitForOutput(kFirstFrame, 3s));
  program.WaitForQuiet(30ms);
  // Nothing is written at start: the unanswered colours show the pane's own.
  EXPECT_TRUE(ParsePaletteChanges(program.Output()).empty());
  ASSERT_TRUE(EditBlue(program, GetParam()));
  program.SendKeys(kAltX);
  const ProgramExit end = program.WaitForExit();
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.code, 0);
  const std::string out = program.Output();
  for (int n = 0; n < 16; ++n)
    if (n != kEditedAnsi) {
      EXPECT_FALSE(Touches(out, n)) << "ANSI " << n << " was touched";
    }
  // The answers without an index belong to 1 and 4, not to 0 and 1.
  EXPECT_EQ(program.Palette(), program.Reports());
}

TEST_P(StartupColours, ColoursAnsweredAfterTheDa1AnswerCount) {
  TempDir dir;
  ProgramInPty program(Options(dir, GetParam(), XtermPalette(), Replies::Screen));
  ASSERT_TRUE(program.WaitForOutput(kFirstFrame, 3s));
  // The edit starts from the reported colour, not the standard VGA one.
  ASSERT_TRUE(EditBlue(program, GetParam()));
  program.SendKeys(kAltX);
  ASSERT_EQ(program.WaitForExit().code, 0);
  const std::string out = program.Output();
  for (const PaletteChange& c : ParsePaletteChanges(out))
    EXPECT_EQ(c.kind, PaletteChange::Kind::Set) << "a reset of ANSI " << c.index;
  EXPECT_EQ(program.Palette(), program.Reports());
}

TEST_P(StartupColours, UrxvtAnswersAreReadAndItsColoursPutBackBySettingThem) {
  for (bool retain : {false, true}) {
    SCOPED_TRACE(retain ? "retain" : "Alt+X");
    TempDir dir;
    ProgramInPty program(Options(dir, GetParam(), UrxvtPalette(), Replies::Urxvt));
    ASSERT_TRUE(program.WaitForOutput(kFirstFrame, 3s));
    ASSERT_TRUE(EditBlue(program, GetParam()));
    if (retain) {
      const size_t from = program.OutputSize();
      program.SendKeys("\x1bq");
      ASSERT_TRUE(program.WaitForOutput({"etain changes"}, 3s, from));
      program.SendKeys("\x1b[B\r");
    } else {
      program.SendKeys(kAltX);
    }
    ASSERT_EQ(program.WaitForExit().code, 0);
    // urxvt ignores OSC 104: none may be needed.
    for (const PaletteChange& c : ParsePaletteChanges(program.Output()))
      EXPECT_EQ(c.kind, PaletteChange::Kind::Set) << "a reset of ANSI " << c.index;
    TerminalPalette expected = program.Reports();
    const TerminalPalette now = program.Palette();
    if (retain) {
      ASSERT_TRUE(now[kEditedAnsi]);
      EXPECT_EQ(ParseRgbText(*now[kEditedAnsi]), EditedColour(program.Reports())) << *now[kEditedAnsi];
      expected[kEditedAnsi] = now[kEditedAnsi];
    }
    EXPECT_EQ(now, expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, StartupColours, ::testing::Values(Display::TrueColor, Display::Palette), DisplayName);

// --- modes put back as the terminal had them ---

TEST(StartupModes, ModesAreRestoredAsTheTerminalReportedThem) {
  TempDir dir;
  ProgramOptions options = Options(dir, Display::Palette, XtermPalette(), Replies::Xterm);
  // metaSendsEscape and bracketed paste on, the cursor hidden; 1006 not
  // recognised; the others unanswered.
  options.modeReports = {{1036, 1}, {2004, 1}, {25, 2}, {1006, 0}};
  ProgramInPty program(options);
  ASSERT_TRUE(program.WaitForOutput(kFirstFrame, 3s));
  program.SendKeys(kAltX);
  ASSERT_EQ(program.WaitForExit().code, 0);
  const std::string out = program.Output();
  const size_t restore = out.rfind("\x1b[?1006l");
  ASSERT_NE(restore, std::string::npos) << "no restore";
  const std::string tail = out.substr(restore);
  for (const char* sent : {"\x1b[?1036h", "\x1b[?2004h", "\x1b[?25l", "\x1b[?1002l", "\x1b[?7h", "\x1b[?1049l"})
    EXPECT_NE(tail.find(sent), std::string::npos) << "missing " << sent + 1;
  for (const char* notSent : {"\x1b[?1036l", "\x1b[?2004l", "\x1b[?25h"})
    EXPECT_EQ(tail.find(notSent), std::string::npos) << "sent " << notSent + 1;
  const auto mode = program.ModeAtExit();
  ASSERT_TRUE(mode);
  EXPECT_TRUE(SameMode(*mode, program.ModeAtStart()));
}

}  // namespace
