// The key=value lines of an INI file and the section each is in.
#pragma once
#include <string_view>
#include <vector>

#include "formats/format.h"

namespace formats {

struct IniEntry {
  int line = 0;
  std::string_view section, key, value;
};

enum class InlineComments { Allowed, None };

// Comments start with '#' or ';' at the beginning of a line, and where the
// format allows it with '#' after a blank. False, with the line, for a
// line that is none of a section, a key=value, a comment or a blank.
[[nodiscard]] bool ReadIni(std::string_view content, InlineComments comments, std::vector<IniEntry>& entries,
                           ReadError& error);

}  // namespace formats
