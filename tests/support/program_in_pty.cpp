/*
 * Runs a program on the slave side of a pseudo-terminal while the test acts as the terminal on the
 * master side. The constructor forks and execs the child, then starts a pump thread that collects
 * its output, feeds it to a terminal model and writes back the configured answers. Test calls wait
 * on a condition variable that the pump notifies after each round; mutex_ guards the collected
 * bytes and flags, writeMutex_ the master's writes and closing. One-character commands through a
 * pipe wake the pump to close the master or to stop. WaitForExit reaps the child before it waits
 * for the last output to arrive.
 */
#include "support/program_in_pty.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "support/pty_pair.h"
#include "support/rgb_text.h"
#include "support/terminal_model.h"
#include "terminal/color_resolver.h"

// POSIX leaves the declaration of environ to the program that uses it.
extern char** environ;

namespace testing_support {

TerminalPalette XtermPalette() {
  return {"rgb:0000/0000/0000", "rgb:cdcd/0000/0000", "rgb:0000/cdcd/0000", "rgb:cdcd/cdcd/0000",
          "rgb:0000/0000/eeee", "rgb:cdcd/0000/cdcd", "rgb:0000/cdcd/cdcd", "rgb:e5e5/e5e5/e5e5",
          "rgb:7f7f/7f7f/7f7f", "rgb:ffff/0000/0000", "rgb:0000/ffff/0000", "rgb:ffff/ffff/0000",
          "rgb:5c5c/5c5c/ffff", "rgb:ffff/0000/ffff", "rgb:0000/ffff/ffff", "rgb:ffff/ffff/ffff"};
}

// Changes are applied in the order they were sent, so the last one for an entry wins. Setting
// entry 1 and then resetting it leaves nothing there.
TerminalPalette PaletteAfter(const TerminalPalette& start, std::string_view bytes) {
  TerminalPalette palette = start;
  for (const PaletteChange& c : ParsePaletteChanges(bytes)) {
    // Handled before the range check below, so a full reset takes effect whatever index it
    // carries.
    if (c.kind == PaletteChange::Kind::ResetAll) palette.fill(std::nullopt);
    if (c.index < 0 || c.index > 15) continue;
    if (c.kind == PaletteChange::Kind::Set) palette[static_cast<size_t>(c.index)] = c.text;
    if (c.kind == PaletteChange::Kind::Reset) palette[static_cast<size_t>(c.index)] = std::nullopt;
  }
  return palette;
}

// The keys are the OSC numbers of the queries. A number not listed, such as 13, gets no answer
// when this map is used as the reports.
DynamicColours XtermDynamicColours() {
  return {{10, "rgb:0000/0000/0000"},
          {11, "rgb:ffff/ffff/ffff"},
          {12, "rgb:0000/0000/0000"},
          {17, "rgb:0000/0000/0000"},
          {19, "rgb:ffff/ffff/ffff"}};
}

ProgramInPty::ProgramInPty(ProgramOptions options, std::string binary) : options_(std::move(options)) {
  winsize size{};
  size.ws_col = options_.columns;
  size.ws_row = options_.rows;
  // The size is set before the fork, so the program finds the right one at its first look and
  // needs no SIGWINCH.
  if (ioctl(pty_.Master(), TIOCSWINSZ, &size) != 0) throw std::runtime_error("cannot size the pty");
  int out[2], err[2];
  // Close-on-exec keeps these descriptors out of the program, and out of others started meanwhile.
  // A stray copy of a write end would hold off the end of file the pump waits for. The dup2 copies
  // in the child don't inherit the flag.
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0 || pipe2(control_, O_CLOEXEC) != 0)
    throw std::runtime_error("cannot make the pipes for the program");
  stdoutRead_ = out[0];
  stderrRead_ = err[0];

