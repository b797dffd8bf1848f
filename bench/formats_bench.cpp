// The format commands as whole processes in a pseudo-terminal, side by
// side in one run with the one-argument mode applying the same palette:
//  (a) --apply of a kitty file, against `kelvaro GRAY` (a .pal): within 1.1x;
//  (b) --convert of an iTerm2 file to kitty, against the same: within 1.2x;
//  (c) --convert of a kitty theme with every default colour and a name to
//      foot, against the same: within 1.2x;
//  (d) --apply of that kitty theme, its dynamic colours sent too, against
//      the same: within 1.1x.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// GRAY.PAL, the same palette as a kitty theme, that with the default
// colours and a name, and an iTerm2 file; removed at the end.
class ThemeFolder {
 public:
  ThemeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kelvaro-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    std::string pal;
    for (int k = 0; k < 16; ++k) {
      pal += static_cast<char>(k * 4);
      pal += static_cast<char>(63 - k);
      pal += static_cast<char>((k * 7 + 3) % 64);
    }
    std::ofstream(path_ / "GRAY.PAL", std::ios::binary) << pal;
    Convert("kitty", "gray.conf");
    Convert("iterm2", "gray.itermcolors");
    std::ifstream plain(path_ / "gray.conf");
    std::ofstream(path_ / "gray-theme.conf")
        << "## name: Gray\nforeground #c0c0c0\nbackground #101010\ncursor #e0e0e0\ncursor_text_color #000000\n"
           "selection_foreground #000000\nselection_background #a0a0a0\n"
        << plain.rdbuf();
  }
  ~ThemeFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string Str() const { return path_.string(); }

 private:
  void Convert(const char* format, const char* name) {
    const std::string command =
        std::string(KELVARO_BINARY) + " --convert " + Str() + "/GRAY.PAL --to " + format + " -o " + Str() + "/" + name;
    if (std::system(command.c_str()) != 0) throw std::runtime_error("cannot make " + std::string(name));
  }
  std::filesystem::path path_;
};

const ThemeFolder& Folder() {
  static const ThemeFolder folder;
  return folder;
}

// One pty for the whole benchmark; each run gets it as its controlling
// terminal and standard streams in a session of its own.
class BenchPty {
 public:
  BenchPty() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0 || !ptsname(master_))
      throw std::runtime_error("cannot create a pseudo-terminal");
    name_ = ptsname(master_);
    slave_ = open(name_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) throw std::runtime_error("cannot open the pty");
  }
  ~BenchPty() {
    close(master_);
    close(slave_);
  }

  // fork to reaped; the exit code in *code, what it wrote in *output.
  Clock::duration Run(const std::vector<std::string>& args, int* code, std::string* output = nullptr) const {
    std::vector<std::string> a = args;
    std::vector<char*> argv;
    for (auto& s : a) argv.push_back(s.data());
    argv.push_back(nullptr);
    std::vector<std::string> e = {"TERM=xterm-256color", "KELVARO_DRIVES=C=" + Folder().Str()};
    std::vector<char*> envp;
    for (auto& s : e) envp.push_back(s.data());
    envp.push_back(nullptr);
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
      setsid();
      const int fd = open(name_.c_str(), O_RDWR);
      if (fd < 0 || ioctl(fd, TIOCSCTTY, 0) != 0) _exit(126);
      for (int std = 0; std < 3; ++std) dup2(fd, std);
      if (fd > 2) close(fd);
      if (chdir(Folder().Str().c_str()) != 0) _exit(126);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    // Each writes less than the pty holds, so a blocking wait sees the end at once.
    int status = 0;
    waitpid(pid, &status, 0);
    const auto took = Clock::now() - start;
    std::string sink;
    Drain(output ? *output : sink);
    *code = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    return took;
  }

 private:
  void Drain(std::string& into) const {
    pollfd p{master_, POLLIN, 0};
    char buf[16384];
    while (poll(&p, 1, 0) > 0) {
      const ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) break;
      into.append(buf, static_cast<size_t>(n));
    }
  }
  int master_ = -1, slave_ = -1;
  std::string name_;
};

