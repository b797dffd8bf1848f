/*
 * Writes the sixteen start colours back to the VGA, leaving WorkPalette unchanged.
 */
#include "palette/palette_state.h"

void RestoreStartPalette(TPaletteState& state) {
  for (uint8_t k = 0; k < 16; ++k) SetColor(state.Vga, k, state.StartPalette[k]);
}
