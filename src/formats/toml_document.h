// TOML through toml++, with its errors as a line and words.
#pragma once
#include <optional>
#include <string_view>

#include <toml++/toml.h>

#include "formats/format.h"

namespace formats {

[[nodiscard]] std::optional<toml::table> ParseToml(std::string_view content, ReadError& error);

}  // namespace formats
