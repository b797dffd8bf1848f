// The built program run without a terminal, as in a pipe or CI: standard
// input from given bytes, standard output and error captured.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace testing_support {

struct CommandResult {
  int code = -1;  // the exit code; -1 when it ended by a signal or was killed
  std::string out, err;
};

struct CommandSetup {
  std::vector<std::string> args;
  std::string input;
  std::filesystem::path workingDir;
  // Set in the program's environment, after what the test has.
  std::vector<std::pair<std::string, std::string>> env;
  // Standard output goes to this file ("/dev/full") instead of the pipe.
  std::filesystem::path stdoutTo;
};

// Runs KELVARO_BINARY as the setup says, in a session of its own (no
// controlling terminal). A run longer than ten seconds is killed.
inline CommandResult RunCommand(const CommandSetup& setup) {
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe failed");
  std::vector<std::string> a = {KELVARO_BINARY};
  a.insert(a.end(), setup.args.begin(), setup.args.end());
  std::vector<char*> argv;
  for (auto& s : a) argv.push_back(s.data());
  argv.push_back(nullptr);
  std::vector<std::string> e;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    bool replaced = false;
    for (const auto& [name, value] : setup.env) replaced = replaced || text.rfind(name + "=", 0) == 0;
    if (!replaced) e.push_back(text);
  }
  for (const auto& [name, value] : setup.env) e.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (auto& s : e) envp.push_back(s.data());
  envp.push_back(nullptr);
  const std::string stdoutTo = setup.stdoutTo.string();
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    setsid();
    dup2(in[0], 0), dup2(out[1], 1), dup2(err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    if (!stdoutTo.empty()) {
      const int fd = open(stdoutTo.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (fd < 0 || dup2(fd, 1) < 0) _exit(126);
      close(fd);
    }
    if (!setup.workingDir.empty() && chdir(setup.workingDir.c_str()) != 0) _exit(126);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  const std::string& input = setup.input;
  close(in[0]), close(out[1]), close(err[1]);
  signal(SIGPIPE, SIG_IGN);
  size_t written = 0;
  if (input.empty()) close(in[1]), in[1] = -1;
  CommandResult result;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  bool outOpen = true, errOpen = true;
  while (outOpen || errOpen) {
    pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {in[1], POLLOUT, 0}};
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      break;
    }
    if (poll(fds, in[1] >= 0 ? 3 : 2, 100) < 0) continue;
    char buf[4096];
    for (int i = 0; i < 2; ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
      const ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0)
        (i == 0 ? result.out : result.err).append(buf, static_cast<size_t>(n));
      else
        (i == 0 ? outOpen : errOpen) = false;
    }
    if (in[1] >= 0 && (fds[2].revents & (POLLOUT | POLLERR))) {
      const ssize_t n = write(in[1], input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<size_t>(n);
      if (n <= 0 || written == input.size()) close(in[1]), in[1] = -1;
    }
  }
  if (in[1] >= 0) close(in[1]);
  close(out[0]), close(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// Runs KELVARO_BINARY with args, standard input from input.
inline CommandResult RunCommand(const std::vector<std::string>& args, const std::string& input = "",
                                const std::filesystem::path& workingDir = {}) {
  return RunCommand(CommandSetup{args, input, workingDir, {}, {}});
}

}  // namespace testing_support
