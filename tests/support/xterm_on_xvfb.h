// A real xterm on a private virtual X display (Xvfb), running one bash
// script, typed into through the X server as a user at its keyboard would.
// The xterm logs everything its terminal is sent, so a test can wait for
// the screen it expects. Everything started here ends with the object.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testing_support {

// The tools these sessions need that are not on the PATH, by name; empty
// when all are there.
inline std::string MissingXtermTools() {
  std::string missing;
  for (const char* tool : {"xterm", "Xvfb", "xdotool", "bash"}) {
    const std::string probe = std::string("command -v ") + tool + " >/dev/null 2>&1";
    if (std::system(probe.c_str()) != 0) missing += std::string(missing.empty() ? "" : ", ") + tool;
  }
  return missing;
}

class XtermOnXvfb {
 public:
  using Clock = std::chrono::steady_clock;

  // Logs and the xterm's terminal log go to `folder`, which must outlive
  // the session.
  explicit XtermOnXvfb(std::filesystem::path folder) : folder_(std::move(folder)) {}
  ~XtermOnXvfb() { Stop(); }
  XtermOnXvfb(const XtermOnXvfb&) = delete;
  XtermOnXvfb& operator=(const XtermOnXvfb&) = delete;

  // Starts the X server, then an xterm on it running `script` with bash,
  // and gives it the keyboard focus. Returns what went wrong, or "".
  std::string Start(const std::string& script, const std::vector<std::string>& resources) {
    if (std::string error = StartXvfb(); !error.empty()) return error;
    {
      std::ofstream out(folder_ / "session.sh");
      // The shell leads the xterm's session: its group holds the program.
      out << "echo $$ > " << Quote((folder_ / "shell.pid").string()) << "\n" << script;
      if (!out) return "cannot write " + (folder_ / "session.sh").string();
    }
    std::vector<std::string> argv = {"xterm", "-geometry", "80x25", "-l", "-lf", TerminalLog().string()};
    for (const auto& r : resources) {
      argv.push_back("-xrm");
      argv.push_back(r);
    }
    argv.insert(argv.end(), {"-e", "bash", (folder_ / "session.sh").string()});
    xterm_ = Spawn(argv, folder_ / "xterm.log", {"DISPLAY=" + display_});
    if (xterm_ <= 0) return "cannot start xterm";

    const Command search = Xdotool("search --sync --class xterm", 10);
    // Keys go in through XTEST to the focused window: xterm ignores the
    // synthetic events xdotool would send to a window by its id.
    const std::string window = search.output.substr(0, search.output.find('\n'));
    if (search.status != 0 || window.empty())
      return "no xterm window appeared: " + search.output + Read(folder_ / "xterm.log");
    const Command focus = Xdotool("windowfocus --sync " + window, 10);
    if (focus.status != 0) return "cannot focus the xterm window: " + focus.output;
    return "";
  }

  // Everything the xterm's terminal has been sent so far.
  std::string Output() const { return Read(TerminalLog()); }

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

  // Presses keys (xdotool names: Tab, Right, alt+q) at the focused xterm;
  // false, with the reason in *error, when xdotool failed.
  bool Keys(const std::string& keys, std::string* error) const {
    const Command typed = Xdotool("key --delay 15 " + keys, 10);
    if (typed.status != 0) *error = typed.output;
    return typed.status == 0;
  }

  // Waits for the xterm to end, which it does when its script has.
  bool WaitForExit(std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    while (xterm_ > 0) {
      if (waitpid(xterm_, nullptr, WNOHANG) == xterm_) {
        xterm_ = 0;
        return true;
      }
      if (Clock::now() >= end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return xterm_ == 0;
  }

  static std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
  }

  static std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  struct Command {
    int status = -1;
    std::string output;
  };

  std::filesystem::path TerminalLog() const { return folder_ / "terminal.log"; }

  // Xvfb picks a free display itself and tells its number through a pipe,
  // so sessions side by side never race for one.
  std::string StartXvfb() {
    int fds[2];
    if (pipe(fds) != 0) return std::string("pipe: ") + std::strerror(errno);
    xvfb_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "800x600x24", "-nolisten", "tcp"},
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

  // Starts a program in a process group of its own, its output to `log`.
  static pid_t Spawn(const std::vector<std::string>& args, const std::filesystem::path& log,
                     const std::vector<std::string>& extraEnv, int closeInChild = -1) {
    std::vector<std::string> env = extraEnv;
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      bool replaced = false;
      for (const auto& x : extraEnv) replaced |= entry.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0;
      if (!replaced) env.push_back(entry);
    }
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const std::string logPath = log.string();

    const pid_t pid = fork();
    if (pid != 0) return pid;
    setpgid(0, 0);
    if (closeInChild >= 0) close(closeInChild);
    const int out = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = open("/dev/null", O_RDONLY);
    if (out >= 0) {
      dup2(out, 1);
      dup2(out, 2);
    }
    if (in >= 0) dup2(in, 0);
    execvpe(argv[0], argv.data(), envp.data());
    _exit(127);
  }

  Command Xdotool(const std::string& args, int seconds) const {
    Command c;
    const std::string line =
        "DISPLAY=" + display_ + " timeout " + std::to_string(seconds) + " xdotool " + args + " 2>&1";
    FILE* p = popen(line.c_str(), "r");
    if (!p) return c;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) c.output.append(buf, n);
    c.status = pclose(p);
    return c;
  }

  // Ends a process group and reaps its leader: a polite TERM first, KILL
  // when it lingers.
  static void End(pid_t& pid) {
    if (pid <= 0) return;
    kill(-pid, SIGTERM);
    const auto end = Clock::now() + std::chrono::seconds(2);
    while (waitpid(pid, nullptr, WNOHANG) == 0) {
      if (Clock::now() >= end) {
        kill(-pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid = 0;
  }

  void Stop() {
    // The script's group (the shell, the program, a probe) first, so
    // nothing of it outlives its terminal.
    const int shell = std::atoi(Read(folder_ / "shell.pid").c_str());
    if (xterm_ > 0 && shell > 1) kill(-shell, SIGKILL);
    End(xterm_);
    End(xvfb_);
  }

  std::filesystem::path folder_;
  std::string display_;
  pid_t xvfb_ = 0;
  pid_t xterm_ = 0;
};

}  // namespace testing_support
