// Upper case for ASCII letters only: DOS names, shortcut keys and typed
// prefixes compare this way whatever the locale says of other bytes.
#pragma once

namespace term {

constexpr char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace term
