// Escape sequences that change a terminal's 16-colour palette.
#pragma once
#include <string>

#include "terminal/color_resolver.h"

namespace term {

enum class PaletteProtocol {
  Osc4,          // xterm-compatible: OSC 4 ; n ; rgb:RR/GG/BB ST
  LinuxConsole,  // the Linux console: ESC ] P n rrggbb, no terminator
};

// Set ANSI palette entry ansiIndex (0..15) to rgb.
std::string EncodePaletteSet(PaletteProtocol protocol, int ansiIndex, Rgb8 rgb);
// Put ANSI entry ansiIndex back to the terminal's own default (OSC 104).
std::string EncodePaletteReset(int ansiIndex);

}  // namespace term
