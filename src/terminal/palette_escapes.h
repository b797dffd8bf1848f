// Escape sequences that change a terminal's 16-colour palette.
#pragma once
#include <string>
#include <string_view>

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

}  // namespace term
