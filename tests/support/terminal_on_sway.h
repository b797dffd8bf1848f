// A Wayland terminal emulator (foot) in a headless sway of its own, typed
// into with wtype and photographed with grim. sway refuses to run as root,
// so under root everything of the session runs as the user nobody, and the
// session's folder becomes nobody's. Everything started here ends with the
// object.
#pragma once
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/picture.h"
#include "support/terminal_session.h"

namespace testing_support {

inline std::string MissingSwayTools() { return MissingTools({"sway", "swaymsg", "grim", "wtype", "setpriv", "bash"}); }

class TerminalOnSway : public TerminalSession {
 public:
  // The compositor's files and the terminal's log go to `folder`, which
  // must outlive the session.
  explicit TerminalOnSway(std::filesystem::path folder) : folder_(std::move(folder)) {}
  ~TerminalOnSway() override { Stop(); }
  TerminalOnSway(const TerminalOnSway&) = delete;
  TerminalOnSway& operator=(const TerminalOnSway&) = delete;

  // terminal.windowClass is the window's Wayland app_id.
  std::string Start(const std::string& script, const TerminalCommand& terminal) override {
    if (std::string error = StartSway(); !error.empty()) return error;
    {
      std::ofstream out(folder_ / "session.sh");
      out << "echo $$ > " << Quote((folder_ / "shell.pid").string()) << "\n" << script;
      if (!out) return "cannot write " + (folder_ / "session.sh").string();
    }
    if (!GiveFolderToUser()) return "cannot give " + folder_.string() + " to the user nobody";
    std::vector<std::string> argv = terminal.argv;
    argv.insert(argv.end(), {"bash", (folder_ / "session.sh").string()});
    terminal_ = SpawnInGroup(AsUser(argv, terminal.environment), folder_ / "terminal-stderr.log", {});
    if (terminal_ <= 0) return "cannot start " + argv[0];
    // sway focuses a new window when it maps it.
    const std::string appId = "\"app_id\": \"" + terminal.windowClass + "\"";
    for (const auto end = Clock::now() + std::chrono::seconds(20);;) {
      if (Run({"swaymsg", "-s", swaySocket_, "-t", "get_tree"}).output.find(appId) != std::string::npos) return "";
      if (Clock::now() >= end || waitpid(terminal_, nullptr, WNOHANG) == terminal_)
        return "no " + argv[0] + " window appeared: " + Read(folder_ / "terminal-stderr.log");
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

  Picture Screenshot(std::string* error) const override {
    const Command shot = Run({"grim", "-t", "ppm", "-"});
    if (shot.status != 0) {
      *error = "grim failed: " + Read(folder_ / "tools.log");
      return {};
    }
    return ParsePpm(shot.output, error);
  }

  // wtype loses keys typed without a pause before each.
  bool Keys(const std::string& keys, std::string* error) const override {
    std::vector<std::string> argv = {"wtype"};
    std::istringstream names(keys);
    for (std::string name; names >> name;) {
      std::vector<std::string> modifiers;
      for (size_t plus; (plus = name.find('+')) != std::string::npos; name.erase(0, plus + 1))
        modifiers.push_back(name.substr(0, plus));
      argv.insert(argv.end(), {"-s", "100"});
      for (const auto& m : modifiers) argv.insert(argv.end(), {"-M", m});
      argv.insert(argv.end(), {"-k", name});
      for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m) argv.insert(argv.end(), {"-m", *m});
    }
    const Command typed = Run(argv);
    if (typed.status != 0) *error = "wtype failed: " + Read(folder_ / "tools.log");
    return typed.status == 0;
  }

  bool WaitForExit(std::chrono::milliseconds timeout) override { return WaitForChild(terminal_, timeout); }

 private:
  struct Command {
    int status = -1;
    std::string output;
  };

  static bool AsRoot() { return geteuid() == 0; }

  // A command line of the session's user in the session's environment only.
  std::vector<std::string> AsUser(const std::vector<std::string>& argv,
                                  const std::vector<std::string>& extraEnv = {}) const {
    std::vector<std::string> line;
    if (AsRoot()) line = {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
    const char* path = std::getenv("PATH");
    line.insert(line.end(),
                {"env", "-i", std::string("PATH=") + (path ? path : "/usr/bin:/bin"), "HOME=" + folder_.string(),
                 "XDG_RUNTIME_DIR=" + runtime_.string(), "LANG=C.UTF-8", "LC_ALL=C.UTF-8"});
    if (!waylandDisplay_.empty()) line.push_back("WAYLAND_DISPLAY=" + waylandDisplay_);
    line.insert(line.end(), extraEnv.begin(), extraEnv.end());
    line.insert(line.end(), argv.begin(), argv.end());
    return line;
  }

  bool GiveFolderToUser() const {
    if (!AsRoot()) return true;
    return std::system(("chown -R nobody:nogroup " + Quote(folder_.string())).c_str()) == 0;
  }

  std::string StartSway() {
    runtime_ = folder_ / "run";
    std::error_code error;
    std::filesystem::create_directories(runtime_, error);
    std::filesystem::permissions(runtime_, std::filesystem::perms::owner_all, error);
    {
      // No bar, no borders, no X server; every window floats at the size
      // it asks for.
      std::ofstream config(folder_ / "sway.conf");
      config << "xwayland disable\noutput HEADLESS-1 resolution 1024x768 position 0 0\n"
                "default_border none\ndefault_floating_border none\nfocus_follows_mouse no\n"
                "for_window [app_id=\".*\"] floating enable\n";
      if (!config) return "cannot write " + (folder_ / "sway.conf").string();
    }
    if (!GiveFolderToUser()) return "cannot give " + folder_.string() + " to the user nobody";
    sway_ = SpawnInGroup(AsUser({"sway", "-c", (folder_ / "sway.conf").string()},
                                {"WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1", "WLR_RENDERER=pixman"}),
                         folder_ / "sway.log", {});
    if (sway_ <= 0) return "cannot start sway";
    // Its sockets appear in the runtime folder once it listens.
    for (const auto end = Clock::now() + std::chrono::seconds(10); Clock::now() < end;) {
      for (const auto& entry : std::filesystem::directory_iterator(runtime_, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("wayland-", 0) == 0 && name.find(".lock") == std::string::npos) waylandDisplay_ = name;
        if (name.rfind("sway-ipc.", 0) == 0) swaySocket_ = entry.path().string();
      }
      if (!waylandDisplay_.empty() && !swaySocket_.empty()) return "";
      if (waitpid(sway_, nullptr, WNOHANG) == sway_) {
        sway_ = 0;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return "cannot start sway: " + Read(folder_ / "sway.log").substr(0, 2000);
  }

  // A command of the session's user, its standard output kept, its errors
  // in tools.log.
  Command Run(const std::vector<std::string>& argv) const {
    std::string line = "timeout 10";
    for (const auto& a : AsUser(argv)) line += " " + Quote(a);
    Command c;
    FILE* p = popen((line + " 2>" + Quote((folder_ / "tools.log").string())).c_str(), "r");
    if (!p) return c;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) c.output.append(buf, n);
    c.status = pclose(p);
    return c;
  }

  void Stop() {
    const int shell = std::atoi(Read(folder_ / "shell.pid").c_str());
    if (terminal_ > 0 && shell > 1) kill(-shell, SIGKILL);
    EndGroup(terminal_);
    EndGroup(sway_);
  }

  std::filesystem::path folder_;
  std::filesystem::path runtime_;
  std::string waylandDisplay_;
  std::string swaySocket_;
  pid_t sway_ = 0;
  pid_t terminal_ = 0;
};

}  // namespace testing_support
