#include "machine/vga.h"

namespace vga {

namespace {
constexpr uint8_t kStandardPalette[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
}  // namespace

Vga::Vga() {
  for (int i = 0; i < 16; ++i) palette_[i] = kStandardPalette[i];
  // The DAC's first 64 registers hold the EGA colours: each of the six
  // palette bits r g b R G B adds 21 (secondary) or 42 (primary).
  for (int i = 0; i < 64; ++i) {
    auto level = [i](int primaryBit, int secondaryBit) {
      return static_cast<uint8_t>(((i >> primaryBit) & 1) * 42 + ((i >> secondaryBit) & 1) * 21);
    };
    dac_[i] = {level(2, 5), level(1, 4), level(0, 3)};
  }
}

uint8_t Vga::ReadPaletteRegister(uint8_t reg) const { return palette_[reg & 15]; }

void Vga::SetDacRegister(uint16_t reg, uint8_t red, uint8_t green, uint8_t blue) {
  if (observer_) observer_(reg, red, green, blue);
  // The DAC keeps the low six bits of each intensity, as the hardware does.
  const TRgb six = {static_cast<uint8_t>(red & 63), static_cast<uint8_t>(green & 63), static_cast<uint8_t>(blue & 63)};
  dac_[reg & 0xFF] = six;
  auto& exact = exact_[reg & 0xFF];
  if (exact && color::ToSix(*exact) != six) exact.reset();
  ++dacWrites_;
}

void Vga::SetDacRegisterExact(uint16_t reg, const color::Rgb& exact) {
  const TRgb six = color::ToSix(exact);
  SetDacRegister(reg, six.red, six.green, six.blue);
  exact_[reg & 0xFF] = exact;
}

void Vga::KeepExact(uint16_t reg, const std::optional<color::Rgb>& exact) {
  if (!exact || color::ToSix(*exact) == dac_[reg & 0xFF]) exact_[reg & 0xFF] = exact;
}

TRgb Vga::ReadDacRegister(uint16_t reg) const { return dac_[reg & 0xFF]; }

uint8_t Vga::RefreshControl(uint8_t al, uint8_t bl) const {
  if (present_ && bl == 0x36 && al <= 1) return 0x12;
  return al;
}

void Vga::SetPaletteRegister(uint8_t reg, uint8_t value) { palette_[reg & 15] = value; }

color::Rgb Vga::Resolve(int vgaColor) const {
  const uint8_t reg = palette_[vgaColor & 15];
  if (const auto& exact = exact_[reg]) return *exact;
  return color::FromSix(dac_[reg]);
}

}  // namespace vga
