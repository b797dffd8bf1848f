// What each reader makes of the forms its format allows: prefixes, value
// spellings, index orders and mappings.
#include <gtest/gtest.h>

#include <string>

#include "formats/color_values.h"
#include "formats/format_table.h"
#include "formats/x_color_names.h"

namespace {

using formats::ReadError;
using formats::ThemePalette;

struct Hex {
  unsigned r, g, b;
};

Hex At8(const ThemePalette& p, int n) {
  const auto& c = p[static_cast<std::size_t>(n)];
  return {color::ToEight(c.red), color::ToEight(c.green), color::ToEight(c.blue)};
}

bool operator==(const Hex& a, const Hex& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
std::ostream& operator<<(std::ostream& os, const Hex& h) { return os << h.r << "," << h.g << "," << h.b; }

ThemePalette ReadAs(const char* format, const std::string& content, const formats::ReadOptions& options = {}) {
  ThemePalette palette{};
  ReadError error;
  EXPECT_TRUE(formats::ReadPalette(*formats::FindFormat(format), content, options, palette, error))
      << format << ": line " << error.line << ": " << error.what;
  return palette;
}

// Lines "<prefix>N<infix>value" for N 0..15, colour N being (N, 16 N, 255 - N).
std::string Numbered(const std::string& prefix, const std::string& infix,
                     std::string (*spell)(unsigned r, unsigned g, unsigned b)) {
  std::string out;
  for (unsigned n = 0; n < 16; ++n) out += prefix + std::to_string(n) + infix + spell(n, 16 * n, 255 - n) + "\n";
  return out;
}

std::string Hash6(unsigned r, unsigned g, unsigned b) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", r, g, b);
  return buf;
}

TEST(Xresources, TakesEveryPrefixFormAndTheLastDefinition) {
  for (const char* prefix : {"*color", "*.color", "XTerm*color", "URxvt.color", "xterm*VT100.color", "color"}) {
    std::string content = "! a comment\n#include \"other\"\n*foreground: #ffffff\n" + Numbered(prefix, ": ", Hash6);
    content += std::string(prefix) + "3:   #010203  \n";
    const ThemePalette p = ReadAs("xresources", content);
    EXPECT_EQ(At8(p, 2), (Hex{2, 32, 253})) << prefix;
    EXPECT_EQ(At8(p, 3), (Hex{1, 2, 3})) << prefix;
    EXPECT_EQ(At8(p, 15), (Hex{15, 240, 240})) << prefix;
  }
}

TEST(Xresources, ValueFormsAsXReadsThem) {
  const formats::XColorNames names("255 250 250\t\tsnow\n205   0   0\t\tred3\n 92 92 255 my blue\n");
  formats::ReadOptions options;
  options.lookUpColorName = [&names](std::string_view name, color::Rgb& rgb) { return names.LookUp(name, rgb); };
  std::string content = Numbered("*color", ": ", Hash6);
  content += "*color1: rgb:cd/0/ff\n*color2: #f0a\n*color3: rgb:ffff/8000/0000\n*color4: Red3\n*color5: My Blue\n";
  const ThemePalette p = ReadAs("xresources", content, options);
  EXPECT_EQ(At8(p, 1), (Hex{205, 0, 255}));
  EXPECT_EQ(At8(p, 2), (Hex{0xf0, 0x00, 0xa0})) << "#rgb is the high bits in X";
  EXPECT_EQ(At8(p, 3), (Hex{255, 128, 0}));
  EXPECT_EQ(At8(p, 4), (Hex{205, 0, 0}));
  EXPECT_EQ(At8(p, 5), (Hex{92, 92, 255}));
  EXPECT_DOUBLE_EQ(p[3].green, 0x8000 / 65535.0) << "16-bit values keep their precision";
}

TEST(Kitty, ColourLinesWithCommentsAndOtherSettings) {
  std::string content = "## name: test\n# color0 #ffffff\nfont_size 12\n" + Numbered("color", "   ", Hash6);
  content += "color9 #abc\n";
  const ThemePalette p = ReadAs("kitty", content);
  EXPECT_EQ(At8(p, 0), (Hex{0, 0, 255}));
  EXPECT_EQ(At8(p, 9), (Hex{0xaa, 0xbb, 0xcc})) << "kitty's #rgb doubles each digit";
}

TEST(WindowsTerminal, PurpleIsAnsiFiveAndSchemesAreChosenByName) {
  const char* keys[16] = {"black",      "red",          "green",       "yellow",     "blue",        "purple",
                          "cyan",       "white",        "brightBlack", "brightRed",  "brightGreen", "brightYellow",
                          "brightBlue", "brightPurple", "brightCyan",  "brightWhite"};
  auto scheme = [&](const char* name, unsigned base) {
    std::string s = std::string("{ \"name\": \"") + name + "\"";
    for (unsigned n = 0; n < 16; ++n) s += ", \"" + std::string(keys[n]) + "\": \"" + Hash6(base + n, n, 0) + "\"";
    return s + " }";
  };
  const std::string settings =
      "// settings\n{ \"profiles\": {}, \"schemes\": [" + scheme("One", 0) + ", " + scheme("Two", 100) + "] }";
  EXPECT_EQ(At8(ReadAs("windows-terminal", settings), 5), (Hex{5, 5, 0}));
  formats::ReadOptions two;
  two.scheme = "Two";
  EXPECT_EQ(At8(ReadAs("windows-terminal", settings, two), 13), (Hex{113, 13, 0}));
  EXPECT_EQ(At8(ReadAs("windows-terminal", scheme("Alone", 50)), 0), (Hex{50, 0, 0}));
  std::string shortForm = scheme("S", 0);
  shortForm.replace(shortForm.find("#000000"), 7, "#f80");
  EXPECT_EQ(At8(ReadAs("windows-terminal", shortForm), 0), (Hex{255, 0x88, 0}));
}

TEST(Gogh, ColorOneIsAnsiZero) {
  std::string content = "{ \"name\": \"x\", \"background\": \"#000000\"";
  for (unsigned n = 1; n <= 16; ++n) {
    char key[16];
    std::snprintf(key, sizeof key, "color_%02u", n);
    content += std::string(", \"") + key + "\": \"" + Hash6(n, 0, 0) + "\"";
  }
  const ThemePalette p = ReadAs("gogh", content + " }");
  EXPECT_EQ(At8(p, 0), (Hex{1, 0, 0}));
  EXPECT_EQ(At8(p, 15), (Hex{16, 0, 0}));
}

std::string BaseScheme(int last, bool nested) {
  std::string out = nested ? "system: \"base24\"\nname: \"t\"\npalette:\n" : "scheme: \"t\"\nauthor: \"me\"\n";
  for (int b = 0; b <= last; ++b) {
    char line[48];
    std::snprintf(line, sizeof line, "%sbase%02X: \"%s%02x0000\"\n", nested ? "  " : "", b, nested ? "#" : "", b);
    out += line;
  }
  return out;
}

TEST(Base16, MapsAsBase16ShellsDo) {
  const unsigned expected[16] = {0x00, 0x08, 0x0B, 0x0A, 0x0D, 0x0E, 0x0C, 0x05,
                                 0x03, 0x08, 0x0B, 0x0A, 0x0D, 0x0E, 0x0C, 0x07};
  for (bool nested : {false, true}) {
    const ThemePalette p = ReadAs("base16", BaseScheme(0x0F, nested));
    for (int n = 0; n < 16; ++n) EXPECT_EQ(At8(p, n).r, expected[n]) << n << (nested ? " palette:" : " flat");
  }
}

TEST(Base24, BrightsNineToFourteenHaveTheirOwnColours) {
  const unsigned expected[16] = {0x00, 0x08, 0x0B, 0x0A, 0x0D, 0x0E, 0x0C, 0x05,
                                 0x03, 0x12, 0x14, 0x13, 0x16, 0x17, 0x15, 0x07};
  const ThemePalette p = ReadAs("base24", BaseScheme(0x17, true));
  for (int n = 0; n < 16; ++n) EXPECT_EQ(At8(p, n).r, expected[n]) << n;
  const auto found = formats::DetectFormats(BaseScheme(0x17, true), "x.yaml");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->name, "base24");
}

