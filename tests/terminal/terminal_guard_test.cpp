/*
 * Checks that a terminal is put back however its program ends, by running real processes on a
 * pseudo-terminal. The tests that end or stop a process fork first: the child arms a guard on the
 * slave and writes markers around what it does, while the parent reads the pty's output, reaps the
 * child and judges the order of the markers and the wait status. A child reports a failed step
 * through an exit code, since a failed assertion in it would not reach the runner. The fixture
 * tests further down arm the guard in the test process itself and check its flags, refusals and
 * handler hand-back. The last test looks at the text of the sequences alone.
 */
#include "terminal/terminal_guard.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "support/fake_console.h"
#include "support/pty_pair.h"
#include "terminal/tty.h"

namespace {

using namespace std::chrono_literals;
using testing_support::PtyPair;

// Two OSC strings, each closed by ESC backslash: the first sets palette colour 1, the second
// resets colour 4. Having two makes sure that a restore string is passed through whole and not cut
// at the first terminator.
constexpr const char* kPalette = "\x1b]4;1;rgb:cdcd/0000/0000\x1b\\\x1b]104;4\x1b\\";

// Goes straight to write(2), so nothing sits in a stdio buffer that _exit or a signal would throw
// away, and the pty shows the markers in the order of the calls. It is also called from a signal
// handler below, where stdio would not be allowed.
void WriteMarker(int fd, const char* text) {
  ssize_t ignored = write(fd, text, std::strlen(text));
  (void)ignored;
}

enum class WayOut { Kill, Segv, Abort, Exit };

struct WayOutCase {
  // Becomes the last part of the test's name, so it has to be unique within the list and made of
  // letters, digits or underscores.
  std::string name;
  WayOut way;
  int signal;  // 0: a normal exit with status 0
};

// Runs in a forked child: arms a guard on the slave, enters raw mode, then
// leaves the way `way` says. Never returns.
[[noreturn]] void RunGuardedChild(int slave, WayOut way, int sig) {
  // Several of the signals tried here dump core by default, SIGQUIT and SIGSEGV among them; a
  // limit of zero keeps the run from leaving core files behind.
  rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  // Whatever the test runner set up, these start at their default here.
  if (sig != 0) signal(sig, SIG_DFL);
  termios saved{};
  // Each step that can fail has its own exit code, which the parent prints when it expected a
  // signal: "exit status 11" means that Arm refused.
  if (tcgetattr(slave, &saved) != 0) _exit(10);
  term::TerminalGuard guard;
  std::string error;
  if (!guard.Arm(slave, saved, term::RestoreSequence(false), term::EntrySequence(false), -1, &error)) _exit(11);
  // Two swaps, so both buffers have been used and only the last one counts.
  if (!guard.SetPaletteRestore("STALE") || !guard.SetPaletteRestore(kPalette)) _exit(14);
  termios raw = saved;
  term::MakeRaw(raw);
  // Raw mode is entered after Arm, so a signal that lands between the two already finds a guard
  // that knows the old modes.
  if (tcsetattr(slave, TCSANOW, &raw) != 0) _exit(12);
  WriteMarker(slave, "RAW;");
  switch (way) {
    // With one thread and the signal unblocked, a signal sent to oneself is delivered before kill
    // returns. The _exit below is therefore reached only if the process survived it.
    case WayOut::Kill: kill(getpid(), sig); break;
    case WayOut::Segv: raise(SIGSEGV); break;
    case WayOut::Abort: abort();
    case WayOut::Exit: exit(0);  // the guard's destructor does not run: atexit must do it
  }
  _exit(13);  // the signal did not end the process
}

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const WayOutCase& c, std::ostream* os) { *os << c.name; }

class GuardWayOutTest : public ::testing::TestWithParam<WayOutCase> {};

