#include "terminal/tty_terminal.h"

#include <gtest/gtest.h>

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
  for (int k = 0; k < 16; ++k) terminal.Renderer().AssumeTerminalShows(k, colors.rgb[static_cast<size_t>(k)]);
  terminal.UseConsoleColorMap(start);
  terminal.Flush();
  EXPECT_TRUE(console.writes.empty()) << "nothing changed yet";
  colors.Set(1, {1, 2, 3});
  terminal.Flush();
  ASSERT_EQ(console.writes.size(), 1u);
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
  terminal.UseConsoleColorMap(ConsoleColorMap{});
  colors.Set(1, {1, 2, 3});
  terminal.Flush();
  ASSERT_EQ(console.writes.size(), 1u);
  const ConsoleColorMap retained = console.map;
  terminal.DropColorMapRestore();
  terminal.Stop({});
  EXPECT_EQ(console.writes.size(), 1u);
  EXPECT_EQ(console.map, retained);
}

TEST(TtyTerminalOnTheConsole, WhereTheMapIsRefusedTheEscapeIsUsed) {
  FakeConsole console;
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
  const std::string set = pty.ReadFromSlave("\x1b]P4010203", 2s);
  EXPECT_NE(set.find("\x1b]P4010203"), std::string::npos);
  EXPECT_TRUE(terminal.Renderer().PaletteWritten() & (1 << 1));
  terminal.Stop({});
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
  restore += "END";
  terminal.Stop(restore);
  const std::string seen = pty.ReadFromSlave(restore, 5s);
  const size_t modes = seen.find(term::RestoreSequence(false));
  ASSERT_NE(modes, std::string::npos);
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
  EXPECT_EQ(first.key.code, 0x1E61);
  ASSERT_TRUE(pty.WriteToSlave("x"));
  // The busy program: it comes back to read well after the timeout.
  std::this_thread::sleep_for(2 * term::InputDecoder::kEscTimeout);
  const term::TerminalEvent next = terminal.WaitEvent();
  ASSERT_EQ(next.kind, term::TerminalEvent::Kind::Key);
  EXPECT_EQ(next.key.code, kbAltX) << std::hex << next.key.code;
  terminal.Stop({});
}

}  // namespace
