// A monkey at the keyboard and the mouse of the running editor: a long
// stream of random terminal input drawn from a fixed seed, so a failure
// replays. The editor must never crash or report a sanitizer fault, must
// keep answering (every batch ends with a probe that forces a repaint and
// waits for it), and must give the terminal back whenever it ends. When the
// monkey quits it through a menu or a click, it is started again.
//
// KELVARO_MONKEY_EVENTS sets the number of events (default 100000),
// KELVARO_MONKEY_SEED the seed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/program_in_pty.h"
#include "support/temp_dir.h"
#include "support/terminal_model.h"
#include "support/terminal_put_back.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ExpectTerminalPutBack;
using testing_support::ProgramExit;
using testing_support::ProgramInPty;
using testing_support::ProgramOptions;
using testing_support::TempDir;
using testing_support::TerminalModel;
using testing_support::XtermPalette;
using Clock = std::chrono::steady_clock;

constexpr int kEventsPerBatch = 2000;
// Alt+ these letters would end a run at once or nearly so.
constexpr std::string_view kQuitLetters = "xXqQ";
// Ctrl+C, Ctrl+Z and Ctrl+backslash are mere keys in raw mode (a test of
// their own shows it), but one typed in the moment an ending program has
// put cooked mode back makes the line discipline throw away the output the
// terminal has not read yet, the restore among it. The monkey leaves them
// out.
constexpr std::string_view kSignalKeys = "\x03\x1a\x1c";
// The status line's first item, " Alt+X Exit  │", from column 0.
constexpr int kExitItemWidth = 14;
// Longer than the editor's wait for the rest of an Esc sequence.
constexpr auto kEscPause = 70ms;
// What a responsive editor needs at most to show a repaint; generous, for
// sanitized builds on a loaded machine.
constexpr auto kRepaintTimeout = 15s;

unsigned long Setting(const char* name, unsigned long fallback) {
  const char* value = std::getenv(name);
  if (!value || !*value) return fallback;
  char* end = nullptr;
  const unsigned long n = std::strtoul(value, &end, 10);
  return *end == '\0' ? n : fallback;
}

// One write to the terminal, and how long the typist waits after it.
struct Write {
  std::string bytes;
  std::chrono::milliseconds pause{0};
};

// Bytes shown readably in a failure message.
std::string Escaped(const std::string& bytes) {
  std::string text;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      text += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      text += hex;
    }
  }
  return text;
}

// Draws random input as real terminals send it: keys in their xterm, SS3,
// rxvt and Linux console forms, SGR mouse reports, pastes, and junk.
class Monkey {
 public:
  explicit Monkey(unsigned seed) : random_(seed) {}

  void SetScreen(int columns, int rows) {
    columns_ = columns;
    rows_ = rows;
  }

  // The writes for the next `count` events. Never Alt+X or Alt+Q: one
  // quits at once, the other opens the quit menu that the next Enter or
  // letter chooses from, and either would leave little time in any one run
  // (the menu bar's quit choices and the status line's click still happen).
  std::vector<Write> Next(int count) {
    std::vector<Write> writes(1);
    for (int i = 0; i < count; ++i) {
      Write event = Event();
      for (size_t at = 0; at < event.bytes.size(); ++at) {
        const bool afterEsc = at > 0 ? event.bytes[at - 1] == '\x1b' : endsInEsc_;
        if (afterEsc && kQuitLetters.find(event.bytes[at]) != std::string_view::npos) event.bytes[at] = 'w';
        if (kSignalKeys.find(event.bytes[at]) != std::string_view::npos) event.bytes[at] = '\x1d';
      }
      if (!event.bytes.empty()) endsInEsc_ = event.bytes.back() == '\x1b';
      writes.back().bytes += event.bytes;
      // Reads of any size: the editor gets one to a few dozen events at once.
      if (event.pause > 0ms || Chance(1, 8)) {
        writes.back().pause = event.pause;
        writes.emplace_back();
      }
    }
    return writes;
  }

