// The one colour vocabulary of the program: a colour as the VGA holds it,
// six bits a channel, and a colour at the precision its source held; one
// conversion each way between them and between channel widths.
#pragma once
#include <cstdint>

// Six bits a channel, the form of a DAC register and of a palette file's
// three bytes.
struct TRgb {
  uint8_t red = 0, green = 0, blue = 0;
  friend bool operator==(const TRgb&, const TRgb&) = default;
};
static_assert(sizeof(TRgb) == 3);

namespace color {

// Each channel 0..1, so an 8-bit value v is exactly v / 255 and reads back
// as v, and a 16-bit reply keeps its 16 bits.
struct Rgb {
  double red = 0, green = 0, blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A 6-bit intensity as the 8-bit value a terminal takes.
constexpr uint8_t SixToEight(uint8_t v) { return static_cast<uint8_t>(((v & 63) * 255 + 31) / 63); }
// An 8-bit intensity as the nearest 6-bit value.
constexpr uint8_t EightToSix(uint8_t v) { return static_cast<uint8_t>((v * 63 + 127) / 255); }

// value / (2^bits - 1).
constexpr Rgb FromChannels(unsigned red, unsigned green, unsigned blue, int bits) {
  const double max = static_cast<double>((1u << bits) - 1);
  return {red / max, green / max, blue / max};
}
// The nearest value of `bits` bits, halves rounded up, so 8 bits to 6 is
// EightToSix and back is SixToEight. Inline: the renderer takes the 8-bit
// form of every colour on each frame.
constexpr unsigned ToBits(double channel, int bits) {
  const double max = static_cast<double>((1u << bits) - 1);
  if (!(channel > 0)) return 0;  // also NaN
  if (channel >= 1) return static_cast<unsigned>(max);
  return static_cast<unsigned>(channel * max + 0.5);  // positive: truncation is the floor
}
constexpr uint8_t ToEight(double channel) { return static_cast<uint8_t>(ToBits(channel, 8)); }

// The 6-bit colour as the 8-bit one the editor sends for it.
Rgb FromSix(const TRgb& six);
// The nearest 6-bit colour.
TRgb ToSix(const Rgb& rgb);

}  // namespace color
