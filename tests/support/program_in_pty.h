// The built program in a pseudo-terminal, with the test playing the
// terminal emulator on the master side.
//
// The child runs in a session of its own whose controlling terminal is the
// pty slave (its standard input too); standard output and standard error
// go to pipes, so a test can tell what reached the terminal from what went
// to the streams. A thread keeps reading everything the program writes and
// answers the palette queries and the DA1 request the way a terminal does,
// as configured: nothing is left unread, so the program never blocks on a
// full pty.
#pragma once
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

namespace testing_support {

using namespace std::chrono_literals;

// A terminal's 16 palette entries by ANSI index: the colour text the
// terminal reports ("rgb:cdcd/0000/0000"), or nothing for an entry it keeps
// to itself (as tmux 3.3a does for entries the pane never set) or that is
// at the terminal's own default.
using TerminalPalette = std::array<std::optional<std::string>, 16>;

// What xterm reports for its 16 colours.
TerminalPalette XtermPalette();

// The palette a terminal holds after starting with `start` and taking the
// changes in `bytes`: the text last set for an entry, nothing for an entry
// reset to the terminal's default.
TerminalPalette PaletteAfter(const TerminalPalette& start, std::string_view bytes);

// What xterm reports for its dynamic colours, black on white.
DynamicColours XtermDynamicColours();

// The program under test, as the test program's build names it
// (support/built_program.cpp, compiled into each test program that starts
// it), so the support library needs no name of its own.
std::string BuiltProgram();

struct ProgramOptions {
  std::vector<std::string> args;
  // The program's C: (KELVARO_DRIVES=C=<drive>); empty leaves the setting
  // out, so C: is the host's /.
  std::filesystem::path drive;
  // Where the program starts; empty means the drive's folder.
  std::filesystem::path workingDir;
  // Applied after the defaults (TERM=xterm-256color, no COLORTERM, no
  // KELVARO_DISPLAY, no KONSOLE_VERSION): a value sets the variable,
  // nothing removes it.
  std::vector<std::pair<std::string, std::optional<std::string>>> env;
  // False: a session without a controlling terminal, input from /dev/null.
  bool controllingTerminal = true;
  // Started as nohup would: SIGHUP ignored.
  bool ignoreHangup = false;
  // Further signals the program starts with ignored.
  std::vector<int> ignoredSignals;
  // How the terminal answers: the entries it reports, and whether it
  // answers anything at all (a terminal that never answers sends neither
  // palette answers nor the DA1 answer).
  TerminalPalette reports{};
  // The dynamic colours it reports (none here: it answers no OSC 10 .. 19
  // query, as tmux 3.3a and urxvt 9.30 do not).
  DynamicColours dynamicReports;
  bool answers = true;
  // How the palette answers look and come, as particular terminals send
  // them: xterm's; urxvt's (a bare ESC ends an answer to an ST query);
  // tmux 3.3a's (no index, BEL); GNU screen's (its own DA1 answer first,
  // the colours after it).
  enum class Replies { Xterm, Urxvt, Tmux, Screen };
  Replies replies = Replies::Xterm;
  // DECRQM: the state (1 set, 2 reset, 0 unknown...) the terminal reports
  // for each mode listed; a mode not listed gets no answer.
  std::vector<std::pair<int, int>> modeReports;
  unsigned short columns = 80;
  unsigned short rows = 25;
};

struct ProgramExit {
  bool exited = false;  // by exit(); else by a signal, or it had to be killed
  int code = -1;
  int signal = 0;
  bool timedOut = false;
  std::chrono::steady_clock::duration cpuTime{};  // user + system of the child
};

class ProgramInPty {
 public:
  using Clock = std::chrono::steady_clock;

  // Starts `binary` (by default the program this test program was built
  // with) as the options say.
  explicit ProgramInPty(ProgramOptions options, std::string binary = BuiltProgram());

  ~ProgramInPty();
  ProgramInPty(const ProgramInPty&) = delete;
  ProgramInPty& operator=(const ProgramInPty&) = delete;

  pid_t Pid() const { return pid_; }
  Clock::time_point SpawnTime() const { return spawned_; }
  const TerminalPalette& Reports() const { return options_.reports; }
  const DynamicColours& DynamicReports() const { return options_.dynamicReports; }