 private:
  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool Chance(int in, int of) { return Uniform(1, of) <= in; }
  template <size_t N>
  const char* Pick(const std::array<const char*, N>& table) {
    return table[static_cast<size_t>(Uniform(0, static_cast<int>(N) - 1))];
  }

  // xterm's modifier parameter for Shift, Alt, Ctrl and their mixes.
  int Modifier() { return Uniform(2, 8); }

  std::string Printable() {
    constexpr std::string_view kCommon = "abcdefghijklmnopqrstuvwyzABCDEFGHIJKLMNOPQRSTUVWYZ0123456789 .*?\\:-_";
    if (Chance(3, 4))
      return std::string(1, kCommon[static_cast<size_t>(Uniform(0, static_cast<int>(kCommon.size()) - 1))]);
    return std::string(1, static_cast<char>(Uniform(0x20, 0x7E)));
  }

  std::string Utf8Text() {
    static constexpr std::array<const char*, 8> kText = {"\xc3\xa9",     "\xc3\xbc",         "\xc3\x84", "\xe2\x82\xac",
                                                         "\xe2\x94\x80", "\xf0\x9f\x98\x80", "\xc2\xa3", "\xce\xb1"};
    return Pick(kText);
  }

  std::string CursorKey() {
    const char final = "ABCDHF"[Uniform(0, 5)];
    switch (Uniform(0, 3)) {
      case 0: return std::string("\x1bO") + final;
      case 1: return "\x1b[1;" + std::to_string(Modifier()) + final;
      default: return std::string("\x1b[") + final;
    }
  }

  std::string EditingKey() {
    static constexpr std::array<int, 8> kNumbers = {1, 2, 3, 4, 5, 6, 7, 8};
    const int n = kNumbers[static_cast<size_t>(Uniform(0, 7))];
    switch (Uniform(0, 4)) {
      case 0: return "\x1b[" + std::to_string(n) + ";" + std::to_string(Modifier()) + "~";
      case 1: return "\x1b[" + std::to_string(n) + "$";  // rxvt's Shift
      default: return "\x1b[" + std::to_string(n) + "~";
    }
  }

  std::string FunctionKey() {
    static constexpr std::array<const char*, 12> kXterm = {"\x1bOP",   "\x1bOQ",   "\x1bOR",   "\x1bOS",
                                                           "\x1b[15~", "\x1b[17~", "\x1b[18~", "\x1b[19~",
                                                           "\x1b[20~", "\x1b[21~", "\x1b[23~", "\x1b[24~"};
    static constexpr std::array<const char*, 5> kConsole = {"\x1b[[A", "\x1b[[B", "\x1b[[C", "\x1b[[D", "\x1b[[E"};
    if (Chance(1, 6)) return Pick(kConsole);
    if (Chance(1, 5)) return "\x1b[1;" + std::to_string(Modifier()) + "PQRS"[Uniform(0, 3)];
    return Pick(kXterm);
  }

  std::string AltKey() {
    // The editor's own Alt keys most of the time; never x (see Next).
    constexpr std::string_view kKeys = "frvgbnkodcFRV";
    if (Chance(2, 3))
      return std::string("\x1b") + kKeys[static_cast<size_t>(Uniform(0, static_cast<int>(kKeys.size()) - 1))];
    return std::string("\x1b") + Printable();
  }

  std::string CtrlKey() {
    const int c = Uniform(1, 26);
    return std::string(1, static_cast<char>(c));
  }

  // The cell's SGR coordinates, now and then one off the screen. Never the
  // status line's "Alt+X Exit": a click there ends the run at once.
  std::string At(int x, int y) { return ";" + std::to_string(x + 1) + ";" + std::to_string(y + 1); }
  std::pair<int, int> Cell() {
    if (Chance(1, 200)) return {Uniform(columns_, columns_ + 40), Uniform(0, rows_ + 10)};
    const int y = Uniform(0, rows_ - 1);
    return {y == rows_ - 1 ? Uniform(kExitItemWidth, columns_ - 1) : Uniform(0, columns_ - 1), y};
  }
  std::string Press(int button, int x, int y) { return "\x1b[<" + std::to_string(button) + At(x, y) + "M"; }
  std::string Release(int button, int x, int y) { return "\x1b[<" + std::to_string(button) + At(x, y) + "m"; }
  int Button() { return Chance(6, 8) ? 0 : Uniform(1, 2); }

