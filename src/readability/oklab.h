// Björn Ottosson's OKLab (2020) and its polar form OKLCH: a space where a
// step of lightness looks the same size anywhere and a hue stays the hue
// it looks, so that a colour can be made lighter and still be itself.
#pragma once
#include "readability/srgb.h"

namespace readability {

struct Oklab {
  double lightness = 0;  // 0 black .. 1 white
  double a = 0, b = 0;   // green-red, blue-yellow
};

struct Oklch {
  double lightness = 0;
  double chroma = 0;
  double hue = 0;  // degrees, 0 <= hue < 360; meaningless where chroma is 0
};

Oklab LinearToOklab(const LinearRgb& linear);
LinearRgb OklabToLinear(const Oklab& lab);

Oklch ToOklch(const Oklab& lab);
Oklab ToOklab(const Oklch& lch);

// How far apart two hues are, the short way round: 0..180 degrees.
double HueDistance(double first, double second);

// The chroma nearest below `chroma`, or itself, that the hue has inside the
// sRGB gamut at that lightness; 0 where none does.
double GamutChroma(double lightness, double hue, double chroma);

}  // namespace readability
