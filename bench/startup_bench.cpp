// Start-up costs of the built program in a pseudo-terminal, each against
// what it is judged by, measured in the same run:
//  (a) the one-argument mode as a whole process, against two floors: a
//      process that only opens the terminal and writes the same 16
//      sequences, and a dash script printing them to /dev/tty, the way
//      shell theme scripts apply a palette;
//  (b) the editor's start to its first complete frame, with a terminal that
//      answers the palette queries at once, against (a)'s whole run;
//  (c) one Right key on the focused red bar, from the key event to the
//      flushed bytes, in process, with what those bytes are.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "editor/palette_dialog.h"
#include "framework/program.h"
#include "machine/vga.h"
#include "palette/palette.h"
#include "palette/palette_state.h"
#include "shell/palette_app.h"
#include "terminal/key_codes.h"
#include "terminal/screen_renderer.h"
#include "terminal/terminal.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// A folder with GRAY.PAL for the editor's runs, and themes/ as a user keeps
// them for the one-argument runs: gray.pal among 75 other palettes with long
// names. Its own name is short, as the folders of a home are (/home/ann/
// themes): a name DOS cannot show would have every folder beside it named
// too. Removed at the end.
class PaletteFolder {
 public:
  PaletteFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kvXXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    std::string palette;
    for (int k = 0; k < 16; ++k)
      palette += {static_cast<char>(k * 4), static_cast<char>(63 - k), static_cast<char>((k * 7 + 3) % 64)};
    std::ofstream(path_ / "GRAY.PAL", std::ios::binary) << palette;
    Install(KELVARO_BINARY, "kelvaro");
    Install(PALETTE_FLOOR_BINARY, "palette_floor");
    std::filesystem::create_directory(path_ / "themes");
    std::ofstream(path_ / "themes" / "gray.pal", std::ios::binary) << palette;
    for (int k = 1; k < 76; ++k)
      std::ofstream(path_ / "themes" / ("base16-theme-" + std::to_string(k) + ".pal"), std::ios::binary) << palette;
  }
  // The programs run as installed, written out by a plain copy: the file a
  // linker leaves behind starts measurably slower (by about a tenth here)
  // than the same bytes written the way an installer writes them.
  void Install(const char* built, const char* name) const {
    std::filesystem::create_directories(path_ / "bin");
    const std::filesystem::path to = path_ / "bin" / name;
    std::ifstream in(built, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
    out.close();
    if (!in || !out) throw std::runtime_error(std::string("cannot copy ") + built);
    std::filesystem::permissions(to, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                         std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                         std::filesystem::perms::others_exec);
  }

  ~PaletteFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string Str() const { return path_.string(); }
  std::string Themes() const { return (path_ / "themes").string(); }
  std::string Program() const { return (path_ / "bin" / "kelvaro").string(); }
  std::string FloorProgram() const { return (path_ / "bin" / "palette_floor").string(); }

 private:
  std::filesystem::path path_;
};

const PaletteFolder& Folder() {
  static const PaletteFolder folder;
  return folder;
}

