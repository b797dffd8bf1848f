/*
 * Reads the colours Konsole shows out of its scheme file and hands them to the places that would
 * otherwise hold wrong ones: the terminal's palette answer and the VGA's DAC. KonsoleShownTheme
 * has to succeed first, since both receivers dereference all sixteen colours without a check. The
 * two notices end in the same advice.
 */
#include "startup/konsole_terminal.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <utility>

#include "color/color_index.h"
#include "formats/format_table.h"
#include "protocol/konsole_profile.h"
#include "startup/theme_files.h"
#include "terminal/visible_text.h"

namespace {

// What keeps a palette in Konsole: a scheme of its own, chosen in the profile.
constexpr const char* kKeepInstead =
    "kelvaro --convert FILE --to konsole -o ~/.local/share/konsole/NAME.colorscheme and choose NAME as the colour "
    "scheme of Konsole's profile";

}  // namespace

bool InKonsole() { return protocol::InsideKonsole(std::getenv("KONSOLE_VERSION"), std::getenv("TMUX")); }

bool KonsoleShownTheme(color::Theme& theme, std::string* why) {
  const protocol::KonsoleScheme scheme = protocol::FindKonsoleScheme(protocol::KonsoleFoldersFromEnvironment());
  // Konsole shows its built-in table for a scheme it cannot find: the one
  // its answers come from.
  if (scheme.file.empty()) return false;
  const std::string shown = term::VisibleText(scheme.file.string());
  std::ifstream in(scheme.file, std::ios::binary);
  if (!in) {
    *why = shown + ": cannot be read";
    return false;
  }
  const std::string content(std::istreambuf_iterator<char>(in), {});
  if (content.size() > kMaxThemeBytes) {
    *why = shown + ": larger than " + std::to_string(kMaxThemeBytes) + " bytes";
    return false;
  }
  formats::ReadError error;
  // Filled apart from theme, so every failure leaves the caller's colours as they were.
  color::Theme read;
  if (!formats::ReadTheme(*formats::FindFormat("konsole"), content, {}, read, error)) {
    *why = shown + (error.line ? ":" + std::to_string(error.line) : "") + ": " + term::VisibleText(error.what);
    return false;
  }
  if (!read.HasAllColors()) {
    *why = shown + ": not all sixteen colours";
    return false;
  }
  theme = std::move(read);
  return true;
}

void TakeShownColors(const color::Theme& shown, protocol::TerminalPaletteAnswer& answer) {
  for (size_t n = 0; n < 16; ++n) {
    // Unchecked: shown must have passed HasAllColors.
    const color::Rgb& c = *shown.colors[n];
    answer.reported[n] = true;
    answer.rgb[n] = c;
    answer.reply[n].clear();
  }
}

void LoadShownColorsIntoVga(const color::Theme& shown, vga::Vga& vga) {
  // The DAC register is looked up, not taken as k: in the usual text-mode palette colour 8 selects
  // register 56, and a write to register 8 would not show.
  for (int k = 0; k < 16; ++k)
    vga.SetDacRegisterExact(vga.ReadPaletteRegister(static_cast<uint8_t>(k)),
                            *shown.colors[static_cast<size_t>(color::VgaToAnsi(k))]);
}

std::string KonsoleApplyNotice() {
  return std::string("kelvaro: Konsole does not take palette changes, so nothing was changed; to keep a palette, ") +
         kKeepInstead;
}

std::string KonsoleRetainNotice() {
  return std::string("kelvaro: Konsole does not take palette changes, so the retained colours are not kept; save "
                     "them (F2), then ") +
         kKeepInstead;
}
