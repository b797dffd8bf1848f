/*
 * Reads and writes the sixteen text colours through the card's palette registers.
 */
#include "palette/palette.h"

#include "machine/vga.h"

const std::array<std::string, 16> ColorNames = {
    "Black",     "Blue",       "Green",       "Cyan",       "Red",       "Magenta",       "Brown",  "Light Gray",
    "Dark Gray", "Light Blue", "Light Green", "Light Cyan", "Light Red", "Light Magenta", "Yellow", "White"};

void SetColor(vga::Vga& vga, uint8_t colorIndex, TRgb color) {
  // With the standard registers colour 6 lives in DAC register 20 and colour 8 in 56, so the index
  // cannot serve as the DAC number.
  const uint8_t dacRegister = vga.ReadPaletteRegister(colorIndex);
  vga.SetDacRegister(dacRegister, color.red, color.green, color.blue);
}

void GetColor(const vga::Vga& vga, uint8_t colorIndex, TRgb& color) {
  const uint8_t dacRegister = vga.ReadPaletteRegister(colorIndex);
  color = vga.ReadDacRegister(dacRegister);
}

void ReadPalette(const vga::Vga& vga, TPalette16& palette) {
  for (uint8_t k = 0; k < 16; ++k) GetColor(vga, k, palette[k]);
}