  std::string Click() {
    const auto [x, y] = Cell();
    const int b = Button();
    return Press(b, x, y) + Release(b, x, y);
  }
  std::string DoubleClick() {
    const auto [x, y] = Cell();
    return Press(0, x, y) + Release(0, x, y) + Press(0, x, y) + Release(0, x, y);
  }
  std::string Drag() {
    auto [x, y] = Cell();
    const int b = Button();
    std::string bytes = Press(b, x, y);
    for (int steps = Uniform(1, 12); steps > 0; --steps) {
      x = std::clamp(x + Uniform(-3, 3), 0, columns_ - 1);
      y = std::clamp(y + Uniform(-1, 1), 0, rows_ - 1);
      bytes += "\x1b[<" + std::to_string(32 + b) + At(x, y) + "M";
    }
    return bytes + Release(b, x, y);
  }
  std::string Wheel() {
    const auto [x, y] = Cell();
    return "\x1b[<" + std::to_string(64 + Uniform(0, 1) + (Chance(1, 4) ? 16 : 0)) + At(x, y) + "M";
  }
  // A press or a release on its own, or motion with no button held.
  std::string StrayMouse() {
    const auto [x, y] = Cell();
    switch (Uniform(0, 2)) {
      case 0: return Press(Button(), x, y);
      case 1: return Release(Button(), x, y);
      default: return "\x1b[<35" + At(x, y) + "M";
    }
  }

  std::string Junk(int length) {
    std::string bytes;
    for (int i = 0; i < length; ++i) bytes += static_cast<char>(Uniform(0, 255));
    return bytes;
  }
  std::string Paste() {
    std::string inside;
    for (int n = Uniform(0, 30); n > 0; --n) {
      switch (Uniform(0, 5)) {
        case 0: inside += Junk(1); break;
        case 1: inside += "\r\n\t"[Uniform(0, 2)]; break;
        case 2: inside += CursorKey(); break;
        default: inside += Printable();
      }
    }
    // A paste cannot hold its own end marker.
    for (size_t at = inside.find("\x1b[201~"); at != std::string::npos; at = inside.find("\x1b[201~"))
      inside.erase(at, 6);
    return "\x1b[200~" + inside + "\x1b[201~";
  }
  // Sequences the editor must skip: unknown CSI finals, DA replies, OSC
  // strings, a paste end without its start, overlong parameters.
  std::string NotAKey() {
    switch (Uniform(0, 5)) {
      case 0: return "\x1b[" + std::to_string(Uniform(0, 99)) + static_cast<char>(Uniform(0x40, 0x7E));
      case 1: return "\x1b[?64;1c";
      case 2: return "\x1b]4;1;rgb:cdcd/0000/0000\x07";
      case 3: return "\x1b[201~";
      case 4: return "\x1b[" + std::string(static_cast<size_t>(Uniform(1, 300)), '1') + "~";
      default: return "\x1b[<" + std::to_string(Uniform(0, 300)) + ";0;" + std::to_string(Uniform(0, 99999)) + "M";
    }
  }

  Write Esc() {
    // A lone Esc told by the pause after it costs the editor's whole wait,
    // so it is the rarest form.
    const int form = Uniform(0, 39);
    if (form == 0) return {"\x1b", kEscPause};
    if (form < 12) return {"\x1b\x1b"};                        // the first is an Esc; the second starts what follows
    if (form < 24) return {std::string("\x1b") + Utf8Text()};  // an Esc and a typed character
    return {"\x1b"};                                           // becomes Alt+ whatever comes next
  }

  // A key sequence cut in two, the halves a moment apart (shorter than the
  // Esc wait), as a slow line delivers it.
  std::vector<Write> Split() {
    std::string whole = Uniform(0, 1) ? FunctionKey() : Drag();
    const size_t cut = static_cast<size_t>(Uniform(1, static_cast<int>(whole.size()) - 1));
    return {{whole.substr(0, cut), std::chrono::milliseconds(Uniform(1, 10))}, {whole.substr(cut)}};
  }

