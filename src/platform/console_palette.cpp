/*
 * Builds console colour maps, three bytes per ANSI index, from the VGA or from the terminal's
 * start answer, and sets the VGA's colours on the Linux console.
 */
#include "platform/console_palette.h"

#include "platform/terminal_palette.h"
#include "terminal/tty.h"

namespace platform {

namespace {

void Put(term::ConsoleColorMap& map, int ansi, term::Rgb8 rgb) {
  map[static_cast<size_t>(3 * ansi)] = rgb.r;
  map[static_cast<size_t>(3 * ansi + 1)] = rgb.g;
  map[static_cast<size_t>(3 * ansi + 2)] = rgb.b;
}

}  // namespace

term::ConsoleColorMap ColorMapOf(const vga::Vga& vga) {
  term::ConsoleColorMap map{};
  for (int n = 0; n < 16; ++n) Put(map, n, vga.Resolve(term::AnsiToVga(n)));
  return map;
}

term::ConsoleColorMap ColorMapOf(const TerminalPaletteAnswer& answer) {
  term::ConsoleColorMap map{};
  for (int n = 0; n < 16; ++n) Put(map, n, answer.reported[n] ? answer.rgb[n] : StandardColor(n));
  return map;
}

// Tries the colour map first, then escape sequences. The reason for the refusal is kept: it goes
// to error when the fallback fails too (false), or to notice when the fallback works (true).
// Either pointer may be null.
bool ApplyPaletteToConsole(term::Tty& tty, const vga::Vga& vga, std::string* error, std::string* notice) {
  std::string refused;
  if (term::WriteConsoleColorMap(tty.Fd(), ColorMapOf(vga), &refused)) return true;
  if (!tty.WriteAll(PaletteApplySequence(vga, term::PaletteProtocol::LinuxConsole))) {
    if (error) *error = refused + "; cannot write to the terminal either";
    return false;
  }
  if (notice) *notice = refused + "; the colours are set on this console only, until it is reset";
  return true;
}

}  // namespace platform