TEST(Alacritty, TheOlderYamlAndTheZeroXForm) {
  std::string yaml = "colors:\n  primary:\n    background: '0x000000'\n";
  const char* keys[8] = {"black", "red", "green", "yellow", "blue", "magenta", "cyan", "white"};
  for (const char* group : {"normal", "bright"}) {
    yaml += std::string("  ") + group + ":\n";
    for (unsigned k = 0; k < 8; ++k)
      yaml += std::string("    ") + keys[k] + ": '0x" + Hash6(k, group[0] == 'b' ? 1 : 0, 7).substr(1) + "'\n";
  }
  const ThemePalette p = ReadAs("alacritty", yaml);
  EXPECT_EQ(At8(p, 3), (Hex{3, 0, 7}));
  EXPECT_EQ(At8(p, 12), (Hex{4, 1, 7}));
  const auto found = formats::DetectFormats(yaml, "alacritty.yml");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->name, "alacritty");
}

TEST(Foot, ColorsDarkAndInlineComments) {
  std::string content = "[main]\nfont=monospace\n[colors-dark]\n";
  for (unsigned n = 0; n < 8; ++n)
    content += "regular" + std::to_string(n) + "=" + Hash6(n, 0, 0).substr(1) + "  # c\n";
  for (unsigned n = 0; n < 8; ++n) content += "bright" + std::to_string(n) + "=" + Hash6(0, n, 0).substr(1) + "\n";
  const ThemePalette p = ReadAs("foot", content);
  EXPECT_EQ(At8(p, 7), (Hex{7, 0, 0}));
  EXPECT_EQ(At8(p, 15), (Hex{0, 7, 0}));
}

