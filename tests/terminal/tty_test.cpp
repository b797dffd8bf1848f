/*
 * Runs a Tty on the slave end of a pseudo-terminal while the test plays the terminal on the master
 * end. Most tests enter raw mode first, since otherwise the line discipline would hold input back
 * until a line ends and translate CR. Read gives a positive count for bytes, 0 when the deadline
 * passes or a wake-up comes, and -1 once the terminal is gone. Opening the controlling terminal is
 * tried in forked children, because it depends on the session of the process.
 */
#include "terminal/tty.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "support/pty_pair.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing_support::PtyPair;

// Compares the flag words and control characters one by one. A memcmp of the whole struct would
// also compare padding bytes; the line speeds are left out.
bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

class TtyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tty_ = term::Tty::FromFd(pty_.Slave(), false);
    ASSERT_NE(tty_, nullptr);
  }

  // Uses EXPECT because ASSERT can't be used in a function that returns a value. If the call
  // fails, the test goes on with zeroed settings and is already marked as failed.
  termios SlaveSettings() const {
    termios t{};
    EXPECT_EQ(tcgetattr(pty_.Slave(), &t), 0);
    return t;
  }

  // Declared before tty_ and so destroyed after it: a Tty still in raw mode can put the settings
  // back while the slave is open.
  PtyPair pty_;
  std::unique_ptr<term::Tty> tty_;
};

