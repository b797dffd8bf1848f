// The bridge between the emulated VGA's text colours and the terminal's
// own 16-colour palette: reading the terminal's colours at start, loading
// them into the DAC, sending colours and putting the palette back.
//
// Everything here lives in namespace platform. Terminal colours are
// indexed by ANSI index; VGA colours by attribute colour (the two differ
// by swapping bits 0 and 2, see term::VgaToAnsi).
#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/vga.h"
#include "terminal/color_resolver.h"
#include "terminal/palette_escapes.h"

namespace term {
class Tty;
}

namespace platform {

// What the terminal said about its colours, by ANSI index.
struct TerminalPaletteAnswer {
  std::array<bool, 16> reported{};
  std::array<term::Rgb8, 16> rgb{};
  // The colour text exactly as the terminal sent it ("rgb:cdcd/0000/0000"),
  // re-sent bit for bit to put the colour back. Empty on the Linux console.
  std::array<std::string, 16> reply{};
  // Bytes that were not answers (keys, mouse reports), in arrival order.
  std::string leftoverInput;
  // The DA1 answer arrived, so every answer that will come has come.
  bool sentinelSeen = false;
};

// A mask of ANSI indices: bit n stands for index n.
using AnsiMask = uint16_t;
constexpr AnsiMask kAllColors = 0xFFFF;
// The same set of colours given as VGA colours (bit k for VGA colour k).
AnsiMask AnsiMaskFromVgaMask(uint16_t vgaMask);

// What the queries are: one OSC 4 query per index 0..15, then DA1.
std::string PaletteQuerySequence();

// Takes apart what a terminal sent back after PaletteQuerySequence. OSC 4
// answers are accepted in every form seen in the wild (rgb: with 1 to 4
// hex digits per channel, rgba:, #rgb forms, either terminator, either
// case, with or without the index); answers without an index are matched
// to the queries by order. Parsing stops at the DA1 answer; what follows
// it, and every byte that is no answer, goes to leftoverInput.
TerminalPaletteAnswer ParsePaletteReplies(std::string_view bytes);

// Parses one colour text as XParseColor would for the forms above.
// False for anything else.
bool ParseColorSpec(std::string_view spec, term::Rgb8& rgb);

// Sends the queries and reads until the DA1 answer or maxWait. A terminal
// that answers nothing costs maxWait. The terminal is put into raw mode
// for the reads if it is not already (and back afterwards). Not for the
// Linux console, where the queries would show as text.
TerminalPaletteAnswer QueryTerminalPalette(term::Tty& tty,
                                           std::chrono::milliseconds maxWait = std::chrono::milliseconds(200));

// The Linux console's colour map (GIO_CMAP), all 16 reported with empty
// replies. It is the console's default map, not what escapes changed.
// On failure every colour is unreported and error says why.
TerminalPaletteAnswer LinuxConsolePalette(term::Tty& tty, std::string* error = nullptr);

// The protocol that can set this terminal's palette: decided by asking the
// terminal itself, never from TERM.
term::PaletteProtocol ProtocolFor(const term::Tty& tty);

// The start palette as this terminal gives it: the colour map on the
// Linux console, the answers to the queries everywhere else.
TerminalPaletteAnswer ReadStartPalette(term::Tty& tty,
                                       std::chrono::milliseconds maxWait = std::chrono::milliseconds(200));

// Each VGA colour k whose ANSI index the terminal reported: the DAC
// register that palette register k selects gets the reported colour,
// scaled to 6 bits. The other colours are not touched.
void LoadAnswerIntoVga(const TerminalPaletteAnswer& answer, vga::Vga& vga);

// Sends the colours of the indices in which (ANSI order).
bool SendPalette(term::Tty& tty, term::PaletteProtocol protocol,
                 const std::array<term::Rgb8, 16>& byAnsiIndex, AnsiMask which = kAllColors);

// What puts the colours in changed back to how they were at start: the
// terminal's own reply text where it reported the colour, OSC 104 where it
// did not; on the Linux console the start colour with the console escape
// (its standard colour when the colour map could not be read).
std::string PaletteRestoreSequence(const TerminalPaletteAnswer& answer, term::PaletteProtocol protocol,
                                   AnsiMask changed);

// The VGA's 16 text colours, as they show now, as palette settings of the
// terminal (VGA colour k -> ANSI index VgaToAnsi(k)).
std::string PaletteApplySequence(const vga::Vga& vga, term::PaletteProtocol protocol);

}  // namespace platform
