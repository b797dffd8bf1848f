// A theme shown on the whole terminal: its sixteen colours go to the DAC
// registers the text colours' palette registers name, so every cell of
// the screen shows them at the next flush (in palette mode the terminal's
// own palette changes); a colour the theme lacks shows as at the start.
// Its foreground, background, cursor and selection colours go to the
// terminal's dynamic colours; those it lacks show the terminal's own.
#pragma once
#include <array>

#include "color/rgb.h"
#include "color/theme.h"
#include "machine/vga.h"

// The sixteen text colours by VGA colour, exactly as the VGA shows them.
using TStartColours = std::array<color::Rgb, 16>;
TStartColours CaptureStartColours(const vga::Vga& vga);

// theme null: every colour as at the start, exactly, as a discard leaves it.
void ShowThemeColours(vga::Vga& vga, const TStartColours& start, const color::Theme* theme);
