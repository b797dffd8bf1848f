/*
 * Converts between encoded sRGB and linear light, and tests or clips linear colours against the
 * 0..1 gamut. The two curve functions do the work for whole colours; 8-bit values take a table
 * filled from the same decoder, so both ways agree.
 */
#include "readability/srgb.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace readability {

namespace {

// What converting through OKLab and back leaves (its published matrices
// carry ten digits), far below the 0.0003 of the darkest 8-bit step.
constexpr double kGamutSlack = 1e-6;

// std::clamp would hand a NaN back unchanged, so it becomes 0 first.
double Clip01(double v) { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); }

std::array<double, 256> EightBitTable() {
  std::array<double, 256> table{};
  for (int v = 0; v < 256; ++v) table[static_cast<std::size_t>(v)] = DecodeSrgb(v / 255.0);
  return table;
}

}  // namespace

double DecodeSrgb(double encoded) {
  // The curve runs on the magnitude and the sign is put back after: std::pow of a negative base
  // with a fractional exponent gives NaN.
  const double magnitude = std::fabs(encoded);
  const double linear = magnitude <= 0.04045 ? magnitude / 12.92 : std::pow((magnitude + 0.055) / 1.055, 2.4);
  return std::copysign(linear, encoded);
}

double EncodeSrgb(double linear) {
  const double magnitude = std::fabs(linear);
  const double encoded = magnitude <= 0.0031308 ? magnitude * 12.92 : 1.055 * std::pow(magnitude, 1 / 2.4) - 0.055;
  return std::copysign(encoded, linear);
}

LinearRgb ToLinear(const color::Rgb& rgb) { return {DecodeSrgb(rgb.red), DecodeSrgb(rgb.green), DecodeSrgb(rgb.blue)}; }

color::Rgb FromLinear(const LinearRgb& linear) {
  return {EncodeSrgb(linear.red), EncodeSrgb(linear.green), EncodeSrgb(linear.blue)};
}

double DecodeEight(int value) {
  // Filled on the first call and kept; the clamp below keeps an out-of-range value from indexing
  // past the table.
  static const std::array<double, 256> table = EightBitTable();
  return table[static_cast<std::size_t>(std::clamp(value, 0, 255))];
}

bool InGamut(const LinearRgb& linear) {
  // The range test is negated as a whole so that a NaN channel, which fails every comparison,
  // counts as outside.
  for (const double v : {linear.red, linear.green, linear.blue})
    if (!(v >= -kGamutSlack && v <= 1 + kGamutSlack)) return false;
  return true;
}

LinearRgb ClipToGamut(const LinearRgb& linear) {
  return {Clip01(linear.red), Clip01(linear.green), Clip01(linear.blue)};
}

}  // namespace readability