// One pseudo-terminal for a whole benchmark: each program gets it as the
// controlling terminal of a new session. The harness keeps a slave open so
// the master never reads end-of-file between two programs.
class BenchPty {
 public:
  BenchPty() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0 || !ptsname(master_))
      throw std::runtime_error("cannot create a pseudo-terminal");
    name_ = ptsname(master_);
    slave_ = open(name_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    if (slave_ < 0 || ioctl(master_, TIOCSWINSZ, &size) != 0) throw std::runtime_error("cannot set up the pty");
  }
  ~BenchPty() {
    close(master_);
    close(slave_);
  }

  // fork and exec with the pty as controlling terminal and standard streams.
  pid_t Start(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& cwd) const {
    std::vector<std::string> a = args, e = env;
    std::vector<char*> argv, envp;
    for (auto& s : a) argv.push_back(s.data());
    argv.push_back(nullptr);
    for (auto& s : e) envp.push_back(s.data());
    envp.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
      setsid();
      const int fd = open(name_.c_str(), O_RDWR);
      if (fd < 0 || ioctl(fd, TIOCSCTTY, 0) != 0) _exit(126);
      for (int std = 0; std < 3; ++std) dup2(fd, std);
      if (fd > 2) close(fd);
      if (chdir(cwd.c_str()) != 0) _exit(126);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    return pid;
  }

  // Appends what the programs wrote, waiting at most timeout for the first
  // byte; false when nothing came.
  bool Read(std::string& into, std::chrono::milliseconds timeout) const {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return false;
    char buf[16384];
    const ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) return false;
    into.append(buf, static_cast<size_t>(n));
    return true;
  }
  void Drain(std::string& into) const {
    while (Read(into, 0ms)) {
    }
  }
  bool Send(std::string_view bytes) const {
    return write(master_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string name_;
};

std::vector<std::string> Environment(const char* display = nullptr) {
  std::vector<std::string> env = {"TERM=xterm-256color", "KELVARO_DRIVES=C=" + Folder().Str()};
  if (const char* path = std::getenv("PATH")) env.push_back(std::string("PATH=") + path);
  if (display) env.push_back(std::string("KELVARO_DISPLAY=") + display);
  return env;
}

int StatusCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

// Waits for the end, reading the terminal meanwhile; the exit status. A
// program still running after three seconds is killed.
int WaitForEnd(const BenchPty& pty, pid_t pid) {
  std::string sink;
  int status = 0;
  const auto deadline = Clock::now() + 3s;
  for (;;) {
    const pid_t got = waitpid(pid, &status, WNOHANG);
    if (got == pid) break;
    if (got < 0) return -1;
    if (Clock::now() > deadline) kill(pid, SIGKILL);
    pty.Read(sink, 1ms);
  }
  pty.Drain(sink);
  return StatusCode(status);
}

// For a program that writes less than the pty holds: a blocking wait sees
// the end at once, where a loop that also reads would see it late.
int WaitForShortRun(const BenchPty& pty, pid_t pid, std::string* output) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  std::string sink;
  pty.Drain(output ? *output : sink);
  return StatusCode(status);
}

// What a script's environment holds: no settings of ours, so C: is / and
// the working directory is reached through the host's folders.
std::vector<std::string> ScriptEnvironment() {
  std::vector<std::string> env = {"TERM=xterm-256color"};
  if (const char* path = std::getenv("PATH")) env.push_back(std::string("PATH=") + path);
  return env;
}

// One whole run of `kelvaro gray` in the themes folder: fork to reaped.
Clock::duration OneArgumentRun(const BenchPty& pty, int* code = nullptr, std::string* output = nullptr) {
  const auto start = Clock::now();
  const pid_t pid = pty.Start({Folder().Program(), "gray"}, ScriptEnvironment(), Folder().Themes());
  const int status = WaitForShortRun(pty, pid, output);
  const auto took = Clock::now() - start;
  if (code) *code = status;
  return took;
}

Clock::duration FloorRun(const BenchPty& pty, const std::string& sequences, int* code) {
  const auto start = Clock::now();
  const pid_t pid = pty.Start({Folder().FloorProgram(), sequences}, ScriptEnvironment(), Folder().Themes());
  *code = WaitForShortRun(pty, pid, nullptr);
  return Clock::now() - start;
}

constexpr const char* kDash = "/bin/dash";

// A theme script as shell users write them: one printf per colour, all to
// the terminal. Each sequence is its own single-quoted format.
std::string ThemeScript(const std::string& sequences) {
  std::string script = "exec >/dev/tty\n";
  for (size_t at = sequences.find("\x1b]4;"); at != std::string::npos;) {
    const size_t next = sequences.find("\x1b]4;", at + 1);
    const std::string one = sequences.substr(at, next == std::string::npos ? std::string::npos : next - at);
    script += "printf '";
    for (const char c : one) {
      if (c == '\x1b')
        script += "\\033";
      else if (c == '\\')
        script += "\\\\";
      else if (c == '%')
        script += "%%";
      else
        script += c;
    }
    script += "'\n";
    at = next;
  }
  return script;
}