TEST_P(GuardWayOutTest, TerminalIsPutBack) {
  const WayOutCase& c = GetParam();
  PtyPair pty;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child must not come back from here, or it would go on as a second copy of the test runner.
  if (child == 0) RunGuardedChild(pty.Slave(), c.way, c.signal);

  // The palette text has to follow the restore sequence directly, as the two are searched for as
  // one string.
  const std::string restore = term::RestoreSequence(false) + kPalette;
  std::string seen = pty.ReadFromSlave(restore, 5s);
  int status = 0;
  // Blocks until the child is gone, so the mode checks below see what it left behind and not a
  // state on the way there.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  if (c.signal != 0) {
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), c.signal);
  } else {
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  // The search for the restore starts at this marker, so a restore written before raw mode was
  // entered would not count.
  size_t raw = seen.find("RAW;");
  ASSERT_NE(raw, std::string::npos) << "the child never reached raw mode";
  EXPECT_NE(seen.find(restore, raw), std::string::npos) << "got: " << seen;
  EXPECT_EQ(seen.find("STALE"), std::string::npos);
  // Exactly once, even where both a handler and atexit could run.
  EXPECT_EQ(seen.find(restore, seen.find(restore) + 1), std::string::npos);

  // Terminal modes belong to the pty and not to a process, so the parent can read here what the
  // dead child left.
  termios after{};
  ASSERT_EQ(tcgetattr(pty.Slave(), &after), 0);
  EXPECT_TRUE(after.c_lflag & ICANON);
  EXPECT_TRUE(after.c_lflag & ECHO);
  EXPECT_TRUE(after.c_lflag & ISIG);
}

// Every signal whose default action ends a process, sent from outside,
// and the other ways out.
std::vector<WayOutCase> WaysOut() {
  std::vector<WayOutCase> ways;
  // SIGKILL is absent because no process can catch it. SIGSEGV and SIGABRT are added below with
  // ways of their own, through raise and abort.
  const std::pair<const char*, int> killed[] = {
      {"Sigterm", SIGTERM}, {"Sighup", SIGHUP},   {"Sigint", SIGINT},       {"Sigquit", SIGQUIT}, {"Sigusr1", SIGUSR1},
      {"Sigusr2", SIGUSR2}, {"Sigalrm", SIGALRM}, {"Sigvtalrm", SIGVTALRM}, {"Sigprof", SIGPROF}, {"Sigxcpu", SIGXCPU},
      {"Sigxfsz", SIGXFSZ}, {"Sigpipe", SIGPIPE}, {"Sigio", SIGIO},         {"Sigpwr", SIGPWR},   {"Sigsys", SIGSYS},
      {"Sigtrap", SIGTRAP}, {"Sigbus", SIGBUS},   {"Sigstkflt", SIGSTKFLT}, {"Sigfpe", SIGFPE},   {"Sigill", SIGILL},
  };
  for (auto [name, sig] : killed) ways.push_back({name, WayOut::Kill, sig});
  // Only the two ends of the real-time range are tried, not the signals between them.
  ways.push_back({"Sigrtmin", WayOut::Kill, SIGRTMIN});
  ways.push_back({"Sigrtmax", WayOut::Kill, SIGRTMAX});
  ways.push_back({"Segv", WayOut::Segv, SIGSEGV});
  ways.push_back({"Abort", WayOut::Abort, SIGABRT});
  ways.push_back({"Exit", WayOut::Exit, 0});
  return ways;
}

INSTANTIATE_TEST_SUITE_P(WaysOut, GuardWayOutTest, ::testing::ValuesIn(WaysOut()),
                         [](const auto& info) { return info.param.name; });

// After Restore and Disarm the program goes on and can write to standard error again; the other
// three end it.
enum class StderrWayOut { Restore, Disarm, Kill, Abort, Exit };

struct StderrCase {
  std::string name;
  StderrWayOut way;
  int signal;  // how the child ends; 0: a normal exit with status 0
};

void PrintTo(const StderrCase& c, std::ostream* os) { *os << c.name; }

class GuardStderrTest : public ::testing::TestWithParam<StderrCase> {};