TEST_F(TtyTest, RawModeIsOnUntilRestoredAndRestoreGivesBackTheOriginal) {
  termios before = SlaveSettings();
  // Makes sure the slave starts in line mode; otherwise the checks for cleared flags could pass
  // without EnterRaw doing anything.
  ASSERT_TRUE(before.c_lflag & ICANON);

  std::string error;
  ASSERT_TRUE(tty_->EnterRaw(&error)) << error;
  termios raw = SlaveSettings();
  EXPECT_FALSE(raw.c_lflag & (ICANON | ECHO | ISIG | IEXTEN));
  EXPECT_FALSE(raw.c_iflag & (ICRNL | IXON));
  EXPECT_FALSE(raw.c_oflag & OPOST);
  // CSIZE is a mask of several bits, so the field is compared as a whole with CS8.
  EXPECT_EQ(raw.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(raw.c_cc[VMIN], 1);
  EXPECT_EQ(raw.c_cc[VTIME], 0);
  EXPECT_TRUE(SameSettings(tty_->SavedMode(), before));

  // Entering twice must not save the raw settings over the original ones.
  ASSERT_TRUE(tty_->EnterRaw(&error)) << error;
  tty_->RestoreMode();
  EXPECT_TRUE(SameSettings(SlaveSettings(), before));

  // Idempotent: a second restore must not apply anything stale.
  termios changed = before;
  // Echo is switched off by hand after the first restore. If the second restore applied the saved
  // settings again, echo would come back on and the comparison would fail.
  changed.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  ASSERT_EQ(tcsetattr(pty_.Slave(), TCSANOW, &changed), 0);
  tty_->RestoreMode();
  EXPECT_TRUE(SameSettings(SlaveSettings(), changed));
}

TEST_F(TtyTest, DestroyingARawTtyPutsTheSettingsBack) {
  termios before = SlaveSettings();
  ASSERT_TRUE(tty_->EnterRaw(nullptr));
  tty_.reset();
  EXPECT_TRUE(SameSettings(SlaveSettings(), before));
}

TEST_F(TtyTest, ReadReturnsWhatTheTerminalSends) {
  ASSERT_TRUE(tty_->EnterRaw(nullptr));
  ASSERT_TRUE(pty_.WriteToSlave("\x1b[A\r"));
  char buf[16];
  int got = tty_->Read(buf, sizeof buf, Clock::now() + 2s);
  ASSERT_GT(got, 0);
  EXPECT_EQ(std::string(buf, static_cast<size_t>(got)), "\x1b[A\r");  // no CR translation in raw mode
}

TEST_F(TtyTest, ReadTimesOutAtTheDeadline) {
  ASSERT_TRUE(tty_->EnterRaw(nullptr));
  char buf[16];
  auto start = Clock::now();
  EXPECT_EQ(tty_->Read(buf, sizeof buf, start + 80ms), 0);
  auto waited = Clock::now() - start;
  EXPECT_GE(waited, 80ms);
  EXPECT_LT(waited, 1s);
}

TEST_F(TtyTest, ReadReportsTheEndWhenTheTerminalGoesAway) {
  ASSERT_TRUE(tty_->EnterRaw(nullptr));
  pty_.CloseMaster();
  char buf[16];
  auto start = Clock::now();
  // Without a deadline only the hang-up can end this read, so -1 can't be mistaken for a timeout.
  EXPECT_EQ(tty_->Read(buf, sizeof buf, std::nullopt), -1);
  EXPECT_LT(Clock::now() - start, 1s);
}

TEST_F(TtyTest, WakeEndsAReadThatWaitsForEver) {
  ASSERT_TRUE(tty_->EnterRaw(nullptr));
  // The pause gives the main thread time to be waiting inside Read when the wake-up comes from
  // this other thread.
  std::thread waker([this] {
    std::this_thread::sleep_for(50ms);
    tty_->Wake();
  });
  char buf[16];
  auto start = Clock::now();
  EXPECT_EQ(tty_->Read(buf, sizeof buf, std::nullopt), 0);
  waker.join();
  EXPECT_LT(Clock::now() - start, 2s);
  // The wake-up is used up: the next read waits again.
  EXPECT_EQ(tty_->Read(buf, sizeof buf, Clock::now() + 30ms), 0);
}

TEST_F(TtyTest, WriteAllDeliversEveryByteInOrderPastTheBufferSize) {
  ASSERT_TRUE(tty_->EnterRaw(nullptr));
  std::string payload;
  for (int i = 0; i < 200000; ++i) payload += static_cast<char>('a' + i % 26);
  payload += "<end>";
  std::string received;
  // The reader has to run before WriteAll starts: the payload is far larger than a pseudo-terminal
  // buffers, so with nobody draining it the writer would block for good. The letters never contain
  // "<end>", so the reader can't stop early, and received is looked at only after the join.
  std::thread reader([&] { received = pty_.ReadFromSlave("<end>", 10s); });
  EXPECT_TRUE(tty_->WriteAll(payload));
  reader.join();
  EXPECT_EQ(received, payload);
}

TEST_F(TtyTest, GetSizeReportsTheWindowSize) {
  winsize ws{};
  ws.ws_col = 132;
  ws.ws_row = 43;
  // Set on the master and read through the slave, as both ends share one window size. The two
  // different numbers would show columns and rows being swapped.
  ASSERT_EQ(ioctl(pty_.Master(), TIOCSWINSZ, &ws), 0);
  int cols = 0, rows = 0;
  ASSERT_TRUE(tty_->GetSize(cols, rows));
  EXPECT_EQ(cols, 132);
  EXPECT_EQ(rows, 43);
}

TEST_F(TtyTest, APtyIsNoLinuxConsole) { EXPECT_FALSE(tty_->IsLinuxConsole()); }

// A Tty for a run that never needs waking: no pipe, and reads, deadlines,
// the end of the terminal and a stray Wake behave as with one.
TEST(TtyWithoutWaking, ReadsToADeadlineAndIgnoresWake) {
  PtyPair pty;
  auto tty = term::Tty::FromFd(pty.Slave(), false, nullptr, term::Tty::Waking::No);
  ASSERT_NE(tty, nullptr);
  EXPECT_EQ(tty->WakeFd(), -1);
  ASSERT_TRUE(tty->EnterRaw(nullptr));
  // Called before the read, so that a wake-up wrongly kept would cut the 80 ms wait short.
  tty->Wake();
  char buf[16];
  const auto start = Clock::now();
  EXPECT_EQ(tty->Read(buf, sizeof buf, start + 80ms), 0);
  EXPECT_GE(Clock::now() - start, 80ms);
  ASSERT_TRUE(pty.WriteToSlave("key"));
  const int got = tty->Read(buf, sizeof buf, Clock::now() + 2s);
  ASSERT_EQ(got, 3);
  EXPECT_EQ(std::string(buf, 3), "key");
  pty.CloseMaster();
  EXPECT_EQ(tty->Read(buf, sizeof buf, Clock::now() + 2s), -1);
}

// The child reports through its exit status, since a failed expectation there would not reach the
// parent. It leaves with _exit so that it does not run the exit handlers or flush the buffers
// copied from the test program. Status 3 means the setup failed, 1 a wrong result.
TEST(TtyOpen, OpenControllingFailsWithAReasonWhenThereIsNoTerminal) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A new session has no controlling terminal.
    if (setsid() < 0) _exit(3);
    std::string error;
    auto tty = term::Tty::OpenControlling(&error);
    _exit(tty == nullptr && error.find("/dev/tty") != std::string::npos ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(TtyOpen, OpenControllingFindsTheSessionsTerminal) {
  PtyPair pty;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // setsid comes first because only a session leader without a terminal can take one with
    // TIOCSCTTY. After that, /dev/tty means this slave for the child.
    if (setsid() < 0 || ioctl(pty.Slave(), TIOCSCTTY, 0) != 0) _exit(3);
    std::string error;
    auto tty = term::Tty::OpenControlling(&error);
    if (!tty) _exit(1);
    _exit(tty->WriteAll("via /dev/tty") ? 0 : 2);
  }
  // The text arriving here shows that the child opened this very pseudo-terminal and not the one
  // the tests were started from.
  std::string seen = pty.ReadFromSlave("via /dev/tty", 5s);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(seen.find("via /dev/tty"), std::string::npos);
}

}  // namespace
