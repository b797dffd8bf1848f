// sRGB's transfer curve: colours as a file or a terminal holds them, and
// the linear light that mixing, luminance and the other spaces work on.
#pragma once
#include "color/rgb.h"

namespace readability {

// Linear-light sRGB, each channel 0..1 inside the gamut; outside it while
// a conversion is under way.
struct LinearRgb {
  double red = 0, green = 0, blue = 0;
};

// IEC 61966-2-1's curve, odd-symmetric so that a value outside the gamut
// converts back and forth without losing its sign.
double DecodeSrgb(double encoded);
double EncodeSrgb(double linear);

LinearRgb ToLinear(const color::Rgb& rgb);
// Channels outside 0..1 stay outside; ClipToGamut first where that matters.
color::Rgb FromLinear(const LinearRgb& linear);

// The 8-bit value v decoded, as DecodeSrgb(v / 255) but without the power.
double DecodeEight(int value);

// Within 0..1 on every channel, allowing the rounding a conversion leaves.
bool InGamut(const LinearRgb& linear);
LinearRgb ClipToGamut(const LinearRgb& linear);

}  // namespace readability
