// The bridge between the emulated VGA's text colours and the terminal's
// own 16-colour palette: reading the terminal's colours at start, loading
// them into the DAC, sending colours and putting the palette back.
//
// Everything here lives in namespace protocol. Terminal colours are
// indexed by ANSI index; VGA colours by attribute colour (the two differ
// by swapping bits 0 and 2, see color::VgaToAnsi).
#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "machine/vga.h"
#include "protocol/startup_replies.h"
#include "terminal/color_resolver.h"
#include "terminal/palette_escapes.h"

namespace term {
class Tty;
}

namespace protocol {

// A mask of ANSI indices: bit n stands for index n.
using AnsiMask = uint16_t;
constexpr AnsiMask kAllColors = 0xFFFF;
// The same set of colours given as VGA colours (bit k for VGA colour k).
AnsiMask AnsiMaskFromVgaMask(uint16_t vgaMask);

// After the DA1 answer, colours still missing get this long after the last
// answer (GNU screen sends its own DA1 answer before the colours that the
// terminal outside answers).
constexpr std::chrono::milliseconds kLateAnswers{100};
// Keys and mouse reports among the answers are kept as input; past this
// many the terminal sends more than a user types, the wait ends and the rest
// is left unread for the editor's own reads.
constexpr size_t kMostInputAmongAnswers = 4096;

// Sends the start-up queries and reads the answers, for at most maxWait
// whatever arrives; a terminal that answers nothing costs maxWait. The
// terminal is put into raw mode for the reads if it is not already (under
// a guard of its own, and back afterwards). Not for the Linux console,
// where the queries would show as text.
TerminalPaletteAnswer QueryTerminalPalette(term::Tty& tty,
                                           std::chrono::milliseconds maxWait = std::chrono::milliseconds(200));
// The same, read through the decoder the editor goes on reading with: what
// is still pending when the wait ends stays there.
TerminalPaletteAnswer QueryTerminalPalette(term::Tty& tty, term::InputDecoder& decoder,
                                           std::chrono::milliseconds maxWait = std::chrono::milliseconds(200));

// The Linux console's colour map (GIO_CMAP), all 16 reported with empty
// replies: what the program writes with PIO_CMAP, not what the console's
// escape changed. On failure every colour is unreported and error says why.
TerminalPaletteAnswer LinuxConsolePalette(term::Tty& tty, std::string* error = nullptr);

// The standard VGA colour at ANSI index ansiIndex.
color::Rgb StandardColor(int ansiIndex);

// GNU screen names its session in STY; a tmux started inside it sets TMUX
// and speaks OSC 4 itself, so that one wins.
bool InsideGnuScreen(const char* screenSession, const char* tmuxSession);
// The protocol that can set this terminal's palette: the Linux console is
// asked itself, never told by TERM; GNU screen is known by its session.
term::PaletteProtocol ProtocolFor(const term::Tty& tty);

// The start palette as this terminal gives it: the colour map on the
// Linux console, the answers to the queries everywhere else.
TerminalPaletteAnswer ReadStartPalette(term::Tty& tty,
                                       std::chrono::milliseconds maxWait = std::chrono::milliseconds(200));
TerminalPaletteAnswer ReadStartPalette(term::Tty& tty, term::InputDecoder& decoder,
                                       std::chrono::milliseconds maxWait = std::chrono::milliseconds(200));

// Each VGA colour k whose ANSI index the terminal reported: the DAC
// register that palette register k selects gets the reported colour,
// scaled to 6 bits. The other colours are not touched.
void LoadAnswerIntoVga(const TerminalPaletteAnswer& answer, vga::Vga& vga);

// What puts the colours in changed back to how they were at start: the
// terminal's own reply text where it reported the colour, OSC 104 where it
// did not; on the Linux console the start colour with the console escape
// (its standard colour when the colour map could not be read).
std::string PaletteRestoreSequence(const TerminalPaletteAnswer& answer, term::PaletteProtocol protocol,
                                   AnsiMask changed);

// The VGA's 16 text colours, as they show now, as palette settings of the
// terminal (VGA colour k -> ANSI index color::VgaToAnsi(k)).
std::string PaletteApplySequence(const vga::Vga& vga, term::PaletteProtocol protocol);

}  // namespace protocol
