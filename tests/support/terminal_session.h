// A real terminal emulator on a private display, running one bash script,
// typed into as a user at its keyboard would and photographed: what the
// real-terminal tests need of a display server, X (terminal_on_xvfb.h) or
// Wayland (terminal_on_sway.h). Also the pieces both start processes with.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/picture.h"

extern char** environ;

namespace testing_support {

// The tools of `tools` that are not on the PATH, by name; empty when all
// are there.
inline std::string MissingTools(const std::vector<std::string>& tools) {
  std::string missing;
  for (const std::string& tool : tools) {
    const std::string probe = std::string("command -v ") + tool + " >/dev/null 2>&1";
    if (std::system(probe.c_str()) != 0) missing += std::string(missing.empty() ? "" : ", ") + tool;
  }
  return missing;
}

// How to start one terminal emulator: its command line up to the program it
// runs, the window class its window carries, and what it needs around it.
struct TerminalCommand {
  std::vector<std::string> argv;         // the script's "bash FILE" is appended
  std::string windowClass;               // for xdotool search --class
  std::vector<std::string> environment;  // NAME=value added for the terminal
  bool commandAsOneArgument = false;     // -e takes one string (lxterminal)
};

class TerminalSession {
 public:
  using Clock = std::chrono::steady_clock;
  virtual ~TerminalSession() = default;

  // Starts the display server, then the terminal on it running `script`
  // with bash, its window focused. Returns what went wrong, or "": a
  // message starting "cannot start" or "no " means the terminal could not
  // be had here.
  virtual std::string Start(const std::string& script, const TerminalCommand& terminal) = 0;
  // The whole screen, or an empty image with *error set.
  virtual Picture Screenshot(std::string* error) const = 0;
  // Presses keys (xdotool's names, space-separated: Tab, Right, alt+q) at
  // the focused window; false, with the reason in *error, when that failed.
  virtual bool Keys(const std::string& keys, std::string* error) const = 0;
  // Waits for the terminal to end, which it does when its script has.
  virtual bool WaitForExit(std::chrono::milliseconds timeout) = 0;

  static std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
  }

  static std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

// Starts a program in a process group of its own, its output to `log`, with
// extraEnv (NAME=value) over the test's environment.
inline pid_t SpawnInGroup(const std::vector<std::string>& args, const std::filesystem::path& log,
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

// Ends a process group and reaps its leader: a polite TERM first, KILL when
// it lingers.
inline void EndGroup(pid_t& pid) {
  if (pid <= 0) return;
  kill(-pid, SIGTERM);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (waitpid(pid, nullptr, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= end) {
      kill(-pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  pid = 0;
}

// Waits for a child to end; true when it has (and is reaped).
inline bool WaitForChild(pid_t& pid, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (pid > 0) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      pid = 0;
      return true;
    }
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return pid == 0;
}

}  // namespace testing_support
