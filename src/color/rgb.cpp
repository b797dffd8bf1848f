#include "color/rgb.h"

#include <cmath>

namespace color {

Rgb FromChannels(unsigned red, unsigned green, unsigned blue, int bits) {
  const double max = static_cast<double>((1u << bits) - 1);
  return {red / max, green / max, blue / max};
}

unsigned ToBits(double channel, int bits) {
  const double max = static_cast<double>((1u << bits) - 1);
  if (!(channel > 0)) return 0;  // also NaN
  if (channel >= 1) return static_cast<unsigned>(max);
  return static_cast<unsigned>(std::floor(channel * max + 0.5));
}

Rgb FromSix(const TRgb& six) {
  return FromChannels(SixToEight(six.red), SixToEight(six.green), SixToEight(six.blue), 8);
}

TRgb ToSix(const Rgb& rgb) {
  return {static_cast<uint8_t>(ToBits(rgb.red, 6)), static_cast<uint8_t>(ToBits(rgb.green, 6)),
          static_cast<uint8_t>(ToBits(rgb.blue, 6))};
}

}  // namespace color
