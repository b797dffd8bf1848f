// The colours of one interactive run and the machine they live on. The run
// owns one and hands it to the application, the editor and the commands.
#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "dos/dos.h"
#include "machine/vga.h"
#include "palette/palette.h"

struct TPaletteState {
  TPaletteState(vga::Vga& vga, dos::Dos& dos) : Vga(vga), Dos(dos) {}

  vga::Vga& Vga;
  dos::Dos& Dos;
  TPalette16 StartPalette{};  // as the run found it
  // The exact colours the VGA held beside StartPalette's registers, where
  // it held any: a restore gives them back with all their bits.
  std::array<std::optional<color::Rgb>, 16> StartExact{};
  TPalette16 WorkPalette{};  // as last read from the VGA or a file
  int16_t CurrentColor = 1;
};

// StartPalette and StartExact from the VGA as it is now.
void CaptureStartPalette(TPaletteState& state);

// Writes StartPalette to the VGA, each colour as exactly as the run found
// it: a loaded theme's colour with the same six bits does not stay behind;
// and gives the terminal's dynamic colours back to the terminal.
void RestoreStartPalette(TPaletteState& state);
