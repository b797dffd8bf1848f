// JSON through nlohmann-json, with its errors as a line and words.
#pragma once
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "formats/format.h"

namespace formats {

// Comments (// and /* */) are taken where the format's own program allows them.
[[nodiscard]] std::optional<nlohmann::json> ParseJson(std::string_view content, bool allowComments, ReadError& error);

// The string at object[key]; empty when it is missing or no string.
std::optional<std::string> StringAt(const nlohmann::json& object, const char* key);

}  // namespace formats
