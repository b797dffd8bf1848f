// --apply --all-terminals reaches every other terminal of the real user and
// no one else's. It runs only in a mount namespace with a devpts instance of
// its own, so the machine's real terminals are never written to; where the
// namespace cannot be made the test says so and skips.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "support/temp_dir.h"
#include "support/terminal_model.h"

namespace {

// Exit status by which the forked child says that its setup failed. The test turns it into a skip,
// while any other nonzero status fails the test.
constexpr int kCannotIsolate = 77;

// A master of -1 marks a terminal that could not be set up. The slave is kept as a path, so it can
// be chowned or opened later.
struct Pty {
  int master = -1;
  std::string slave;
};

// O_NONBLOCK matters to CountSets: reading a master with nothing pending must return at once
// instead of waiting for output.
Pty OpenPty() {
  Pty p;
  p.master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (p.master < 0 || grantpt(p.master) != 0 || unlockpt(p.master) != 0) return {};
  p.slave = ptsname(p.master);
  return p;
}

// Drains the master until read gives 0 or an error, then counts the palette settings found. What
// is read is gone, so a second call would see only newer output.
int CountSets(int master) {
  std::string got;
  char buf[4096];
  for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0;) got.append(buf, static_cast<size_t>(n));
  const auto changes = testing_support::ParsePaletteChanges(got);
  return static_cast<int>(std::count_if(changes.begin(), changes.end(), [](const testing_support::PaletteChange& c) {
    return c.kind == testing_support::PaletteChange::Kind::Set;
  }));
}

// In the child: the namespace, the terminals, the program; the findings go
// to `report` as one line "code own mine1 mine2 theirs|stdout".
[[noreturn]] void RunIsolated(const std::string& theme, int report) {
  // Mounts are made private before devpts is mounted, or the new mounts could propagate out of
  // this namespace. The bind over /dev/ptmx makes posix_openpt allocate from the new instance.
  if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount("devpts", "/dev/pts", "devpts", 0, "newinstance,ptmxmode=0666,mode=0620") != 0 ||
      mount("/dev/pts/ptmx", "/dev/ptmx", nullptr, MS_BIND, nullptr) != 0)
    _exit(kCannotIsolate);
  const Pty own = OpenPty(), mine1 = OpenPty(), mine2 = OpenPty(), theirs = OpenPty();
  if (own.master < 0 || mine1.master < 0 || mine2.master < 0 || theirs.master < 0) _exit(kCannotIsolate);
  // Another user's terminal; and a link to one of mine, which is no terminal device.
  if (chown(theirs.slave.c_str(), 65534, 65534) != 0) _exit(kCannotIsolate);
  int out[2];
  if (pipe(out) != 0) _exit(kCannotIsolate);
  const pid_t program = fork();
  if (program == 0) {
    // A new session has no controlling terminal yet, which TIOCSCTTY needs in order to give it
    // this one.
    setsid();
    const int tty = open(own.slave.c_str(), O_RDWR);
    if (tty < 0 || ioctl(tty, TIOCSCTTY, 0) != 0) _exit(126);
    // Only stdin is the terminal. Stdout and stderr share the pipe, so messages stay out of the
    // output CountSets reads.
    dup2(tty, 0), dup2(out[1], 1), dup2(out[1], 2);
    close(out[0]);
    char* argv[] = {const_cast<char*>(KELVARO_BINARY), const_cast<char*>("--apply"), const_cast<char*>(theme.c_str()),
                    const_cast<char*>("--all-terminals"), nullptr};
    char* envp[] = {const_cast<char*>("TERM=xterm-256color"), nullptr};
    execve(argv[0], argv, envp);
    _exit(127);
  }
  // With this write end open, the read loop below would never see the end. Reading before waitpid
  // keeps the program from blocking on a full pipe.
  close(out[1]);
  std::string said;
  char buf[512];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<size_t>(n));
  int status = 0;
  waitpid(program, &status, 0);
  // The terminals are counted once the program has ended; -1 stands for death by a signal. Success
  // begins "0 16 16 16 0|".
  const std::string line = std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + " " +
                           std::to_string(CountSets(own.master)) + " " + std::to_string(CountSets(mine1.master)) + " " +
                           std::to_string(CountSets(mine2.master)) + " " + std::to_string(CountSets(theirs.master)) +
                           "|" + said;
  if (write(report, line.data(), line.size()) < 0) _exit(1);
  // _exit runs no destructors, so the forked copy of the test's TempDir does not delete the
  // parent's directory.
  _exit(0);
}

TEST(AllTerminals, ReachesTheUsersOtherTerminalsAndNoOneElses) {
  testing_support::TempDir dir;
  std::string theme;
  // The remainder keeps each colour at six hex digits: color12 gets #102032.
  for (int n = 0; n < 16; ++n) theme += "color" + std::to_string(n) + " #10203" + std::to_string(n % 10) + "\n";
  dir.Write("theme.conf", theme);
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(report[0]);
    RunIsolated((dir.Path() / "theme.conf").string(), report[1]);
  }
  close(report[1]);
  std::string line;
  char buf[512];
  for (ssize_t n; (n = read(report[0], buf, sizeof buf)) > 0;) line.append(buf, static_cast<size_t>(n));
  close(report[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // Checked before the assertion below, which status 77 would fail.
  if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotIsolate)
    GTEST_SKIP() << "no mount namespace with its own devpts here (unshare -m not permitted)";
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  int code = -1, own = -1, mine1 = -1, mine2 = -1, theirs = -1;
  ASSERT_EQ(std::sscanf(line.c_str(), "%d %d %d %d %d", &code, &own, &mine1, &mine2, &theirs), 5) << line;
  const std::string said = line.substr(line.find('|') + 1);
  EXPECT_EQ(code, 0) << said;
  // One setting per theme entry; a terminal reached twice would show 32.
  EXPECT_EQ(own, 16) << "its own terminal, once";
  EXPECT_EQ(mine1, 16);
  EXPECT_EQ(mine2, 16);
  EXPECT_EQ(theirs, 0) << "another user's terminal is left alone";
  EXPECT_EQ(said, "kelvaro: applied to this terminal and 2 other terminals\n");
}

}  // namespace
