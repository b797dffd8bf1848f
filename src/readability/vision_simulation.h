// How a colour looks to a viewer with a colour-vision deficiency: the
// three dichromacies by Machado, Oliveira and Fernandes (2009) at full
// severity, and total colour blindness as luminance alone.
#pragma once
#include "color/rgb.h"
#include "readability/srgb.h"

namespace readability {

enum class Deficiency {
  Protan,    // no long-wavelength cones: red and green confused, red dark
  Deutan,    // no medium-wavelength cones: red and green confused
  Tritan,    // no short-wavelength cones: blue and green, yellow and pink
  Achromat,  // no colour at all
};

// In the gamut: what the model puts outside is clipped to it.
LinearRgb Simulate(const LinearRgb& linear, Deficiency deficiency);
color::Rgb Simulate(const color::Rgb& rgb, Deficiency deficiency);

}  // namespace readability
