// How this system's theme files are read: with X's colour names from the
// system's rgb.txt, the one file outside a theme that a theme may name.
#pragma once
#include <string>

#include "formats/format.h"

namespace formats {

// The scheme, and a colour-name look-up that reads rgb.txt the first time
// a file uses a name (once for the whole process; it does not change while
// the program runs). No look-up where the system has no rgb.txt.
ReadOptions SystemReadOptions(const std::string& scheme);

}  // namespace formats
