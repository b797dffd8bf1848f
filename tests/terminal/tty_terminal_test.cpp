/*
 * Runs a TtyTerminal on the slave side of a pseudo-terminal and checks what reaches the other
 * side, or a fake console's colour map. Colours are changed in a FakeColors object, and Flush
 * carries the difference out as a map write or as escapes. Stop then ends the run and sends what
 * has to be put back. Input goes the other way, from the pair through WaitEvent. The last group
 * forks a child that dies by a signal, because a way out that skips Stop can only be watched from
 * another process.
 */
#include "terminal/tty_terminal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "support/fake_console.h"
#include "support/pty_pair.h"
#include "support/rgb8.h"
#include "terminal/fake_colors.h"
#include "terminal/key_codes.h"

namespace {

using namespace std::chrono_literals;
using term::ConsoleColorMap;
using term::testing::FakeColors;
using testing_support::FakeConsole;
using testing_support::PtyPair;

TEST(TtyTerminalOnTheConsole, ColoursGoToTheMapAndAWayOutPutsTheStartMapBack) {
  FakeConsole console;
  // Every entry gets its own value, so a restored start map can't be mistaken for a cleared one.
  for (size_t i = 0; i < console.map.size(); ++i) console.map[i] = static_cast<uint8_t>(i);
  const ConsoleColorMap start = console.map;
  PtyPair pty;
  auto tty = term::Tty::FromFd(pty.Slave(), false);
  ASSERT_TRUE(tty && tty->IsLinuxConsole());
  FakeColors colors;
  term::TtyTerminal terminal(*tty, term::ColorMode::Palette, term::PaletteProtocol::LinuxConsole, colors);
  std::string error;
  ASSERT_TRUE(terminal.TakeOver(&error)) << error;
  ASSERT_TRUE(terminal.Start(&error)) << error;
  // The renderer is told that all 16 colours are already on the screen, so the first Flush has no
  // difference to write and the count of writes starts from zero.
  for (int k = 0; k < 16; ++k) terminal.Renderer().AssumeTerminalShows(k, colors.rgb[static_cast<size_t>(k)]);
  terminal.UseConsoleColorMap(start);
  terminal.Flush();
  EXPECT_TRUE(console.writes.empty()) << "nothing changed yet";
  colors.Set(1, {1, 2, 3});
  terminal.Flush();
  ASSERT_EQ(console.writes.size(), 1u);
  // Colour 1 sits in console entry 4, and each entry takes three bytes, so its red value is at 4 *
  // 3 = 12. The start map held 12 there.
  EXPECT_EQ(console.map[12], 1);
  // An end that does not drop the map's restore (every way out but the
  // normal end, which writes the map it keeps) writes the start map back.
  terminal.Stop({});
  ASSERT_EQ(console.writes.size(), 2u);
  EXPECT_EQ(console.map, start);
}

TEST(TtyTerminalOnTheConsole, ADroppedRestoreLeavesTheMapTheEndWrote) {
  FakeConsole console;
  PtyPair pty;
  auto tty = term::Tty::FromFd(pty.Slave(), false);
  ASSERT_TRUE(tty);
  FakeColors colors;
  term::TtyTerminal terminal(*tty, term::ColorMode::Palette, term::PaletteProtocol::LinuxConsole, colors);
  std::string error;
  ASSERT_TRUE(terminal.Start(&error)) << error;
  for (int k = 0; k < 16; ++k) terminal.Renderer().AssumeTerminalShows(k, colors.rgb[static_cast<size_t>(k)]);
  // The start map is all zeros, while the flushed one holds 1, 2, 3 for colour 1, so a restore
  // would be seen in the map as well as in the count.
  terminal.UseConsoleColorMap(ConsoleColorMap{});
  colors.Set(1, {1, 2, 3});
  terminal.Flush();
  ASSERT_EQ(console.writes.size(), 1u);
  const ConsoleColorMap retained = console.map;
  // This has to come before Stop, which would otherwise write the start map as a second write.
  terminal.DropColorMapRestore();
  terminal.Stop({});
  EXPECT_EQ(console.writes.size(), 1u);
  EXPECT_EQ(console.map, retained);
}

TEST(TtyTerminalOnTheConsole, WhereTheMapIsRefusedTheEscapeIsUsed) {
  FakeConsole console;
  // With the map refused, the same colour change has to reach the screen through the terminal's
  // output instead.
  console.refuseWrites = true;
  PtyPair pty;
  auto tty = term::Tty::FromFd(pty.Slave(), false);
  ASSERT_TRUE(tty);
  FakeColors colors;
  term::TtyTerminal terminal(*tty, term::ColorMode::Palette, term::PaletteProtocol::LinuxConsole, colors);
  std::string error;
  ASSERT_TRUE(terminal.Start(&error)) << error;
  for (int k = 0; k < 16; ++k) terminal.Renderer().AssumeTerminalShows(k, colors.rgb[static_cast<size_t>(k)]);
  terminal.UseConsoleColorMap(ConsoleColorMap{});
  colors.Set(1, {1, 2, 3});
  terminal.Flush();
  // The digit after P is the console's entry for colour 1, which is 4, and 010203 is the colour in
  // hex.
  const std::string set = pty.ReadFromSlave("\x1b]P4010203", 2s);
  EXPECT_NE(set.find("\x1b]P4010203"), std::string::npos);
  // The mask has one bit per colour, numbered as in the program and not as on the console: bit 1,
  // although the escape says 4.
  EXPECT_TRUE(terminal.Renderer().PaletteWritten() & (1 << 1));
  terminal.Stop({});
  // Checked after Stop, so it covers a restore of the map too.
  EXPECT_TRUE(console.writes.empty());
}

// A palette restore longer than the guard holds is still sent whole at
// the normal end, after the mode restore.
TEST(TtyTerminal, ARestoreTooLongForTheGuardIsSentWholeAtTheEnd) {
  PtyPair pty;
  auto tty = term::Tty::FromFd(pty.Slave(), false);
  ASSERT_NE(tty, nullptr);
  FakeColors colors;
  term::TtyTerminal terminal(*tty, term::ColorMode::Palette, term::PaletteProtocol::Osc4, colors);
  std::string error;
  ASSERT_TRUE(terminal.Start(&error)) << error;
  std::string restore;
  while (restore.size() <= term::TerminalGuard::kMaxPaletteRestore) restore += "\x1b]104;1\x1b\\";
  // A tail that appears nowhere else in the text, so a restore cut short at a sequence boundary
  // still differs from the whole.
  restore += "END";
  terminal.Stop(restore);
  const std::string seen = pty.ReadFromSlave(restore, 5s);
  const size_t modes = seen.find(term::RestoreSequence(false));
  ASSERT_NE(modes, std::string::npos);
  // The search starts at the mode restore, so finding the text proves the order as well as the
  // full length.
  EXPECT_NE(seen.find(restore, modes), std::string::npos) << "the restore was dropped";
}

// A program busy past the Esc timeout (drawing, say) reads the rest of a
// sequence only after it: bytes already waiting then may have come in
// time, so ESC x stays Alt+X and is not split into Esc and a letter.
TEST(TtyTerminal, TheRestOfASequenceWaitingWhileTheProgramWasBusyIsNotSplitOff) {
  PtyPair pty;
  auto tty = term::Tty::FromFd(pty.Slave(), false);
  ASSERT_NE(tty, nullptr);
  FakeColors colors;
  term::TtyTerminal terminal(*tty, term::ColorMode::Palette, term::PaletteProtocol::Osc4, colors);
  std::string error;
  ASSERT_TRUE(terminal.Start(&error)) << error;
  ASSERT_TRUE(pty.WriteToSlave("a\x1b"));
  const term::TerminalEvent first = terminal.WaitEvent();  // the ESC stays pending
  ASSERT_EQ(first.kind, term::TerminalEvent::Kind::Key);
  // The low byte 0x61 is the letter a, so the ESC sent with it has not been reported yet.
  EXPECT_EQ(first.key.code, 0x1E61);
  ASSERT_TRUE(pty.WriteToSlave("x"));
  // The busy program: it comes back to read well after the timeout.
  std::this_thread::sleep_for(2 * term::InputDecoder::kEscTimeout);
  const term::TerminalEvent next = terminal.WaitEvent();
  ASSERT_EQ(next.kind, term::TerminalEvent::Kind::Key);
  EXPECT_EQ(next.key.code, kbAltX) << std::hex << next.key.code;
  terminal.Stop({});
}

// A way out by a signal puts back the dynamic colours the run set, and
// only those, in either display mode: the guard covered each before the
// terminal was told it.
struct SpecialWayOut {
  const char* name;
  term::ColorMode mode;
  int signal;
};
void PrintTo(const SpecialWayOut& c, std::ostream* os) { *os << c.name; }

class DynamicColoursOnAWayOut : public ::testing::TestWithParam<SpecialWayOut> {};

// Runs in the forked child and never returns. It leaves by _exit, so the exit handlers and buffers
// copied from the test process don't run twice; codes 10 to 13 tell the parent which step failed.
[[noreturn]] void RunSettingTheBackground(int slave, term::ColorMode mode, int sig) {
  // SIGSEGV and SIGABRT would otherwise be able to leave a core file.
  const rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  // An ignored signal stays ignored across fork, and the child would then survive it. Done before
  // Start, so that it can't replace a handler put in there.
  signal(sig, SIG_DFL);
  auto tty = term::Tty::FromFd(slave, false);
  if (!tty) _exit(10);
  FakeColors colors;
  term::TtyTerminal terminal(*tty, mode, term::PaletteProtocol::Osc4, colors);
  std::string error;
  if (!terminal.Start(&error)) _exit(11);
  std::array<std::string, color::kSpecialCount> parts;
  // Plain text in place of real escapes is easy to find in the output. Both parts are handed over
  // although only the background is set, which shows whether an unused part is sent.
  parts[static_cast<size_t>(color::Special::Foreground)] = "<FG BACK>";
  parts[static_cast<size_t>(color::Special::Background)] = "<BG BACK>";
  terminal.SetSpecialRestoreParts(parts);
  colors.specials[static_cast<size_t>(color::Special::Background)] = testing_support::RgbOf({0x28, 0x2a, 0x36});
  terminal.Flush();
  // Marks the point between the colour being set and the signal, so the parent can tell that the
  // restore came after it.
  if (write(slave, "SET;", 4) != 4) _exit(12);
  if (sig == SIGABRT) abort();
  if (sig == SIGSEGV) raise(SIGSEGV);
  kill(getpid(), sig);
  // Reached only if the signal did not end the process.
  _exit(13);
}

TEST_P(DynamicColoursOnAWayOut, PutsBackWhatWasSetAndNothingElse) {
  const SpecialWayOut& c = GetParam();
  PtyPair pty;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) RunSettingTheBackground(pty.Slave(), c.mode, c.signal);
  const std::string seen = pty.ReadFromSlave("<BG BACK>", 5s);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The child has to die by the signal itself: a handler that put the colours back and then exited
  // normally would fail here.
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), c.signal);
  // Each search starts where the last one matched, which fixes the order: background set, SET;,
  // background put back.
  const size_t set = seen.find("\x1b]11;rgb:28/2a/36\x1b\\");
  ASSERT_NE(set, std::string::npos) << "the background was never sent";
  const size_t marker = seen.find("SET;", set);
  ASSERT_NE(marker, std::string::npos);
  EXPECT_NE(seen.find("<BG BACK>", marker), std::string::npos) << "not put back";
  EXPECT_EQ(seen.find("<FG BACK>"), std::string::npos) << "the foreground was never set";
}

INSTANTIATE_TEST_SUITE_P(Ways, DynamicColoursOnAWayOut,
                         ::testing::Values(SpecialWayOut{"PaletteSigterm", term::ColorMode::Palette, SIGTERM},
                                           SpecialWayOut{"TrueColorSigterm", term::ColorMode::TrueColor, SIGTERM},
                                           SpecialWayOut{"TrueColorSighup", term::ColorMode::TrueColor, SIGHUP},
                                           SpecialWayOut{"PaletteSigint", term::ColorMode::Palette, SIGINT},
                                           SpecialWayOut{"TrueColorSegv", term::ColorMode::TrueColor, SIGSEGV},
                                           SpecialWayOut{"PaletteAbort", term::ColorMode::Palette, SIGABRT}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
