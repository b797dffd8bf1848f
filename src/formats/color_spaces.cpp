/*
 * Converts colours of other RGB spaces to sRGB. ToSrgb clamps the channels, undoes the source's
 * transfer curve to get linear light, multiplies by a matrix and applies the sRGB curve. The
 * matrix goes from the source's linear RGB to XYZ and on to linear sRGB; both halves are derived
 * from the chromaticities in the tables. The curve must be undone first, since the matrix is only
 * right for linear values.
 */
#include "formats/color_spaces.h"

#include <algorithm>
#include <cmath>

namespace formats {

namespace {

struct Matrix {
  double m[3][3];
};

struct Primaries {
  double rx, ry, gx, gy, bx, by, wx, wy;
};

// All three use the same white point. A space with another white would need an adaptation step in
// ToSrgbMatrix.
constexpr Primaries kSrgb = {0.640, 0.330, 0.300, 0.600, 0.150, 0.060, 0.3127, 0.3290};
constexpr Primaries kAppleRgb = {0.625, 0.340, 0.280, 0.595, 0.155, 0.070, 0.3127, 0.3290};
constexpr Primaries kDisplayP3 = {0.680, 0.320, 0.265, 0.690, 0.150, 0.060, 0.3127, 0.3290};

Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) r.m[i][j] += a.m[i][k] * b.m[k][j];
  return r;
}

// The adjugate divided by the determinant, which must not be zero. For primaries that means three
// points not on one line.
Matrix Inverse(const Matrix& a) {
  const auto& m = a.m;
  const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                     m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                     m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  Matrix r;
  r.m[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
  r.m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
  r.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
  r.m[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det;
  r.m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
  r.m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
  r.m[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
  r.m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
  r.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
  return r;
}

// Linear RGB to XYZ, from the primaries' and the white's chromaticities:
// each primary's column scaled so that RGB 1,1,1 is the white at Y = 1.
Matrix RgbToXyz(const Primaries& p) {
  const Matrix xyz = {{{p.rx / p.ry, p.gx / p.gy, p.bx / p.by},
                       {1, 1, 1},
                       {(1 - p.rx - p.ry) / p.ry, (1 - p.gx - p.gy) / p.gy, (1 - p.bx - p.by) / p.by}}};
  const double white[3] = {p.wx / p.wy, 1, (1 - p.wx - p.wy) / p.wy};
  const Matrix inverse = Inverse(xyz);
  double s[3];
  // Solves xyz * s = white: s says how much of each primary adds up to the white.
  for (int i = 0; i < 3; ++i)
    s[i] = inverse.m[i][0] * white[0] + inverse.m[i][1] * white[1] + inverse.m[i][2] * white[2];
  Matrix r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.m[i][j] = xyz.m[i][j] * s[j];
  return r;
}

// Both spaces have sRGB's D65 white, so no chromatic adaptation is needed.
Matrix ToSrgbMatrix(const Primaries& from) { return Multiply(Inverse(RgbToXyz(kSrgb)), RgbToXyz(from)); }

// The curve is straight near zero and a power above: 0.5 decodes to about 0.214. The two
// thresholds are the same point, as 0.04045 / 12.92 is about 0.0031308.
double SrgbDecode(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }
double SrgbEncode(double v) { return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055; }

color::Rgb Convert(const Matrix& m, double r, double g, double b) {
  double out[3];
  // Clamped before encoding, while still linear: a colour outside sRGB can give a channel below 0
  // or above 1.
  for (int i = 0; i < 3; ++i) out[i] = SrgbEncode(std::clamp(m.m[i][0] * r + m.m[i][1] * g + m.m[i][2] * b, 0.0, 1.0));
  return {out[0], out[1], out[2]};
}

// NaN needs its own test, because std::clamp would hand it back unchanged.
double Clamp01(double v) { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); }

}  // namespace

color::Rgb ToSrgb(ColorSpace space, const color::Rgb& rgb) {
  const double r = Clamp01(rgb.red), g = Clamp01(rgb.green), b = Clamp01(rgb.blue);
  switch (space) {
    case ColorSpace::Srgb: return {r, g, b};
    case ColorSpace::Calibrated: {
      // Depends on constants only, so it is computed once, at the first call.
      static const Matrix m = ToSrgbMatrix(kAppleRgb);
      // A plain power without a straight part: 0.5 becomes about 0.287.
      return Convert(m, std::pow(r, 1.8), std::pow(g, 1.8), std::pow(b, 1.8));
    }
    case ColorSpace::DisplayP3: {
      static const Matrix m = ToSrgbMatrix(kDisplayP3);
      return Convert(m, SrgbDecode(r), SrgbDecode(g), SrgbDecode(b));
    }
  }
  return {r, g, b};
}

}  // namespace formats
