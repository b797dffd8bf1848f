// What the terminal's palette must be told when the program ends: each
// colour the run left at its start value goes back exactly as the terminal
// had it, each other colour keeps the value the VGA shows now.
#pragma once
#include <array>
#include <string>

#include "platform/terminal_palette.h"
#include "platform/vga.h"

namespace platform {

// The RGB of the sixteen text colours, by VGA colour, as the VGA shows them.
using TextColours = std::array<term::Rgb8, 16>;
TextColours CaptureTextColours(const vga::Vga& vga);

// start: the text colours right after the terminal's answer was loaded.
// terminalTouched: the run sent palette changes (palette mode), so colours
// back at their start value must be put back too; in truecolor mode the
// terminal's palette was never changed and those need nothing.
std::string PaletteAtExit(const TerminalPaletteAnswer& answer, term::PaletteProtocol protocol,
                          const TextColours& start, const vga::Vga& vga, bool terminalTouched);

}  // namespace platform