// Standard error is the terminal itself here, so the order of what the pty
// shows tells whether the message came before or after the restore.
TEST_P(GuardStderrTest, WhatWentToStderrShowsAfterTheRestore) {
  const StderrCase& c = GetParam();
  PtyPair pty;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    // A signal that is ignored when the guard is armed stays ignored. Under nohup the child would
    // inherit an ignored SIGHUP and the Sighup case would not end it.
    if (c.signal != 0) signal(c.signal, SIG_DFL);
    if (dup2(pty.Slave(), STDERR_FILENO) < 0) _exit(10);
    termios saved{};
    if (tcgetattr(pty.Slave(), &saved) != 0) _exit(11);
    term::TerminalGuard guard;
    if (!guard.Arm(pty.Slave(), saved, "", "", -1, nullptr)) _exit(12);
    // Writes ENTRY; and from here on holds standard error back: MESSAGE; is written before the
    // restore but is expected to show after it.
    if (!guard.EnterModes("ENTRY;", "RESTORE;", nullptr)) _exit(13);
    WriteMarker(STDERR_FILENO, "MESSAGE;");
    switch (c.way) {
      case StderrWayOut::Restore: guard.Restore(); break;
      case StderrWayOut::Disarm:
        // Disarm writes no restore text, so the child writes it by hand first. That gives the same
        // expected output as Restore and shows that Disarm, too, lets the held message out.
        WriteMarker(pty.Slave(), "RESTORE;");
        guard.Disarm();
        break;
      case StderrWayOut::Kill: kill(getpid(), c.signal); _exit(14);
      case StderrWayOut::Abort: abort();
      // Unlike _exit, exit runs the atexit handlers, which is the path under test here.
      case StderrWayOut::Exit: exit(0);
    }
    // After the session standard error is the real one again.
    WriteMarker(STDERR_FILENO, "AFTER;");
    // Skips the exit handlers and the stdio buffers inherited from the test runner, which are the
    // parent's to run and flush.
    _exit(0);
  }
  const bool returns = c.way == StderrWayOut::Restore || c.way == StderrWayOut::Disarm;
  // For Restore this gives "ENTRY;RESTORE;MESSAGE;AFTER;", for Sigterm the same without AFTER;,
  // since that child never reaches the last marker.
  const std::string expected = std::string("ENTRY;RESTORE;MESSAGE;") + (returns ? "AFTER;" : "");
  const std::string seen = pty.ReadFromSlave(expected, 5s);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  if (c.signal != 0) {
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), c.signal);
  } else {
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  // Compares the whole text instead of searching in it, so a marker that is repeated or out of
  // place on the way also fails.
  EXPECT_EQ(seen, expected);
}

INSTANTIATE_TEST_SUITE_P(WaysOut, GuardStderrTest,
                         ::testing::Values(StderrCase{"Restore", StderrWayOut::Restore, 0},
                                           StderrCase{"Disarm", StderrWayOut::Disarm, 0},
                                           StderrCase{"Sigterm", StderrWayOut::Kill, SIGTERM},
                                           StderrCase{"Sighup", StderrWayOut::Kill, SIGHUP},
                                           StderrCase{"Abort", StderrWayOut::Abort, SIGABRT},
                                           StderrCase{"Exit", StderrWayOut::Exit, 0}),
                         [](const auto& info) { return info.param.name; });

// A signal ignored when the guard was armed (nohup, a parent's choice)
// stays ignored: it neither restores nor ends anything.
TEST(TerminalGuard, SignalsIgnoredAtArmingStayIgnored) {
  for (int sig : {SIGHUP, SIGUSR1, SIGPIPE, SIGALRM, SIGXFSZ}) {
    SCOPED_TRACE(strsignal(sig));
    PtyPair pty;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Set in the child, so the runner keeps its own handling, and before Arm, since what counts
      // is the state at arming.
      signal(sig, SIG_IGN);
      termios saved{};
      if (tcgetattr(pty.Slave(), &saved) != 0) _exit(10);
      term::TerminalGuard guard;
      if (!guard.Arm(pty.Slave(), saved, "RESTORED;", "", -1, nullptr)) _exit(11);
      kill(getpid(), sig);
      WriteMarker(pty.Slave(), "STILL-HERE;");
      // Shows that the guard was still armed after the ignored signal. Had the signal set off a
      // restore, RESTORED; would stand before STILL-HERE;.
      guard.Restore();
      _exit(0);
    }
    const std::string seen = pty.ReadFromSlave("STILL-HERE;RESTORED;", 5s);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(seen, "STILL-HERE;RESTORED;");
  }
}

