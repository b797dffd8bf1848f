/*
 * Turns a colour into what a viewer with the given deficiency sees. The work is done in linear
 * light: the overload for encoded colours decodes, calls the linear one and encodes the result.
 */
#include "readability/vision_simulation.h"

#include "readability/contrast.h"

namespace readability {

namespace {

using Matrix = double[3][3];

// Machado et al.'s matrices for severity 1.0, on linear RGB.
constexpr Matrix kProtan = {
    {0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}};
constexpr Matrix kDeutan = {
    {0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}};
constexpr Matrix kTritan = {
    {1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}};

// Each row of the three matrices sums to 1 within rounding, so grays come through unchanged. Pure
// red through kProtan gives about (0.152, 0.115, -0.004), and the caller's clip lifts the negative
// blue to 0.
LinearRgb Apply(const Matrix& m, const LinearRgb& c) {
  return {m[0][0] * c.red + m[0][1] * c.green + m[0][2] * c.blue,
          m[1][0] * c.red + m[1][1] * c.green + m[1][2] * c.blue,
          m[2][0] * c.red + m[2][1] * c.green + m[2][2] * c.blue};
}

}  // namespace

LinearRgb Simulate(const LinearRgb& linear, Deficiency deficiency) {
  switch (deficiency) {
    case Deficiency::Protan: return ClipToGamut(Apply(kProtan, linear));
    case Deficiency::Deutan: return ClipToGamut(Apply(kDeutan, linear));
    case Deficiency::Tritan: return ClipToGamut(Apply(kTritan, linear));
    case Deficiency::Achromat: {
      // Clipped before weighing, so y stays within 0..1 and the gray made from it needs no clip of
      // its own.
      const double y = RelativeLuminance(ClipToGamut(linear));
      return {y, y, y};
    }
  }
  // Reached only by a value that is none of the enumerators; the colour then comes back as given,
  // unclipped.
  return linear;
}

color::Rgb Simulate(const color::Rgb& rgb, Deficiency deficiency) {
  return FromLinear(Simulate(ToLinear(rgb), deficiency));
}

}  // namespace readability
