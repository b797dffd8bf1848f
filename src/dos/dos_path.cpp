/*
 * Takes a DOS path apart as text alone, without asking the host: "c:\a\\b/" gives drive 2,
 * absolute, components a and b, and a trailing separator.
 */
#include "dos/dos_path.h"

namespace dos {

bool ParseDosPath(std::string_view text, DosPath& path) {
  path = DosPath{};
  std::size_t pos = 0;
  if (text.size() >= 2 && text[1] == ':') {
    const char letter = text[0];
    if (letter >= 'a' && letter <= 'z')
      path.drive = letter - 'a';
    else if (letter >= 'A' && letter <= 'Z')
      path.drive = letter - 'A';
    else
      return false;
    pos = 2;
  }
  if (text.find(':', pos) != std::string_view::npos) return false;
  if (text.find('\0') != std::string_view::npos) return false;
  path.absolute = pos < text.size() && IsPathSeparator(text[pos]);

  std::string current;
  for (; pos < text.size(); ++pos) {
    if (IsPathSeparator(text[pos])) {
      if (!current.empty()) path.components.push_back(std::move(current));
      // A moved-from string has unspecified content, so it is emptied before reuse.
      current.clear();
    } else {
      current += text[pos];
    }
  }
  if (!current.empty()) path.components.push_back(std::move(current));
  // The first test also keeps back() off an empty text; "C:\" alone gives false.
  path.trailingSeparator = !path.components.empty() && IsPathSeparator(text.back());
  return true;
}

}  // namespace dos
