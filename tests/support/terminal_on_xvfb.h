// A real terminal emulator (xterm, urxvt, st, kitty, ...) on a private
// virtual X display (Xvfb), running one bash script, typed into through the
// X server as a user at its keyboard would, and photographed from the X
// server's framebuffer. An xterm also logs everything its terminal is sent,
// so a test can wait for the screen it expects. Everything started here ends
// with the object.
#pragma once
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/picture.h"
#include "support/terminal_session.h"

namespace testing_support {

inline std::string MissingXtermTools() { return MissingTools({"xterm", "Xvfb", "xdotool", "bash"}); }

// An xterm of 80 x 25 with the given X resources, logging to `log`.
inline TerminalCommand XtermCommand(const std::filesystem::path& log, const std::vector<std::string>& resources) {
  TerminalCommand c{{"xterm", "-geometry", "80x25", "-l", "-lf", log.string()}, "xterm", {}};
  for (const auto& r : resources) {
    c.argv.push_back("-xrm");
    c.argv.push_back(r);
  }
  c.argv.push_back("-e");
  return c;
}

class TerminalOnXvfb : public TerminalSession {
 public:
  // Logs and an xterm's terminal log go to `folder`, which must outlive
  // the session.
  explicit TerminalOnXvfb(std::filesystem::path folder) : folder_(std::move(folder)) {}
  ~TerminalOnXvfb() override { Stop(); }
  TerminalOnXvfb(const TerminalOnXvfb&) = delete;
  TerminalOnXvfb& operator=(const TerminalOnXvfb&) = delete;