TEST(Setvtrgb, TheSixteenLineHashForm) {
  std::string content;
  for (unsigned n = 0; n < 16; ++n) content += Hash6(n, 2 * n, 3 * n) + "\n";
  const ThemePalette p = ReadAs("setvtrgb", content);
  EXPECT_EQ(At8(p, 15), (Hex{15, 30, 45}));
}

TEST(LinuxBoot, FoundInAWholeKernelCommandLine) {
  std::string red, grn, blu;
  for (unsigned n = 0; n < 16; ++n) {
    red += (n ? "," : "") + std::to_string(n);
    grn += (n ? "," : "") + std::to_string(100 + n);
    blu += (n ? "," : "") + std::to_string(200 + n);
  }
  const std::string line = "BOOT_IMAGE=/vmlinuz root=/dev/sda1 vt.default_blu=" + blu + " ro vt.default_red=" + red +
                           " vt.default_grn=" + grn + " quiet\n";
  const ThemePalette p = ReadAs("linux-boot", line);
  EXPECT_EQ(At8(p, 9), (Hex{9, 109, 209}));
}

TEST(Pal, VgaOrderBecomesAnsiOrder) {
  std::string bytes(48, '\0');
  bytes[3 * 1 + 2] = 42;  // VGA 1 is blue, ANSI 4
  bytes[3 * 6 + 0] = 63;  // VGA 6 is brown, ANSI 3
  const ThemePalette p = ReadAs("pal", bytes);
  EXPECT_EQ(At8(p, 4), (Hex{0, 0, (42 * 255 + 31) / 63}));
  EXPECT_EQ(At8(p, 3), (Hex{255, 0, 0}));
  EXPECT_EQ(At8(p, 1), (Hex{0, 0, 0}));
}

}  // namespace
