#include "terminal/terminal_modes.h"

namespace term {

namespace {

constexpr const char* kEntry = "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[?1002h\x1b[?1006h\x1b[?2004h\x1b[?1036h";
constexpr const char* kConsoleEntry = "\x1b[?25l\x1b[?7l\x1b[?1036h\x1b[H\x1b[2J";
constexpr const char* kConsoleRestore = "\x1b[?1036l\x1b[?7h\x1b[0m\x1b[?25h\x1b[H\x1b[2J";

ModeState StateOf(const ModeStates& states, int mode) {
  const int slot = EntryModeSlot(mode);
  return slot < 0 ? ModeState::Unknown : states[static_cast<size_t>(slot)];
}

std::string Private(int mode, bool set) { return "\x1b[?" + std::to_string(mode) + (set ? "h" : "l"); }

// A mode the program switched on: back on only where it was on before.
std::string BackOff(const ModeStates& before, int mode) {
  return Private(mode, StateOf(before, mode) == ModeState::Set);
}

// A mode the program switched off: back off only where it was off before.
std::string BackOn(const ModeStates& before, int mode) {
  return Private(mode, StateOf(before, mode) != ModeState::Reset);
}

}  // namespace

int EntryModeSlot(int mode) {
  for (size_t i = 0; i < kEntryModes.size(); ++i)
    if (kEntryModes[i] == mode) return static_cast<int>(i);
  return -1;
}

std::string ModeQuerySequence() {
  std::string out;
  for (int mode : kEntryModes) out += "\x1b[?" + std::to_string(mode) + "$p";
  return out;
}

std::string EntrySequence(bool linuxConsole) { return linuxConsole ? kConsoleEntry : kEntry; }

std::string RestoreSequence(bool linuxConsole, const ModeStates& before) {
  if (linuxConsole) return kConsoleRestore;
  std::string out = BackOff(before, 1006);
  // The tracking modes exclude one another: all off first, then the one
  // that was on.
  out += "\x1b[?1002l\x1b[?1000l";
  for (int mode : {1000, 1002, 1003})
    if (StateOf(before, mode) == ModeState::Set) out += Private(mode, true);
  out += BackOff(before, 2004);
  out += BackOff(before, 1036);
  out += BackOn(before, 7);
  out += "\x1b[0m";
  out += BackOn(before, 25);
  // The alternate screen is cleared before it is left: tmux (3.3a) lets the
  // cells of an alternate screen that grew in a resize show through on the
  // main screen afterwards. One that was on before is cleared and kept.
  out += "\x1b[H\x1b[2J";
  if (StateOf(before, 1049) != ModeState::Set) out += "\x1b[?1049l";
  return out;
}

}  // namespace term
