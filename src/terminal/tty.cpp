#include "terminal/tty.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "terminal/console_color_map.h"

namespace term {

namespace {

void SetError(std::string* error, const std::string& what) {
  if (error) *error = what + ": " + std::strerror(errno);
}

int MillisecondsUntil(Tty::Deadline deadline) {
  auto left = deadline - std::chrono::steady_clock::now();
  if (left <= std::chrono::steady_clock::duration::zero()) return 0;
  // Round up, so a wait never ends a little before its deadline.
  auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  return ms > 1'000'000'000 ? 1'000'000'000 : static_cast<int>(ms);
}

}  // namespace

void MakeRaw(termios& t) {
  t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  t.c_cflag |= CS8;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
}

std::unique_ptr<Tty> Tty::OpenControlling(std::string* error, Waking waking) {
  int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    SetError(error, "no controlling terminal (cannot open /dev/tty)");
    return nullptr;
  }
  return FromFd(fd, true, error, waking);
}

namespace {

// Non-blocking both ways: a signal handler must never wait on a full pipe,
// and draining stops when it is empty. Where pipe2 exists that is one call
// instead of seven, which counts for a program that starts for one write.
bool MakeWakePipe(int (&pipeFds)[2], std::string* error) {
#if defined(__linux__) || defined(__FreeBSD__) || defined(__NetBSD__) || defined(__OpenBSD__)
  if (pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) == 0) return true;
  SetError(error, "cannot create the terminal's wake-up pipe");
  return false;
#else
  if (pipe(pipeFds) != 0) {
    SetError(error, "cannot create the terminal's wake-up pipe");
    return false;
  }
  for (int end : pipeFds) {
    if (fcntl(end, F_SETFD, FD_CLOEXEC) != 0 || fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK) != 0) {
      SetError(error, "cannot set up the terminal's wake-up pipe");
      close(pipeFds[0]);
      close(pipeFds[1]);
      return false;
    }
  }
  return true;
#endif
}

}  // namespace

std::unique_ptr<Tty> Tty::FromFd(int fd, bool owned, std::string* error, Waking waking) {
  int pipeFds[2] = {-1, -1};
  if (waking == Waking::Yes && !MakeWakePipe(pipeFds, error)) {
    if (owned) close(fd);
    return nullptr;
  }
  return std::unique_ptr<Tty>(new Tty(fd, owned, pipeFds[0], pipeFds[1]));
}

Tty::Tty(int fd, bool owned, int wakeRead, int wakeWrite)
    : fd_(fd), owned_(owned), wakeRead_(wakeRead), wakeWrite_(wakeWrite) {}

Tty::~Tty() {
  RestoreMode();
  if (wakeRead_ >= 0) close(wakeRead_);
  if (wakeWrite_ >= 0) close(wakeWrite_);
  if (owned_) close(fd_);
}

bool Tty::IsLinuxConsole() const {
  char type = 0;
  return CallConsoleIoctl(fd_, kGetKeyboardType, &type) == 0;
}

bool Tty::GetSize(int& cols, int& rows) const {
  winsize ws{};
  if (ioctl(fd_, TIOCGWINSZ, &ws) != 0) return false;
  if (ws.ws_col == 0 || ws.ws_row == 0) return false;
  cols = ws.ws_col;
  rows = ws.ws_row;
  return true;
}

bool Tty::CurrentMode(termios& mode, std::string* error) const {
  if (tcgetattr(fd_, &mode) == 0) return true;
  SetError(error, "cannot read the terminal's settings");
  return false;
}

bool Tty::EnterRaw(std::string* error) {
  if (raw_) return true;
  termios current{};
  if (tcgetattr(fd_, &current) != 0) {
    SetError(error, "cannot read the terminal's settings");
    return false;
  }
  termios raw = current;
  MakeRaw(raw);
  // TCSANOW: keys typed before the start stay input, and no wait for output
  // to drain, which another writer blocked on a stalled terminal can make
  // endless.
  if (tcsetattr(fd_, TCSANOW, &raw) != 0) {
    SetError(error, "cannot switch the terminal to raw mode");
    return false;
  }
  saved_ = current;
  raw_ = true;
  return true;
}

void Tty::RestoreMode() {
  if (!raw_) return;
  // Nothing sensible is left to do if this fails: the terminal is gone.
  // TCSANOW keeps what was typed meanwhile for whoever reads next.
  tcsetattr(fd_, TCSANOW, &saved_);
  raw_ = false;
}

bool Tty::GiveBackInput(std::string_view bytes) {
  for (const char c : bytes)
    if (ioctl(fd_, TIOCSTI, &c) != 0) return false;
  return true;
}

bool Tty::WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A non-blocking descriptor: wait until the terminal takes more.
      pollfd p{fd_, POLLOUT, 0};
      if (poll(&p, 1, -1) < 0 && errno != EINTR) return false;
      continue;
    }
    return false;
  }
  return true;
}

void Tty::Wake() const {
  if (wakeWrite_ < 0) return;
  char byte = 0;
  // A full pipe already holds a pending wake-up; nothing is lost.
  ssize_t ignored = write(wakeWrite_, &byte, 1);
  (void)ignored;
}

void Tty::DrainWakePipe() const {
  char sink[64];
  while (read(wakeRead_, sink, sizeof sink) > 0) {
  }
}

int Tty::Read(char* buf, size_t n, std::optional<Deadline> deadline) {
  for (;;) {
    // poll passes over a pipe of -1, a Tty made without waking.
    pollfd fds[2] = {{fd_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
    int timeout = deadline ? MillisecondsUntil(*deadline) : -1;
    int ready = poll(fds, 2, timeout);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (fds[1].revents & POLLIN) {
      DrainWakePipe();
      return 0;
    }
    if (ready == 0) {
      if (!deadline || std::chrono::steady_clock::now() >= *deadline) return 0;
      continue;
    }
    if (fds[0].revents & POLLIN) {
      ssize_t got = read(fd_, buf, n);
      if (got > 0) return static_cast<int>(got);
      if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
      return -1;  // 0 is end of input; EIO is a hung-up pty
    }
    if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) return -1;
  }
}

}  // namespace term
