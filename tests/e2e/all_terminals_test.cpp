// --apply --all-terminals reaches every other terminal of the real user's
// sessions and no one else's, whole sequences or none, and says what it
// missed. It runs only as the first process of a mount and a pid namespace
// with a devpts and a /proc of their own, so the machine's real terminals
// are never written to and its sessions are not seen; where the namespaces
// cannot be made the test says so and skips.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/stalled_pty.h"
#include "support/temp_dir.h"
#include "support/terminal_model.h"

namespace {

constexpr int kCannotIsolate = 77;
constexpr uid_t kOtherUser = 65534;

// A master of -1 marks a terminal that could not be set up. The slave is kept as a path, so it can
// be chowned or opened later.
struct Pty {
  int master = -1;
  std::string slave;
};

Pty OpenPty() {
  Pty p;
  p.master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (p.master < 0 || grantpt(p.master) != 0 || unlockpt(p.master) != 0) _exit(kCannotIsolate);
  p.slave = ptsname(p.master);
  return p;
}

void BecomeUser(uid_t uid) {
  if (setgroups(0, nullptr) != 0 || setresgid(uid, uid, uid) != 0 || setresuid(uid, uid, uid) != 0) _exit(126);
}

// A session on the pty, as a shell in a terminal has: a process that makes
// it its controlling terminal, as `user` when given, and waits. It ends with
// the namespace.
void HoldSession(const Pty& pty, std::optional<uid_t> user = std::nullopt) {
  int ready[2];
  if (pipe(ready) != 0) _exit(kCannotIsolate);
  if (fork() == 0) {
    setsid();
    const int tty = open(pty.slave.c_str(), O_RDWR);
    if (tty < 0 || ioctl(tty, TIOCSCTTY, 0) != 0) _exit(126);
    if (user) BecomeUser(*user);
    if (write(ready[1], "", 1) != 1) _exit(126);
    for (;;) pause();
  }
  char c;
  if (read(ready[0], &c, 1) != 1) _exit(kCannotIsolate);
  close(ready[0]), close(ready[1]);
}

// What reached the terminal at the other end of the master after the
// filler: the colours set (palette entries and dynamic colours), and
// whether every sequence in it was whole.
struct Seen {
  int sets = 0;
  bool whole = true;
};

Seen Drain(int master) {
  const std::string got = testing_support::ReadAfterFiller(master);
  testing_support::TerminalModel terminal(80, 25);
  terminal.Feed(got);
  Seen seen;
  seen.sets = static_cast<int>(std::count_if(terminal.paletteChanges.begin(), terminal.paletteChanges.end(),
                                             [](const testing_support::PaletteChange& c) {
                                               return c.kind == testing_support::PaletteChange::Kind::Set;
                                             }) +
                               std::count_if(terminal.dynamicChanges.begin(), terminal.dynamicChanges.end(),
                                             [](const testing_support::DynamicChange& c) {
                                               return c.kind == testing_support::DynamicChange::Kind::Set;
                                             }));
  seen.whole = terminal.Unfinished().empty() && terminal.errors.empty();
  return seen;
}

int OpenSlave(const Pty& pty) {
  const int fd = open(pty.slave.c_str(), O_RDWR | O_NOCTTY);
  if (fd < 0) _exit(kCannotIsolate);
  return fd;
}

// Runs the program on tty (a pty's slave), its controlling terminal, as
// `user` when given; returns "code|what it said".
std::string RunProgram(int tty, const std::string& theme, std::optional<uid_t> user = std::nullopt) {
  int out[2];
  if (pipe(out) != 0) _exit(kCannotIsolate);
  const pid_t program = fork();
  if (program == 0) {
    setsid();
    if (ioctl(tty, TIOCSCTTY, 0) != 0) _exit(126);
    if (user) BecomeUser(*user);
    dup2(tty, 0), dup2(out[1], 1), dup2(out[1], 2);
    close(out[0]);
    char* argv[] = {const_cast<char*>(KELVARO_BINARY), const_cast<char*>("--apply"), const_cast<char*>(theme.c_str()),
                    const_cast<char*>("--all-terminals"), nullptr};
    char* envp[] = {const_cast<char*>("TERM=xterm-256color"), nullptr};
    execve(argv[0], argv, envp);
    _exit(127);
  }
  close(out[1]);
  std::string said;
  char buf[512];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(program, &status, 0);
  return std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + "|" + said;
}

// Runs body as the first process of new mount and pid namespaces with a
// devpts and a /proc of their own, and returns what it returned; nothing
// where the namespaces cannot be made.
std::optional<std::string> Isolated(const std::function<std::string()>& body) {
  int report[2];
  if (pipe(report) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child == 0) {
    close(report[0]);
    if (unshare(CLONE_NEWNS | CLONE_NEWPID) != 0) _exit(kCannotIsolate);
    const pid_t first = fork();
    if (first == 0) {
      if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          mount("devpts", "/dev/pts", "devpts", 0, "newinstance,ptmxmode=0666,mode=0620") != 0 ||
          mount("/dev/pts/ptmx", "/dev/ptmx", nullptr, MS_BIND, nullptr) != 0 ||
          mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0)
        _exit(kCannotIsolate);
      const std::string line = body();
      if (write(report[1], line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(1);
      _exit(0);
    }
    int status = 0;
    if (first < 0 || waitpid(first, &status, 0) != first) _exit(1);
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
  }
  close(report[1]);
  std::string line;
  char buf[512];
  for (ssize_t n; (n = read(report[0], buf, sizeof buf)) > 0;) line.append(buf, static_cast<size_t>(n));
  close(report[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotIsolate) return std::nullopt;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  return line;
}

// Sixteen colours; with a background too, when asked.
std::string ThemeFile(const testing_support::TempDir& dir, bool background = false) {
  std::string theme = background ? "background #282a36\n" : "";
  for (int n = 0; n < 16; ++n) theme += "color" + std::to_string(n) + " #10203" + std::to_string(n % 10) + "\n";
  return dir.Write("theme.conf", theme).string();
}

constexpr const char* kNoNamespace = "no mount and pid namespace with their own devpts here (unshare not permitted)";

// The report of a run: its exit code, then per terminal "sets whole", then
// '|' and what the program said.
struct Report {
  int code = -1;
  std::vector<Seen> seen;
  std::string said;
};

std::string Encode(const std::string& run, const std::vector<Seen>& seen) {
  const size_t bar = run.find('|');
  std::string line = run.substr(0, bar);
  for (const Seen& s : seen) line += " " + std::to_string(s.sets) + " " + std::to_string(s.whole ? 1 : 0);
  return line + run.substr(bar);
}

Report Decode(const std::string& line, size_t terminals) {
  Report report;
  const size_t bar = line.find('|');
  std::istringstream fields(line.substr(0, bar));
  fields >> report.code;
  for (size_t n = 0; n < terminals; ++n) {
    Seen s;
    int whole = 0;
    fields >> s.sets >> whole;
    s.whole = whole == 1;
    report.seen.push_back(s);
  }
  EXPECT_TRUE(fields && bar != std::string::npos) << line;
  if (bar != std::string::npos) report.said = line.substr(bar + 1);
  return report;
}

// Only a terminal a session of the user runs on is written to: a pty of
// the user's that no one runs a session on (a VM's serial console bridged to
// it would take the bytes as typed input) is left alone, and counted.
TEST(AllTerminals, ReachesTheSessionsOfTheUserAndNoOneElse) {
  testing_support::TempDir dir;
  const std::string theme = ThemeFile(dir, true);
  enum { kOwn, kMine1, kMine2, kBridged, kLent, kTheirs, kCount };
  const std::optional<std::string> line = Isolated([&theme] {
    std::vector<Pty> ptys;
    for (int n = 0; n < kCount; ++n) ptys.push_back(OpenPty());
    // Two with a shell in them; one held open as a serial console bridge
    // holds it, with no session; one of mine that another user's session
    // runs on; one of another user's, with that user's session.
    HoldSession(ptys[kMine1]);
    HoldSession(ptys[kMine2]);
    OpenSlave(ptys[kBridged]);
    HoldSession(ptys[kLent], kOtherUser);
    if (chown(ptys[kTheirs].slave.c_str(), kOtherUser, kOtherUser) != 0) _exit(kCannotIsolate);
    HoldSession(ptys[kTheirs], kOtherUser);
    const std::string run = RunProgram(OpenSlave(ptys[kOwn]), theme);
    std::vector<Seen> seen;
    for (const Pty& p : ptys) seen.push_back(Drain(p.master));
    return Encode(run, seen);
  });
  if (!line) GTEST_SKIP() << kNoNamespace;
  const Report report = Decode(*line, kCount);
  ASSERT_EQ(report.seen.size(), size_t{kCount});
  EXPECT_EQ(report.code, 0) << report.said;
  // The sixteen colours and the background.
  EXPECT_EQ(report.seen[kOwn].sets, 17) << "its own terminal, once";
  EXPECT_EQ(report.seen[kMine1].sets, 17);
  EXPECT_EQ(report.seen[kMine2].sets, 17);
  EXPECT_EQ(report.seen[kBridged].sets, 0) << "a pty no session runs on is left alone";
  EXPECT_EQ(report.seen[kLent].sets, 0) << "another user's session is left alone";
  EXPECT_EQ(report.seen[kTheirs].sets, 0) << "another user's terminal is left alone";
  EXPECT_EQ(report.said,
            "kelvaro: applied to this terminal and 2 other terminals; 2 terminals of yours run no session: left "
            "alone\n");
}

// A terminal that stopped reading gets whole sequences or none, and the
// summary counts it as missed, with why; a miss is not a success.
TEST(AllTerminals, AStalledTerminalGetsWholeSequencesAndIsSaidMissed) {
  testing_support::TempDir dir;
  const std::string theme = ThemeFile(dir);
  enum { kOwn, kMine, kFull, kSmallRoom, kCount };
  const std::optional<std::string> line = Isolated([&theme] {
    std::vector<Pty> ptys;
    for (int n = 0; n < kCount; ++n) ptys.push_back(OpenPty());
    for (int n = kMine; n < kCount; ++n) HoldSession(ptys[static_cast<size_t>(n)]);
    const int full = OpenSlave(ptys[kFull]), small = OpenSlave(ptys[kSmallRoom]);
    testing_support::FillOutput(full);
    if (!testing_support::LeaveSmallRoom(small, ptys[kSmallRoom].master)) _exit(1);
    const std::string run = RunProgram(OpenSlave(ptys[kOwn]), theme);
    std::vector<Seen> seen;
    for (const Pty& p : ptys) seen.push_back(Drain(p.master));
    return Encode(run, seen);
  });
  if (!line) GTEST_SKIP() << kNoNamespace;
  const Report report = Decode(*line, kCount);
  ASSERT_EQ(report.seen.size(), size_t{kCount});
  EXPECT_EQ(report.code, 4) << report.said;
  EXPECT_EQ(report.seen[kOwn].sets, 16);
  EXPECT_EQ(report.seen[kMine].sets, 16);
  EXPECT_EQ(report.seen[kFull].sets, 0);
  // The room holds the first write, twelve sequences in 242 bytes; the
  // second has none. Cut at 256 bytes, the thirteenth would be left open.
  EXPECT_EQ(report.seen[kSmallRoom].sets, 12);
  for (int n = 0; n < kCount; ++n) EXPECT_TRUE(report.seen[static_cast<size_t>(n)].whole) << "terminal " << n;
  EXPECT_EQ(report.said,
            "kelvaro: applied to this terminal and 1 other terminal; 2 other terminals missed: their output is "
            "full\n");
}

// This terminal has its colours before the others are looked for: a
// /dev/pts the user cannot read is a partial success, said as one.
TEST(AllTerminals, AnUnreadableDevPtsStillSaysThisTerminalWasChanged) {
  testing_support::TempDir dir;
  const std::string theme = ThemeFile(dir);
  std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                               std::filesystem::perms::group_exec |
                                               std::filesystem::perms::others_read |
                                               std::filesystem::perms::others_exec);
  const std::optional<std::string> line = Isolated([&theme] {
    const Pty own = OpenPty();
    if (chown(own.slave.c_str(), kOtherUser, kOtherUser) != 0) _exit(kCannotIsolate);
    const int tty = OpenSlave(own);
    // The terminals stay; their folder is covered by one only root reads.
    if (mount("tmpfs", "/dev/pts", "tmpfs", 0, "mode=0700") != 0) _exit(kCannotIsolate);
    const std::string run = RunProgram(tty, theme, kOtherUser);
    return Encode(run, {Drain(own.master)});
  });
  if (!line) GTEST_SKIP() << kNoNamespace;
  const Report report = Decode(*line, 1);
  EXPECT_EQ(report.code, 4) << report.said;
  EXPECT_EQ(report.seen[0].sets, 16);
  EXPECT_EQ(report.said,
            "kelvaro: applied to this terminal; cannot reach the others: cannot read /dev/pts: Permission denied\n");
}

}  // namespace
