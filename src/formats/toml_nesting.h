// How deep a TOML document nests, measured before toml++ reads it. toml++
// walks and frees its tree by recursion, one call a level, and a table
// header or dotted key of a few hundred thousand parts ends the process
// with a stack overflow; its own limit covers inline arrays and tables only.
#pragma once
#include <string_view>

namespace formats {

// False, with the line, when some value or table may lie deeper than
// maxDepth levels. One pass over the text; where it cannot tell how deep a
// header reaches it takes the deepest it could be.
[[nodiscard]] bool TomlNestsWithin(std::string_view content, int maxDepth, int& line);

}  // namespace formats
