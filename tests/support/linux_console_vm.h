// A Linux kernel's own virtual console, for real: the machine's kernel in
// QEMU (TCG, VGA text mode), booted into a small initramfs made here from a
// static busybox, the program and the C library it needs. A shell listens
// on the serial port for commands; keys go in through the QEMU monitor's
// sendkey, pictures come out through its screendump. Everything started
// here ends with the object.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support/picture.h"

namespace testing_support {

// The newest kernel image in /boot that can be read; empty when none.
inline std::string ReadableKernel() {
  std::string best;
  std::error_code ignored;
  for (const auto& e : std::filesystem::directory_iterator("/boot", ignored)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("vmlinuz-", 0) != 0 || access(e.path().c_str(), R_OK) != 0) continue;
    if (e.path().string() > best) best = e.path().string();
  }
  return best;
}

// What is missing for the console VM, by name; empty when all is there.
inline std::string MissingConsoleTools() {
  std::string missing;
  const auto add = [&](const std::string& what) { missing += (missing.empty() ? "" : ", ") + what; };
  if (std::system("command -v qemu-system-x86_64 >/dev/null 2>&1") != 0) add("qemu-system-x86_64 (qemu-system-x86)");
  if (std::system("command -v cpio >/dev/null 2>&1") != 0) add("cpio");
  if (std::system("command -v ldd >/dev/null 2>&1") != 0) add("ldd");
  // Only a static busybox runs in an initramfs without its libraries.
  if (std::system("test -x /bin/busybox && ! ldd /bin/busybox >/dev/null 2>&1") != 0)
    add("a static /bin/busybox (busybox-static)");
  if (ReadableKernel().empty()) add("a readable /boot/vmlinuz-* (linux-image-amd64)");
  return missing;
}

class LinuxConsoleVm {
 public:
  using Clock = std::chrono::steady_clock;

  explicit LinuxConsoleVm(std::filesystem::path folder) : folder_(std::move(folder)) {}
  ~LinuxConsoleVm() { Stop(); }
  LinuxConsoleVm(const LinuxConsoleVm&) = delete;
  LinuxConsoleVm& operator=(const LinuxConsoleVm&) = delete;

  // Boots with `program` as /kelvaro and `files` (path in the VM -> bytes)
  // beside it, until the serial shell answers. Returns what went wrong, or "".
  std::string Boot(const std::string& program, const std::map<std::string, std::string>& files) {
    if (std::string error = MakeInitramfs(program, files); !error.empty()) return error;
    const std::string monitor = (folder_ / "monitor.sock").string(), serial = (folder_ / "serial.sock").string();
    const std::vector<std::string> argv = {
        "qemu-system-x86_64", "-m", "512", "-kernel", ReadableKernel(), "-initrd", (folder_ / "initrd.cpio").string(),
        // nomodeset keeps the kernel's VGA text console on tty1; its own
        // messages go to the serial port, and quietly.
        "-append", "console=ttyS0 nomodeset vga=normal quiet loglevel=1 panic=-1", "-display", "none", "-vga", "std",
        "-no-reboot", "-monitor", "unix:" + monitor + ",server=on,wait=off", "-serial",
        "unix:" + serial + ",server=on,wait=off"};
    qemu_ = Spawn(argv, folder_ / "qemu.log");
    if (qemu_ <= 0) return "cannot start qemu";
    monitor_ = Connect(monitor);
    serial_ = Connect(serial);
    if (monitor_ < 0 || serial_ < 0) return "cannot reach qemu's sockets: " + Read(folder_ / "qemu.log");
    if (!WaitForSerial("KELVARO-VM-READY", std::chrono::seconds(60)))
      return "the VM did not boot to its shell: " + serialText_.substr(0, 2000);
    if (!Run("true")) return "the serial shell does not answer: " + serialText_.substr(0, 2000);
    if (Monitor("").find("(qemu)") == std::string::npos) return "the QEMU monitor does not answer";
    return "";
  }

  // Runs a command line in the serial shell and waits until it has ended.
  bool Run(const std::string& command, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    // The marker is computed, so the shell's echo of the line is not it.
    const std::string mark = "DONE" + std::to_string(++commands_);
    const std::string line = command + "\necho DONE$((" + std::to_string(commands_) + "))\n";
    return WriteAll(serial_, line) && WaitForSerial(mark + "\r", timeout);
  }

  // Starts a command line on tty1 (its controlling terminal, TERM=linux) in
  // the background; when it ends its exit status goes to the serial port
  // as "EXIT=n".
  bool StartOnConsole(const std::string& command) {
    return Run("setsid sh -c 'exec </dev/tty1 >/dev/tty1 2>&1; export TERM=linux; " + command +
               "; echo EXIT=$? >/dev/ttyS0' &");
  }