  // Everything the program wrote to the terminal so far.
  std::string Output() const;
  size_t OutputSize() const;
  std::string Stdout() const;
  std::string Stderr() const;
  // Palette queries and DA1 requests the program sent.
  int PaletteQueries() const;
  int DeviceAttributeRequests() const;
  // Queries of the dynamic colours (OSC 10 .. 19 ; ?) the program sent.
  int DynamicColourQueries() const;

  // Waits until test(output) holds; returns the time it did, nothing on
  // timeout or when the terminal went away first.
  std::optional<Clock::time_point> WaitUntil(const std::function<bool(const std::string&)>& test,
                                             std::chrono::milliseconds timeout);
  // Waits until every needle has shown up in the output past `from`.
  std::optional<Clock::time_point> WaitForOutput(const std::vector<std::string>& needles,
                                                 std::chrono::milliseconds timeout, size_t from = 0);
  // Waits until nothing new arrived for `quiet` (at most `timeout`).
  void WaitForQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout = 3s);

  // Sends bytes as if typed.
  bool SendKeys(std::string_view bytes);
  // A new window size; the kernel sends SIGWINCH to the program.
  bool Resize(unsigned short columns, unsigned short rows);
  bool Signal(int sig) { return !reaped_ && kill(pid_, sig) == 0; }
  // The terminal goes away: the master is closed, the slave hangs up.
  void CloseTerminal();

  // Waits for the end; on timeout the program is killed and the test fails.
  // Afterwards every byte the program wrote is in Output().
  ProgramExit WaitForExit(std::chrono::milliseconds timeout = 3s);

  // The pty's settings at the program's end (after WaitForExit).
  std::optional<termios> ModeAtExit() const { return modeKnown_ ? std::optional(modeAtExit_) : std::nullopt; }
  // The pty's settings before the program changed anything.
  const termios& ModeAtStart() const { return modeAtStart_; }

  // The palette the terminal holds now: what it reported at start with
  // everything the program sent applied.
  TerminalPalette Palette() const { return PaletteAfter(options_.reports, Output()); }
  // The same for the dynamic colours.
  DynamicColours Dynamic() const { return DynamicAfter(options_.dynamicReports, Output()); }

 private:
  std::vector<std::string> Environment() const;

  void Command(char c);

  // Answers the queries the terminal model found since the last call, as
  // far as they are complete. Called with mutex_ held.
  std::string AnswersToNewQueries();

  // The answer to the query of entry n that ended with terminator.
  std::string PaletteAnswer(int n, std::string_view terminator) const;

  // The answer to the query of dynamic colour n that ended with terminator.
  std::string DynamicAnswer(int n, const std::string& text, std::string_view terminator) const;

  // Reads what is there on fd into target; false at its end.
  static bool Drain(int fd, std::string& target);

  // Only this thread reads the descriptors and closes the master, so the
  // reads need no lock; the collected bytes are shared under mutex_, the
  // master's writes under writeMutex_ (never both at once).
  void Pump();

  ProgramOptions options_;
  PtyPair pty_;
  termios modeAtStart_ = [this] {
    termios t{};
    tcgetattr(pty_.Slave(), &t);
    return t;
  }();
  termios modeAtExit_{};
  bool modeKnown_ = false;
  int control_[2] = {-1, -1};
  int stdoutRead_ = -1;
  int stderrRead_ = -1;
  pid_t pid_ = -1;
  Clock::time_point spawned_;
  bool reaped_ = false;
  ProgramExit exit_;
  std::thread pump_;

  bool masterOpen_ = true;  // the pump's own
  mutable std::mutex writeMutex_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::string output_;
  std::string stdout_;
  std::string stderr_;
  // The terminal's side of the output, for the queries in it.
  TerminalModel terminal_{options_.columns, options_.rows};
  size_t answeredQueries_ = 0;
  std::string heldAnswers_;
  int paletteQueries_ = 0;
  int deviceAttributeRequests_ = 0;
  int dynamicQueries_ = 0;
  bool masterClosed_ = false;
  bool stdoutDone_ = false;
  bool stderrDone_ = false;
};

}  // namespace testing_support
