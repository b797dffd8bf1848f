// What the terminal's palette must be told when the program ends: each
// colour the run changed keeps the value the VGA shows now; each colour the
// run set on the terminal and left at its start value goes back exactly as
// the terminal had it; every other colour is left alone.
#pragma once
#include <array>
#include <string>

#include "machine/vga.h"
#include "protocol/terminal_palette.h"

namespace protocol {

// The RGB of the sixteen text colours, by VGA colour, as the VGA shows them.
using TextColours = std::array<color::Rgb, 16>;
TextColours CaptureTextColours(const vga::Vga& vga);

// start: the text colours right after the terminal's answer was loaded.
// written: the ANSI entries the run set on the terminal (palette mode;
// none in truecolor mode, which never changes the terminal's palette).
std::string PaletteAtExit(const TerminalPaletteAnswer& answer, term::PaletteProtocol protocol, const TextColours& start,
                          const vga::Vga& vga, AnsiMask written);

// The same for the terminal's dynamic colours: each the VGA still holds
// (the run kept what a theme set) stays as it is now; each the run set on
// the terminal and gave up again goes back exactly as the terminal had it
// (its reply text, OSC 110 ... where it did not answer); every other one is
// left alone. written: the specials the run set on the terminal.
std::string SpecialsAtExit(const TerminalPaletteAnswer& answer, term::PaletteProtocol protocol, const vga::Vga& vga,
                           term::SpecialMask written);

// What puts each VGA colour back as the terminal had it, by VGA colour: the
// pieces a way out sends for the colours the run has set.
std::array<std::string, 16> PaletteRestoreParts(const TerminalPaletteAnswer& answer, term::PaletteProtocol protocol);

}  // namespace protocol
