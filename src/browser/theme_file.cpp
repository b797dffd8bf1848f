#include "browser/theme_file.h"

#include <mutex>
#include <optional>
#include <string_view>

#include "dos/host_files.h"
#include "formats/format_table.h"
#include "formats/x_color_names.h"

namespace {

constexpr const char* kRgbTxt[] = {"/usr/share/X11/rgb.txt", "/etc/X11/rgb.txt"};

// X's colour names from the system's rgb.txt, read the first time a file
// uses one, once for every thread.
const formats::XColorNames& SystemColorNames() {
  static std::once_flag once;
  static std::optional<formats::XColorNames> names;
  std::call_once(once, [] {
    std::string text, ignored;
    for (const char* path : kRgbTxt)
      if (dos::ReadRegularFile(path, kMaxThemeFileBytes, &text, &ignored)) break;
    names.emplace(text);
  });
  return *names;
}

formats::ReadOptions Options() {
  formats::ReadOptions options;
  options.lookUpColorName = [](std::string_view name, color::Rgb& rgb) { return SystemColorNames().LookUp(name, rgb); };
  return options;
}

bool ReadAs(const formats::Format& format, std::string_view content, color::Theme& theme) {
  formats::ReadError ignored;
  return formats::ReadTheme(format, content, Options(), theme, ignored);
}

}  // namespace

TThemeFile ReadThemeFile(const std::string& hostPath) {
  TThemeFile file;
  std::string content, error;
  if (!dos::ReadRegularFile(hostPath, kMaxThemeFileBytes, &content, &error)) {
    // A FIFO, a device or a huge file in a theme folder is no theme; a
    // file that cannot be opened or read may well be one.
    if (error == dos::kNotARegularFile || error == dos::kTooLarge) return file;
    file.status = TThemeFile::Status::Unreadable;
    file.problem = error;
    return file;
  }
  // Where the content fits several formats equally, the first that reads it.
  for (const formats::Format* format : formats::DetectFormats(content, hostPath)) {
    if (!ReadAs(*format, content, file.theme)) continue;
    file.status = TThemeFile::Status::Theme;
    file.format = std::string(format->name);
    return file;
  }
  return file;
}
