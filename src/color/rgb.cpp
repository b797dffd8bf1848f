/*
 * Converts colours channel by channel: a six-bit 63 becomes 255 and then 1.0, which ToSix returns
 * to 63.
 */
#include "color/rgb.h"

namespace color {

Rgb FromSix(const TRgb& six) {
  return FromChannels(SixToEight(six.red), SixToEight(six.green), SixToEight(six.blue), 8);
}

TRgb ToSix(const Rgb& rgb) {
  return {static_cast<uint8_t>(ToBits(rgb.red, 6)), static_cast<uint8_t>(ToBits(rgb.green, 6)),
          static_cast<uint8_t>(ToBits(rgb.blue, 6))};
}

}  // namespace color
