// The sixteen text colours and the only way the system reaches the VGA's
// colour registers.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "color/rgb.h"

namespace vga {
class Vga;
}

// Sixteen colours in attribute order; the in-memory form is the file form.
using TPalette16 = std::array<TRgb, 16>;
static_assert(sizeof(TPalette16) == 48);

extern const std::array<std::string, 16> ColorNames;

// Colour index -> palette register -> DAC register, read afresh each call.
void SetColor(vga::Vga& vga, uint8_t colorIndex, TRgb color);
void GetColor(const vga::Vga& vga, uint8_t colorIndex, TRgb& color);
void ReadPalette(const vga::Vga& vga, TPalette16& palette);
