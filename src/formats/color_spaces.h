// The colour spaces of iTerm2's colour files, converted to sRGB.
#pragma once
#include "formats/format.h"

namespace formats {

enum class ColorSpace {
  Srgb,
  // Apple's Generic RGB (NSCalibratedRGBColorSpace): the P22 phosphors of
  // Apple RGB, D65 white, gamma 1.8. iTerm2 means it by "Calibrated" and by
  // a colour without a Color Space key.
  Calibrated,
  // Display P3: DCI-P3 primaries, D65 white, the sRGB curve.
  DisplayP3,
};

// Colours outside sRGB are clipped to its gamut, channel by channel.
color::Rgb ToSrgb(ColorSpace space, const color::Rgb& rgb);

}  // namespace formats
