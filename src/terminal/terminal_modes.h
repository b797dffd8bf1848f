// The private modes the program changes on entry, how to ask the terminal
// how it had them (DECRQM), and the strings that set them and put them back.
#pragma once
#include <array>
#include <cstddef>
#include <string>

namespace term {

// How the terminal said it had a mode before the program changed it.
enum class ModeState : unsigned char {
  Unknown,  // no answer, or the terminal does not know the mode
  Set,      // set, or permanently set
  Reset,    // reset, or permanently reset
};

// Every private mode the entry sequence changes, directly or as a side
// effect: the mouse tracking modes 1000/1002/1003 exclude one another, so
// setting 1002 switches off whichever of the others was on.
inline constexpr std::array<int, 9> kEntryModes = {1049, 25, 7, 1000, 1002, 1003, 1006, 2004, 1036};

// The state of each mode of kEntryModes, in that order.
using ModeStates = std::array<ModeState, kEntryModes.size()>;

// The position of mode in kEntryModes, or -1.
int EntryModeSlot(int mode);

// One DECRQM request (CSI ? Pm $ p) for each mode of kEntryModes.
std::string ModeQuerySequence();

// What the program sends on entry: alternate screen, hidden cursor, no
// autowrap, mouse button-event tracking in SGR form, bracketed paste and
// meta-sends-escape. The Linux console has none of the alternate screen,
// the SGR mouse or bracketed paste, so there the screen is cleared instead.
std::string EntrySequence(bool linuxConsole);

// Undoes EntrySequence: each mode goes back to the state the terminal
// reported in before; a mode it did not report is switched the way a
// terminal has it by default (the program's own modes off, cursor and
// autowrap on). The palette part is separate.
std::string RestoreSequence(bool linuxConsole, const ModeStates& before = {});

}  // namespace term
