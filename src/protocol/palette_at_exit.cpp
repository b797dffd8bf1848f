/*
 * Works out the escapes that settle the terminal's colours when the program ends. PaletteAtExit
 * compares the text colours captured at the start with a fresh capture, while SpecialsAtExit asks
 * the VGA whether it still holds each dynamic colour. Colours to keep are encoded from the VGA's
 * present values; those to give back go through the restore sequences made from the terminal's
 * answer.
 */
#include "protocol/palette_at_exit.h"

#include "protocol/theme_escapes.h"

namespace protocol {

TextColours CaptureTextColours(const vga::Vga& vga) {
  TextColours colours;
  for (int k = 0; k < 16; ++k) colours[k] = vga.Resolve(k);
  return colours;
}

std::string PaletteAtExit(const TerminalPaletteAnswer& answer, term::PaletteProtocol protocol, const TextColours& start,
                          const vga::Vga& vga, AnsiMask written) {
  const TextColours now = CaptureTextColours(vga);
  AnsiMask back = 0;
  std::string changed;
  for (int k = 0; k < 16; ++k) {
    // Colours are compared by VGA index, but the mask and the escapes use ANSI entries: VGA 4,
    // red, is ANSI 1, so its mask bit is 2.
    const int n = color::VgaToAnsi(k);
    if (now[k] == start[k]) {
      if (written & (1u << n)) back |= static_cast<AnsiMask>(1u << n);
    } else {
      changed += term::EncodePaletteSet(protocol, n, now[k]);
    }
  }
  return PaletteRestoreSequence(answer, protocol, back) + changed;
}

std::string SpecialsAtExit(const TerminalPaletteAnswer& answer, term::PaletteProtocol protocol, const vga::Vga& vga,
                           term::SpecialMask written) {
  std::string out;
  for (color::Special s : term::kDynamicColors) {
    // A colour the VGA holds is sent even when written lacks its bit; the mask only decides what
    // is given back.
    if (const std::optional<color::Rgb> now = vga.ResolveSpecial(s))
      out += term::EncodeDynamicColorSet(protocol, s, *now);
    else if (written & term::SpecialBit(s))
      out += SpecialsRestoreSequence(answer, protocol, term::SpecialBit(s));
  }
  return out;
}

std::array<std::string, 16> PaletteRestoreParts(const TerminalPaletteAnswer& answer, term::PaletteProtocol protocol) {
  std::array<std::string, 16> parts;
  for (int k = 0; k < 16; ++k)
    parts[static_cast<size_t>(k)] =
        PaletteRestoreSequence(answer, protocol, static_cast<AnsiMask>(1u << color::VgaToAnsi(k)));
  return parts;
}

}  // namespace protocol
