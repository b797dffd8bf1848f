// What the terminal driver asks to learn the RGB a colour number shows as.
// The emulated VGA answers it: colour number -> palette register -> DAC.
#pragma once
#include <cstdint>

namespace term {

struct Rgb8 {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

class ColorResolver {
 public:
  virtual ~ColorResolver() = default;
  // vgaColor is a text attribute colour, 0..15 (VGA bit order: 1 blue, 4 red).
  virtual Rgb8 Resolve(int vgaColor) const = 0;
};

// VGA colour k and the terminal's ANSI index differ by swapping bits 0 and 2.
constexpr int VgaToAnsi(int k) { return (k & 0x0A) | ((k & 1) << 2) | ((k >> 2) & 1); }
constexpr int AnsiToVga(int i) { return VgaToAnsi(i); }

// A 6-bit DAC intensity as the 8-bit value a terminal takes.
constexpr uint8_t SixToEight(uint8_t v) { return static_cast<uint8_t>(((v & 63) * 255 + 31) / 63); }
// An 8-bit terminal intensity as the nearest 6-bit DAC value.
constexpr uint8_t EightToSix(uint8_t v) { return static_cast<uint8_t>((v * 63 + 127) / 255); }

}  // namespace term
