// Puts the terminal back on every way out: a normal end, every signal whose
// default action ends the process (which then ends it all the same), a
// crash where possible, exit() and a stop with Ctrl+Z (which also brings
// the program's modes back on continue).
//
// The restore string is built before it is needed and kept in static
// buffers, so the signal handlers only write() and tcsetattr(). There is
// one guard per process; arming a second one fails.
#pragma once
#include <termios.h>

#include <string>
#include <string_view>

namespace term {

class Tty;

// What the program sends on entry: alternate screen, hidden cursor, no
// autowrap, mouse button-event tracking in SGR form, bracketed paste and
// meta-sends-escape. The Linux console has none of the alternate screen,
// the SGR mouse or bracketed paste, so there the screen is cleared instead.
std::string EntrySequence(bool linuxConsole);
// Undoes EntrySequence. The palette part is separate (SetPaletteRestore).
std::string RestoreSequence(bool linuxConsole);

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
  bool Arm(int ttyFd, const termios& saved, std::string_view restore, std::string_view entry,
           int wakeFd, std::string* error);
  // The same for a Tty already in raw mode, with the standard strings.
  bool Arm(const Tty& tty, bool linuxConsole, std::string* error);

  // Replaces the palette part of the restore string. Call it from the main
  // thread; a handler running at the same time sees the old or the new
  // part, never a mix. False (and nothing changed) when it is too long.
  bool SetPaletteRestore(std::string_view bytes);

  // The normal end: writes the restore string, puts the saved settings
  // back and disarms.
  void Restore();
  // Removes the handlers and writes nothing.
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
