// Every signal whose default action ends a process, sent to the built editor
// in a pseudo-terminal, while it edits and while a modal dialog runs: the
// terminal's settings, modes and palette come back as after a discard, and
// the program ends by that very signal.
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "color/rgb.h"
#include "support/program_in_pty.h"
#include "support/temp_dir.h"
#include "support/terminal_put_back.h"
#include "terminal/color_resolver.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ParseRgbText;
using testing_support::ProgramExit;
using testing_support::ProgramInPty;
using testing_support::ProgramOptions;
using testing_support::TempDir;
using testing_support::TerminalPalette;

// Like tmux 3.3a: only the entries the pane set are reported. The edit
// changes ANSI 4, a reported one; the about box changes ANSI 6, which was
// not reported, so both ways of putting a colour back are needed.
TerminalPalette PartlyReported() {
  TerminalPalette p{};
  p[1] = "rgb:cdcd/0000/0000";
  p[4] = "rgb:0000/0000/eeee";
  return p;
}

constexpr int kEditedAnsi = 4;  // the editor starts on VGA colour 1

struct SignalCase {
  std::string name;
  int signal;
};

std::vector<SignalCase> EndingSignals() {
  std::vector<SignalCase> cases = {
      {"Term", SIGTERM}, {"Hup", SIGHUP},       {"Int", SIGINT},   {"Quit", SIGQUIT}, {"Usr1", SIGUSR1},
      {"Usr2", SIGUSR2}, {"Alrm", SIGALRM},     {"Xcpu", SIGXCPU}, {"Xfsz", SIGXFSZ}, {"Vtalrm", SIGVTALRM},
      {"Prof", SIGPROF}, {"Sys", SIGSYS},       {"Trap", SIGTRAP}, {"Pipe", SIGPIPE}, {"Io", SIGIO},
      {"Pwr", SIGPWR},   {"Stkflt", SIGSTKFLT}, {"Segv", SIGSEGV}, {"Bus", SIGBUS},   {"Fpe", SIGFPE},
      {"Ill", SIGILL},   {"Abrt", SIGABRT},
  };
  cases.push_back({"Rtmin", SIGRTMIN});
  cases.push_back({"Rtmax", SIGRTMAX});
  return cases;
}

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

enum class Place { Editor, AboutBox, LoadDialog };
const char* PlaceName(Place p) {
  return p == Place::Editor ? "Editor" : p == Place::AboutBox ? "AboutBox" : "LoadDialog";
}
void PrintTo(Place p, std::ostream* os) { *os << PlaceName(p); }

// Sanitizer builds catch the crash signals to report them; this test wants
// the program's own handling and then the default action.
std::string SanitizerOptions() {
  const char* base = std::getenv("ASAN_OPTIONS");
  return std::string(base ? base : "") +
         ":handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0:handle_sigtrap=0";
}

class EverySignal : public ::testing::TestWithParam<std::tuple<SignalCase, Place>> {};

TEST_P(EverySignal, PutsTheTerminalBackAsADiscardAndEndsByThatSignal) {
  const auto& [signalCase, place] = GetParam();
  TempDir dir;
  ProgramOptions options;
  options.drive = dir.Path();
  options.env = {{"KELVARO_DISPLAY", "palette"}, {"ASAN_OPTIONS", SanitizerOptions()}};
  options.reports = PartlyReported();
  ProgramInPty program(options);
  ASSERT_TRUE(program.WaitForOutput({" Kelvaro ", " Restore Pal      "}, 3s)) << "no first frame";

  // Red of ANSI 4 three steps up, on the terminal's palette.
  program.SendKeys("\t\t\t\x1b[C\x1b[C\x1b[C");
  const auto reported = ParseRgbText(*options.reports[kEditedAnsi]);
  const uint8_t red = static_cast<uint8_t>(color::EightToSix(reported->r) + 3);
  const auto edited = program.WaitUntil(
      [&](const std::string& out) {
        const auto now = testing_support::PaletteAfter(options.reports, out)[kEditedAnsi];
        return now && ParseRgbText(*now) && ParseRgbText(*now)->r == color::SixToEight(red);
      },
      3s);
  ASSERT_TRUE(edited) << "the edit never reached the terminal";

  const size_t from = program.OutputSize();
  if (place == Place::AboutBox) {
    program.SendKeys("\x1b"
                     "f");
    ASSERT_TRUE(program.WaitForOutput({"bout..."}, 3s, from)) << "no File menu";
    program.SendKeys("a");
    ASSERT_TRUE(program.WaitForOutput({" Tintora "}, 3s, from)) << "no about box";
  } else if (place == Place::LoadDialog) {
    program.SendKeys("\x1bOR");  // F3
    ASSERT_TRUE(program.WaitForOutput({" Load From File "}, 3s, from)) << "no load dialog";
  }

  ASSERT_TRUE(program.Signal(signalCase.signal));
  const ProgramExit end = program.WaitForExit();
  EXPECT_FALSE(end.exited) << "exit code " << end.code;
  EXPECT_EQ(end.signal, signalCase.signal) << strsignal(end.signal);
  testing_support::ExpectTerminalPutBack(program);
  const TerminalPalette now = program.Palette();
  for (int n = 0; n < 16; ++n) EXPECT_EQ(now[n], options.reports[n]) << "ANSI " << n;
}

INSTANTIATE_TEST_SUITE_P(Signals, EverySignal,
                         ::testing::Combine(::testing::ValuesIn(EndingSignals()),
                                            ::testing::Values(Place::Editor, Place::AboutBox, Place::LoadDialog)),
                         [](const auto& info) {
                           return std::get<0>(info.param).name + PlaceName(std::get<1>(info.param));
                         });

// Started with a signal ignored (nohup, a parent's choice), the program
// keeps ignoring it: the editor goes on and still quits normally.
TEST(IgnoredSignal, StaysIgnored) {
  TempDir dir;
  ProgramOptions options;
  options.drive = dir.Path();
  options.env = {{"KELVARO_DISPLAY", "palette"}};
  options.reports = PartlyReported();
  options.ignoredSignals = {SIGUSR1, SIGPIPE, SIGALRM};
  ProgramInPty program(options);
  ASSERT_TRUE(program.WaitForOutput({" Kelvaro ", " Restore Pal      "}, 3s)) << "no first frame";
  for (int sig : options.ignoredSignals) ASSERT_TRUE(program.Signal(sig));
  // Still running and answering keys: the File menu opens.
  const size_t from = program.OutputSize();
  program.SendKeys("\x1b"
                   "f");
  ASSERT_TRUE(program.WaitForOutput({"bout..."}, 3s, from)) << "the editor did not answer after the signals";
  program.SendKeys("\x1b\x1bx");  // Esc closes the menu, Alt+X quits
  const ProgramExit end = program.WaitForExit();
  EXPECT_TRUE(end.exited) << "ended by " << strsignal(end.signal);
  EXPECT_EQ(end.code, 0);
  testing_support::ExpectTerminalPutBack(program);
}

}  // namespace
