/*
 * Takes a snapshot of the sixteen start colours, six-bit and exact, and puts it back.
 */
#include "palette/palette_state.h"

void CaptureStartPalette(TPaletteState& state) {
  ReadPalette(state.Vga, state.StartPalette);
  for (uint8_t k = 0; k < 16; ++k) state.StartExact[k] = state.Vga.ExactDacRegister(state.Vga.ReadPaletteRegister(k));
}

void RestoreStartPalette(TPaletteState& state) {
  for (uint8_t k = 0; k < 16; ++k) {
    SetColor(state.Vga, k, state.StartPalette[k]);
    // Must follow SetColor: KeepExact takes an exact colour only when the register already holds
    // its six bits.
    state.Vga.KeepExact(state.Vga.ReadPaletteRegister(k), state.StartExact[k]);
  }
  // The run starts with the terminal's own dynamic colours.
  state.Vga.ClearSpecials();
}