  // What the serial port has said so far.
  const std::string& Serial() const { return serialText_; }
  bool WaitForSerial(const std::string& text, std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    while (serialText_.find(text, serialSeen_) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
      if (left <= 0) return false;
      pollfd p{serial_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(std::min<long long>(left, 200))) <= 0) continue;
      char buf[4096];
      const ssize_t n = read(serial_, buf, sizeof buf);
      if (n <= 0) return false;
      serialText_.append(buf, static_cast<size_t>(n));
    }
    serialSeen_ = serialText_.find(text, serialSeen_) + text.size();
    return true;
  }

  // Presses keys by QEMU's names (tab, right, alt-x, ret), one after another.
  bool Keys(const std::vector<std::string>& keys) {
    for (const auto& key : keys)
      if (Monitor("sendkey " + key).find("(qemu)") == std::string::npos) return false;
    return true;
  }

  // The screen as the VGA shows it (720 x 400 in text mode).
  Picture Screenshot(std::string* error) {
    const std::string file = (folder_ / "screen.ppm").string();
    std::filesystem::remove(file);
    if (Monitor("screendump " + file).find("(qemu)") == std::string::npos) {
      *error = "screendump did not answer";
      return {};
    }
    return ParsePpm(Read(file), error);
  }

  static std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::string MakeInitramfs(const std::string& program, const std::map<std::string, std::string>& files) {
    const auto root = folder_ / "root";
    std::error_code error;
    for (const char* dir : {"bin", "dev", "proc", "sys", "tmp"}) std::filesystem::create_directories(root / dir, error);
    std::filesystem::copy_file("/bin/busybox", root / "bin/busybox", error);
    if (error) return "cannot copy busybox: " + error.message();
    std::filesystem::copy_file(program, root / "kelvaro", error);
    if (error) return "cannot copy the program: " + error.message();
    // Its debug information (most of a sanitizer build) would not fit in the VM's memory.
    if (std::system(("objcopy --strip-debug " + Quote((root / "kelvaro").string())).c_str()) != 0)
      return "objcopy could not strip the program's debug information";
    // The C library and the loader, wherever ldd finds them.
    FILE* ldd = popen(("ldd " + program).c_str(), "r");
    if (!ldd) return "cannot run ldd";
    char line[1024];
    while (fgets(line, sizeof line, ldd)) {
      const char* slash = std::strchr(line, '/');
      if (!slash) continue;
      std::string path(slash);
      path = path.substr(0, path.find_first_of(" \n"));
      std::filesystem::create_directories(root / std::filesystem::path(path).parent_path().relative_path(), error);
      std::filesystem::copy_file(path, root / std::filesystem::path(path).relative_path(),
                                 std::filesystem::copy_options::overwrite_existing, error);
      if (error) {
        pclose(ldd);
        return "cannot copy " + path + ": " + error.message();
      }
    }
    pclose(ldd);
    for (const auto& [path, bytes] : files) {
      const auto target = root / std::filesystem::path(path).relative_path();
      std::filesystem::create_directories(target.parent_path(), error);
      std::ofstream(target, std::ios::binary) << bytes;
    }
    std::ofstream init(root / "init");
    init << "#!/bin/busybox sh\n"
            "/bin/busybox --install -s /bin\n"
            "mount -t proc proc /proc; mount -t sysfs sys /sys; mount -t devtmpfs dev /dev\n"
            "echo KELVARO-VM-READY > /dev/ttyS0\n"
            "exec setsid sh -c 'exec sh </dev/ttyS0 >/dev/ttyS0 2>&1'\n";
    init.close();
    std::filesystem::permissions(root / "init", std::filesystem::perms::owner_all, error);
    const std::string pack = "cd " + Quote(root.string()) + " && find . | cpio -o -H newc --quiet > " +
                             Quote((folder_ / "initrd.cpio").string());
    if (std::system(pack.c_str()) != 0) return "cpio could not pack the initramfs";
    return "";
  }

  std::string Monitor(const std::string& command) {
    if (!command.empty() && !WriteAll(monitor_, command + "\n")) return "";
    std::string reply;
    // The monitor echoes the command and ends its answer with the prompt.
    const auto answered = [&] {
      const size_t from = command.empty() ? 0 : reply.find(command);
      return from != std::string::npos && reply.find("(qemu) ", from) != std::string::npos;
    };
    for (const auto end = Clock::now() + std::chrono::seconds(20); !answered();) {
      if (Clock::now() >= end) return reply;
      pollfd p{monitor_, POLLIN, 0};
      if (poll(&p, 1, 200) <= 0) continue;
      char buf[4096];
      const ssize_t n = read(monitor_, buf, sizeof buf);
      if (n <= 0) return reply;
      reply.append(buf, static_cast<size_t>(n));
    }
    return reply;
  }

  // QEMU makes its sockets shortly after it starts.
  int Connect(const std::string& path) const {
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < end) {
      const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
      if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
      close(fd);
      if (waitpid(qemu_, nullptr, WNOHANG) == qemu_) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }

  static bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }

  static std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
  }

  static pid_t Spawn(const std::vector<std::string>& args, const std::filesystem::path& log) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const std::string logPath = log.string();
    const pid_t pid = fork();
    if (pid != 0) return pid;
    setpgid(0, 0);
    const int out = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = open("/dev/null", O_RDONLY);
    if (out >= 0) {
      dup2(out, 1);
      dup2(out, 2);
    }
    if (in >= 0) dup2(in, 0);
    execvp(argv[0], argv.data());
    _exit(127);
  }

  void Stop() {
    if (monitor_ >= 0) close(monitor_);
    if (serial_ >= 0) close(serial_);
    monitor_ = serial_ = -1;
    if (qemu_ <= 0) return;
    kill(-qemu_, SIGKILL);
    waitpid(qemu_, nullptr, 0);
    qemu_ = 0;
  }

  std::filesystem::path folder_;
  pid_t qemu_ = 0;
  int monitor_ = -1, serial_ = -1;
  std::string serialText_;
  size_t serialSeen_ = 0;
  int commands_ = 0;
};

}  // namespace testing_support
