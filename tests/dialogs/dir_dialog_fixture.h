// DOS drives over temporary folders for the directory tree and dialog
// tests: a folder for each of A: to E:, of which a test puts the ones it
// wants into the drive table, and the connectors the tree draws with.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/dos.h"
#include "support/temp_dir.h"

namespace dir_dialog_test {

// Connectors as the tree shows them (code page 437).
inline const std::string kPath = "\xC0\xC4\xC2";    // └─┬
inline const std::string kFirst = "\xC0\xC2\xC4";   // └┬─
inline const std::string kMiddle = " \xC3\xC4";     //  ├─
inline const std::string kLast = " \xC0\xC4";       //  └─
inline const std::string kClosed = "\xC0\xC4\xC4";  // └──

struct Line {
  std::string display;
  std::string path;
  bool operator==(const Line&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Line& line) {
  return out << '"' << line.display << "\" -> \"" << line.path << '"';
}

class DosDrives {
 public:
  DosDrives() = default;
  DosDrives(const DosDrives&) = delete;
  DosDrives& operator=(const DosDrives&) = delete;

  // Puts the letters (from "ABCDE") into the drive table over their folders
  // and configures the DOS; the default drive and its directory are where
  // the host folder startHostDir lies.
  void Boot(const std::string& letters, const std::string& startHostDir) {
    std::string setting;
    for (char letter : letters) {
      if (!setting.empty()) setting += ';';
      setting += std::string(1, letter) + "=" + Folder(letter).Str();
    }
    std::string error;
    ASSERT_TRUE(dos.Configure(setting, startHostDir, &error)) << error;
  }

  const testing_support::TempDir& Folder(char letter) const { return folders[letter - 'A']; }

  // The default drive's letter and its current directory from the root ("" at the root).
  char DefaultDrive() const { return static_cast<char>('A' + dos.GetDefaultDrive()); }
  std::string CurrentDir(char letter) const {
    std::string path;
    EXPECT_EQ(dos.GetCurrentDirectory(letter - 'A' + 1, path), dos::errNone) << letter;
    return path;
  }

  testing_support::TempDir folders[5];
  dos::Dos dos;
};

}  // namespace dir_dialog_test
