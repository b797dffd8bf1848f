#include "browser/theme_on_screen.h"

#include "color/color_index.h"

TStartColours CaptureStartColours(const vga::Vga& vga) {
  TStartColours start;
  for (int k = 0; k < 16; ++k) start[static_cast<size_t>(k)] = vga.Resolve(k);
  return start;
}

void ShowThemeColours(vga::Vga& vga, const TStartColours& start, const color::Theme* theme) {
  for (int k = 0; k < 16; ++k) {
    const auto& own = theme ? theme->colors[static_cast<size_t>(color::VgaToAnsi(k))] : std::nullopt;
    // Set exactly, the start colours too: a register that keeps the six
    // bits of a theme's colour would otherwise keep its exact value.
    vga.SetDacRegisterExact(vga.ReadPaletteRegister(static_cast<uint8_t>(k)),
                            own ? *own : start[static_cast<size_t>(k)]);
  }
  // The dynamic colours the theme has; the terminal's own for the others.
  for (const color::Special s : color::kAllSpecials) vga.SetSpecial(s, theme ? (*theme)[s] : std::nullopt);
}
