// A theme of another program's format, loaded in the editor beside the
// palette file: its colours reach the VGA exactly, each kept with all its
// bits until the user changes that colour.
#pragma once
#include <string>

#include "color/theme.h"

struct TPaletteState;

enum class ThemeFileLoad {
  NotATheme,   // a .PAL name, or content of no other format: the palette file's rules apply
  Loaded,      // the theme's colours are the VGA's and WorkPalette's
  Unreadable,  // a theme of another format that cannot be read (or of two that differ)
};

// Reads the file (a DOS name, through the state's DOS) as a theme when its
// extension is not PAL and its content is a theme of exactly one other
// format; its colours then go to the VGA. theme receives what was read.
ThemeFileLoad LoadThemeFile(TPaletteState& state, const std::string& fileName, color::Theme& theme);

// The theme's colours to the VGA at their full precision (VGA colour k for
// ANSI index VgaToAnsi(k)), and WorkPalette as the registers then hold them;
// its dynamic colours (foreground, background, ...) too. A colour the theme
// lacks is left as it is.
void ApplyThemeColors(TPaletteState& state, const color::Theme& theme);
