/*
 * Splits the setting at semicolons in a single pass, checking each item as it comes and stopping
 * at the first bad one with a message in error. Items accepted before that point stay in drives,
 * so its contents count only when the result is true.
 */
#include "dos/dos_drive_table.h"

#include <array>

#include "terminal/visible_text.h"

namespace dos {

bool ParseDrivesSetting(const std::string& setting, std::vector<DriveSetting>& drives, std::string& error) {
  drives.clear();
  std::array<bool, 26> seen{};
  std::size_t start = 0;
  // The last item moves start to size + 1, which ends the loop. After a trailing ";" start equals
  // size, giving one empty item that is skipped.
  while (start <= setting.size()) {
    std::size_t end = setting.find(';', start);
    if (end == std::string::npos) end = setting.size();
    const std::string item = setting.substr(start, end - start);
    start = end + 1;
    if (item.empty()) continue;

    const char letter = item[0];
    const bool isLetter = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
    if (!isLetter || item.size() < 2 || item[1] != '=') {
      error = "drive item \"" + term::VisibleText(item) + "\" is not LETTER=FOLDER";
      return false;
    }
    DriveSetting drive;
    drive.drive = (letter >= 'a') ? letter - 'a' : letter - 'A';
    drive.folder = item.substr(2);
    const std::string name = std::string(1, static_cast<char>('A' + drive.drive)) + ":";
    if (drive.folder.empty() || drive.folder[0] != '/') {
      error = "drive " + name + " needs an absolute host folder, not \"" + term::VisibleText(drive.folder) + "\"";
      return false;
    }
    // Both cases share one index, so "c=/a;C=/b" is refused here.
    if (seen[static_cast<std::size_t>(drive.drive)]) {
      error = "drive " + name + " is given twice";
      return false;
    }
    seen[static_cast<std::size_t>(drive.drive)] = true;
    drives.push_back(std::move(drive));
  }
  if (drives.empty()) {
    error = "no drive given";
    return false;
  }
  return true;
}

}  // namespace dos