TEST(TerminalGuard, HandsTheSignalOnToTheHandlerThatWasThereBefore) {
  PtyPair pty;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Static because the handler below has to convert to a plain function pointer, and a lambda
    // with captures cannot.
    static int slaveFd = pty.Slave();
    // Installed before Arm, so the guard finds it as the earlier handler. Its exit status of 42
    // proves that it ran, and the order of the output that the terminal was put back first.
    signal(SIGTERM, [](int) {
      WriteMarker(slaveFd, "EARLIER-HANDLER;");
      _exit(42);
    });
    termios saved{};
    tcgetattr(slaveFd, &saved);
    term::TerminalGuard guard;
    if (!guard.Arm(slaveFd, saved, "RESTORED;", "", -1, nullptr)) _exit(11);
    kill(getpid(), SIGTERM);
    _exit(13);
  }
  std::string seen = pty.ReadFromSlave("EARLIER-HANDLER;", 5s);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 42);
  EXPECT_EQ(seen, "RESTORED;EARLIER-HANDLER;");
}

// Ctrl+Z: the terminal is put back while the program is stopped, and the
// program's modes come back when it continues. The stopped process must
// not be in an orphaned process group (the kernel drops the stop there),
// so the test builds a session: a leader that owns the terminal and
// a job in its own foreground process group.
TEST(TerminalGuard, StopPutsTheTerminalBackAndContinueTakesItAgain) {
  PtyPair pty;
  pid_t leader = fork();
  ASSERT_GE(leader, 0);
  if (leader == 0) {
    int slave = pty.Slave();
    // Only a session leader without a controlling terminal can take one, hence setsid first.
    // setsid in turn fails for a process group leader, which a freshly forked child is not.
    if (setsid() < 0 || ioctl(slave, TIOCSCTTY, 0) != 0) _exit(20);
    pid_t job = fork();
    if (job < 0) _exit(21);
    if (job == 0) {
      setpgid(0, 0);
      // The job's new group is still in the background here, and tcsetpgrp from there raises
      // SIGTTOU, which would stop the job. Ignoring it lets the call through; the default is put
      // back before the guard is armed.
      signal(SIGTTOU, SIG_IGN);
      tcsetpgrp(slave, getpid());
      signal(SIGTTOU, SIG_DFL);
      signal(SIGTSTP, SIG_DFL);
      signal(SIGCONT, SIG_DFL);
      termios saved{};
      if (tcgetattr(slave, &saved) != 0) _exit(30);
      term::TerminalGuard guard;
      if (!guard.Arm(slave, saved, "RESTORE;", "ENTRY;", -1, nullptr)) _exit(31);
      termios raw = saved;
      term::MakeRaw(raw);
      if (tcsetattr(slave, TCSANOW, &raw) != 0) _exit(32);
      WriteMarker(slave, "RAW;");
      // Does not return until the leader has sent SIGCONT. The put-back, the stop and the return
      // to raw mode all lie within this one call.
      raise(SIGTSTP);
      termios now{};
      tcgetattr(slave, &now);
      // A continue has to leave a redraw request, because the shell may have written over the
      // screen in the meantime.
      if (!term::TerminalGuard::TakeRedraw()) _exit(33);
      if (now.c_lflag & ICANON) _exit(34);
      WriteMarker(slave, "BACK;");
      // Disarm and not Restore, which would write RESTORE; a second time.
      guard.Disarm();
      _exit(0);
    }
    int status = 0;
    // WUNTRACED makes waitpid return for a stop as well as for an end. Without it the leader would
    // wait for a job that is itself waiting for SIGCONT.
    if (waitpid(job, &status, WUNTRACED) != job) _exit(22);
    if (!WIFSTOPPED(status) || WSTOPSIG(status) != SIGTSTP) _exit(23);
    termios whileStopped{};
    tcgetattr(slave, &whileStopped);
    // Line input must be back on while the job is stopped, as this is the state a shell would
    // find.
    if (!(whileStopped.c_lflag & ICANON)) _exit(24);
    kill(job, SIGCONT);
    if (waitpid(job, &status, 0) != job) _exit(25);
    if (!WIFEXITED(status)) _exit(26);
    // Hands the job's result up to the test. Codes in the twenties come from the leader and those
    // in the thirties from the job: 34 means that line input was still on after the continue.
    _exit(WEXITSTATUS(status));
  }
  std::string seen = pty.ReadFromSlave("BACK;", 5s);
  int status = 0;
  ASSERT_EQ(waitpid(leader, &status, 0), leader);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // ENTRY; stands only after the restore: Arm keeps the entry text for a continue and does not
  // write it itself.
  EXPECT_EQ(seen, "RAW;RESTORE;ENTRY;BACK;");
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang answers through __has_feature. The test for it needs an #if of its own, since a
// preprocessor without it could not parse the call.
#define KELVARO_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with this macro. Where both conditions hold, the two definitions are
// identical, which the language allows.
#define KELVARO_TEST_ASAN 1
#endif

// A sanitizer's report ends the process past atexit; it still comes out,
// after the restore.
TEST(TerminalGuard, ASanitizerReportShowsAfterTheRestore) {
#ifndef KELVARO_TEST_ASAN
  GTEST_SKIP() << "not a sanitizer build";
#else
  PtyPair pty;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (dup2(pty.Slave(), STDERR_FILENO) < 0) _exit(10);
    termios saved{};
    if (tcgetattr(pty.Slave(), &saved) != 0) _exit(11);
    term::TerminalGuard guard;
    if (!guard.Arm(pty.Slave(), saved, "", "", -1, nullptr)) _exit(12);
    if (!guard.EnterModes("ENTRY;", "RESTORE;", nullptr)) _exit(13);
    // The volatile pointer keeps the compiler from reasoning the access away. The read after the
    // delete sets off the report on purpose, and either exit code below means that none came.
    int* volatile freed = new int[4];
    delete[] freed;
    _exit(freed[1] == 7 ? 14 : 15);
  }
  const std::string seen = pty.ReadFromSlave("SUMMARY: AddressSanitizer", 10s);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  const size_t restore = seen.find("RESTORE;");
  ASSERT_NE(restore, std::string::npos) << seen;
  EXPECT_NE(seen.find("AddressSanitizer", restore), std::string::npos) << seen;
  // rfind looks at matches that start at or before the given position. With RESTORE; at 6, right
  // after ENTRY;, the find above must hit from 6 on and this one must miss.
  EXPECT_EQ(seen.rfind("AddressSanitizer", restore), std::string::npos) << seen;
#endif
}

