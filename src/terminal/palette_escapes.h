// Escape sequences that change a terminal's 16-colour palette and its
// dynamic colours (the default foreground, background, cursor, selection).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "color/theme.h"
#include "terminal/color_resolver.h"

namespace term {

enum class PaletteProtocol {
  Osc4,          // xterm-compatible: OSC 4 ; n ; rgb:RR/GG/BB ST
  LinuxConsole,  // the Linux console: ESC ] P n rrggbb, no terminator
  // GNU screen keeps OSC 4 to itself and drops it; a DCS string passes
  // through unchanged to the terminal screen runs in, so each OSC 4 goes
  // inside one: DCS OSC 4 ; n ; rgb:RR/GG/BB BEL ST (BEL, as an ST would
  // end the DCS early).
  Osc4ThroughScreen,
};

// Set ANSI palette entry ansiIndex (0..15) to rgb, at 8 bits a channel.
std::string EncodePaletteSet(PaletteProtocol protocol, int ansiIndex, const color::Rgb& rgb);
// Set ANSI palette entry ansiIndex to a colour text exactly as the terminal
// reported it ("rgb:cdcd/0000/0000"). Not for the Linux console.
std::string EncodePaletteSetText(PaletteProtocol protocol, int ansiIndex, std::string_view colorText);
// Put ANSI entry ansiIndex back to the terminal's own default (OSC 104).
std::string EncodePaletteReset(PaletteProtocol protocol, int ansiIndex);

// xterm's numbers of the dynamic colours: OSC 10 foreground, 11 background,
// 12 cursor, 17 selection background, 19 selection foreground. The cursor's
// text has none (0): no terminal takes it from a program.
constexpr int DynamicColorNumber(color::Special s) {
  switch (s) {
    case color::Special::Foreground: return 10;
    case color::Special::Background: return 11;
    case color::Special::Cursor: return 12;
    case color::Special::SelectionBackground: return 17;
    case color::Special::SelectionForeground: return 19;
    case color::Special::CursorText: break;
  }
  return 0;
}
// The specials that have a number, in the order of their numbers.
constexpr std::array<color::Special, 5> kDynamicColors = {color::Special::Foreground, color::Special::Background,
                                                          color::Special::Cursor, color::Special::SelectionBackground,
                                                          color::Special::SelectionForeground};

// A set of specials: bit k for color::Special k.
using SpecialMask = uint8_t;
constexpr SpecialMask SpecialBit(color::Special s) { return static_cast<SpecialMask>(1u << static_cast<unsigned>(s)); }

// Set dynamic colour s to rgb (OSC 10 ; rgb:RR/GG/BB ST, ...). Empty for
// the Linux console, which has none apart from its palette, and for the
// cursor's text.
std::string EncodeDynamicColorSet(PaletteProtocol protocol, color::Special s, const color::Rgb& rgb);
// Set it to a colour text exactly as the terminal reported it.
std::string EncodeDynamicColorSetText(PaletteProtocol protocol, color::Special s, std::string_view colorText);
// Put it back to the terminal's own default (OSC 110, 111, 112, 117, 119).
std::string EncodeDynamicColorReset(PaletteProtocol protocol, color::Special s);

}  // namespace term