  // Everything the child needs is built before the fork: after it, the
  // child only makes system calls.
  std::vector<std::string> argStrings{binary};
  argStrings.insert(argStrings.end(), options_.args.begin(), options_.args.end());
  std::vector<std::string> envStrings = Environment();
  // These arrays point into the strings of argStrings and envStrings, so neither vector may change
  // from here until the exec. Both arrays end with the null pointer that execve requires.
  std::vector<char*> argv, envp;
  for (auto& s : argStrings) argv.push_back(s.data());
  argv.push_back(nullptr);
  for (auto& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);
  const std::string cwd = (options_.workingDir.empty() ? options_.drive : options_.workingDir).string();
  const std::string slaveName = pty_.SlaveName();

  spawned_ = Clock::now();
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // A new session has no controlling terminal, and its leader may take one. TIOCSCTTY below
    // depends on this; without a terminal option the program simply stays without one.
    setsid();
    int in;
    if (options_.controllingTerminal) {
      in = open(slaveName.c_str(), O_RDWR);
      if (in < 0 || ioctl(in, TIOCSCTTY, 0) != 0) _exit(126);
    } else {
      in = open("/dev/null", O_RDONLY);
    }
    if (in < 0 || dup2(in, 0) < 0 || dup2(out[1], 1) < 0 || dup2(err[1], 2) < 0) _exit(126);
    // If the test runner had its standard input closed, open may have returned 0 itself, and
    // closing it would take the program's input away.
    if (in > 2) close(in);
    // The dispositions the test runner may have set (nohup, a CI shell)
    // must not leak into the program's signal tests.
    for (int sig = 1; sig < NSIG; ++sig) signal(sig, SIG_DFL);
    // Must follow the loop above, which would undo it. Ignored signals stay ignored across execve,
    // which is how nohup works too.
    if (options_.ignoreHangup) signal(SIGHUP, SIG_IGN);
    for (int sig : options_.ignoredSignals) signal(sig, SIG_IGN);
    // The signals that dump core end the program in some tests: no cores.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    sigset_t none;
    sigemptyset(&none);
    // The blocked-signal mask also survives execve, so one inherited from the runner could keep
    // test signals from arriving.
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
    execve(argv[0], argv.data(), envp.data());
    // Reached only when execve failed. 127 marks that, 126 a failed setup step before it;
    // WaitForExit reports both as a failed start. _exit skips the exit handlers and stdio buffers
    // copied from the parent.
    _exit(127);
  }
  // The parent must drop its write ends, or reading the pipes would not end when the program does.
  close(out[1]);
  close(err[1]);
  // Started last, when the descriptors it polls are in place.
  pump_ = std::thread([this] { Pump(); });
}

ProgramInPty::~ProgramInPty() {
  // Once the child is reaped its pid may belong to another process, so it is signalled only before
  // that. waitpid keeps a zombie from staying behind.
  if (!reaped_) {
    kill(pid_, SIGKILL);
    int status;
    waitpid(pid_, &status, 0);
  }
  // The pump must have stopped before the descriptors it polls are closed.
  Command('q');
  pump_.join();
  close(control_[0]);
  close(control_[1]);
  if (stdoutRead_ >= 0) close(stdoutRead_);
  if (stderrRead_ >= 0) close(stderrRead_);
}

// Returns a copy, since the pump may append to the original as soon as the lock is released.
std::string ProgramInPty::Output() const {
  std::lock_guard lock(mutex_);
  return output_;
}

size_t ProgramInPty::OutputSize() const {
  std::lock_guard lock(mutex_);
  return output_.size();
}

std::string ProgramInPty::Stdout() const {
  std::lock_guard lock(mutex_);
  return stdout_;
}

std::string ProgramInPty::Stderr() const {
  std::lock_guard lock(mutex_);
  return stderr_;
}

int ProgramInPty::PaletteQueries() const {
  std::lock_guard lock(mutex_);
  return paletteQueries_;
}

int ProgramInPty::DeviceAttributeRequests() const {
  std::lock_guard lock(mutex_);
  return deviceAttributeRequests_;
}

int ProgramInPty::DynamicColourQueries() const {
  std::lock_guard lock(mutex_);
  return dynamicQueries_;
}

