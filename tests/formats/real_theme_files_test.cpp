// Theme files that Debian packages ship, written by other people: every one
// is recognised and imports, goes through every other 8-bit format and
// back, and a few are checked value by value.
// scripts/ensure-deps test installs foot-themes, tilix-common, xterm and
// x11-common (rgb.txt); a test without its files says so and skips.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "formats/color_values.h"
#include "formats/format_table.h"
#include "formats/palette_samples.h"
#include "formats/x_color_names.h"

namespace {

namespace fs = std::filesystem;
using color::Special;
using formats_testing::Hex;
using formats_testing::ReadAs;
using formats_testing::SameAt;
using formats_testing::SameAtBits;

const fs::path kFootThemes = "/usr/share/foot/themes";
const fs::path kTilixSchemes = "/usr/share/tilix/schemes";

// Reads in binary so that the bytes reach the parsers unchanged. A file that cannot be opened
// gives an empty string, not an error, so callers check for the file or for what came out of it.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The function's static parses rgb.txt once, on the first call, and later lookups in these tests
// share it. Where the file is missing the text is empty; the xterm test asks for Size() == 0
// before it relies on a name.
const formats::XColorNames& SystemColorNames() {
  static const formats::XColorNames names(Slurp("/usr/share/X11/rgb.txt"));
  return names;
}

formats::ReadOptions WithRgbTxt() {
  formats::ReadOptions options;
  options.lookUpColorName = [](std::string_view name, color::Rgb& rgb) { return SystemColorNames().LookUp(name, rgb); };
  return options;
}

// Detects the content's format, which must be `expected`, and reads it.
color::Theme ImportContent(const std::string& content, const fs::path& path, std::string_view expected) {
  const auto found = formats::DetectFormats(content, path.filename().string());
  // The size is tested first, since found[0] exists only when there is a candidate. Two candidates
  // fail just as none does: a file that two formats claim counts as not recognised.
  if (found.size() != 1 || found[0]->name != expected) {
    ADD_FAILURE() << path << " is not recognised as " << expected << " (" << found.size() << " candidates)";
    // An empty theme lets the caller's loop go on to the next file; a test that compares values
    // then shows "(none)" for each.
    return {};
  }
  color::Theme theme;
  formats::ReadError error;
  // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and cannot stand in a
  // function that returns a theme.
  EXPECT_TRUE(formats::ReadTheme(*found[0], content, WithRgbTxt(), theme, error))
      << path << ": line " << error.line << ": " << error.what;
  return theme;
}

color::Theme Import(const fs::path& path, std::string_view expected) {
  return ImportContent(Slurp(path), path, expected);
}

// An absent colour becomes a text that no six hex digits can equal, so a missing value shows up as
// an ordinary mismatch and an empty optional is not dereferenced.
std::string HexOf(const std::optional<color::Rgb>& rgb) { return rgb ? formats::HexDigits(*rgb) : "(none)"; }
std::string HexOf(const color::Theme& theme, int n) { return HexOf(theme.colors[static_cast<std::size_t>(n)]); }

// Looks at the folder itself, not at its subfolders, and returns paths in whatever order the
// directory gives them. With an empty extension each regular file is taken. directory_iterator
// throws where the folder is missing, so the tests check is_directory first.
std::vector<fs::path> ThemesIn(const fs::path& folder, std::string_view extension) {
  std::vector<fs::path> paths;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file() && (extension.empty() || entry.path().extension() == extension))
      paths.push_back(entry.path());
  return paths;
}

void ExpectColours(const color::Theme& theme, const char* const (&expected)[16], const std::string& what) {
  for (int n = 0; n < 16; ++n) EXPECT_EQ(HexOf(theme, n), expected[n]) << what << ": colour " << n;
}

TEST(RealThemeFiles, EveryFootThemeImports) {
  if (!fs::is_directory(kFootThemes)) GTEST_SKIP() << kFootThemes << " is missing: install foot-themes";
  const auto paths = ThemesIn(kFootThemes, "");
  // Without a lower bound an empty folder would pass, since the loop would have nothing to check.
  EXPECT_GE(paths.size(), 20u);
  for (const fs::path& path : paths) Import(path, "foot");
}

