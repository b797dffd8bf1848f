#include "formats/json_document.h"

#include <string>

#include "formats/text_lines.h"

namespace formats {

std::optional<nlohmann::json> ParseJson(std::string_view content, bool allowComments, ReadError& error) {
  // parse_error derives from exception, so its handler must come first; otherwise the general one
  // would catch it and lose the position.
  try {
    return nlohmann::json::parse(content.begin(), content.end(), nullptr, true, allowComments);
  } catch (const nlohmann::json::parse_error& e) {
    std::string what = e.what();
    // "[json.exception.parse_error.101] parse error at line 3, column 1: ..." -> the words after the place.
    if (const std::size_t colon = what.find(": "); colon != std::string::npos) what = what.substr(colon + 2);
    // The parser counts bytes from 1 while LineAt is given an offset from 0. A count of 0 stays 0
    // instead of wrapping around.
    Fail(error, LineAt(content, e.byte > 0 ? e.byte - 1 : 0), "JSON syntax error: " + what);
    return std::nullopt;
  } catch (const nlohmann::json::exception& e) {
    // A number too large for any type, and the like.
    std::string what = e.what();
    if (const std::size_t bracket = what.find("] "); bracket != std::string::npos) what = what.substr(bracket + 2);
    Fail(error, 0, "JSON: " + what);
    return std::nullopt;
  }
}

std::optional<std::string> StringAt(const nlohmann::json& object, const char* key) {
  if (!object.is_object()) return std::nullopt;
  const auto found = object.find(key);
  // The type is checked before get, which throws when the value is not a string.
  if (found == object.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

}  // namespace formats
