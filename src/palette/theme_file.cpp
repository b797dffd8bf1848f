/*
 * Decides whether a file is a theme of another program's format and, if so, puts its colours on
 * the VGA. LoadThemeFile narrows the detected formats down to one and has the content read as that
 * format. ApplyThemeColors then writes the DAC and refreshes the state's WorkPalette.
 */
#include "palette/theme_file.h"

#include <cstdint>

#include "color/color_index.h"
#include "dos/dos.h"
#include "formats/format_table.h"
#include "formats/system_read_options.h"
#include "machine/vga.h"
#include "palette/palette.h"
#include "palette/palette_file.h"
#include "palette/palette_state.h"
#include "terminal/ascii_case.h"

namespace {

bool HasPalExtension(const std::string& fileName) {
  uint16_t dotPos = 0;
  if (!HasExtension(fileName, dotPos)) return false;
  std::string ext = fileName.substr(dotPos);
  for (char& c : ext) c = term::AsciiUpper(c);
  return ext == "PAL";
}

}  // namespace

ThemeFileLoad LoadThemeFile(TPaletteState& state, const std::string& fileName, color::Theme& theme) {
  if (HasPalExtension(fileName)) return ThemeFileLoad::NotATheme;
  std::string bytes;
  // A file that cannot be read is the palette file's failure to report.
  if (state.Dos.ReadFile(fileName, kMaxPaletteFileBytes, bytes) != dos::errNone) return ThemeFileLoad::NotATheme;
  std::vector<const formats::Format*> candidates;
  for (const formats::Format* format : formats::DetectFormats(bytes, fileName))
    if (format->name != "pal") candidates.push_back(format);
  if (candidates.empty()) return ThemeFileLoad::NotATheme;
  if (candidates.size() > 1) return ThemeFileLoad::Unreadable;
  formats::ReadError error;
  // A failed read returns before ApplyThemeColors, so the VGA and WorkPalette stay as they were.
  if (!formats::ReadTheme(*candidates.front(), bytes, formats::SystemReadOptions(""), theme, error))
    return ThemeFileLoad::Unreadable;
  ApplyThemeColors(state, theme);
  return ThemeFileLoad::Loaded;
}

void ApplyThemeColors(TPaletteState& state, const color::Theme& theme) {
  for (uint8_t k = 0; k < 16; ++k) {
    // The theme is indexed by ANSI colour, which swaps bits 0 and 2 of the VGA colour: k = 1 takes
    // entry 4, k = 3 takes entry 6.
    const auto& rgb = theme.colors[static_cast<std::size_t>(color::VgaToAnsi(k))];
    if (rgb) state.Vga.SetDacRegisterExact(state.Vga.ReadPaletteRegister(k), *rgb);
  }
  // The theme's dynamic colours show on the terminal with its palette; a
  // Restore Pal or a discard gives the terminal's own back.
  for (const color::Special s : color::kAllSpecials)
    if (theme[s]) state.Vga.SetSpecial(s, theme[s]);
  // Read back after the writes, so WorkPalette also holds the colours the theme lacked.
  ReadPalette(state.Vga, state.WorkPalette);
}
