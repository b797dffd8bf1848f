// Puts the terminal back on every way out: a normal end, every signal whose
// default action ends the process (which then ends it all the same), a
// crash where possible, exit() and a stop with Ctrl+Z (which also brings
// the program's modes back on continue).
//
// The restore string is built before it is needed and kept in static
// buffers, so the signal handlers only write() and tcsetattr(). There is
// one guard per process; arming a second one fails.
//
// While the screen is taken (from EnterModes on, again after a continue)
// standard error goes to an unlinked file; each way out writes what was
// held to standard error as it was, after the terminal is put back.
#pragma once
#include <termios.h>

#include <string>
#include <string_view>

#include "terminal/console_color_map.h"
#include "terminal/terminal_modes.h"

namespace term {

class Tty;

class TerminalGuard {
 public:
  // Longest palette part SetPaletteRestore takes: 16 entries with room to
  // spare for long reply texts.
  static constexpr size_t kMaxPaletteRestore = 4096;
  // Longest restore and entry strings Arm takes.
  static constexpr size_t kMaxModeString = 512;

  TerminalGuard() = default;
  // Restores if still armed: leaving the owner's scope is a way out too.
  ~TerminalGuard();
  TerminalGuard(const TerminalGuard&) = delete;
  TerminalGuard& operator=(const TerminalGuard&) = delete;

  // Installs the handlers. ttyFd is where the strings go, saved the
  // settings to put back, restore the mode part of the restore string,
  // entry what is re-sent after a stop, wakeFd (or -1) is written one byte
  // on a resize or a continue so a waiting read returns.
  // Signals that are ignored when arming (nohup, a shell without job
  // control) stay ignored. The palette part starts empty.
  [[nodiscard]] bool Arm(int ttyFd, const termios& saved, std::string_view restore, std::string_view entry, int wakeFd,
                         std::string* error);
  // The same for a Tty already in raw mode, with the standard strings.
  [[nodiscard]] bool Arm(const Tty& tty, bool linuxConsole, std::string* error);

  // Sends entry to the terminal and makes restore and entry the mode
  // strings from then on. The guard's signals wait meanwhile, so a way out
  // never sends a restore for modes that were not entered, nor misses one
  // for modes that were. False when a string is too long (nothing sent) or
  // the terminal took not all of entry (the strings are in place anyway).
  [[nodiscard]] bool EnterModes(std::string_view entry, std::string_view restore, std::string* error);

  // Replaces the palette part of the restore string. Call it from the main
  // thread; a handler running at the same time sees the old or the new
  // part, never a mix. False (and nothing changed) when it is too long.
  [[nodiscard]] bool SetPaletteRestore(std::string_view bytes);
  // The Linux console's colour map a way out writes back after the palette
  // part, or (nullptr) none. Call it from the main thread, like
  // SetPaletteRestore.
  void SetColorMapRestore(const ConsoleColorMap* map);

  // The normal end: writes the restore string, puts the saved settings
  // back and disarms.
  void Restore();
  // Removes the handlers (where ours are still the ones installed) and
  // writes nothing to the terminal; held standard error goes out.
  void Disarm();
  bool IsArmed() const { return armed_; }

  // True once after each terminal resize.
  static bool TakeResize();
  // True once after the program was continued from a stop: the terminal
  // was back in the shell's hands, so the whole screen must be sent again.
  static bool TakeRedraw();

 private:
  bool armed_ = false;
};

}  // namespace term
