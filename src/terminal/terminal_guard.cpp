#include "terminal/terminal_guard.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "terminal/tty.h"

// A sanitizer that finds an error prints its report and ends the process
// with _exit, past atexit: this lets the guard put the terminal back and
// show the held report first. Null where no sanitizer is linked.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace term {

namespace {

// Every signal whose default action ends the process, other than the
// crashes below: restored, then handed on to the disposition that was there
// before. Those ignored at arming stay ignored. The real-time signals
// (SIGRTMIN..SIGRTMAX, known only at run time) belong here too.
constexpr int kEndingSignals[] = {
    SIGTERM,   SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPIPE,
#ifdef SIGIO
    SIGIO,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
#ifdef SIGLOST
    SIGLOST,
#endif
};
// Faults: the same, best effort. Always caught, even when ignored, because
// the kernel overrides an ignore when it raises one of them for a fault.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};

static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);

// Everything a handler touches. The strings are written before the guard
// is armed (or, for the palette, into the buffer no handler reads) and
// only read afterwards.
struct GuardState {
  int fd = -1;
  int wakeFd = -1;
  termios saved{};
  char restore[TerminalGuard::kMaxModeString]{};
  size_t restoreLength = 0;
  char entry[TerminalGuard::kMaxModeString]{};
  size_t entryLength = 0;
  char palette[2][TerminalGuard::kMaxPaletteRestore]{};
  size_t paletteLength[2] = {0, 0};
  std::atomic<int> paletteIndex{0};
  ConsoleColorMap colorMap[2]{};
  std::atomic<int> colorMapIndex{-1};  // -1: none
  std::atomic<bool> armed{false};
  std::atomic<bool> suspended{false};
  std::atomic<bool> resized{false};
  std::atomic<bool> redraw{false};
  // Standard error while the screen is taken: fd 2 points at heldFd, an
  // unlinked file, and the text goes out to originalStderr (fd 2 as it was)
  // once the terminal is put back. heldFrom is where the current hold began.
  int heldFd = -1;
  int originalStderr = -1;
  off_t heldFrom = 0;
  std::atomic<bool> holding{false};
  bool atexitInstalled = false;
  // By signal number.
  bool installed[NSIG]{};
  struct sigaction previous[NSIG] {};
};

// Constant-initialised: nothing runs at start-up, and the pages of its
// buffers are not touched by a run that never arms the guard.
constinit GuardState state;

bool WriteFully(int fd, const char* bytes, size_t length) {
  while (length > 0) {
    ssize_t n = write(fd, bytes, length);
    if (n > 0) {
      bytes += n;
      length -= static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return false;  // the terminal is gone or blocked; nothing more can be done
    }
  }
  return true;
}

void Wake() {
  if (state.wakeFd < 0) return;
  char byte = 0;
  ssize_t ignored = write(state.wakeFd, &byte, 1);
  (void)ignored;
}

// Async-signal-safe: lseek() and dup2() only. Writes from now on land
// after what an earlier hold gave back, since fd 2 shares heldFd's offset.
void HoldStderr() {
  if (state.heldFd < 0 || state.holding.load()) return;
  const off_t from = lseek(state.heldFd, 0, SEEK_END);
  if (from < 0) return;
  state.heldFrom = from;
  if (dup2(state.heldFd, STDERR_FILENO) < 0) return;
  state.holding.store(true);
}

// Async-signal-safe: dup2(), lseek(), read() and write() only.
void ReleaseStderr() {
  if (!state.holding.exchange(false)) return;
  const int savedErrno = errno;
  dup2(state.originalStderr, STDERR_FILENO);
  if (lseek(state.heldFd, state.heldFrom, SEEK_SET) >= 0) {
    char buffer[1024];
    for (;;) {
      const ssize_t n = read(state.heldFd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      if (!WriteFully(state.originalStderr, buffer, static_cast<size_t>(n))) break;
    }
  }
  errno = savedErrno;
}

// Async-signal-safe: write(), ioctl(), tcsetattr() and the above only.
void PutTerminalBack() {
  WriteFully(state.fd, state.restore, state.restoreLength);
  int index = state.paletteIndex.load();
  WriteFully(state.fd, state.palette[index], state.paletteLength[index]);
  const int map = state.colorMapIndex.load();
  // On a way out there is no one left to tell that the console refused.
  if (map >= 0) (void)WriteConsoleColorMap(state.fd, state.colorMap[map]);
  // Unread input stays for the shell.
  tcsetattr(state.fd, TCSANOW, &state.saved);
  // Only now, so that it shows on the screen the shell gets back.
  ReleaseStderr();
}

void TakeTerminalAgain() {
  termios raw = state.saved;
  MakeRaw(raw);
  tcsetattr(state.fd, TCSANOW, &raw);
  HoldStderr();
  WriteFully(state.fd, state.entry, state.entryLength);
  state.redraw.store(true);
  Wake();
}

void OnEndingSignal(int sig) {
  if (state.armed.exchange(false)) PutTerminalBack();
  // Hand the signal on to what was there before us: the default action,
  // or a handler such as a sanitizer's crash report. It is blocked while
  // this handler runs, so it is delivered as soon as the handler returns.
  bool handedOn = false;
  if (sig > 0 && sig < NSIG && state.installed[sig]) {
    const struct sigaction& before = state.previous[sig];
    bool isHandler = (before.sa_flags & SA_SIGINFO) || (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN);
    if (isHandler) handedOn = sigaction(sig, &before, nullptr) == 0;
  }
  if (!handedOn) signal(sig, SIG_DFL);
  raise(sig);
}

void OnContinue(int) {
  int savedErrno = errno;
  if (state.armed.load()) {
    // Also after a stop that did not come through OnStop (SIGSTOP): the
    // shell may have changed the modes in the meantime.
    state.suspended.store(false);
    TakeTerminalAgain();
  }
  errno = savedErrno;
}

void OnStop(int sig) {
  int savedErrno = errno;
  if (state.armed.load()) {
    PutTerminalBack();
    state.suspended.store(true);
  }
  struct sigaction ours;
  sigaction(sig, nullptr, &ours);
  signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);  // stops here until SIGCONT
  sigprocmask(SIG_BLOCK, &set, nullptr);
  sigaction(sig, &ours, nullptr);
  // Continued without OnContinue having run (or the stop was discarded,
  // as it is for an orphaned process group): take the terminal back here.
  if (state.suspended.exchange(false) && state.armed.load()) TakeTerminalAgain();
  errno = savedErrno;
}

