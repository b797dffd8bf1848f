#include "startup/readability_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// A plain decimal: digits with at most one point, no sign, no exponent,
// no "inf" or "nan" (from_chars would take those).
std::optional<double> PlainDecimal(std::string_view text) {
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos) return std::nullopt;
  if (text.find_first_of("0123456789") == std::string_view::npos) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> ParseContrastMinimum(std::string_view text) {
  const std::optional<double> value = PlainDecimal(text);
  if (!value || !(*value >= 1 && *value <= 21)) return std::nullopt;
  return value;
}

std::optional<readability::Deficiency> ParseDeficiency(std::string_view text) {
  using readability::Deficiency;
  if (text == "protan") return Deficiency::Protan;
  if (text == "deutan") return Deficiency::Deutan;
  if (text == "tritan") return Deficiency::Tritan;
  if (text == "achromat") return Deficiency::Achromat;
  return std::nullopt;
}

std::optional<std::vector<readability::Deficiency>> ParseConfusionKinds(std::string_view text) {
  using readability::Deficiency;
  if (text == "all") return std::vector{Deficiency::Protan, Deficiency::Deutan, Deficiency::Tritan};
  const std::optional<Deficiency> one = ParseDeficiency(text);
  // Without colour there are no pairs to lose: every colour is a gray.
  if (!one || *one == Deficiency::Achromat) return std::nullopt;
  return std::vector{*one};
}

std::optional<std::chrono::milliseconds> ParseSeconds(std::string_view text) {
  const std::optional<double> value = PlainDecimal(text);
  if (!value || !(*value > 0 && *value <= kMostSimulatedSeconds)) return std::nullopt;
  // A time too short to count in milliseconds is still a time.
  return std::chrono::milliseconds(std::max<long long>(1, std::llround(*value * 1000)));
}