std::optional<ProgramInPty::Clock::time_point> ProgramInPty::WaitUntil(
    const std::function<bool(const std::string&)>& test, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // A closed master ends the wait early, as no more output can come. The test then runs once more,
  // so a match in the very last bytes still counts.
  if (!changed_.wait_for(lock, timeout, [&] { return test(output_) || masterClosed_; }) || !test(output_))
    return std::nullopt;
  return Clock::now();
}

// The needles may appear in any order, but each must lie wholly past from: with from at 100, a
// match that begins at 98 doesn't count.
std::optional<ProgramInPty::Clock::time_point> ProgramInPty::WaitForOutput(const std::vector<std::string>& needles,
                                                                           std::chrono::milliseconds timeout,
                                                                           size_t from) {
  return WaitUntil(
      [&](const std::string& out) {
        for (const auto& n : needles)
          if (out.find(n, std::min(from, out.size())) == std::string::npos) return false;
        return true;
      },
      timeout);
}

void ProgramInPty::WaitForQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  std::unique_lock lock(mutex_);
  while (Clock::now() < deadline) {
    const size_t before = output_.size();
    // Comparing sizes ignores wakeups that brought nothing to the terminal, such as bytes on
    // standard error. New output starts the quiet period afresh: with quiet at 50 ms and bytes
    // after 30 ms, the next period ends at 80 ms at the earliest.
    changed_.wait_for(lock, quiet, [&] { return output_.size() != before; });
    if (output_.size() == before) return;
  }
}

// What is written to the master arrives as the slave's input, subject to its current terminal
// settings. Returns false once the master is closed.
bool ProgramInPty::SendKeys(std::string_view bytes) {
  std::lock_guard lock(writeMutex_);
  return pty_.Master() >= 0 && pty_.WriteToSlave(bytes);
}

bool ProgramInPty::Resize(unsigned short columns, unsigned short rows) {
  std::lock_guard lock(writeMutex_);
  winsize size{};
  size.ws_col = columns;
  size.ws_row = rows;
  return pty_.Master() >= 0 && ioctl(pty_.Master(), TIOCSWINSZ, &size) == 0;
}

void ProgramInPty::CloseTerminal() {
  // The pump does the closing, because it may be polling or reading that descriptor at this
  // moment.
  Command('c');
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, 2s, [&] { return masterClosed_; });
}

ProgramExit ProgramInPty::WaitForExit(std::chrono::milliseconds timeout) {
  ProgramExit result;
  // A child can be reaped only once, so later calls return the stored result.
  if (reaped_) return exit_;
  const auto deadline = Clock::now() + timeout;
  int status = 0;
  rusage usage{};
  for (;;) {
    // wait4 rather than waitpid, because it also gives the CPU time of this one child. WNOHANG
    // lets the loop check the deadline between tries.
    const pid_t got = wait4(pid_, &status, WNOHANG, &usage);
    if (got == pid_) break;
    if (got < 0) {
      ADD_FAILURE() << "wait4 failed";
      return result;
    }
    if (Clock::now() >= deadline) {
      ADD_FAILURE() << "the program did not end within " << timeout.count() << " ms; killed";
      kill(pid_, SIGKILL);
      wait4(pid_, &status, 0, &usage);
      result.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(2ms);
  }
  reaped_ = true;
  result.exited = WIFEXITED(status);
  result.code = result.exited ? WEXITSTATUS(status) : -1;
  result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  // User and system time are added: 1 s 200000 us and 0 s 50000 us give 1.25 s.
  result.cpuTime = std::chrono::seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   std::chrono::microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
  // The child's own setup failures use 126 and 127, so a program under test can't use codes from
  // 126 up without failing here.
  if (result.exited && result.code >= 126) ADD_FAILURE() << "the program could not be started";
  // The terminal's settings as the program left them, then the slave's
  // last reference goes, so the master reads to the end of the output.
  {
    std::lock_guard lock(writeMutex_);
    if (pty_.Slave() >= 0 && tcgetattr(pty_.Slave(), &modeAtExit_) == 0) modeKnown_ = true;
    pty_.CloseSlave();
  }
  std::unique_lock lock(mutex_);
  // The flags are set together with the last bytes, so Output() is complete once they hold. A
  // descendant of the program that keeps a pipe open would run into this timeout.
  if (!changed_.wait_for(lock, 2s, [&] { return masterClosed_ && stdoutDone_ && stderrDone_; }))
    ADD_FAILURE() << "the program's output did not end";
  exit_ = result;
  return result;
}

std::vector<std::string> ProgramInPty::Environment() const {
  std::vector<std::string> env;
  const auto named = [](const std::string& entry, std::string_view name) {
    // The character after the name must be '=', so "TERMINFO=x" is not taken for TERM.
    return entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 && entry[name.size()] == '=';
  };
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    // Konsole's variable, when the tests run in it, would make every run
    // one in Konsole.
    if (named(entry, "TERM") || named(entry, "COLORTERM") || named(entry, "KELVARO_DISPLAY") ||
        named(entry, "KELVARO_DRIVES") || named(entry, "KONSOLE_VERSION"))
      continue;
    env.push_back(entry);
  }
  env.push_back("TERM=xterm-256color");
  if (!options_.drive.empty()) env.push_back("KELVARO_DRIVES=C=" + options_.drive.string());
  for (const auto& [name, value] : options_.env) {
    // Dropping the old entry first keeps a variable from appearing twice; if options_.env names
    // one twice, the last wins.
    std::erase_if(env, [&, &name = name](const std::string& entry) { return named(entry, name); });
    if (value) env.push_back(name + "=" + *value);
  }
  return env;
}

