// 1,000 theme files of mixed formats made from the themes Debian ships
// (foot-themes, tilix-common): each a copy of one of them with its colours
// turned a little, so that no two are the same, written in the formats in
// turn. Removed with the fixture.
#pragma once
#include <dirent.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "dos/host_files.h"
#include "formats/format_table.h"

namespace bench_support {

class DebianThemeFixture {
 public:
  static constexpr int kFiles = 1000;

  DebianThemeFixture() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kelvaro-themes-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    const std::vector<color::Theme> sources = DebianThemes();
    if (sources.empty()) return;
    for (int i = 0; i < kFiles; ++i) {
      color::Theme theme = sources[static_cast<size_t>(i) % sources.size()];
      const unsigned round = static_cast<unsigned>(i / static_cast<int>(sources.size()) + 1);
      for (size_t n = 0; n < 16; ++n) {
        if (!theme.colors[n]) continue;
        color::Rgb& c = *theme.colors[n];
        c.red = (color::ToBits(c.red, 8) ^ (round & 0xFF)) / 255.0;
        c.blue = (color::ToBits(c.blue, 8) ^ ((static_cast<unsigned>(i) * 7 + n) & 0x0F)) / 255.0;
      }
      const formats::Format* format = formats::FindFormat(kFormats[static_cast<size_t>(i) % std::size(kFormats)]);
      const formats::WriteResult written = formats::WriteTheme(*format, theme);
      if (!written.Written()) continue;
      const std::string name = "theme-" + std::to_string(i) + "." + std::string(format->name);
      std::ofstream(path_ / name, std::ios::binary) << written.bytes;
      files_.push_back((path_ / name).string());
    }
  }
  ~DebianThemeFixture() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  DebianThemeFixture(const DebianThemeFixture&) = delete;
  DebianThemeFixture& operator=(const DebianThemeFixture&) = delete;

  bool Ready() const { return files_.size() == kFiles; }
  const std::vector<std::string>& Files() const { return files_; }
  std::string Str() const { return path_.string(); }

 private:
  static constexpr const char* kFolders[] = {"/usr/share/foot/themes", "/usr/share/tilix/schemes"};
  // The formats the copies are written in, in turn: every one that reads
  // and writes all sixteen colours.
  static constexpr const char* kFormats[] = {"foot",   "kitty",   "alacritty", "wezterm", "windows-terminal",
                                             "iterm2", "konsole", "tilix",     "gogh",    "xresources",
                                             "gpl",    "setvtrgb"};

  static std::vector<color::Theme> DebianThemes() {
    std::vector<std::string> files;
    for (const char* folder : kFolders)
      if (DIR* dir = opendir(folder)) {
        while (const dirent* e = readdir(dir))
          if (e->d_name[0] != '.') files.push_back(std::string(folder) + "/" + e->d_name);
        closedir(dir);
      }
    std::sort(files.begin(), files.end());
    std::vector<color::Theme> themes;
    for (const std::string& file : files) {
      std::string content, error;
      if (!dos::ReadRegularFile(file, 1 << 20, &content, &error)) continue;
      const auto found = formats::DetectFormats(content, file);
      color::Theme theme;
      formats::ReadError why;
      if (found.size() == 1 && formats::ReadTheme(*found[0], content, {}, theme, why) && theme.HasAllColors())
        themes.push_back(theme);
    }
    return themes;
  }

  std::filesystem::path path_;
  std::vector<std::string> files_;
};

}  // namespace bench_support