TEST(RealThemeFiles, EveryTilixSchemeImports) {
  if (!fs::is_directory(kTilixSchemes)) GTEST_SKIP() << kTilixSchemes << " is missing: install tilix-common";
  const auto paths = ThemesIn(kTilixSchemes, ".json");
  EXPECT_GE(paths.size(), 5u);
  for (const fs::path& path : paths) Import(path, "tilix");
}

TEST(RealThemeFiles, DraculaValueByValue) {
  if (!fs::is_directory(kFootThemes)) GTEST_SKIP() << kFootThemes << " is missing: install foot-themes";
  const color::Theme dracula = Import(kFootThemes / "dracula", "foot");
  const char* const expected[16] = {"000000", "ff5555", "50fa7b", "f1fa8c", "bd93f9", "ff79c6", "8be9fd", "bfbfbf",
                                    "4d4d4d", "ff6e67", "5af78e", "f4f99d", "caa9fa", "ff92d0", "9aedfe", "e6e6e6"};
  ExpectColours(dracula, expected, "dracula");
  EXPECT_EQ(HexOf(dracula[Special::Foreground]), "f8f8f2");
  EXPECT_EQ(HexOf(dracula[Special::Background]), "282a36") << "not its colour 0";
  EXPECT_EQ(HexOf(dracula[Special::Cursor]), "f8f8f2");
  EXPECT_EQ(HexOf(dracula[Special::CursorText]), "282a36");
  // Reading has to leave a special the file lacks empty; filling in belongs to the writer, as the
  // Tango test shows.
  EXPECT_FALSE(dracula[Special::SelectionBackground]);
  // Written as kitty and read back, and as Tilix, whose name it takes.
  const color::Theme kitty = ReadAs("kitty", formats_testing::WriteAs("kitty", dracula));
  ExpectColours(kitty, expected, "through kitty");
  EXPECT_EQ(HexOf(kitty[Special::Background]), "282a36");
  EXPECT_EQ(HexOf(kitty[Special::CursorText]), "282a36");
}

TEST(RealThemeFiles, SolarizedLightValueByValueFromFootAndFromTilix) {
  if (!fs::is_directory(kFootThemes) || !fs::is_directory(kTilixSchemes))
    GTEST_SKIP() << "install foot-themes and tilix-common";
  // Each its own order: foot's colour 0 is Tilix's colour 7, and so on.
  const char* const foot[16] = {"eee8d5", "dc322f", "859900", "b58900", "268bd2", "d33682", "2aa198", "073642",
                                "cb4b16", "fdf6e3", "93a1a1", "839496", "657b83", "6c71c4", "586e75", "002b36"};
  const char* const tilix[16] = {"073642", "dc322f", "859900", "b58900", "268bd2", "d33682", "2aa198", "eee8d5",
                                 "002b36", "cb4b16", "586e75", "657b83", "839496", "6c71c4", "93a1a1", "fdf6e3"};
  const color::Theme fromFoot = Import(kFootThemes / "solarized-light", "foot");
  const color::Theme fromTilix = Import(kTilixSchemes / "solarized-light.json", "tilix");
  ExpectColours(fromFoot, foot, "foot");
  ExpectColours(fromTilix, tilix, "tilix");
  // The palettes differ in order but the default colours agree: 657b83 is foot's colour 12 and
  // Tilix's colour 11, fdf6e3 is foot's colour 9 and Tilix's colour 15. No fixed index would give
  // the right answer for both files.
  for (const color::Theme* theme : {&fromFoot, &fromTilix}) {
    EXPECT_EQ(HexOf((*theme)[Special::Foreground]), "657b83");
    EXPECT_EQ(HexOf((*theme)[Special::Background]), "fdf6e3") << "a light theme stays light";
  }
  EXPECT_EQ(HexOf(fromFoot[Special::Cursor]), "586e75");
  EXPECT_EQ(HexOf(fromFoot[Special::CursorText]), "fdf6e3");
  EXPECT_FALSE(fromTilix[Special::Cursor]) << "the scheme has no cursor colour";
  EXPECT_EQ(fromTilix.name, "Solarized Light");
  // foot to foot keeps the default colours, not colours 7 and 0.
  const color::Theme again = ReadAs("foot", formats_testing::WriteAs("foot", fromFoot));
  // Colours 7 and 0 of the foot file are 073642 and eee8d5, so a writer or reader that fell back
  // on them would fail both checks.
  EXPECT_EQ(HexOf(again[Special::Foreground]), "657b83");
  EXPECT_EQ(HexOf(again[Special::Background]), "fdf6e3");
  // Tilix to kitty, the conversion that made it dark.
  const color::Theme kitty = ReadAs("kitty", formats_testing::WriteAs("kitty", fromTilix));
  EXPECT_EQ(HexOf(kitty[Special::Background]), "fdf6e3");
  EXPECT_EQ(kitty.name, "Solarized Light");
}