  Write Event() {
    if (split_.size()) {
      Write w = split_.front();
      split_.pop_front();
      return w;
    }
    const int roll = Uniform(0, 999);
    int edge = 0;
    const auto within = [&](int weight) { return roll < (edge += weight); };
    if (within(230)) return {Printable()};
    if (within(15)) return {Utf8Text()};
    if (within(60)) return {Uniform(0, 3) ? "\t" : "\x1b[Z"};
    if (within(45)) return {Uniform(0, 4) ? "\r" : "\n"};
    if (within(25)) return Esc();
    if (within(30)) return {Uniform(0, 3) ? "\x7f" : "\x08"};
    if (within(150)) return {CursorKey()};
    if (within(60)) return {EditingKey()};
    if (within(55)) return {FunctionKey()};
    if (within(50)) return {AltKey()};
    if (within(25)) return {CtrlKey()};
    if (within(10)) return {"\x1b\t"};  // the console's Shift+Tab
    if (within(120)) return {Click()};
    if (within(45)) return {Drag()};
    if (within(25)) return {Wheel()};
    if (within(15)) return {DoubleClick()};
    if (within(10)) return {StrayMouse()};
    if (within(8)) return {Paste()};
    if (within(8)) return {Junk(Uniform(1, 8))};
    if (within(8)) return {NotAKey()};
    if (within(4)) {
      const auto halves = Split();
      split_.insert(split_.end(), halves.begin() + 1, halves.end());
      return halves.front();
    }
    return {Printable()};
  }

  std::mt19937 random_;
  int columns_ = 80;
  int rows_ = 25;
  std::deque<Write> split_;
  bool endsInEsc_ = false;  // the input so far ends in an ESC that may still start a sequence
};

// One run of the editor, with the typist's view of its input queue.
class MonkeyRun {
 public:
  MonkeyRun(const TempDir& drive, unsigned short columns, unsigned short rows) {
    ProgramOptions options;
    options.drive = drive.Path();
    options.reports = XtermPalette();
    options.columns = columns;
    options.rows = rows;
    program_.emplace(options);
  }
  ~MonkeyRun() { CloseInputView(); }

  ProgramInPty& Program() { return *program_; }