// The shell's screen shows what was held before the stop; after the
// continue standard error is held again.
TEST(TerminalGuard, StopShowsWhatWentToStderrAndContinueHoldsItAgain) {
  PtyPair pty;
  pid_t leader = fork();
  ASSERT_GE(leader, 0);
  if (leader == 0) {
    int slave = pty.Slave();
    if (setsid() < 0 || ioctl(slave, TIOCSCTTY, 0) != 0) _exit(20);
    pid_t job = fork();
    if (job < 0) _exit(21);
    if (job == 0) {
      setpgid(0, 0);
      signal(SIGTTOU, SIG_IGN);
      tcsetpgrp(slave, getpid());
      signal(SIGTTOU, SIG_DFL);
      signal(SIGTSTP, SIG_DFL);
      signal(SIGCONT, SIG_DFL);
      if (dup2(slave, STDERR_FILENO) < 0) _exit(30);
      termios saved{};
      if (tcgetattr(slave, &saved) != 0) _exit(31);
      term::TerminalGuard guard;
      if (!guard.Arm(slave, saved, "", "", -1, nullptr)) _exit(32);
      if (!guard.EnterModes("ENTRY;", "RESTORE;", nullptr)) _exit(33);
      WriteMarker(STDERR_FILENO, "FIRST;");
      // The stop restores the terminal and lets FIRST; out; the continue writes ENTRY; again and
      // holds standard error anew, so SECOND; waits for the Restore below.
      raise(SIGTSTP);
      WriteMarker(STDERR_FILENO, "SECOND;");
      guard.Restore();
      _exit(0);
    }
    int status = 0;
    if (waitpid(job, &status, WUNTRACED) != job) _exit(22);
    if (!WIFSTOPPED(status) || WSTOPSIG(status) != SIGTSTP) _exit(23);
    kill(job, SIGCONT);
    if (waitpid(job, &status, 0) != job) _exit(25);
    if (!WIFEXITED(status)) _exit(26);
    _exit(WEXITSTATUS(status));
  }
  // Two full rounds: entry, restore and the held text for the stop, then the same for the final
  // Restore. SECOND; before the last RESTORE; would mean that the continue did not resume holding.
  const std::string expected = "ENTRY;RESTORE;FIRST;ENTRY;RESTORE;SECOND;";
  const std::string seen = pty.ReadFromSlave(expected, 5s);
  int status = 0;
  ASSERT_EQ(waitpid(leader, &status, 0), leader);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(seen, expected);
}