TEST(RealThemeFiles, TangoValueByValue) {
  if (!fs::is_directory(kTilixSchemes)) GTEST_SKIP() << kTilixSchemes << " is missing: install tilix-common";
  const color::Theme tango = Import(kTilixSchemes / "tango.json", "tilix");
  const char* const expected[16] = {"000000", "cc0000", "4d9a05", "c3a000", "3464a3", "754f7b", "05979a", "d3d6cf",
                                    "545652", "ef2828", "89e234", "fbe84f", "729ecf", "ac7ea8", "34e2e2", "ededeb"};
  ExpectColours(tango, expected, "tango");
  EXPECT_EQ(tango.name, "Tango");
  // use-theme-colors: the desktop's colours, none of the scheme's own.
  for (const Special s : color::kAllSpecials) EXPECT_FALSE(tango[s]) << static_cast<int>(s);
  // Into a format that needs a foreground and a background they are filled in, and said so.
  const formats::WriteResult written = formats::WriteTheme(*formats::FindFormat("windows-terminal"), tango);
  ASSERT_TRUE(written.Written()) << written.missing;
  // Has to be an ASSERT, which leaves the test: the next two lines index the vector.
  ASSERT_EQ(written.filled.size(), 2u);
  EXPECT_EQ(written.filled[0], "foreground from colour 7");
  EXPECT_EQ(written.filled[1], "background from colour 0");
  const color::Theme back = ReadAs("windows-terminal", written.bytes);
  EXPECT_EQ(HexOf(back[Special::Foreground]), "d3d6cf");
  EXPECT_EQ(HexOf(back[Special::Background]), "000000");
  EXPECT_EQ(back.name, "Tango");
}

