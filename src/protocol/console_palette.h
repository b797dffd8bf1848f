// The Linux console's palette as the colour map (PIO_CMAP, what GIO_CMAP
// reads back at the next start), with the console's escape where the
// console does not permit writing the map.
#pragma once
#include <array>
#include <string>

#include "color/theme.h"
#include "machine/vga.h"
#include "protocol/startup_replies.h"
#include "terminal/console_color_map.h"

namespace term {
class Tty;
}

namespace protocol {

// The VGA's 16 text colours as they show now, by ANSI index.
term::ConsoleColorMap ColorMapOf(const vga::Vga& vga);
// The start colours: what the console reported, the standard colour where
// it could not be read.
term::ConsoleColorMap ColorMapOf(const TerminalPaletteAnswer& answer);

// The one-argument mode on the Linux console: the VGA's colours into the
// colour map; where the console does not permit that, with its escape for
// this console only, and notice says so. False (error says why) when
// neither reached the console.
[[nodiscard]] bool ApplyPaletteToConsole(term::Tty& tty, const vga::Vga& vga, std::string* error, std::string* notice);
// What to say of a theme applied to the console, whose only colours are its
// palette: the theme's specials are not set there. Nothing when it has none.
std::string ConsoleSpecialsNotice(const color::Theme& theme);

// The same for sixteen colours by ANSI index, at 8 bits a channel.
[[nodiscard]] bool ApplyColorsToConsole(term::Tty& tty, const std::array<color::Rgb, 16>& byAnsi, std::string* error,
                                        std::string* notice);

}  // namespace protocol
