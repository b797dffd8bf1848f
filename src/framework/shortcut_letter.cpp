/*
 * Returns the character after the first tilde in upper case, or 0 without one.
 */
#include "framework/shortcut_letter.h"

#include <cctype>

char ShortcutLetter(std::string_view text) {
  const auto tilde = text.find('~');
  if (tilde == std::string_view::npos || tilde + 1 >= text.size() || text[tilde + 1] == '~') return 0;
  // toupper must not get a negative char, hence the unsigned cast.
  return static_cast<char>(std::toupper(static_cast<unsigned char>(text[tilde + 1])));
}