// Every theme through every other format that holds 8 bits, and back into
// its own: the sixteen colours, and its foreground, background and cursor
// wherever the other format holds them, come back unchanged.
TEST(RealThemeFiles, EveryFootAndTilixThemeThroughEveryEightBitFormatAndBack) {
  // Each path goes with the name of its own format, to which the theme returns at the end. One
  // package is enough: a missing folder merely adds no files.
  std::vector<std::pair<fs::path, const char*>> files;
  if (fs::is_directory(kFootThemes))
    for (const fs::path& path : ThemesIn(kFootThemes, "")) files.emplace_back(path, "foot");
  if (fs::is_directory(kTilixSchemes))
    for (const fs::path& path : ThemesIn(kTilixSchemes, ".json")) files.emplace_back(path, "tilix");
  if (files.empty()) GTEST_SKIP() << "install foot-themes and tilix-common";
  int checked = 0;
  for (const auto& [path, own] : files) {
    const color::Theme original = Import(path, own);
    for (const formats::Format* other : formats::AllFormats()) {
      // A format must both read and write to make the trip. pal is left out for its 6 bits a
      // channel, which would round the values, and the theme's own format because it would be no
      // detour.
      if (!other->read || !other->write || other->name == "pal" || other->name == own) continue;
      const formats::WriteResult there = formats::WriteTheme(*other, original);
      ASSERT_TRUE(there.Written()) << path << " -> " << other->name << ": " << there.missing;
      const color::Theme read = ReadAs(other->name.data(), there.bytes);
      // Writes what came out of the other format, not the original, so whatever was lost on the
      // way out is still lost here.
      const formats::WriteResult home = formats::WriteTheme(*formats::FindFormat(own), read);
      ASSERT_TRUE(home.Written()) << path << " -> " << other->name << " -> " << own << ": " << home.missing;
      const color::Theme back = ReadAs(own, home.bytes);
      EXPECT_TRUE(SameAtBits(original, back, 8)) << path << " through " << other->name;
      for (const Special s : {Special::Foreground, Special::Background, Special::Cursor}) {
        // Skips what cannot be compared. A special the original lacks may come back filled in:
        // Tango has no foreground, yet windows-terminal gives it colour 7. A special the other
        // format does not hold is gone by the time `read` exists.
        if (!original[s] || !(other->holds.specials & formats::Bit(s))) continue;
        EXPECT_TRUE(SameAt(back[s], original[s], 8))
            << path << " through " << other->name << ": special " << static_cast<int>(s) << " is " << Hex(back[s], 8)
            << ", not " << Hex(original[s], 8);
      }
      ++checked;
    }
  }
  // Fails if the filter above ever leaves out every format, when the loops would pass with nothing
  // compared.
  EXPECT_GT(checked, 0);
}

TEST(RealThemeFiles, XtermsColourResourcesWithTheirXNames) {
  const fs::path file = "/etc/X11/app-defaults/XTerm-color";
  if (!fs::exists(file)) GTEST_SKIP() << file << " is missing: install xterm";
  if (SystemColorNames().Size() == 0) GTEST_SKIP() << "no /usr/share/X11/rgb.txt: install x11-common";
  const std::string content = Slurp(file);
  // Xt reads app-defaults following #include itself; the preprocessor xrdb
  // runs is not here to.
  color::Theme refused;
  formats::ReadError error;
  EXPECT_FALSE(formats::ReadTheme(*formats::FindFormat("xresources"), content, WithRgbTxt(), refused, error));
  EXPECT_NE(error.what.find("#include \"XTerm\" is not followed"), std::string::npos) << error.what;
  // The colours, with the directives taken out as Xt would skip them.
  std::string resources;
  // Walks line by line. find gives npos when the last line has no newline, and min turns that into
  // the size, so `at` becomes size + 1 and the loop ends. With a final newline `at` becomes the
  // size itself, and no empty line is added.
  for (std::size_t at = 0; at < content.size();) {
    const std::size_t end = std::min(content.find('\n', at), content.size());
    const std::string line = content.substr(at, end - at);
    // rfind with position 0 matches at the start of the line alone. "#if" also takes #ifdef and
    // #ifndef; as the directives go and the lines between them stay, those lines count
    // unconditionally.
    if (line.rfind("#include", 0) != 0 && line.rfind("#if", 0) != 0 && line.rfind("#endif", 0) != 0)
      resources += line + "\n";
    at = end + 1;
  }
  const color::Theme xterm = ImportContent(resources, file, "xresources");
  EXPECT_EQ(HexOf(xterm, 0), "000000");   // black
  EXPECT_EQ(HexOf(xterm, 1), "cd0000");   // red3
  EXPECT_EQ(HexOf(xterm, 4), "0000ee");   // blue2
  EXPECT_EQ(HexOf(xterm, 7), "e5e5e5");   // gray90
  EXPECT_EQ(HexOf(xterm, 8), "7f7f7f");   // gray50
  EXPECT_EQ(HexOf(xterm, 12), "5c5cff");  // rgb:5c/5c/ff
  EXPECT_EQ(HexOf(xterm, 15), "ffffff");  // white
  // *VT100*foreground, not the menus' and the scroll bar's.
  EXPECT_EQ(HexOf(xterm[Special::Foreground]), "e5e5e5");
  EXPECT_EQ(HexOf(xterm[Special::Background]), "000000");
}

}  // namespace
