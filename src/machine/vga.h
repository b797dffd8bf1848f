// The emulated VGA: 16 attribute palette registers and 256 DAC registers,
// and the four video BIOS operations that act on them.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "color/rgb.h"
#include "terminal/color_resolver.h"

namespace vga {

class Vga : public term::ColorResolver {
 public:
  // Standard text-mode registers: palette 0..5, 20, 7, 56..63 and the
  // 64-colour EGA-compatible DAC table.
  Vga();

  // Video BIOS, interrupt 10h.
  uint8_t ReadPaletteRegister(uint8_t reg) const;                               // AX=1007h
  void SetDacRegister(uint16_t reg, uint8_t red, uint8_t green, uint8_t blue);  // AX=1010h
  TRgb ReadDacRegister(uint16_t reg) const;                                     // AX=1015h
  uint8_t RefreshControl(uint8_t al, uint8_t bl) const;                         // AH=12h

  // Not BIOS: how tests and the start-up set the machine up.
  void SetPaletteRegister(uint8_t reg, uint8_t value);
  void SetPresent(bool present) { present_ = present; }
  // A register set from a colour of more than six bits keeps that colour
  // beside its 6-bit form, valid while the register holds that form, and
  // shows it: a theme loaded with 8 bits stays exact until it is changed.
  void SetDacRegisterExact(uint16_t reg, const color::Rgb& exact);
  // Gives the register an exact colour (or none) without writing it: ignored
  // unless the register holds the colour's six bits.
  void KeepExact(uint16_t reg, const std::optional<color::Rgb>& exact);
  // The exact colour of the register, while it is valid.
  std::optional<color::Rgb> ExactDacRegister(uint16_t reg) const { return exact_[reg & 0xFF]; }
  int DacWriteCount() const { return dacWrites_; }
  // Sees every set-DAC call with its values as passed, before masking.
  using DacWriteObserver = std::function<void(uint16_t reg, uint8_t red, uint8_t green, uint8_t blue)>;
  void SetDacWriteObserver(DacWriteObserver observer) { observer_ = std::move(observer); }

  // The RGB a text colour shows as, through its palette register: the
  // register's exact colour while it is valid, its six bits otherwise.
  color::Rgb Resolve(int vgaColor) const override;

  // Beyond the VGA: the terminal's dynamic colours (default foreground,
  // background, cursor, selection) as a theme loaded in the run sets them,
  // shown with the palette; none (as at the start) leaves the terminal's own.
  void SetSpecial(color::Special s, std::optional<color::Rgb> rgb) { specials_[static_cast<size_t>(s)] = rgb; }
  std::optional<color::Rgb> ResolveSpecial(color::Special s) const override {
    return specials_[static_cast<size_t>(s)];
  }
  // Every dynamic colour back to the terminal's own.
  void ClearSpecials() { specials_.fill(std::nullopt); }

 private:
  std::array<uint8_t, 16> palette_{};
  std::array<TRgb, 256> dac_{};
  std::array<std::optional<color::Rgb>, 256> exact_{};
  std::array<std::optional<color::Rgb>, color::kSpecialCount> specials_{};
  bool present_ = true;
  int dacWrites_ = 0;
  DacWriteObserver observer_;
};

}  // namespace vga
