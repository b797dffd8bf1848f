#include "formats/toml_document.h"

#include <string>

#include "formats/text_lines.h"

namespace formats {

std::optional<toml::table> ParseToml(std::string_view content, ReadError& error) {
  try {
    return toml::parse(content);
  } catch (const toml::parse_error& e) {
    Fail(error, static_cast<int>(e.source().begin.line), "TOML syntax error: " + std::string(e.description()));
    return std::nullopt;
  }
}

}  // namespace formats
