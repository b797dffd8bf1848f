#include "browser/theme_file.h"

#include <string_view>

#include "dos/host_files.h"
#include "formats/format_table.h"
#include "formats/system_read_options.h"

namespace {

bool ReadAs(const formats::Format& format, std::string_view content, color::Theme& theme) {
  formats::ReadError ignored;
  // The options are made once: each call of the look-up reads no file again.
  static const formats::ReadOptions options = formats::SystemReadOptions("");
  return formats::ReadTheme(format, content, options, theme, ignored);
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