// Arms the guard in the test process itself, on a terminal that is already raw. Its signal
// handlers are therefore live in the runner for the length of a test.
class GuardInProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tty_ = term::Tty::FromFd(pty_.Slave(), false);
    ASSERT_NE(tty_, nullptr);
    // Raw mode comes before Arm here, the other way round from the forked tests. The modes to put
    // back thus have to come from the Tty and not from the terminal's state at arming.
    ASSERT_TRUE(tty_->EnterRaw(nullptr));
    ASSERT_TRUE(guard_.Arm(*tty_, false, &error_)) << error_;
  }

  PtyPair pty_;
  std::unique_ptr<term::Tty> tty_;
  // Declared after the pty and the Tty, and so destroyed before them.
  term::TerminalGuard guard_;
  std::string error_;
};

TEST_F(GuardInProcessTest, ResizeSetsTheFlagOnceAndWakesTheReader) {
  EXPECT_FALSE(term::TerminalGuard::TakeResize());
  kill(getpid(), SIGWINCH);
  char buf[8];
  auto start = std::chrono::steady_clock::now();
  // The signal has already been handled when Read starts, so an interrupted system call cannot be
  // what wakes it: the wake-up has to be remembered until the reader looks.
  EXPECT_EQ(tty_->Read(buf, sizeof buf, std::nullopt), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  EXPECT_TRUE(term::TerminalGuard::TakeResize());
  // Taking the flag clears it, so one signal is reported once.
  EXPECT_FALSE(term::TerminalGuard::TakeResize());
}

TEST_F(GuardInProcessTest, RestoreWritesTheStringOnceAndPutsTheModesBack) {
  ASSERT_TRUE(guard_.SetPaletteRestore(kPalette));
  guard_.Restore();
  EXPECT_FALSE(guard_.IsArmed());
  const std::string expected = term::RestoreSequence(false) + kPalette;
  EXPECT_EQ(pty_.ReadFromSlave(expected, 2s), expected);
  termios after{};
  ASSERT_EQ(tcgetattr(pty_.Slave(), &after), 0);
  EXPECT_TRUE(after.c_lflag & ICANON);

  guard_.Restore();
  // Nothing writes a question mark, so this read runs out its 100 ms and must come back empty: a
  // second Restore does nothing.
  EXPECT_EQ(pty_.ReadFromSlave("?", 100ms), "");
}

TEST_F(GuardInProcessTest, RestoreWritesTheConsoleColourMapLast) {
  testing_support::FakeConsole console;
  term::ConsoleColorMap start{};
  // Entries run 0, 5, 10 and so on, so a shifted map or the zeroed one below would not compare
  // equal.
  for (size_t i = 0; i < start.size(); ++i) start[i] = static_cast<uint8_t>(i * 5);
  term::ConsoleColorMap other{};
  guard_.SetColorMapRestore(&other);
  // The later map replaces the earlier one, as with the palette text, and just one write is
  // expected.
  guard_.SetColorMapRestore(&start);
  guard_.Restore();
  ASSERT_EQ(console.writes.size(), 1u);
  EXPECT_EQ(console.writes[0], start);
}

TEST_F(GuardInProcessTest, NoColourMapIsWrittenWhenNoneWasSetOrItWasDropped) {
  testing_support::FakeConsole console;
  term::ConsoleColorMap start{};
  guard_.SetColorMapRestore(&start);
  // A null pointer drops the map set before, so Restore has none to write.
  guard_.SetColorMapRestore(nullptr);
  guard_.Restore();
  EXPECT_TRUE(console.writes.empty());
}

TEST_F(GuardInProcessTest, OnlyOneGuardCanBeArmed) {
  term::TerminalGuard second;
  std::string error;
  EXPECT_FALSE(second.Arm(*tty_, false, &error));
  EXPECT_FALSE(error.empty());
  // The place is held by the armed guard and not by the object's lifetime: once it is disarmed,
  // another guard can arm while this one still exists.
  guard_.Disarm();
  EXPECT_TRUE(second.Arm(*tty_, false, &error)) << error;
  second.Disarm();
}

void SomeoneElsesHandler(int) {}

// A handler installed after the guard's stays when the guard goes; where
// the guard's is still there, the one from before comes back.
TEST_F(GuardInProcessTest, DisarmingKeepsAHandlerInstalledAfterOurs) {
  struct sigaction later {
  }, now{};
  later.sa_handler = SomeoneElsesHandler;
  sigemptyset(&later.sa_mask);
  struct sigaction usr1Before {};
  // SetUp has armed the guard by now, so this goes on top of the guard's own handler.
  ASSERT_EQ(sigaction(SIGUSR1, &later, &usr1Before), 0);
  guard_.Disarm();
  ASSERT_EQ(sigaction(SIGUSR1, &usr1Before, &now), 0);
  EXPECT_EQ(now.sa_handler, SomeoneElsesHandler);
  // With a null new action sigaction only reads the current one. The check counts on SIGUSR2
  // having been at its default when SetUp armed the guard.
  ASSERT_EQ(sigaction(SIGUSR2, nullptr, &now), 0);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

TEST_F(GuardInProcessTest, APaletteRestoreThatDoesNotFitIsRefused) {
  EXPECT_TRUE(guard_.SetPaletteRestore(kPalette));
  // One byte over the limit is refused, and the refusal leaves the text set before in force, as
  // the restore below shows.
  EXPECT_FALSE(guard_.SetPaletteRestore(std::string(term::TerminalGuard::kMaxPaletteRestore + 1, 'x')));
  guard_.Restore();
  const std::string expected = term::RestoreSequence(false) + kPalette;
  EXPECT_EQ(pty_.ReadFromSlave(expected, 2s), expected);
}

TEST(TerminalSequences, TheConsoleGetsNoModesItDoesNotHave) {
  // Alternate screen, mouse tracking, SGR mouse coordinates and bracketed paste. The final letter
  // that turns a mode on or off is left out, so the same text can be looked for in both sequences.
  for (const char* mode : {"?1049", "?1002", "?1006", "?2004"}) {
    EXPECT_NE(term::EntrySequence(false).find(mode), std::string::npos) << mode;
    EXPECT_NE(term::RestoreSequence(false).find(mode), std::string::npos) << mode;
    EXPECT_EQ(term::EntrySequence(true).find(mode), std::string::npos) << mode;
    EXPECT_EQ(term::RestoreSequence(true).find(mode), std::string::npos) << mode;
  }
  // There the screen is cleared instead of switched.
  EXPECT_NE(term::EntrySequence(true).find("\x1b[2J"), std::string::npos);
  EXPECT_NE(term::RestoreSequence(true).find("\x1b[2J"), std::string::npos);
}

}  // namespace