  // The pty's input queue, seen through the program's own standard input:
  // how much it has not read yet.
  bool OpenInputView() {
    const std::string fd0 = "/proc/" + std::to_string(program_->Pid()) + "/fd/0";
    slave_ = open(fd0.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    return slave_ >= 0;
  }
  // Must be closed before the end, or the pty never reports the end of the
  // program's output.
  void CloseInputView() {
    if (slave_ >= 0) close(slave_);
    slave_ = -1;
  }
  int Unread() const {
    int n = 0;
    return slave_ >= 0 && ioctl(slave_, FIONREAD, &n) == 0 ? n : 0;
  }

  // The program has put the terminal's cooked mode back: it is on its way
  // out, and what is typed now reaches the line discipline (Ctrl+C as
  // SIGINT), not the program.
  bool Leaving() const {
    termios mode{};
    if (slave_ < 0) return false;
    // A pty hung up by its session leader's exit answers nothing.
    return tcgetattr(slave_, &mode) != 0 || (mode.c_lflag & ISIG);
  }

  bool Ended() const {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(program_->Pid()), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == program_->Pid();
  }

  // Sends once the program has read nearly everything sent before, so the
  // input never piles up (and a write never blocks on a program that
  // ended). False when the program ended first.
  bool Send(const Write& w) {
    const auto deadline = Clock::now() + kRepaintTimeout;
    while (Unread() > 512) {
      if (Ended() || Clock::now() > deadline) return false;
      std::this_thread::sleep_for(200us);
    }
    if (Ended() || Leaving()) return false;
    program_->SendKeys(w.bytes);
    if (w.pause > 0ms) std::this_thread::sleep_for(w.pause);
    return true;
  }

  // The output is still for `quiet` and the input queue empty; false when
  // that does not happen within the timeout, or when the program is on its
  // way out (a sanitized build is quiet for a while after the restore,
  // checking for leaks before it ends).
  bool Settle(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    size_t seen = program_->OutputSize();
    auto stillSince = Clock::now();
    while (Clock::now() < deadline) {
      std::this_thread::sleep_for(5ms);
      if (Leaving()) return false;
      const size_t now = program_->OutputSize();
      if (now != seen || Unread() > 0) {
        seen = now;
        stillSince = Clock::now();
      } else if (Clock::now() - stillSince >= quiet) {
        return true;
      }
      if (Ended()) return false;
    }
    return false;
  }

  // Resizes the terminal and waits until the repaint for the new size is
  // complete: menu bar on the top row, status line on the new bottom row.
  bool ResizeAndWaitForRepaint(unsigned short columns, unsigned short rows, std::string* screenText) {
    const size_t from = program_->OutputSize();
    if (!program_->Resize(columns, rows)) return false;
    return WaitForFullScreen(from, columns, rows, screenText);
  }

  // The screen painted from `from` on shows the menu bar and the status line.
  bool WaitForFullScreen(size_t from, int columns, int rows, std::string* screenText) {
    return WaitForScreen(from, columns, rows, screenText, [&](const TerminalModel& screen) {
      return screen.Row(0).find("  File  Quit") == 0 && screen.Row(rows - 1).find(" Alt+X Exit") == 0;
    });
  }
  bool WaitForScreen(size_t from, int columns, int rows, std::string* screenText,
                     const std::function<bool(const TerminalModel&)>& test) {
    const auto shows = [&](const std::string& out) {
      TerminalModel screen(columns, rows);
      screen.Feed(std::string_view(out).substr(std::min(from, out.size())));
      *screenText = screen.Text();
      return test(screen);
    };
    return program_->WaitUntil(shows, std::chrono::duration_cast<std::chrono::milliseconds>(kRepaintTimeout))
        .has_value();
  }

 private:
  std::optional<ProgramInPty> program_;
  int slave_ = -1;
};

// Every end of a run: by exit(0) and nothing on stderr (a sanitizer report
// goes there), with the terminal as it was before.
void ExpectCleanEnd(MonkeyRun& run, const std::string& context) {
  SCOPED_TRACE(context);
  run.CloseInputView();
  const ProgramExit end = run.Program().WaitForExit(10s);
  EXPECT_TRUE(end.exited) << "ended by signal " << end.signal;
  EXPECT_EQ(end.code, 0);
  EXPECT_EQ(run.Program().Stderr(), "");
  ExpectTerminalPutBack(run.Program(), testing_support::AfterRestore::EchoOfLateInput);
}

struct Size {
  unsigned short columns, rows;
};

// Most batches at the classic size; some larger, some smaller than the
// editor itself.
constexpr std::array<Size, 6> kSizes = {{{80, 25}, {100, 30}, {80, 25}, {60, 18}, {80, 25}, {132, 43}}};

TEST(Monkey, RandomKeysAndMouseNeverCrashOrHangTheEditorAndItAlwaysGivesTheTerminalBack) {
  const unsigned long events = Setting("KELVARO_MONKEY_EVENTS", 100000);
  const unsigned seed = static_cast<unsigned>(Setting("KELVARO_MONKEY_SEED", 20240611));
  TempDir drive;
  Monkey monkey(seed);
  Size size = kSizes[0];
  int restarts = 0;
  std::deque<std::string> recent;  // the last writes, for the failure message
  const auto started = Clock::now();

  std::optional<MonkeyRun> run;
  const auto context = [&](unsigned long sent) {
    std::string text = "seed " + std::to_string(seed) + ", after event " + std::to_string(sent) + ", run " +
                       std::to_string(restarts + 1) + "; the last writes:\n";
    for (const std::string& w : recent) text += "  " + Escaped(w) + "\n";
    return text;
  };
  const auto start = [&] {
    run.emplace(drive, size.columns, size.rows);
    std::string screen;
    ASSERT_TRUE(run->WaitForFullScreen(0, size.columns, size.rows, &screen)) << "no first frame:\n" << screen;
    ASSERT_TRUE(run->OpenInputView()) << "cannot see the pty's input queue";
  };
  unsigned long sent = 0;
  // The monkey found a way out: that end must be clean, and the editor
  // starts again. False once the test has failed.
  const auto restart = [&] {
    ExpectCleanEnd(*run, context(sent));
    if (::testing::Test::HasFailure()) return false;
    ++restarts;
    start();
    return !::testing::Test::HasFailure();
  };
  // Sends; false once the test has failed.
  const auto send = [&](const Write& w) {
    recent.push_back(w.bytes);
    if (recent.size() > 30) recent.pop_front();
    if (run->Send(w)) return true;
    if (!run->Ended() && !run->Leaving()) {
      ADD_FAILURE() << "the editor stopped reading its input\n" << context(sent);
      return false;
    }
    return restart();
  };

  start();
  if (HasFailure()) return;
  for (int batch = 0; sent < events; ++batch) {
    monkey.SetScreen(size.columns, size.rows);
    const int count = static_cast<int>(std::min<unsigned long>(kEventsPerBatch, events - sent));
    for (const Write& w : monkey.Next(count))
      if (!send(w)) return;
    sent += static_cast<unsigned long>(count);

    // The probe: release any button, close whatever modal dialogs and menus
    // are open, let it settle, then resize and wait for the full repaint.
    for (;;) {
      if (!send({"\x1b[<0;1;2m\x1b[<1;1;2m\x1b[<2;1;2m\x1b\x1b\x1b\x1b\x1b", kEscPause})) return;
      if (run->Settle(100ms, kRepaintTimeout)) break;
      ASSERT_TRUE(run->Ended() || run->Leaving()) << "the output never came to rest\n" << context(sent);
      // What was typed before the probe ended the run.
      if (!restart()) return;
    }
    ASSERT_EQ(run->Program().Stderr(), "") << context(sent);
    size = kSizes[static_cast<size_t>(batch + 1) % kSizes.size()];
    std::string screen;
    ASSERT_TRUE(run->ResizeAndWaitForRepaint(size.columns, size.rows, &screen))
        << "no repaint for " << size.columns << " x " << size.rows << ":\n"
        << screen << context(sent);
  }

  // The end: every dialog closed, then Alt+X.
  ASSERT_TRUE(run->Send({"\x1b\x1b\x1b\x1b\x1b", kEscPause}));
  ASSERT_TRUE(run->Send({"\x1bx"}));
  ExpectCleanEnd(*run, context(sent));
  const auto tenths = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count() / 100;
  std::printf("monkey: %lu events from seed %u in %lld.%lld s, %d restarts\n", sent, seed,
              static_cast<long long>(tenths / 10), static_cast<long long>(tenths % 10), restarts);
  RecordProperty("restarts", restarts);
}

// The keys the monkey leaves out: in raw mode Ctrl+C, Ctrl+Z and
// Ctrl+backslash reach the editor as keys; it neither ends nor stops, and
// takes the next keys as before.
TEST(SignalKeys, AreKeysToTheEditorNotSignals) {
  TempDir drive;
  MonkeyRun run(drive, 80, 25);
  std::string screen;
  ASSERT_TRUE(run.WaitForFullScreen(0, 80, 25, &screen)) << screen;
  ASSERT_TRUE(run.OpenInputView());
  ASSERT_TRUE(run.Send({std::string(kSignalKeys)}));
  EXPECT_TRUE(run.Settle(100ms, kRepaintTimeout));
  ASSERT_FALSE(run.Ended()) << "a control key ended the editor";
  ASSERT_TRUE(run.Send({"\t\t\t\x1b[C"}));
  EXPECT_TRUE(run.WaitForScreen(0, 80, 25, &screen, [](const TerminalModel& s) {
    return s.Find("Red   = 1").first >= 0;
  })) << screen;
  ASSERT_TRUE(run.Send({"\x1bx"}));
  ExpectCleanEnd(run, "after the control keys");
}

}  // namespace
