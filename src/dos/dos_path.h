// The text of a DOS path taken apart: optional drive, root or not, the
// components between separators. Both "\" and "/" separate.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace dos {

struct DosPath {
  int drive = -1;                       // 0 = A; -1 when the text names none (the default drive)
  bool absolute = false;                // starts at the drive's root
  std::vector<std::string> components;  // "." and ".." kept, empty ones dropped
  bool trailingSeparator = false;       // ends with a separator after a component
};

// False for text no DOS path can be: a colon other than after a leading
// drive letter, or a NUL byte.
[[nodiscard]] bool ParseDosPath(std::string_view text, DosPath& path);

inline bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace dos
