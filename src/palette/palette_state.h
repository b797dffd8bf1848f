// The colours of one interactive run and the machine they live on. The run
// owns one and hands it to the application, the editor and the commands.
#pragma once
#include <cstdint>

#include "dos/dos.h"
#include "machine/vga.h"
#include "palette/palette.h"

struct TPaletteState {
  TPaletteState(vga::Vga& vga, dos::Dos& dos) : Vga(vga), Dos(dos) {}

  vga::Vga& Vga;
  dos::Dos& Dos;
  TPalette16 StartPalette{};  // as the run found it
  TPalette16 WorkPalette{};   // as last read from the VGA or a file
  int16_t CurrentColor = 1;
};

// Writes StartPalette to the VGA.
void RestoreStartPalette(TPaletteState& state);
