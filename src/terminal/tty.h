// The terminal the program talks to: its file descriptor, its modes, and
// reads that can wait for a deadline or be woken from a signal handler.
#pragma once
#include <termios.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace term {

class Tty {
 public:
  using Deadline = std::chrono::steady_clock::time_point;

  // Whether a waiting Read can be woken (Wake, WakeFd). A run that only
  // writes, or reads to a deadline, spares the pipe that takes.
  enum class Waking { Yes, No };

  // Opens /dev/tty. Returns nullptr and says why when the process has no
  // controlling terminal.
  static std::unique_ptr<Tty> OpenControlling(std::string* error, Waking waking = Waking::Yes);
  // Wraps an open terminal descriptor (tests hand in a pty slave). With
  // owned, the descriptor is closed with the Tty, also when this fails.
  // Returns nullptr when the wake-up pipe cannot be made.
  static std::unique_ptr<Tty> FromFd(int fd, bool owned, std::string* error = nullptr, Waking waking = Waking::Yes);

  ~Tty();
  Tty(const Tty&) = delete;
  Tty& operator=(const Tty&) = delete;

  int Fd() const { return fd_; }
  // True on a Linux virtual console (the console's keyboard-type ioctl
  // answers); false on every pty, terminal emulators and tmux included.
  bool IsLinuxConsole() const;
  bool GetSize(int& cols, int& rows) const;

  // The settings as they are now.
  [[nodiscard]] bool CurrentMode(termios& mode, std::string* error) const;
  // Saves the current settings and switches to raw mode: no echo, no line
  // editing, no signals from keys, no output processing, 8-bit bytes,
  // reads that return as soon as one byte is there.
  [[nodiscard]] bool EnterRaw(std::string* error);
  // Puts the saved settings back, keeping unread input. Does nothing when
  // raw mode is not on, so it may be called more than once.
  void RestoreMode();
  // Puts bytes the program read but did not use (keys typed among the
  // terminal's answers) back into the terminal's input, for the shell that
  // reads next. False where the kernel refuses it (Linux without
  // dev.tty.legacy_tiocsti and without CAP_SYS_ADMIN): those bytes are lost.
  bool GiveBackInput(std::string_view bytes);
  bool IsRaw() const { return raw_; }
  // The settings saved by the last EnterRaw; what the guard puts back.
  const termios& SavedMode() const { return saved_; }

  // Writes every byte, going on after partial writes and interruptions.
  [[nodiscard]] bool WriteAll(std::string_view bytes);

  // Waits for input until the deadline (for ever without one). Returns the
  // number of bytes read; 0 when the deadline passed or Wake was called;
  // -1 when the terminal went away (end of input, hang-up, I/O error).
  int Read(char* buf, size_t n, std::optional<Deadline> deadline);

  // Makes a waiting Read return 0. Safe to call from a signal handler.
  // Does nothing on a Tty made without waking.
  void Wake() const;
  // The write end of the wake-up pipe, for handlers that only have an int;
  // -1 without waking.
  int WakeFd() const { return wakeWrite_; }

 private:
  Tty(int fd, bool owned, int wakeRead, int wakeWrite);
  void DrainWakePipe() const;

  int fd_;
  bool owned_;
  int wakeRead_;
  int wakeWrite_;
  bool raw_ = false;
  termios saved_{};
};

// The changes cfmakeraw makes, with VMIN=1 and VTIME=0. Plain arithmetic on
// the struct, so a signal handler may use it.
void MakeRaw(termios& t);

}  // namespace term