void OnResize(int) {
  int savedErrno = errno;
  state.resized.store(true);
  Wake();
  errno = savedErrno;
}

void AtExit() {
  if (state.armed.exchange(false)) PutTerminalBack();
}

bool CopyInto(char* buffer, size_t capacity, size_t& length, std::string_view text) {
  if (text.size() > capacity) return false;
  if (!text.empty()) std::memcpy(buffer, text.data(), text.size());
  length = text.size();
  return true;
}

// Calls visit(signal) for every ending signal, the real-time ones included.
template <typename Visit>
void ForEachEndingSignal(Visit visit) {
  for (int sig : kEndingSignals) visit(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX && sig < NSIG; ++sig) visit(sig);
}

bool IsCrashSignal(int sig) {
  for (int s : kCrashSignals)
    if (s == sig) return true;
  return false;
}

bool IsOurHandler(const struct sigaction& action) {
  if (action.sa_flags & SA_SIGINFO) return false;
  return action.sa_handler == OnEndingSignal || action.sa_handler == OnStop || action.sa_handler == OnContinue ||
         action.sa_handler == OnResize;
}

// A handler someone installed after ours stays: putting back what was
// there before us would silently drop theirs.
void UninstallHandlers() {
  for (int sig = 1; sig < NSIG; ++sig) {
    if (!state.installed[sig]) continue;
    struct sigaction now;
    if (sigaction(sig, nullptr, &now) == 0 && IsOurHandler(now)) sigaction(sig, &state.previous[sig], nullptr);
    state.installed[sig] = false;
  }
}

// Opens the file that holds standard error while the screen is taken.
// Without one (no writable temporary folder, fd 2 closed) standard error
// stays as it is.
void OpenStderrHold() {
  if (state.heldFd >= 0) return;
  const int original = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (original < 0) return;
  const char* folder = std::getenv("TMPDIR");
  std::string path = std::string(folder && *folder ? folder : "/tmp") + "/kelvaro-stderr-XXXXXX";
  const int held = mkstemp(path.data());
  if (held < 0) {
    close(original);
    return;
  }
  unlink(path.c_str());
  fcntl(held, F_SETFD, FD_CLOEXEC);
  state.heldFd = held;
  state.originalStderr = original;
}

// After the handlers are gone: nothing else touches the descriptors.
void CloseStderrHold() {
  ReleaseStderr();
  if (state.heldFd >= 0) close(state.heldFd);
  if (state.originalStderr >= 0) close(state.originalStderr);
  state.heldFd = state.originalStderr = -1;
}

enum class Handling { Ending, Stop, Continue, Resize };

bool Install(int sig, Handling handling, const sigset_t& endingMask, std::string* error) {
  if (sig <= 0 || sig >= NSIG || state.installed[sig]) return true;
  if (sigaction(sig, nullptr, &state.previous[sig]) != 0) return true;  // no such signal here
  const struct sigaction& before = state.previous[sig];
  const bool ignored = before.sa_handler == SIG_IGN && !(before.sa_flags & SA_SIGINFO);
  if (ignored && (handling == Handling::Ending || handling == Handling::Stop) && !IsCrashSignal(sig)) return true;
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  switch (handling) {
    case Handling::Ending:
      action.sa_handler = OnEndingSignal;
      // While one ending handler restores, another ending signal waits.
      action.sa_mask = endingMask;
      break;
    case Handling::Stop: action.sa_handler = OnStop; break;
    case Handling::Continue: action.sa_handler = OnContinue; break;
    case Handling::Resize: action.sa_handler = OnResize; break;
  }
  if (sigaction(sig, &action, nullptr) != 0) {
    if (error) *error = std::string("cannot install the handler for ") + strsignal(sig) + ": " + std::strerror(errno);
    return false;
  }
  state.installed[sig] = true;
  return true;
}

bool InstallHandlers(std::string* error) {
  for (bool& installed : state.installed) installed = false;
  sigset_t endingMask;
  sigemptyset(&endingMask);
  ForEachEndingSignal([&](int sig) { sigaddset(&endingMask, sig); });
  bool ok = true;
  ForEachEndingSignal([&](int sig) { ok = ok && Install(sig, Handling::Ending, endingMask, error); });
  for (int sig : kCrashSignals) ok = ok && Install(sig, Handling::Ending, endingMask, error);
  ok = ok && Install(SIGTSTP, Handling::Stop, endingMask, error) &&
       Install(SIGCONT, Handling::Continue, endingMask, error) &&
       Install(SIGWINCH, Handling::Resize, endingMask, error);
  if (!ok) UninstallHandlers();
  return ok;
}

}  // namespace

TerminalGuard::~TerminalGuard() {
  if (armed_) Restore();
}

bool TerminalGuard::Arm(int ttyFd, const termios& saved, std::string_view restore, std::string_view entry, int wakeFd,
                        std::string* error) {
  if (state.armed.load()) {
    if (error) *error = "a terminal guard is already armed";
    return false;
  }
  if (restore.size() > kMaxModeString || entry.size() > kMaxModeString) {
    if (error) *error = "terminal restore or entry string too long";
    return false;
  }
  state.fd = ttyFd;
  state.wakeFd = wakeFd;
  state.saved = saved;
  CopyInto(state.restore, sizeof state.restore, state.restoreLength, restore);
  CopyInto(state.entry, sizeof state.entry, state.entryLength, entry);
  state.paletteLength[0] = state.paletteLength[1] = 0;
  state.paletteIndex.store(0);
  state.colorMapIndex.store(-1);
  state.suspended.store(false);
  state.resized.store(false);
  state.redraw.store(false);
  if (!state.atexitInstalled) {
    if (std::atexit(AtExit) != 0) {
      if (error) *error = "cannot register the exit-time terminal restore";
      return false;
    }
    state.atexitInstalled = true;
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(AtExit);
  }
  state.armed.store(true);
  if (!InstallHandlers(error)) {
    state.armed.store(false);
    return false;
  }
  armed_ = true;
  return true;
}

bool TerminalGuard::Arm(const Tty& tty, bool linuxConsole, std::string* error) {
  if (!tty.IsRaw()) {
    if (error) *error = "the terminal is not in raw mode, so there are no settings to put back";
    return false;
  }
  return Arm(tty.Fd(), tty.SavedMode(), RestoreSequence(linuxConsole), EntrySequence(linuxConsole), tty.WakeFd(),
             error);
}

bool TerminalGuard::EnterModes(std::string_view entry, std::string_view restore, std::string* error) {
  if (restore.size() > kMaxModeString || entry.size() > kMaxModeString) {
    if (error) *error = "terminal restore or entry string too long";
    return false;
  }
  sigset_t guarded, before;
  sigemptyset(&guarded);
  for (int sig = 1; sig < NSIG; ++sig)
    if (state.installed[sig] && !IsCrashSignal(sig)) sigaddset(&guarded, sig);
  OpenStderrHold();
  pthread_sigmask(SIG_BLOCK, &guarded, &before);
  // From here the screen is the program's: what goes to standard error
  // would land on it and be cleared by the restore.
  HoldStderr();
  const bool written = WriteFully(state.fd, entry.data(), entry.size());
  const int writeErrno = errno;
  CopyInto(state.restore, sizeof state.restore, state.restoreLength, restore);
  CopyInto(state.entry, sizeof state.entry, state.entryLength, entry);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (!written && error) *error = std::string("cannot write to the terminal: ") + std::strerror(writeErrno);
  return written;
}

void TerminalGuard::SetColorMapRestore(const ConsoleColorMap* map) {
  if (!map) {
    state.colorMapIndex.store(-1);
    return;
  }
  const int spare = state.colorMapIndex.load() == 0 ? 1 : 0;
  state.colorMap[spare] = *map;
  state.colorMapIndex.store(spare);
}

bool TerminalGuard::SetPaletteRestore(std::string_view bytes) {
  if (bytes.size() > kMaxPaletteRestore) return false;
  int spare = 1 - state.paletteIndex.load();
  CopyInto(state.palette[spare], sizeof state.palette[spare], state.paletteLength[spare], bytes);
  state.paletteIndex.store(spare);
  return true;
}

void TerminalGuard::Restore() {
  if (!armed_) return;
  if (state.armed.exchange(false)) PutTerminalBack();
  Disarm();
}

void TerminalGuard::Disarm() {
  if (!armed_) return;
  state.armed.store(false);
  UninstallHandlers();
  CloseStderrHold();
  armed_ = false;
}

bool TerminalGuard::TakeResize() { return state.resized.exchange(false); }

bool TerminalGuard::TakeRedraw() { return state.redraw.exchange(false); }

}  // namespace term
