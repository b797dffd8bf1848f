// A line typed before a command runs is still there for the shell after it:
// the commands that read the terminal's answers read such keys too, and
// give them back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/pty_pair.h"

namespace {

using testing_support::PtyPair;

// Runs the program with the pty as its controlling terminal after the line
// was typed, and reads what the terminal's input holds once it is done.
std::string InputLeftAfter(const std::vector<std::string>& args, const std::string& typed) {
  PtyPair pty;
  // Cooked, as a shell leaves it, without echo to keep the output quiet.
  termios mode{};
  tcgetattr(pty.Slave(), &mode);
  mode.c_lflag &= static_cast<tcflag_t>(~ECHO);
  tcsetattr(pty.Slave(), TCSANOW, &mode);
  EXPECT_TRUE(pty.WriteToSlave(typed));

  std::vector<std::string> strings = {KELVARO_BINARY};
  strings.insert(strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    setsid();
    if (ioctl(pty.Slave(), TIOCSCTTY, 0) != 0) _exit(126);
    const int null = open("/dev/null", O_WRONLY);
    dup2(pty.Slave(), 0), dup2(null, 1), dup2(null, 2);
    setenv("TERM", "xterm-256color", 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status)) << status;

  std::string left;
  fcntl(pty.Slave(), F_SETFL, O_NONBLOCK);
  char buffer[256];
  for (ssize_t n; (n = read(pty.Slave(), buffer, sizeof buffer)) > 0;) left.append(buffer, static_cast<size_t>(n));
  return left;
}

TEST(TypeAhead, SurvivesACommandThatReadsTheTerminalsAnswers) {
  // The pty answers nothing: the wait runs to its end, reading the line.
  EXPECT_EQ(InputLeftAfter({"--export", "kitty"}, "ls -l\n"), "ls -l\n");
  EXPECT_EQ(InputLeftAfter({"--version"}, "ls -l\n"), "ls -l\n") << "a command that reads nothing";
  EXPECT_EQ(InputLeftAfter({"--check"}, "ls -l\n"), "ls -l\n");
  EXPECT_EQ(InputLeftAfter({"--simulate", "deutan", "--for", "0.1"}, "ls -l\n"), "ls -l\n");
}

}  // namespace