int Sets(const std::string& out) {
  int n = 0;
  for (size_t at = out.find("\x1b]4;"); at != std::string::npos; at = out.find("\x1b]4;", at + 1)) ++n;
  return n;
}

void BM_FormatCommandsAgainstOneArgument(benchmark::State& state) {
  BenchPty pty;
  const std::vector<std::string> oneArgument = {KELVARO_BINARY, "GRAY"};
  const std::vector<std::string> apply = {KELVARO_BINARY, "--apply", "gray.conf"};
  const std::vector<std::string> convert = {KELVARO_BINARY, "--convert", "gray.itermcolors", "--to", "kitty"};
  const std::vector<std::string> convertTheme = {KELVARO_BINARY, "--convert", "gray-theme.conf", "--to", "foot"};
  const std::vector<std::string> applyTheme = {KELVARO_BINARY, "--apply", "gray-theme.conf"};
  int code = 0;
  std::string a, b, c, d, e;
  pty.Run(oneArgument, &code, &a);
  pty.Run(apply, &code, &b);
  if (Sets(a) != 16 || a != b) {
    state.SkipWithError("--apply of the kitty file did not send what the one-argument mode sends");
    return;
  }
  pty.Run(convert, &code, &c);
  if (code != 0 || c.find("color15 #") == std::string::npos) {
    state.SkipWithError("--convert of the iTerm2 file failed");
    return;
  }
  pty.Run(convertTheme, &code, &d);
  if (code != 0 || d.find("selection-background=a0a0a0") == std::string::npos ||
      d.find("bright7=") == std::string::npos) {
    state.SkipWithError("--convert of the kitty theme failed");
    return;
  }
  pty.Run(applyTheme, &code, &e);
  if (code != 0 || e.rfind(a, 0) != 0 || e.find("\x1b]11;rgb:10/10/10\x1b\\") == std::string::npos ||
      e.find("\x1b]17;rgb:a0/a0/a0\x1b\\") == std::string::npos) {
    state.SkipWithError("--apply of the kitty theme did not send its colours and dynamic colours");
    return;
  }
  Clock::duration one{}, applied{}, converted{}, convertedTheme{}, appliedTheme{};
  for (auto _ : state) {
    int c1 = 0, c2 = 0, c3 = 0, c4 = 0, c5 = 0;
    one += pty.Run(oneArgument, &c1);
    const Clock::duration run = pty.Run(apply, &c2);
    applied += run;
    converted += pty.Run(convert, &c3);
    convertedTheme += pty.Run(convertTheme, &c4);
    appliedTheme += pty.Run(applyTheme, &c5);
    if (c1 || c2 || c3 || c4 || c5) {
      state.SkipWithError("a run failed");
      return;
    }
    state.SetIterationTime(Seconds(run));
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["one_argument_us"] = Seconds(one) * 1e6 / n;
  state.counters["apply_kitty_us"] = Seconds(applied) * 1e6 / n;
  state.counters["convert_iterm2_us"] = Seconds(converted) * 1e6 / n;
  state.counters["apply_ratio"] = Seconds(applied) / Seconds(one);
  state.counters["convert_ratio"] = Seconds(converted) / Seconds(one);
  state.counters["convert_kitty_theme_us"] = Seconds(convertedTheme) * 1e6 / n;
  state.counters["convert_kitty_theme_ratio"] = Seconds(convertedTheme) / Seconds(one);
  state.counters["apply_kitty_theme_us"] = Seconds(appliedTheme) * 1e6 / n;
  state.counters["apply_kitty_theme_ratio"] = Seconds(appliedTheme) / Seconds(one);
}
BENCHMARK(BM_FormatCommandsAgainstOneArgument)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace
