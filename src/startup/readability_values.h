// The values the readability commands take on the command line. Each is
// nothing for text that is not one, so the command can say so.
#pragma once
#include <chrono>
#include <optional>
#include <string_view>
#include <vector>

#include "readability/vision_simulation.h"

// --min: a decimal contrast ratio from 1 to 21 ("4.5", "7"), nothing else.
std::optional<double> ParseContrastMinimum(std::string_view text);

// --simulate's KIND: protan, deutan, tritan or achromat.
std::optional<readability::Deficiency> ParseDeficiency(std::string_view text);

// --cvd: protan, deutan or tritan, or all three for "all".
std::optional<std::vector<readability::Deficiency>> ParseConfusionKinds(std::string_view text);

// --for: a decimal number of seconds above 0 and at most a day.
constexpr double kMostSimulatedSeconds = 86400;
std::optional<std::chrono::milliseconds> ParseSeconds(std::string_view text);
