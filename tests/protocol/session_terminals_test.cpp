#include "protocol/session_terminals.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "support/pty_pair.h"
#include "support/temp_dir.h"

namespace {

using protocol::DeviceOfTtyNr;
using protocol::ParseProcessStat;

TEST(SessionTerminals, TtyNrCarriesTheMinorAboveEightBits) {
  struct Case {
    unsigned long ttyNr;
    unsigned major, minor;
  } cases[] = {
      {34816, 136, 0},      // pts/0
      {34821, 136, 5},      // pts/5
      {1083436, 136, 300},  // pts/300: minor bits 8.. at 20..
      {1025, 4, 1},         // tty1
  };
  for (const Case& c : cases) {
    EXPECT_EQ(major(DeviceOfTtyNr(c.ttyNr)), c.major) << c.ttyNr;
    EXPECT_EQ(minor(DeviceOfTtyNr(c.ttyNr)), c.minor) << c.ttyNr;
  }
  EXPECT_EQ(DeviceOfTtyNr(0), dev_t{0}) << "no controlling terminal";
}

TEST(SessionTerminals, AStatLineIsReadPastANameOfSpacesAndParentheses) {
  const auto plain = ParseProcessStat("4242 (bash) S 4200 4242 4242 34817 4242 4194560 1 2 3 4\n");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->pid, 4242);
  EXPECT_EQ(plain->session, 4242);
  EXPECT_EQ(plain->terminal, makedev(136, 1));
  // The name is whatever the program chose, up to the last parenthesis.
  const auto odd = ParseProcessStat("77 (a) 1 2 (3 4) R 1 70 71 0 -1 0\n");
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->pid, 77);
  EXPECT_EQ(odd->session, 71);
  EXPECT_EQ(odd->terminal, dev_t{0});
  for (const char* bad : {"", "4242", "4242 (bash", "4242 (bash) S 1 2", "x (bash) S 1 2 3 4",
                          "4242 (bash) S 1 2 three 4", "4242 (bash) S 1 2 3 -4"})
    EXPECT_FALSE(ParseProcessStat(bad)) << bad;
}

// A made /proc: each process its stat and status as the kernel writes them.
class FakeProc {
 public:
  void Add(const std::string& pid, pid_t session, unsigned long ttyNr, const std::string& uids,
           const std::string& folder = "") const {
    const std::string in = folder.empty() ? pid : folder;
    dir.Write(in + "/stat", pid + " (sh) S 1 " + std::to_string(session) + " " + std::to_string(session) + " " +
                                std::to_string(ttyNr) + " 0 4194560 0 0\n");
    dir.Write(in + "/status", "Name:\tsh\nUmask:\t0022\nState:\tS (sleeping)\nTgid:\t" + pid + "\nPid:\t" + pid +
                                  "\nPPid:\t1\nTracerPid:\t0\nUid:\t" + uids + "\nGid:\t100\t100\t100\t100\n");
  }
  testing_support::TempDir dir;
};

TEST(SessionTerminals, OnlyLeadersOfTheRealUsersSessionsCount) {
  FakeProc proc;
  proc.Add("10", 10, 34816, "1000\t1000\t1000\t1000");  // a shell on pts/0
  proc.Add("11", 10, 34817, "1000\t1000\t1000\t1000");  // in that session, not its leader
  proc.Add("12", 12, 34818, "2000\t2000\t2000\t2000");  // another user's session
  proc.Add("13", 13, 0, "1000\t1000\t1000\t1000");      // a session without a terminal
  proc.Add("14", 14, 34816, "1000\t1000\t1000\t1000");  // pts/0 again
  proc.Add("15", 15, 34819, "2000\t1000\t1000\t1000");  // only effectively the user
  proc.Add("16", 16, 34820, "1000\t0\t0\t0");           // the user, running a setuid program
  proc.Add("18", 16, 34821, "1000\t1000\t1000\t1000", "self");
  proc.dir.MakeDir("17");  // ended while the folder was read
  proc.dir.Write("cpuinfo", "");
  protocol::SessionTerminals found;
  std::string error;
  ASSERT_TRUE(protocol::ReadSessionTerminals(1000, found, &error, proc.dir.Str().c_str())) << error;
  std::sort(found.terminals.begin(), found.terminals.end());
  EXPECT_EQ(found.terminals, (std::vector<dev_t>{makedev(136, 0), makedev(136, 4)}));
  EXPECT_EQ(found.own, makedev(136, 5));
}

TEST(SessionTerminals, AProcThatCannotBeReadIsSaid) {
  protocol::SessionTerminals found;
  std::string error;
  EXPECT_FALSE(protocol::ReadSessionTerminals(getuid(), found, &error, "/nonexistent-proc"));
  EXPECT_EQ(error, "cannot read /nonexistent-proc: No such file or directory");
}

// The machine's own /proc, read only: a pty becomes one of the user's
// session terminals while a session runs on it, and not before.
TEST(SessionTerminals, ASessionStartedOnAPtyIsFoundInProc) {
  testing_support::PtyPair pty;
  struct stat device {};
  ASSERT_EQ(fstat(pty.Slave(), &device), 0);
  const auto found = [&device] {
    protocol::SessionTerminals sessions;
    std::string error;
    EXPECT_TRUE(protocol::ReadSessionTerminals(getuid(), sessions, &error)) << error;
    return std::count(sessions.terminals.begin(), sessions.terminals.end(), device.st_rdev);
  };
  EXPECT_EQ(found(), 0) << "held open, but no session's terminal";
  int ready[2], hold[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(hold), 0);
  const pid_t leader = fork();
  ASSERT_GE(leader, 0);
  if (leader == 0) {
    close(hold[1]);
    char c;
    if (setsid() < 0 || ioctl(pty.Slave(), TIOCSCTTY, 0) != 0 || write(ready[1], "", 1) != 1) _exit(1);
    _exit(read(hold[0], &c, 1) == 0 ? 0 : 1);
  }
  close(hold[0]);
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  EXPECT_EQ(found(), 1);
  close(hold[1]);
  int status = 0;
  waitpid(leader, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  close(ready[0]), close(ready[1]);
}

}  // namespace
