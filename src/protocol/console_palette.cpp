/*
 * Gathers sixteen colours into a colour map, three bytes per ANSI entry, and puts them on a Linux
 * console. The colours come from the VGA, from the terminal's start-up answer or from a plain
 * array. ApplyPaletteToConsole only translates indices and hands over to ApplyColorsToConsole,
 * which tries the whole map first and sends one escape per colour when that is refused.
 */
#include "protocol/console_palette.h"

#include "protocol/terminal_palette.h"
#include "protocol/theme_escapes.h"
#include "terminal/tty.h"

namespace protocol {

namespace {

// Entry 1 fills bytes 3 to 5 and entry 15 bytes 45 to 47; ansi is not checked, so callers keep it
// in 0..15.
void Put(term::ConsoleColorMap& map, int ansi, const color::Rgb& rgb) {
  map[static_cast<size_t>(3 * ansi)] = color::ToEight(rgb.red);
  map[static_cast<size_t>(3 * ansi + 1)] = color::ToEight(rgb.green);
  map[static_cast<size_t>(3 * ansi + 2)] = color::ToEight(rgb.blue);
}

}  // namespace

term::ConsoleColorMap ColorMapOf(const vga::Vga& vga) {
  term::ConsoleColorMap map{};
  for (int n = 0; n < 16; ++n) Put(map, n, vga.Resolve(color::AnsiToVga(n)));
  return map;
}

term::ConsoleColorMap ColorMapOf(const TerminalPaletteAnswer& answer) {
  term::ConsoleColorMap map{};
  for (int n = 0; n < 16; ++n) Put(map, n, answer.reported[n] ? answer.rgb[n] : StandardColor(n));
  return map;
}

std::string ConsoleSpecialsNotice(const color::Theme& theme) {
  const term::SpecialMask unsent = UnsentSpecials(theme, term::PaletteProtocol::LinuxConsole);
  if (unsent == 0) return {};
  // Clearing the lowest set bit leaves zero for a single special: 4 gives 0 and "is", 6 gives 4
  // and "are".
  return "the Linux console has no default colours apart from its palette: the theme's " + SpecialNames(unsent) +
         ((unsent & (unsent - 1)) ? " are" : " is") + " not set";
}

bool ApplyColorsToConsole(term::Tty& tty, const std::array<color::Rgb, 16>& byAnsi, std::string* error,
                          std::string* notice) {
  term::ConsoleColorMap map{};
  for (int n = 0; n < 16; ++n) Put(map, n, byAnsi[static_cast<size_t>(n)]);
  std::string refused;
  // The refusal is held back because the escapes may still succeed; it then opens the notice, or
  // the error if they fail too.
  if (term::WriteConsoleColorMap(tty.Fd(), map, &refused)) return true;
  std::string sequences;
  for (int n = 0; n < 16; ++n)
    sequences += term::EncodePaletteSet(term::PaletteProtocol::LinuxConsole, n, byAnsi[static_cast<size_t>(n)]);
  if (!tty.WriteAll(sequences)) {
    if (error) *error = refused + "; cannot write to the terminal either";
    return false;
  }
  if (notice) *notice = refused + "; the colours are set on this console only, until it is reset";
  return true;
}

bool ApplyPaletteToConsole(term::Tty& tty, const vga::Vga& vga, std::string* error, std::string* notice) {
  std::array<color::Rgb, 16> byAnsi;
  for (int n = 0; n < 16; ++n) byAnsi[static_cast<size_t>(n)] = vga.Resolve(color::AnsiToVga(n));
  return ApplyColorsToConsole(tty, byAnsi, error, notice);
}

}  // namespace protocol
