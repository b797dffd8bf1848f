/*
 * Picks the character after the first tilde, so "O~K~" gives K and "Cancel" gives 0.
 */
#include "framework/shortcut_letter.h"

#include "terminal/ascii_case.h"

char ShortcutLetter(std::string_view text) {
  const auto tilde = text.find('~');
  if (tilde == std::string_view::npos || tilde + 1 >= text.size() || text[tilde + 1] == '~') return 0;
  return term::AsciiUpper(text[tilde + 1]);
}
