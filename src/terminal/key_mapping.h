// What a PC keyboard would have reported for a key a terminal sends: the
// classic code (scan code of the US-layout key that makes the character,
// character in the low byte) and the shift state that goes with it.
#pragma once
#include <cstdint>

#include "terminal/input_decoder.h"

namespace term {

// The keys that reach us as escape sequences rather than characters.
enum class NamedKey : uint8_t {
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PgUp,
  PgDn,
  Ins,
  Del,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
};

// A named key with the modifiers kbLeftShift / kbCtrlShift / kbAltShift in
// `state`. F-keys take the Alt, else Ctrl, else Shift code; cursor keys take
// their Ctrl code, Ins and Del also their Shift code; otherwise the plain code
// with the modifier bits.
KeyPress NamedKeyPress(NamedKey key, uint8_t state);

// A character of code page 437 typed as it is (20h..7Eh and 80h..FFh):
// ASCII gets its key's scan code and Shift when it is a shifted character;
// the rest gets scan code 0 (Shift for the accented capitals).
KeyPress CharKeyPress(uint8_t ch);

// A control byte 00h..1Fh (but ESC) or 7Fh: Tab, Enter, Backspace, or
// Ctrl with a letter or symbol.
KeyPress ControlKeyPress(uint8_t byte);

// An ASCII byte that followed ESC, read as Alt with that key. ESC TAB is the
// Linux console's Shift+Tab.
KeyPress AltKeyPress(uint8_t byte);

}  // namespace term
