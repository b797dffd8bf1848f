/*
 * The reported flags decide what is copied, not the colour values, so a colour answered as black
 * stays distinct from one never answered.
 */
#include "startup/terminal_theme.h"

color::Theme TerminalTheme(const protocol::TerminalPaletteAnswer& answer) {
  color::Theme theme;
  // At the precision of each reply.
  for (size_t n = 0; n < 16; ++n)
    if (answer.reported[n]) theme.colors[n] = answer.rgb[n];
  for (const color::Special s : color::kAllSpecials)
    if (answer.specialReported[static_cast<size_t>(s)]) theme[s] = answer.specialRgb[static_cast<size_t>(s)];
  return theme;
}
