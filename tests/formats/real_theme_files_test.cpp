// Theme files that Debian packages ship, written by other people: every one
// is recognised and imports, and a few are checked value by value.
// scripts/ensure-deps test installs foot-themes, tilix-common, xterm and
// x11-common (rgb.txt); a test without its files says so and skips.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "formats/color_values.h"
#include "formats/format_table.h"
#include "formats/x_color_names.h"

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

const formats::XColorNames& SystemColorNames() {
  static const formats::XColorNames names(Slurp("/usr/share/X11/rgb.txt"));
  return names;
}

formats::ReadOptions WithRgbTxt() {
  formats::ReadOptions options;
  options.lookUpColorName = [](std::string_view name, color::Rgb& rgb) { return SystemColorNames().LookUp(name, rgb); };
  return options;
}

// Detects the file's format, which must be `expected`, and reads it.
formats::ThemePalette Import(const fs::path& path, std::string_view expected) {
  const std::string content = Slurp(path);
  const auto found = formats::DetectFormats(content, path.filename().string());
  formats::ThemePalette palette{};
  if (found.size() != 1 || found[0]->name != expected) {
    ADD_FAILURE() << path << " is not recognised as " << expected << " (" << found.size() << " candidates)";
    return palette;
  }
  formats::ReadError error;
  EXPECT_TRUE(formats::ReadPalette(*found[0], content, WithRgbTxt(), palette, error))
      << path << ": line " << error.line << ": " << error.what;
  return palette;
}

std::string HexOf(const formats::ThemePalette& palette, int n) {
  return formats::HexDigits(palette[static_cast<std::size_t>(n)]);
}

int ImportEvery(const fs::path& folder, std::string_view format, std::string_view extension) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file() || (!extension.empty() && entry.path().extension() != extension)) continue;
    Import(entry.path(), format);
    ++count;
  }
  return count;
}

TEST(RealThemeFiles, EveryFootThemeImports) {
  const fs::path folder = "/usr/share/foot/themes";
  if (!fs::is_directory(folder)) GTEST_SKIP() << folder << " is missing: install foot-themes";
  EXPECT_GE(ImportEvery(folder, "foot", ""), 20);
  const formats::ThemePalette dracula = Import(folder / "dracula", "foot");
  EXPECT_EQ(HexOf(dracula, 0), "000000");
  EXPECT_EQ(HexOf(dracula, 1), "ff5555");
  EXPECT_EQ(HexOf(dracula, 7), "bfbfbf");
  EXPECT_EQ(HexOf(dracula, 8), "4d4d4d");
  EXPECT_EQ(HexOf(dracula, 15), "e6e6e6");
}

TEST(RealThemeFiles, EveryTilixSchemeImports) {
  const fs::path folder = "/usr/share/tilix/schemes";
  if (!fs::is_directory(folder)) GTEST_SKIP() << folder << " is missing: install tilix-common";
  EXPECT_GE(ImportEvery(folder, "tilix", ".json"), 5);
  const formats::ThemePalette tango = Import(folder / "tango.json", "tilix");
  const char* const expected[16] = {"000000", "cc0000", "4d9a05", "c3a000", "3464a3", "754f7b", "05979a", "d3d6cf",
                                    "545652", "ef2828", "89e234", "fbe84f", "729ecf", "ac7ea8", "34e2e2", "ededeb"};
  for (int n = 0; n < 16; ++n) EXPECT_EQ(HexOf(tango, n), expected[n]) << n;
}

TEST(RealThemeFiles, XtermsColourResourcesWithTheirXNames) {
  const fs::path file = "/etc/X11/app-defaults/XTerm-color";
  if (!fs::exists(file)) GTEST_SKIP() << file << " is missing: install xterm";
  if (SystemColorNames().Size() == 0) GTEST_SKIP() << "no /usr/share/X11/rgb.txt: install x11-common";
  const formats::ThemePalette xterm = Import(file, "xresources");
  EXPECT_EQ(HexOf(xterm, 0), "000000");   // black
  EXPECT_EQ(HexOf(xterm, 1), "cd0000");   // red3
  EXPECT_EQ(HexOf(xterm, 4), "0000ee");   // blue2
  EXPECT_EQ(HexOf(xterm, 7), "e5e5e5");   // gray90
  EXPECT_EQ(HexOf(xterm, 8), "7f7f7f");   // gray50
  EXPECT_EQ(HexOf(xterm, 12), "5c5cff");  // rgb:5c/5c/ff
  EXPECT_EQ(HexOf(xterm, 15), "ffffff");  // white
}

}  // namespace
