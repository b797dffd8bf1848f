// YAML through yaml-cpp, with its errors as a line and words.
#pragma once
#include <optional>
#include <string_view>

#include <yaml-cpp/yaml.h>

#include "formats/format.h"

namespace formats {

std::optional<YAML::Node> ParseYaml(std::string_view content, ReadError& error);

// The scalar at node[key] as text; empty when it is missing or no scalar.
std::optional<std::string> ScalarAt(const YAML::Node& node, const char* key);

}  // namespace formats
