// 1,000 theme files of mixed formats made from the themes Debian ships
// (foot-themes, tilix-common): each a copy of one of them with its colours
// turned a little, so that no two are the same, written in the formats in
// turn. Removed with the fixture. The browser's benchmark and --check's
// use the same files.
#pragma once
#include <dirent.h>
#include <stdlib.h>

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
  static constexpr size_t kFiles = 1000;

  DebianThemeFixture() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kelvaro-themes-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    const std::vector<color::Theme> sources = DebianThemes();
    if (sources.empty()) return;
    for (int i = 0; files_.size() < kFiles; ++i) {
      color::Theme theme = sources[static_cast<size_t>(i) % sources.size()];
      // A copy differs from its source and from every other copy.
      const unsigned shift = static_cast<unsigned>(i / static_cast<int>(sources.size()) + 1);
      for (size_t n = 0; n < 16; ++n) {
        color::Rgb& c = *theme.colors[n];
        c.red = (color::ToBits(c.red, 8) ^ (shift & 0xFF)) / 255.0;
        c.blue = (color::ToBits(c.blue, 8) ^ ((static_cast<unsigned>(i) * 7 + n) & 0x0F)) / 255.0;
      }
      // Named as its file, so a list reads the same whatever the format holds.
      theme.name = "theme-" + std::to_string(i);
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
  std::string Str() const { return path_.string(); }
  const std::vector<std::string>& Files() const { return files_; }

 private:
  static constexpr const char* kFolders[] = {"/usr/share/foot/themes", "/usr/share/tilix/schemes"};
  // The formats the copies are written in, in turn.
  static constexpr const char* kFormats[] = {"foot",   "kitty",   "alacritty", "wezterm", "windows-terminal",
                                             "iterm2", "konsole", "tilix",     "gogh",    "xresources",
                                             "gpl",    "setvtrgb"};

  // Every theme of the folders that has all sixteen colours.
  static std::vector<color::Theme> DebianThemes() {
    std::vector<color::Theme> themes;
    for (const char* folder : kFolders) {
      DIR* dir = opendir(folder);
      if (!dir) continue;
      std::vector<std::string> files;
      while (const dirent* e = readdir(dir))
        if (e->d_name[0] != '.') files.push_back(std::string(folder) + "/" + e->d_name);
      closedir(dir);
      for (const std::string& file : files) {
        std::string content, error;
        if (!dos::ReadRegularFile(file, 1 << 20, &content, &error)) continue;
        const auto found = formats::DetectFormats(content, file);
        color::Theme theme;
        formats::ReadError why;
        if (found.size() == 1 && formats::ReadTheme(*found[0], content, {}, theme, why) && theme.HasAllColors())
          themes.push_back(theme);
      }
    }
    return themes;
  }

  std::filesystem::path path_;
  std::vector<std::string> files_;
};

}  // namespace bench_support
