#include "formats/toml_document.h"

#include <string>

#include "formats/text_lines.h"
#include "formats/toml_nesting.h"

namespace formats {

namespace {

// Far deeper than any theme or terminal configuration, far shallower than
// what toml++'s recursion survives.
constexpr int kMaxDepth = 64;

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
  const std::string ascii = AsciiOnly(content);
  if (int line = 0; !TomlNestsWithin(ascii, kMaxDepth, line)) {
    Fail(error, line, "TOML nested more than " + std::to_string(kMaxDepth) + " levels deep");
    return std::nullopt;
  }
  try {
    return toml::parse(ascii);
  } catch (const toml::parse_error& e) {
    Fail(error, static_cast<int>(e.source().begin.line), "TOML syntax error: " + std::string(e.description()));
    return std::nullopt;
  }
}

}  // namespace formats