void ProgramInPty::Command(char c) {
  ssize_t ignored = write(control_[1], &c, 1);
  (void)ignored;
}

std::string ProgramInPty::AnswersToNewQueries() {
  std::string answers;
  // The index persists between calls, so each query is handled once even though the list keeps the
  // earlier ones.
  for (; answeredQueries_ < terminal_.queries.size(); ++answeredQueries_) {
    const TerminalQuery& query = terminal_.queries[answeredQueries_];
    switch (query.kind) {
      case TerminalQuery::Kind::PaletteEntry: {
        // Queries are counted even when the terminal is set to give no answers.
        ++paletteQueries_;
        const int n = query.number;
        if (options_.answers && n < 16 && options_.reports[static_cast<size_t>(n)])
          (options_.replies == ProgramOptions::Replies::Screen ? heldAnswers_ : answers) +=
              PaletteAnswer(n, query.terminator);
        break;
      }
      case TerminalQuery::Kind::DynamicColor: {
        ++dynamicQueries_;
        const auto reported = options_.dynamicReports.find(query.number);
        if (options_.answers && reported != options_.dynamicReports.end())
          (options_.replies == ProgramOptions::Replies::Screen ? heldAnswers_ : answers) +=
              DynamicAnswer(query.number, reported->second, query.terminator);
        break;
      }
      case TerminalQuery::Kind::DeviceAttributes:
        ++deviceAttributeRequests_;
        // For Screen the colour answers were held back until now and follow the DA1 answer. In the
        // other styles heldAnswers_ is empty.
        if (options_.answers) answers += "\x1b[?64;1c" + heldAnswers_;
        heldAnswers_.clear();
        break;
      case TerminalQuery::Kind::DeviceStatus:
        if (query.number == 5 && options_.answers) answers += "\x1b[0n";
        break;
      case TerminalQuery::Kind::Mode:
        for (const auto& [reported, state] : options_.modeReports)
          if (options_.answers && query.number == reported)
            answers += "\x1b[?" + std::to_string(reported) + ";" + std::to_string(state) + "$y";
        break;
    }
  }
  return answers;
}

