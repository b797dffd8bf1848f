#include "formats/toml_document.h"

#include <string>

#include "formats/text_lines.h"

namespace formats {

namespace {

// toml++ 3.3 asks whether some non-ASCII characters are blanks and reaches
// an "unreachable" branch for them (undefined behaviour). A colour is
// ASCII, so each non-ASCII character is read as "x": in a comment or a name
// it changes nothing we read, anywhere else it is a syntax error either way,
// and the lines stay where they were.
std::string AsciiOnly(std::string_view content) {
  std::string out;
  out.reserve(content.size());
  for (char c : content) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80)
      out += c;
    else if (byte >= 0xC0)
      out += 'x';
  }
  return out;
}

}  // namespace

std::optional<toml::table> ParseToml(std::string_view content, ReadError& error) {
  try {
    return toml::parse(AsciiOnly(content));
  } catch (const toml::parse_error& e) {
    Fail(error, static_cast<int>(e.source().begin.line), "TOML syntax error: " + std::string(e.description()));
    return std::nullopt;
  }
}

}  // namespace formats
