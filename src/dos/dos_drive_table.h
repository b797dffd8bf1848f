// The drive table setting (KELVARO_DRIVES): "C=/srv/pal;D=/tmp", a letter,
// "=" and an absolute host folder per item, items separated by ";".
#pragma once
#include <string>
#include <vector>

namespace dos {

struct DriveSetting {
  int drive = 0;  // 0 = A
  std::string folder;
};

// Letters may be lower case; empty items (a trailing ";") are skipped. False
// with *error set for an item without a single letter before "=", a folder
// that is empty or not absolute, a letter given twice, or no drive at all.
// Whether the folders exist is for the caller to check.
[[nodiscard]] bool ParseDrivesSetting(const std::string& setting, std::vector<DriveSetting>& drives,
                                      std::string& error);

}  // namespace dos