// The caller has checked that reports holds entry n. For entry 1 with a BEL query, Xterm gives
// index, text and BEL, while Tmux leaves the index out.
std::string ProgramInPty::PaletteAnswer(int n, std::string_view terminator) const {
  const std::string& text = *options_.reports[static_cast<size_t>(n)];
  switch (options_.replies) {
    case ProgramOptions::Replies::Tmux: return "\x1b]4;" + text + "\x07";
    case ProgramOptions::Replies::Urxvt:
      return "\x1b]4;" + std::to_string(n) + ";" + text + (terminator == "\x07" ? "\x07" : "\x1b");
    default: return "\x1b]4;" + std::to_string(n) + ";" + text + std::string(terminator);
  }
}

std::string ProgramInPty::DynamicAnswer(int n, const std::string& text, std::string_view terminator) const {
  const std::string end =
      options_.replies == ProgramOptions::Replies::Urxvt && terminator != "\x07" ? "\x1b" : std::string(terminator);
  return "\x1b]" + std::to_string(n) + ";" + text + end;
}

// Makes one read of at most 8192 bytes, so it should be called when poll has reported fd, or it
// could block. Whatever remains makes the next poll return at once.
bool ProgramInPty::Drain(int fd, std::string& target) {
  char buf[8192];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) {
      target.append(buf, static_cast<size_t>(n));
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    return false;  // end of a pipe; EIO on the master once no slave is open
  }
}

void ProgramInPty::Pump() {
  for (;;) {
    // poll skips negative descriptors, so a closed stream is simply passed as -1.
    pollfd fds[4] = {{control_[0], POLLIN, 0},
                     {masterOpen_ ? pty_.Master() : -1, POLLIN, 0},
                     {stdoutRead_, POLLIN, 0},
                     {stderrRead_, POLLIN, 0}};
    if (poll(fds, 4, -1) < 0) {
      if (errno == EINTR) continue;
      ADD_FAILURE() << "poll on the program's terminal failed";
      return;
    }
    bool closeMaster = false;
    if (fds[0].revents & POLLIN) {
      char c = 0;
      if (read(control_[0], &c, 1) == 1 && c == 'q') return;
      closeMaster = c == 'c' && masterOpen_;
    }
    std::string fromMaster, fromStdout, fromStderr;
    bool masterEnded = false, stdoutEnded = false, stderrEnded = false;
    // Any event counts, not just POLLIN: a hangup must lead to a read as well, for that is how the
    // end is noticed.
    if (masterOpen_ && fds[1].revents) masterEnded = !Drain(pty_.Master(), fromMaster);
    if (stdoutRead_ >= 0 && fds[2].revents) stdoutEnded = !Drain(stdoutRead_, fromStdout);
    if (stderrRead_ >= 0 && fds[3].revents) stderrEnded = !Drain(stderrRead_, fromStderr);
    if (masterEnded || closeMaster) {
      // Released before mutex_ is taken below, so the two locks are never held together here.
      std::lock_guard writeLock(writeMutex_);
      pty_.CloseMaster();
      masterOpen_ = false;
    }
    for (auto [ended, fd] : {std::pair{stdoutEnded, &stdoutRead_}, std::pair{stderrEnded, &stderrRead_}}) {
      if (!ended) continue;
      close(*fd);
      *fd = -1;
    }
    std::string answers;
    {
      std::lock_guard lock(mutex_);
      output_ += fromMaster;
      terminal_.Feed(fromMaster);
      stdout_ += fromStdout;
      stderr_ += fromStderr;
      answers = AnswersToNewQueries();
      // Set under the same lock as the appended bytes, so a waiter that sees a flag also sees all
      // the output collected before it.
      masterClosed_ = !masterOpen_;
      stdoutDone_ = stdoutRead_ < 0;
      stderrDone_ = stderrRead_ < 0;
      changed_.notify_all();
    }
    if (!answers.empty()) {
      std::lock_guard writeLock(writeMutex_);
      // The master may have been closed earlier in this same round, after the queries were read.
      // The write happens without mutex_, so a slow one doesn't hold up the test's calls that read
      // the output.
      if (pty_.Master() >= 0) pty_.WriteToSlave(answers);
    }
  }
}

}  // namespace testing_support
