/*
 * Checks three ways of asking whether a VGA can be shown: from a vga::Vga object, from a terminal
 * flag with a TERM string, and from the process's own surroundings. The last is asked in a forked
 * child, because session, controlling terminal and environment belong to the whole process; the
 * answer comes back as the exit status.
 */
#include "machine/vga_check.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "machine/vga.h"
#include "support/pty_pair.h"

namespace {

TEST(IsVgaPresent, FollowsTheRefreshControlAnswer) {
  vga::Vga machine;
  EXPECT_TRUE(machine::IsVgaPresent(machine));
  machine.SetPresent(false);
  EXPECT_FALSE(machine::IsVgaPresent(machine));
}

TEST(TerminalCanShowVga, NeedsATerminalThatIsNotDumb) {
  struct Case {
    bool terminal;
    const char* term;
    bool expected;
  };
  const Case cases[] = {
      {true, "xterm-256color", true}, {true, "linux", true},   {true, "dumb", false}, {true, "", false},
      {true, nullptr, false},         {false, "xterm", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(machine::TerminalCanShowVga(c.terminal, c.term), c.expected)
        << c.terminal << " " << (c.term ? c.term : "(unset)");
  }
}

// HostHasVga in a child with its own session, with or without a
// controlling terminal, under the given TERM. Returns the child's answer.
int HostHasVgaInChild(bool withTerminal, const char* term) {
  testing_support::PtyPair pty;
  pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    // A freshly forked child leads no process group, so setsid succeeds and drops the inherited
    // controlling terminal; TIOCSCTTY needs exactly such a session leader without one.
    if (setsid() < 0) _exit(3);
    if (withTerminal && ioctl(pty.Slave(), TIOCSCTTY, 0) != 0) _exit(4);
    setenv("TERM", term, 1);
    // _exit skips the exit handlers and buffered output copied from the parent. Codes 3 and 4 keep
    // a failed set-up apart from the answers 0 and 1.
    _exit(machine::HostHasVga() ? 1 : 0);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(HostHasVga, AsksForTheControllingTerminalAndTerm) {
  EXPECT_EQ(HostHasVgaInChild(true, "xterm"), 1);
  EXPECT_EQ(HostHasVgaInChild(true, "dumb"), 0);
  EXPECT_EQ(HostHasVgaInChild(false, "xterm"), 0);
}

}  // namespace
