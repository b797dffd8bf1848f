/*
 * Checks where ConsoleWriteLine sends a line: to an installed sink, else to the controlling
 * terminal, else to standard error. The last two need a process with a chosen controlling
 * terminal, so each forks a child that starts its own session and writes, while the parent reads.
 */
#include "protocol/screen_console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "support/pty_pair.h"
#include "terminal/tty.h"

namespace {

using namespace std::chrono_literals;

TEST(ConsoleWriteLine, AnInstalledSinkGetsTheLines) {
  std::vector<std::string> lines;
  protocol::InstallConsoleSink([&](const std::string& line) { lines.push_back(line); });
  protocol::ConsoleWriteLine("This program requires a VGA video system.");
  protocol::ConsoleWriteLine("second");
  // The sink refers to the local vector, so it has to go before the test ends.
  protocol::InstallConsoleSink(nullptr);
  EXPECT_EQ(lines, (std::vector<std::string>{"This program requires a VGA video system.", "second"}));
}

// Gives the exit code, or -1 if the child was ended by a signal.
int WaitForExit(pid_t child) {
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(ConsoleWriteLine, GoesToTheControllingTerminalEvenWithOutputRedirected) {
  testing_support::PtyPair pty;
  // Raw, so what arrives is exactly what was written.
  termios raw{};
  ASSERT_EQ(tcgetattr(pty.Slave(), &raw), 0);
  term::MakeRaw(raw);
  ASSERT_EQ(tcsetattr(pty.Slave(), TCSANOW, &raw), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A new session has no controlling terminal until TIOCSCTTY gives it the pty.
    if (setsid() < 0 || ioctl(pty.Slave(), TIOCSCTTY, 0) != 0) _exit(3);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    protocol::ConsoleWriteLine("Welcome");
    _exit(0);
  }
  std::string seen = pty.ReadFromSlave("\n", 5s);
  EXPECT_EQ(WaitForExit(child), 0);
  // CR LF: a line of its own whether or not the terminal adds the CR.
  EXPECT_EQ(seen, "Welcome\r\n");
}

TEST(ConsoleWriteLine, FallsBackToStandardErrorWithoutATerminal) {
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (setsid() < 0) _exit(3);
    dup2(pipeFds[1], STDERR_FILENO);
    protocol::ConsoleWriteLine("no terminal here");
    _exit(0);
  }
  // While the parent holds the write end open, the read loop would never see end of file.
  close(pipeFds[1]);
  EXPECT_EQ(WaitForExit(child), 0);
  std::string got;
  char buf[256];
  ssize_t n;
  while ((n = read(pipeFds[0], buf, sizeof buf)) > 0) got.append(buf, static_cast<size_t>(n));
  close(pipeFds[0]);
  EXPECT_EQ(got, "no terminal here\n");
}

}  // namespace
