// A program running in a tmux pane of a private tmux server, driven with
// send-keys and read with capture-pane, as a user at that terminal would.
#pragma once
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testing_support {

inline std::string RunCommand(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

inline bool HaveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

class TmuxSession {
 public:
  // Runs `command` (a shell command line) in a new detached session.
  TmuxSession(const std::string& command, int columns = 80, int rows = 25)
      : socket_("kelvaro-test-" + std::to_string(getpid()) + "-" + std::to_string(counter_++)) {
    Tmux("new-session -d -s main -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " " + Quote(command));
  }
  ~TmuxSession() { Tmux("kill-server"); }

  std::string Tmux(const std::string& args) const {
    return RunCommand("tmux -L " + socket_ + " -f /dev/null " + args + " 2>&1");
  }
  std::string Capture(bool withColours = false) const {
    return Tmux(std::string("capture-pane -p") + (withColours ? " -e" : "") + " -t main");
  }
  // The screen with wrapped lines joined: a marker that text echoed before
  // it pushed across the right edge is still found whole.
  std::string JoinedCapture() const { return Tmux("capture-pane -p -J -t main"); }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::string text = Capture(), line;
    for (char c : text) {
      if (c == '\n') {
        lines.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
  }
  void Keys(const std::string& keys) const { Tmux("send-keys -t main " + keys); }
  // Bytes as the terminal would send them (mouse reports, say).
  void Literal(const std::string& bytes) const { Tmux("send-keys -t main -l " + Quote(bytes)); }
  // Waits until the screen holds text; false after the timeout.
  bool WaitFor(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      if (JoinedCapture().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    return false;
  }
  bool WaitGone(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      if (JoinedCapture().find(text) == std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    return false;
  }
  // Where text first stands on the screen, as a 0-based cell (columns count
  // characters, not bytes); {-1, -1} when it is not there.
  std::pair<int, int> Find(const std::string& text) const {
    const auto lines = Lines();
    for (int y = 0; y < static_cast<int>(lines.size()); ++y) {
      const auto at = lines[y].find(text);
      if (at == std::string::npos) continue;
      int x = 0;
      for (size_t i = 0; i < at; ++i)
        if ((static_cast<unsigned char>(lines[y][i]) & 0xC0) != 0x80) ++x;
      return {x, y};
    }
    return {-1, -1};
  }
  // A left click at a 0-based cell, as an SGR mouse report.
  void Click(int x, int y, bool twice = false) const {
    const std::string at = std::to_string(x + 1) + ";" + std::to_string(y + 1);
    std::string bytes = "\x1b[<0;" + at + "M\x1b[<0;" + at + "m";
    Literal(twice ? bytes + bytes : bytes);
  }
  // Clicks the first place the text stands; false when it is not shown.
  bool ClickOn(const std::string& text, int dx = 0, bool twice = false) const {
    const auto [x, y] = Find(text);
    if (x < 0) return false;
    Click(x + dx, y, twice);
    return true;
  }

  // The pid of the pane's first child process (the program under its shell).
  int ProgramPid() const {
    const std::string shell = Tmux("display-message -p -t main '#{pane_pid}'");
    const std::string child = RunCommand("pgrep -P " + std::to_string(std::atoi(shell.c_str())));
    return std::atoi(child.c_str());
  }
  static std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
  }

 private:
  std::string socket_;
  static inline int counter_ = 0;
};

// User plus system CPU time of a process, in clock ticks.
inline long CpuTicks(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), {});
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::vector<std::string> fields;
  std::string field;
  for (size_t i = close + 2; i < stat.size(); ++i) {
    if (stat[i] == ' ') {
      fields.push_back(field);
      field.clear();
    } else {
      field += stat[i];
    }
  }
  if (fields.size() < 13) return -1;
  return std::atol(fields[11].c_str()) + std::atol(fields[12].c_str());
}

}  // namespace testing_support