Clock::duration ScriptRun(const BenchPty& pty, const std::string& scriptPath, int* code, std::string* output) {
  const auto start = Clock::now();
  const pid_t pid = pty.Start({kDash, scriptPath}, ScriptEnvironment(), Folder().Themes());
  *code = WaitForShortRun(pty, pid, output);
  return Clock::now() - start;
}

// (a) The one-argument mode against both floors, run by run in turn.
void BM_OneArgumentAgainstFloor(benchmark::State& state) {
  BenchPty pty;
  int code = 0;
  std::string sequences;
  OneArgumentRun(pty, &code, &sequences);
  size_t sets = 0;
  for (size_t at = sequences.find("\x1b]4;"); at != std::string::npos; at = sequences.find("\x1b]4;", at + 1)) ++sets;
  if (code != 0 || sets != 16) {
    state.SkipWithError("kelvaro gray did not write the 16 palette sequences");
    return;
  }
  if (access(kDash, X_OK) != 0) {
    state.SkipWithError("no /bin/dash for the theme script");
    return;
  }
  const std::string scriptPath = Folder().Str() + "/gray.sh";
  {
    std::ofstream script(scriptPath, std::ios::binary);
    script << ThemeScript(sequences);
  }
  std::string scriptOutput;
  if (ScriptRun(pty, scriptPath, &code, &scriptOutput); code != 0 || scriptOutput != sequences) {
    state.SkipWithError("the theme script does not write what kelvaro gray writes");
    return;
  }
  // Medians of the runs: a run the machine delays now and then moves a
  // mean, not a median.
  // The order turns round each time: a run just after the floor finds the
  // shared C library warm, one after the static program does not.
  std::vector<double> program, floor, script;
  int round = 0;
  for (auto _ : state) {
    int floorCode = 0, scriptCode = 0;
    for (int k = 0; k < 3; ++k) switch ((round + k) % 3) {
        case 0: floor.push_back(Seconds(FloorRun(pty, sequences, &floorCode))); break;
        case 1: script.push_back(Seconds(ScriptRun(pty, scriptPath, &scriptCode, nullptr))); break;
        default: program.push_back(Seconds(OneArgumentRun(pty, &code))); break;
      }
    ++round;
    if (code != 0 || floorCode != 0 || scriptCode != 0) {
      state.SkipWithError("a run failed");
      return;
    }
    state.SetIterationTime(program.back());
  }
  const double kelvaroTime = Median(program), floorTime = Median(floor), scriptTime = Median(script);
  state.counters["kelvaro_us"] = kelvaroTime * 1e6;
  state.counters["floor_us"] = floorTime * 1e6;
  state.counters["ratio"] = kelvaroTime / floorTime;
  state.counters["script_us"] = scriptTime * 1e6;
  state.counters["script_ratio"] = kelvaroTime / scriptTime;
  state.counters["bytes"] = static_cast<double>(sequences.size());
}
BENCHMARK(BM_OneArgumentAgainstFloor)->UseManualTime()->Unit(benchmark::kMicrosecond);

// What xterm answers for its 16 colours, and its DA1 answer.
std::string XtermAnswers() {
  static const char* const colours[16] = {"0000/0000/0000", "cdcd/0000/0000", "0000/cdcd/0000", "cdcd/cdcd/0000",
                                          "0000/0000/eeee", "cdcd/0000/cdcd", "0000/cdcd/cdcd", "e5e5/e5e5/e5e5",
                                          "7f7f/7f7f/7f7f", "ffff/0000/0000", "0000/ffff/0000", "ffff/ffff/0000",
                                          "5c5c/5c5c/ffff", "ffff/0000/ffff", "0000/ffff/ffff", "ffff/ffff/ffff"};
  std::string out;
  for (int n = 0; n < 16; ++n) out += "\x1b]4;" + std::to_string(n) + ";rgb:" + colours[n] + "\x1b\\";
  return out + "\x1b[?64;1c";
}

// The bottom row is the last the first frame sends.
constexpr std::string_view kStatusLineEnd = " Restore Pal      ";

// The editor from fork to its first complete frame; then it is quit with
// Alt+X (not timed). Zero when something went wrong.
Clock::duration EditorFirstFrame(const BenchPty& pty, const char* display, Clock::duration* queriesAnswered) {
  const auto start = Clock::now();
  const pid_t pid = pty.Start({Folder().Program()}, Environment(display), Folder().Str());
  std::string out;
  bool answered = false;
  Clock::duration took{};
  while (Clock::now() - start < 3s) {
    if (!pty.Read(out, 100ms)) continue;
    if (!answered && out.find("\x1b[c") != std::string::npos) {
      // Every query comes before the DA1 request: answer them all at once.
      pty.Send(XtermAnswers());
      answered = true;
      *queriesAnswered = Clock::now() - start;
    }
    if (answered && out.find(kStatusLineEnd) != std::string::npos) {
      took = Clock::now() - start;
      break;
    }
  }
  pty.Send("\x1b"
           "x");
  const int code = WaitForEnd(pty, pid);
  return code == 0 ? took : Clock::duration{};
}

// (b) The editor's first frame against the one-argument mode's whole run.
void BM_FirstFrameAgainstOneArgument(benchmark::State& state) {
  const char* display = state.range(0) == 0 ? "truecolor" : "palette";
  BenchPty pty;
  Clock::duration editor{}, oneArgument{}, queries{};
  for (auto _ : state) {
    int code = 0;
    oneArgument += OneArgumentRun(pty, &code);
    Clock::duration answeredAt{};
    const Clock::duration frame = EditorFirstFrame(pty, display, &answeredAt);
    if (code != 0 || frame == Clock::duration{}) {
      state.SkipWithError("a run failed");
      return;
    }
    editor += frame;
    queries += answeredAt;
    state.SetIterationTime(Seconds(frame));
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["first_frame_us"] = Seconds(editor) * 1e6 / n;
  state.counters["queries_in_us"] = Seconds(queries) * 1e6 / n;
  state.counters["one_argument_us"] = Seconds(oneArgument) * 1e6 / n;
  state.counters["ratio"] = Seconds(editor) / Seconds(oneArgument);
  state.SetLabel(display);
}
BENCHMARK(BM_FirstFrameAgainstOneArgument)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A terminal in process whose flushes go through the real renderer; it
// keeps the bytes of the last flush.
class RenderingTerminal : public term::Terminal {
 public:
  RenderingTerminal(term::ColorMode mode, const term::ColorResolver& colors)
      : renderer_(mode, term::PaletteProtocol::Osc4, colors), screen_(80, 25) {}

  term::ScreenBuffer& Screen() override { return screen_; }
  void SetCursor(int x, int y, bool visible) override { renderer_.SetCursor(x, y, visible); }
  void Flush() override { flushed_ = renderer_.Render(screen_); }
  term::TerminalEvent WaitEvent() override {
    Flush();
    term::TerminalEvent e;
    if (keys_.empty()) return e;  // Closed
    e.kind = term::TerminalEvent::Kind::Key;
    e.key.code = keys_.front();
    keys_.pop_front();
    return e;
  }

  void Push(uint16_t code) { keys_.push_back(code); }
  const std::string& Flushed() const { return flushed_; }
  term::ScreenRenderer& Renderer() { return renderer_; }

 private:
  term::ScreenRenderer renderer_;
  term::ScreenBuffer screen_;
  std::deque<uint16_t> keys_;
  std::string flushed_;
};

// The cells a flush wrote: every glyph after a cursor position, counted
// along the row. Only CUP moves the cursor in the renderer's output.
std::vector<std::pair<int, int>> CellsWritten(std::string_view bytes) {
  std::vector<std::pair<int, int>> cells;
  int x = 0, y = 0;
  for (size_t i = 0; i < bytes.size();) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      size_t j = i + 2;
      while (j < bytes.size() && ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';' || bytes[j] == '?')) ++j;
      if (j < bytes.size() && bytes[j] == 'H') {
        const std::string params(bytes.substr(i + 2, j - i - 2));
        y = std::atoi(params.c_str()) - 1;
        x = std::atoi(params.c_str() + params.find(';') + 1) - 1;
      }
      i = j + 1;
    } else if (c == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == ']') {
      const size_t end = bytes.find("\x1b\\", i);
      i = end == std::string_view::npos ? bytes.size() : end + 2;
    } else {
      cells.emplace_back(x++, y);
      i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    }
  }
  return cells;
}

