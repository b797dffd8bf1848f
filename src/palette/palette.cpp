#include "palette/palette.h"

#include "platform/vga.h"

TPalette16 StartPalette{};
TPalette16 WorkPalette{};
int16_t CurrentColor = 1;

const std::array<std::string, 16> ColorNames = {
    "Black",     "Blue",       "Green",       "Cyan",       "Red",       "Magenta",
    "Brown",     "Light Gray", "Dark Gray",   "Light Blue", "Light Green", "Light Cyan",
    "Light Red", "Light Magenta", "Yellow",   "White"};

void SetColor(uint8_t colorIndex, TRgb color) {
  vga::Vga& v = vga::TheVga();
  const uint8_t dacRegister = v.ReadPaletteRegister(colorIndex);
  v.SetDacRegister(dacRegister, color.red, color.green, color.blue);
}

void GetColor(uint8_t colorIndex, TRgb& color) {
  vga::Vga& v = vga::TheVga();
  const uint8_t dacRegister = v.ReadPaletteRegister(colorIndex);
  const vga::DacRegister d = v.ReadDacRegister(dacRegister);
  color = {d.red, d.green, d.blue};
}

void ReadPalette(TPalette16& palette) {
  for (uint8_t k = 0; k < 16; ++k) GetColor(k, palette[k]);
}

void RestoreStartPalette() {
  for (uint8_t k = 0; k < 16; ++k) SetColor(k, StartPalette[k]);
}