  // Starts the X server, then the terminal on it running `script` with
  // bash, and gives its window the keyboard focus. Returns what went wrong,
  // or "".
  std::string Start(const std::string& script, const TerminalCommand& terminal) override {
    if (std::string error = StartXvfb(); !error.empty()) return error;
    {
      std::ofstream out(folder_ / "session.sh");
      // The shell leads the xterm's session: its group holds the program.
      out << "echo $$ > " << Quote((folder_ / "shell.pid").string()) << "\n" << script;
      if (!out) return "cannot write " + (folder_ / "session.sh").string();
    }
    std::vector<std::string> argv = terminal.argv;
    const std::string scriptFile = (folder_ / "session.sh").string();
    if (terminal.commandAsOneArgument)
      argv.push_back("bash " + Quote(scriptFile));
    else
      argv.insert(argv.end(), {"bash", scriptFile});
    std::vector<std::string> environment = terminal.environment;
    // UTF-8 whatever the test's own locale: the program writes UTF-8.
    environment.insert(environment.end(), {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"});
    environment.push_back("DISPLAY=" + display_);
    xterm_ = SpawnInGroup(argv, folder_ / "terminal-stderr.log", environment);
    if (xterm_ <= 0) return "cannot start " + argv[0];

    // Only a viewable window takes the focus (XSetInputFocus fails with
    // BadMatch before the map has happened), so wait for that first.
    const Command search = Xdotool("search --sync --onlyvisible --class " + Quote(terminal.windowClass), 20);
    // Keys go in through XTEST to the focused window: xterm ignores the
    // synthetic events xdotool would send to a window by its id.
    const std::string window = search.output.substr(0, search.output.find('\n'));
    if (search.status != 0 || window.empty())
      return "no " + argv[0] + " window appeared: " + search.output + Read(folder_ / "terminal-stderr.log");
    const Command focus = Xdotool("windowfocus --sync " + window, 10);
    if (focus.status != 0) return "cannot focus the " + argv[0] + " window: " + focus.output;
    return "";
  }

  // The whole virtual screen as the X server holds it, or an empty image
  // with *error set.
  Picture Screenshot(std::string* error) const override {
    Command shot = Run("xwd -root -silent", 10);
    if (shot.status != 0) {
      *error = "xwd failed: " + shot.output.substr(0, 200);
      return {};
    }
    return ParseXwd(shot.output, error);
  }

  // A shell command run when the session ends, after the terminal (a
  // private tmux server's kill-server, say).
  void StopWith(std::string command) { stopCommand_ = std::move(command); }

  // Where an xterm's -lf log goes: everything its terminal is sent.
  std::filesystem::path TerminalLogPath() const { return folder_ / "terminal.log"; }
  // Everything the xterm's terminal has been sent so far.
  std::string Output() const { return Read(TerminalLogPath()); }

  // Waits until what the terminal was sent satisfies `done`.
  bool WaitUntil(const std::function<bool(const std::string&)>& done, std::chrono::milliseconds timeout) const {
    const auto end = Clock::now() + timeout;
    do {
      if (done(Output())) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (Clock::now() < end);
    return false;
  }

  // Waits until what the terminal was sent from byte `from` on holds text.
  bool WaitForOutput(const std::string& text, std::chrono::milliseconds timeout, size_t from = 0) const {
    return WaitUntil(
        [&](const std::string& out) { return out.size() > from && out.find(text, from) != std::string::npos; },
        timeout);
  }

  // Presses keys (xdotool names: Tab, Right, alt+q) at the focused window;
  // false, with the reason in *error, when xdotool failed.
  bool Keys(const std::string& keys, std::string* error) const override {
    const Command typed = Xdotool("key --delay 15 " + keys, 10);
    if (typed.status != 0) *error = typed.output;
    return typed.status == 0;
  }

  bool WaitForExit(std::chrono::milliseconds timeout) override { return WaitForChild(xterm_, timeout); }

 private:
  struct Command {
    int status = -1;
    std::string output;
  };

  // Xvfb picks a free display itself and tells its number through a pipe,
  // so sessions side by side never race for one.
  std::string StartXvfb() {
    int fds[2];
    if (pipe(fds) != 0) return std::string("pipe: ") + std::strerror(errno);
    xvfb_ =
        SpawnInGroup({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                     folder_ / "xvfb.log", {}, fds[0]);
    close(fds[1]);
    std::string number;
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (number.find('\n') == std::string::npos && Clock::now() < end) {
      pollfd p{fds[0], POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buf[16];
      const ssize_t n = read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      number.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (xvfb_ <= 0 || number.find('\n') == std::string::npos)
      return "Xvfb did not start: " + Read(folder_ / "xvfb.log");
    display_ = ":" + number.substr(0, number.find('\n'));
    return "";
  }

  Command Xdotool(const std::string& args, int seconds) const { return Run("xdotool " + args + " 2>&1", seconds); }

  // A command line against the display, its standard output kept.
  Command Run(const std::string& command, int seconds) const {
    Command c;
    const std::string line = "DISPLAY=" + display_ + " timeout " + std::to_string(seconds) + " " + command;
    FILE* p = popen(line.c_str(), "r");
    if (!p) return c;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) c.output.append(buf, n);
    c.status = pclose(p);
    return c;
  }

  void Stop() {
    // The script's group (the shell, the program, a probe) first, so
    // nothing of it outlives its terminal.
    const int shell = std::atoi(Read(folder_ / "shell.pid").c_str());
    if (xterm_ > 0 && shell > 1) kill(-shell, SIGKILL);
    if (!stopCommand_.empty()) std::system(stopCommand_.c_str());
    EndGroup(xterm_);
    EndGroup(xvfb_);
  }

  std::filesystem::path folder_;
  std::string display_;
  std::string stopCommand_;
  pid_t xvfb_ = 0;
  pid_t xterm_ = 0;
};

// The xterm of the older tests: the same session, started with resources.
class XtermOnXvfb : public TerminalOnXvfb {
 public:
  using TerminalOnXvfb::Start;
  using TerminalOnXvfb::TerminalOnXvfb;
  std::string Start(const std::string& script, const std::vector<std::string>& resources) {
    return TerminalOnXvfb::Start(script, XtermCommand(TerminalLogPath(), resources));
  }
};

}  // namespace testing_support