// (c) One Right key on the focused red bar, from taking the key event to
// the flushed bytes, on the editor as the interactive run builds it.
void BM_RightKeyOnRedBar(benchmark::State& state) {
  const bool trueColor = state.range(0) == 0;
  vga::Vga vga;
  dos::Dos dos;
  std::string error;
  if (!dos.Configure("C=" + Folder().Str(), Folder().Str(), &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  RenderingTerminal terminal(trueColor ? term::ColorMode::TrueColor : term::ColorMode::Palette, vga);
  for (int k = 0; k < 16; ++k) terminal.Renderer().AssumeTerminalShows(k, vga.Resolve(k));
  TPaletteState palette(vga, dos);
  ReadPalette(vga, palette.StartPalette);
  ReadPalette(vga, palette.WorkPalette);
  std::optional<TPaletteApp> built(std::in_place, terminal, palette);
  TPaletteApp& app = *built;
  const auto handleOne = [&](uint16_t key) {
    terminal.Push(key);
    TEvent e;
    app.GetEvent(e);
    app.HandleEvent(e);
    terminal.Flush();
  };
  handleOne(kbTab);
  handleOne(kbTab);
  handleOne(kbTab);
  handleOne(kbHome);

  std::vector<double> times;
  size_t bytes = 0, cells = 0, ofColour = 0, changed = 0, other = 0;
  for (auto _ : state) {
    const term::ScreenBuffer before = terminal.Screen();
    terminal.Push(kbRight);
    const auto start = Clock::now();
    TEvent e;
    app.GetEvent(e);
    app.HandleEvent(e);
    terminal.Flush();
    const double took = Seconds(Clock::now() - start);
    state.SetIterationTime(took);
    times.push_back(took);

    // What was sent: the cells of the current colour (a DAC change reaches
    // every one of them in truecolor), cells whose content changed (the
    // indicator and the label), and anything else, which should be nothing.
    const std::string& out = terminal.Flushed();
    bytes += out.size();
    const term::ScreenBuffer& now = terminal.Screen();
    for (const auto& [x, y] : CellsWritten(out)) {
      ++cells;
      const term::Cell c = now.At(x, y);
      if (!(c == before.At(x, y)))
        ++changed;
      else if (term::ForegroundOf(c.attr) == palette.CurrentColor || term::BackgroundOf(c.attr) == palette.CurrentColor)
        ++ofColour;
      else
        ++other;
    }
    if (app.PaletteDialog->RedBar->value == 63) handleOne(kbHome);
  }
  const double n = static_cast<double>(state.iterations());
  std::sort(times.begin(), times.end());
  state.counters["median_us"] = times.empty() ? 0.0 : times[times.size() / 2] * 1e6;
  state.counters["bytes"] = static_cast<double>(bytes) / n;
  state.counters["cells"] = static_cast<double>(cells) / n;
  state.counters["colour_cells"] = static_cast<double>(ofColour) / n;
  state.counters["changed_cells"] = static_cast<double>(changed) / n;
  state.counters["other_cells"] = static_cast<double>(other) / n;
  state.SetLabel(trueColor ? "truecolor" : "palette");

  built.reset();
}
BENCHMARK(BM_RightKeyOnRedBar)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
