// What each reader makes of the forms its format allows: prefixes, value
// spellings, index orders and mappings.
#include <gtest/gtest.h>

#include <string>

#include "formats/color_values.h"
#include "formats/format_table.h"
#include "formats/palette_samples.h"
#include "formats/x_color_names.h"

namespace {

using color::Special;
using formats::ReadError;
using formats_testing::ReadAs;

// A colour in whole 8-bit steps, so that expected values can be written as plain numbers and
// failures are easy to read.
struct Hex {
  unsigned r, g, b;
};

Hex At8(const std::optional<color::Rgb>& c) {
  // A missing colour becomes a value that no real one can have, so a comparison fails and prints
  // 999,999,999 instead of reading an empty optional.
  if (!c) return {999, 999, 999};
  return {color::ToEight(c->red), color::ToEight(c->green), color::ToEight(c->blue)};
}
Hex At8(const color::Theme& p, int n) { return At8(p.colors[static_cast<std::size_t>(n)]); }
Hex At8(const color::Theme& p, Special s) { return At8(p[s]); }

// GoogleTest finds this and the output operator through the namespace of Hex, so they have to stay
// beside it.
bool operator==(const Hex& a, const Hex& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
std::ostream& operator<<(std::ostream& os, const Hex& h) { return os << h.r << "," << h.g << "," << h.b; }

// Lines "<prefix>N<infix>value" for N 0..15, colour N being (N, 16 N, 255 - N).
std::string Numbered(const std::string& prefix, const std::string& infix,
                     std::string (*spell)(unsigned r, unsigned g, unsigned b)) {
  std::string out;
  // The three channels differ in how they run with n, so swapped channels or a shifted index show
  // up. Colour 2 is 2, 32, 253.
  for (unsigned n = 0; n < 16; ++n) out += prefix + std::to_string(n) + infix + spell(n, 16 * n, 255 - n) + "\n";
  return out;
}

// Each channel must be at most 255: the buffer has room for the hash, six digits and the final
// zero and nothing more.
std::string Hash6(unsigned r, unsigned g, unsigned b) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", r, g, b);
  return buf;
}

TEST(Xresources, TakesEveryPrefixFormAndTheLastDefinition) {
  for (const char* prefix : {"*color", "*.color", "XTerm*color", "URxvt.color", "xterm*VT100.color", "color"}) {
    std::string content = "! a comment\n*foreground: #ffffff\n" + Numbered(prefix, ": ", Hash6);
    // The second definition has extra blanks before and after the value, so it also checks that
    // they are trimmed.
    content += std::string(prefix) + "3:   #010203  \n";
    const color::Theme p = ReadAs("xresources", content);
    EXPECT_EQ(At8(p, 2), (Hex{2, 32, 253})) << prefix;
    EXPECT_EQ(At8(p, 3), (Hex{1, 2, 3})) << prefix;
    EXPECT_EQ(At8(p, 15), (Hex{15, 240, 240})) << prefix;
  }
}

TEST(Xresources, ValueFormsAsXReadsThem) {
  // The names are given in the layout of X's rgb.txt: three decimals, tabs and a name that may
  // contain spaces. The resources below spell them as Red3 and My Blue, so the lookup must ignore
  // case.
  const formats::XColorNames names("255 250 250\t\tsnow\n205   0   0\t\tred3\n 92 92 255 my blue\n");
  formats::ReadOptions options;
  // The lambda keeps a reference to names, which must therefore live until the last read with
  // these options.
  options.lookUpColorName = [&names](std::string_view name, color::Rgb& rgb) { return names.LookUp(name, rgb); };
  std::string content = Numbered("*color", ": ", Hash6);
  // These lines follow the sixteen plain ones and replace colours 1 to 5. In the rgb: form each
  // channel is scaled by its own number of digits, so cd, 0 and ff may stand together.
  content += "*color1: rgb:cd/0/ff\n*color2: #f0a\n*color3: rgb:ffff/8000/0000\n*color4: Red3\n*color5: My Blue\n";
  const color::Theme p = ReadAs("xresources", content, options);
  EXPECT_EQ(At8(p, 1), (Hex{205, 0, 255}));
  EXPECT_EQ(At8(p, 2), (Hex{0xf0, 0x00, 0xa0})) << "#rgb is the high bits in X";
  EXPECT_EQ(At8(p, 3), (Hex{255, 128, 0}));
  EXPECT_EQ(At8(p, 4), (Hex{205, 0, 0}));
  EXPECT_EQ(At8(p, 5), (Hex{92, 92, 255}));
  // The 8-bit check would also pass if 8000 had been cut to 80 first; comparing the double with
  // 32768 / 65535 catches that.
  EXPECT_DOUBLE_EQ(p.colors[3]->green, 0x8000 / 65535.0) << "16-bit values keep their precision";
}

TEST(Kitty, ColourLinesWithCommentsAndOtherSettings) {
  std::string content = "## name: test\n# color0 #ffffff\nfont_size 12\n" + Numbered("color", "   ", Hash6);
  content += "color9 #abc\n";
  const color::Theme p = ReadAs("kitty", content);
  // A reader that took the commented color0 line would find white here.
  EXPECT_EQ(At8(p, 0), (Hex{0, 0, 255}));
  EXPECT_EQ(At8(p, 9), (Hex{0xaa, 0xbb, 0xcc})) << "kitty's #rgb doubles each digit";
}

TEST(WindowsTerminal, PurpleIsAnsiFiveAndSchemesAreChosenByName) {
  const char* keys[16] = {"black",      "red",          "green",       "yellow",     "blue",        "purple",
                          "cyan",       "white",        "brightBlack", "brightRed",  "brightGreen", "brightYellow",
                          "brightBlue", "brightPurple", "brightCyan",  "brightWhite"};
  // Red is base + n and green is n, so one colour tells both which scheme was read and which
  // index.
  auto scheme = [&](const char* name, unsigned base) {
    std::string s = std::string("{ \"name\": \"") + name + "\"";
    for (unsigned n = 0; n < 16; ++n) s += ", \"" + std::string(keys[n]) + "\": \"" + Hash6(base + n, n, 0) + "\"";
    return s + " }";
  };
  // The settings start with a line comment, which strict JSON does not have and the reader must
  // skip.
  const std::string settings =
      "// settings\n{ \"profiles\": {}, \"schemes\": [" + scheme("One", 0) + ", " + scheme("Two", 100) + "] }";
  // With no scheme chosen the first in the list is read: purple is 5, 5, 0 from One, where Two
  // would give 105.
  EXPECT_EQ(At8(ReadAs("windows-terminal", settings), 5), (Hex{5, 5, 0}));
  formats::ReadOptions two;
  two.scheme = "Two";
  EXPECT_EQ(At8(ReadAs("windows-terminal", settings, two), 13), (Hex{113, 13, 0}));
  // A file may also be one scheme object by itself, without the list round it.
  EXPECT_EQ(At8(ReadAs("windows-terminal", scheme("Alone", 50)), 0), (Hex{50, 0, 0}));
  std::string shortForm = scheme("S", 0);
  // The first #000000 in this scheme is black's, as base and n are both 0 there, so only colour 0
  // takes the short form.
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
  const color::Theme p = ReadAs("gogh", content + " }");
  // Red is the number in the key, so colour 0 has to be 1 and colour 15 has to be 16.
  EXPECT_EQ(At8(p, 0), (Hex{1, 0, 0}));
  EXPECT_EQ(At8(p, 15), (Hex{16, 0, 0}));
}

// Writes the slots base00 up to `last`, each with its own number as red, so the red of a colour
// read tells which slot it came from. Nested gives the newer layout with a palette block and a
// hash before the digits, otherwise the flat older one.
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
  // Indexed by ANSI colour, each entry is the slot it comes from. Colours 9 to 14 repeat 1 to 6,
  // as base16 has no bright versions of them.
  const unsigned expected[16] = {0x00, 0x08, 0x0B, 0x0A, 0x0D, 0x0E, 0x0C, 0x05,
                                 0x03, 0x08, 0x0B, 0x0A, 0x0D, 0x0E, 0x0C, 0x07};
  for (bool nested : {false, true}) {
    const color::Theme p = ReadAs("base16", BaseScheme(0x0F, nested));
    for (int n = 0; n < 16; ++n) EXPECT_EQ(At8(p, n).r, expected[n]) << n << (nested ? " palette:" : " flat");
  }
}

TEST(Base24, BrightsNineToFourteenHaveTheirOwnColours) {
  // The same table for base24: only 9 to 14 differ, taking slots 12 to 17, and not in rising
  // order, since yellow's 13 comes before green's 14.
  const unsigned expected[16] = {0x00, 0x08, 0x0B, 0x0A, 0x0D, 0x0E, 0x0C, 0x05,
                                 0x03, 0x12, 0x14, 0x13, 0x16, 0x17, 0x15, 0x07};
  const color::Theme p = ReadAs("base24", BaseScheme(0x17, true));
  for (int n = 0; n < 16; ++n) EXPECT_EQ(At8(p, n).r, expected[n]) << n;
  const auto found = formats::DetectFormats(BaseScheme(0x17, true), "x.yaml");
  // The file also has every slot of a base16 scheme, but it must be detected as base24 alone.
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->name, "base24");
}

TEST(Alacritty, TheOlderYamlAndTheZeroXForm) {
  std::string yaml = "colors:\n  primary:\n    background: '0x000000'\n";
  const char* keys[8] = {"black", "red", "green", "yellow", "blue", "magenta", "cyan", "white"};
  for (const char* group : {"normal", "bright"}) {
    yaml += std::string("  ") + group + ":\n";
    // Red is the position in the group and green is 1 for the bright group, so colour 12 is 4, 1,
    // 7: the fifth key of bright.
    for (unsigned k = 0; k < 8; ++k)
      yaml += std::string("    ") + keys[k] + ": '0x" + Hash6(k, group[0] == 'b' ? 1 : 0, 7).substr(1) + "'\n";
  }
  const color::Theme p = ReadAs("alacritty", yaml);
  EXPECT_EQ(At8(p, 3), (Hex{3, 0, 7}));
  EXPECT_EQ(At8(p, 12), (Hex{4, 1, 7}));
  const auto found = formats::DetectFormats(yaml, "alacritty.yml");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->name, "alacritty");
}

TEST(Foot, ColorsDarkAndInlineComments) {
  // A section with unrelated settings comes first and must be passed over.
  std::string content = "[main]\nfont=monospace\n[colors-dark]\n";
  for (unsigned n = 0; n < 8; ++n)
    content += "regular" + std::to_string(n) + "=" + Hash6(n, 0, 0).substr(1) + "  # c\n";
  for (unsigned n = 0; n < 8; ++n) content += "bright" + std::to_string(n) + "=" + Hash6(0, n, 0).substr(1) + "\n";
  const color::Theme p = ReadAs("foot", content);
  EXPECT_EQ(At8(p, 7), (Hex{7, 0, 0}));
  EXPECT_EQ(At8(p, 15), (Hex{0, 7, 0}));
}

TEST(Setvtrgb, TheSixteenLineHashForm) {
  std::string content;
  // The channels are n, 2n and 3n, so a reader that took the lines for channel lists would not get
  // 15, 30, 45 for the last colour.
  for (unsigned n = 0; n < 16; ++n) content += Hash6(n, 2 * n, 3 * n) + "\n";
  const color::Theme p = ReadAs("setvtrgb", content);
  EXPECT_EQ(At8(p, 15), (Hex{15, 30, 45}));
}

TEST(LinuxBoot, FoundInAWholeKernelCommandLine) {
  std::string red, grn, blu;
  for (unsigned n = 0; n < 16; ++n) {
    red += (n ? "," : "") + std::to_string(n);
    grn += (n ? "," : "") + std::to_string(100 + n);
    blu += (n ? "," : "") + std::to_string(200 + n);
  }
  // The parameters stand in the order blue, red, green with others between them, so each channel
  // must be found by its key and not by its place.
  const std::string line = "BOOT_IMAGE=/vmlinuz root=/dev/sda1 vt.default_blu=" + blu + " ro vt.default_red=" + red +
                           " vt.default_grn=" + grn + " quiet\n";
  const color::Theme p = ReadAs("linux-boot", line);
  EXPECT_EQ(At8(p, 9), (Hex{9, 109, 209}));
}

TEST(Iterm2, ARealTooSmallForADoubleIsZeroOneTooLargeIsRefused) {
  // Only the red of colour 3 varies; the rest of the file is valid, so whatever happens is due to
  // that one number.
  auto plist = [](const std::string& red) {
    std::string out = "<plist><dict>";
    for (int n = 0; n < 16; ++n)
      out += "<key>Ansi " + std::to_string(n) +
             " Color</key><dict><key>Color Space</key><string>sRGB</string><key>Red Component</key><real>" +
             (n == 3 ? red : "1") + "</real><key>Green Component</key><real>0.5</real>" +
             "<key>Blue Component</key><real>0</real></dict>";
    return out + "</dict></plist>";
  };
  // The third has an exponent too long for a 32-bit integer. In the last the exponent alone would
  // fit a double, and only the leading zeros push the value below the smallest one.
  for (const char* tiny : {"1e-400", "-1e-400", "0.5e-99999999999", "0.000000000000000000000000000001e-300"}) {
    const color::Theme p = ReadAs("iterm2", plist(tiny));
    ASSERT_TRUE(p.colors[3]) << tiny;
    // A negative value may underflow to minus zero, which compares equal to 0.0.
    EXPECT_EQ(p.colors[3]->red, 0.0) << tiny;
    EXPECT_EQ(At8(p, 3), (Hex{0, 128, 0})) << tiny;
  }
  // In the second the leading zeros take away only part of the exponent, so the value is still far
  // above the largest double, about 1.8e308.
  for (const char* large : {"1e400", "0.00000000000000000000001e400", "-1e400"}) {
    color::Theme theme;
    formats::ReadError error;
    EXPECT_FALSE(formats::ReadTheme(*formats::FindFormat("iterm2"), plist(large), {}, theme, error)) << large;
    EXPECT_NE(error.what.find("is not a number"), std::string::npos) << large << ": " << error.what;
  }
}

TEST(Pal, VgaOrderBecomesAnsiOrder) {
  // Sixteen entries of three bytes, each from 0 to 63 as the VGA palette holds them. Byte 3 * i +
  // c is channel c of entry i.
  std::string bytes(48, '\0');
  bytes[3 * 1 + 2] = 42;  // VGA 1 is blue, ANSI 4
  bytes[3 * 6 + 0] = 63;  // VGA 6 is brown, ANSI 3
  const color::Theme p = ReadAs("pal", bytes);
  // Scaling from 63 to 255 rounds to the nearest whole number: 42 becomes 170.
  EXPECT_EQ(At8(p, 4), (Hex{0, 0, (42 * 255 + 31) / 63}));
  EXPECT_EQ(At8(p, 3), (Hex{255, 0, 0}));
  // ANSI 1 is red and must come from VGA 4, which is black here; the blue of VGA 1 would show if
  // the order were kept.
  EXPECT_EQ(At8(p, 1), (Hex{0, 0, 0}));
}

// The default colours and the name, under each format's own keys.

TEST(Xresources, TheTerminalsDefaultColoursButNoWidgetsOnes) {
  std::string content = Numbered("*color", ": ", Hash6);
  content += "*VT100*foreground: #010101\nURxvt.background: #020202\nXTerm*cursorColor: #030303\n";
  content += "URxvt.cursorColor2: #040404\n*.highlightColor: #050505\n*highlightTextColor: #060606\n";
  // A menu's and a scroll bar's colours, as xterm's own resources set them.
  content += "*SimpleMenu*foreground: #ff0000\n*VT100.scrollbar.background: #ff0000\n";
  const color::Theme p = ReadAs("xresources", content);
  EXPECT_EQ(At8(p, Special::Foreground), (Hex{1, 1, 1}));
  EXPECT_EQ(At8(p, Special::Background), (Hex{2, 2, 2}));
  EXPECT_EQ(At8(p, Special::Cursor), (Hex{3, 3, 3}));
  EXPECT_EQ(At8(p, Special::CursorText), (Hex{4, 4, 4}));
  EXPECT_EQ(At8(p, Special::SelectionBackground), (Hex{5, 5, 5}));
  EXPECT_EQ(At8(p, Special::SelectionForeground), (Hex{6, 6, 6}));
}

TEST(Kitty, DefaultColoursNoneAndTheNameLine) {
  std::string content = "## name: Tokyo Night\n## author: x\n" + Numbered("color", " ", Hash6);
  // The value none is accepted without spoiling the rest of the file; the colour just stays unset.
  content += "foreground #0a0b0c\nbackground   #0d0e0f\ncursor #111111\ncursor_text_color none\n";
  content += "selection_foreground #121212\nselection_background #131313\n";
  const color::Theme p = ReadAs("kitty", content);
  EXPECT_EQ(p.name, "Tokyo Night");
  EXPECT_EQ(At8(p, Special::Foreground), (Hex{10, 11, 12}));
  EXPECT_EQ(At8(p, Special::Background), (Hex{13, 14, 15}));
  EXPECT_EQ(At8(p, Special::Cursor), (Hex{17, 17, 17}));
  EXPECT_FALSE(p[Special::CursorText]) << "none is the cell's own colour, not one of the theme";
  EXPECT_EQ(At8(p, Special::SelectionForeground), (Hex{18, 18, 18}));
  EXPECT_EQ(At8(p, Special::SelectionBackground), (Hex{19, 19, 19}));
}

// Writes only the normal and bright groups, so the caller puts its own sections in front. The YAML
// form is indented to continue a colors: block that the caller has to open.
std::string AlacrittyGroups(const char* form) {
  const char* keys[8] = {"black", "red", "green", "yellow", "blue", "magenta", "cyan", "white"};
  std::string out;
  for (const char* group : {"normal", "bright"}) {
    out += std::string(form) == "toml" ? std::string("[colors.") + group + "]\n" : std::string("  ") + group + ":\n";
    for (unsigned k = 0; k < 8; ++k)
      out += std::string(form) == "toml" ? std::string(keys[k]) + " = \"" + Hash6(k, 0, 0) + "\"\n"
                                         : std::string("    ") + keys[k] + ": '0x" + Hash6(k, 0, 0).substr(1) + "'\n";
  }
  return out;
}

TEST(Alacritty, PrimaryCursorAndSelectionInTomlAndYaml) {
  // The two texts describe the same theme, and each mixes the # and the 0x spelling, so both
  // spellings are tried in both syntaxes. CellBackground and CellForeground are no fixed colours
  // and must leave their fields unset.
  const std::string toml = "[colors.primary]\nforeground = \"#010203\"\nbackground = \"0x040506\"\n"
                           "[colors.cursor]\ntext = \"CellBackground\"\ncursor = \"#070809\"\n"
                           "[colors.selection]\ntext = \"#0a0b0c\"\nbackground = \"CellForeground\"\n" +
                           AlacrittyGroups("toml");
  const std::string yaml = "colors:\n  primary:\n    foreground: '0x010203'\n    background: '#040506'\n"
                           "  cursor:\n    text: CellBackground\n    cursor: '0x070809'\n"
                           "  selection:\n    text: '0x0a0b0c'\n    background: CellForeground\n" +
                           AlacrittyGroups("yaml");
  for (const std::string& content : {toml, yaml}) {
    const color::Theme p = ReadAs("alacritty", content);
    EXPECT_EQ(At8(p, Special::Foreground), (Hex{1, 2, 3}));
    EXPECT_EQ(At8(p, Special::Background), (Hex{4, 5, 6}));
    EXPECT_EQ(At8(p, Special::Cursor), (Hex{7, 8, 9}));
    EXPECT_FALSE(p[Special::CursorText]) << "the cell's own colour";
    EXPECT_EQ(At8(p, Special::SelectionForeground), (Hex{10, 11, 12}));
    EXPECT_FALSE(p[Special::SelectionBackground]);
    EXPECT_EQ(At8(p, 7), (Hex{7, 0, 0}));
  }
}

// The section is left open at the end, so lines that a caller adds belong to it. Red is base + n
// for the regular colours, so base may be at most 248 for two hex digits to hold it.
std::string FootColours(const char* section, unsigned base) {
  std::string out = std::string("[") + section + "]\nforeground=" + Hash6(base, 1, 1).substr(1) + "\n";
  for (unsigned n = 0; n < 8; ++n) out += "regular" + std::to_string(n) + "=" + Hash6(base + n, 0, 0).substr(1) + "\n";
  for (unsigned n = 0; n < 8; ++n) out += "bright" + std::to_string(n) + "=" + Hash6(base, n, 0).substr(1) + "\n";
  return out;
}

TEST(Foot, TheCursorPairAndTheSelection) {
  // The pair is the text colour first and the cursor second. The three lines added at the end fall
  // in [colors], which is still the open section.
  const std::string content = "[cursor]\ncolor=111111 222222\n" + FootColours("colors", 0) +
                              "background=333333\nselection-foreground=444444\nselection-background=555555\n";
  const color::Theme p = ReadAs("foot", content);
  EXPECT_EQ(At8(p, Special::CursorText), (Hex{0x11, 0x11, 0x11}));
  EXPECT_EQ(At8(p, Special::Cursor), (Hex{0x22, 0x22, 0x22}));
  EXPECT_EQ(At8(p, Special::Background), (Hex{0x33, 0x33, 0x33}));
  EXPECT_EQ(At8(p, Special::SelectionForeground), (Hex{0x44, 0x44, 0x44}));
  EXPECT_EQ(At8(p, Special::SelectionBackground), (Hex{0x55, 0x55, 0x55}));
  // Since foot 1.23 the pair is the theme's own cursor=, which wins.
  const color::Theme own = ReadAs("foot", content + "cursor=666666 777777\n");
  EXPECT_EQ(At8(own, Special::CursorText), (Hex{0x66, 0x66, 0x66}));
  EXPECT_EQ(At8(own, Special::Cursor), (Hex{0x77, 0x77, 0x77}));
}

TEST(Foot, TheDarkOrTheLightThemeAsTheFileOrTheSchemeSays) {
  // The cursor line stands before the second header and so belongs to the dark theme only.
  const std::string both = FootColours("colors-dark", 10) + "cursor=010101 020202\n" + FootColours("colors-light", 200);
  formats::ReadOptions dark, light;
  dark.scheme = "dark";
  light.scheme = "light";
  EXPECT_EQ(At8(ReadAs("foot", both), 0), (Hex{10, 0, 0})) << "no initial-color-theme: the dark one";
  EXPECT_EQ(At8(ReadAs("foot", "[main]\ninitial-color-theme=light\n" + both), 0), (Hex{200, 0, 0}));
  // The scheme asked for by the caller goes before the one that the file names.
  EXPECT_EQ(At8(ReadAs("foot", "[main]\ninitial-color-theme=light\n" + both, dark), 0), (Hex{10, 0, 0}));
  const color::Theme p = ReadAs("foot", both, light);
  // Red 207 is 200 + 7, the light section's regular7; the dark one would give 17.
  EXPECT_EQ(At8(p, 7), (Hex{207, 0, 0}));
  EXPECT_EQ(At8(p, Special::Foreground), (Hex{200, 1, 1}));
  EXPECT_FALSE(p[Special::Cursor]) << "the dark theme's cursor is not the light one's";
  // foot 1.23's second theme, [colors2], chosen by number.
  const std::string numbered =
      "[main]\ninitial-color-theme=2\n" + FootColours("colors", 10) + FootColours("colors2", 90);
  EXPECT_EQ(At8(ReadAs("foot", numbered), 3), (Hex{93, 0, 0}));
  // Dark is the default, but with a light section alone that one is read and the file is not
  // refused.
  EXPECT_EQ(At8(ReadAs("foot", FootColours("colors-light", 50)), 1), (Hex{51, 0, 0})) << "the only one there";
  // The file name is empty, so the contents alone must be enough to tell the format.
  const auto found = formats::DetectFormats("[main]\ninitial-color-theme=light\n" + FootColours("colors-light", 5), "");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->name, "foot");
}

TEST(Wezterm, DefaultColoursAndTheMetadataName) {
  // Seven of the eight entries in each array are black, so finding 8, 8, 8 at colour 15 shows that
  // brights follows ansi and keeps its order.
  std::string content =
      "[colors]\nforeground = \"#010101\"\nbackground = \"#020202\"\ncursor_bg = \"#030303\"\n"
      "cursor_fg = \"#040404\"\nselection_bg = \"#050505\"\nselection_fg = \"#060606\"\n"
      "ansi = [\"#000000\",\"#000000\",\"#000000\",\"#000000\",\"#000000\",\"#000000\",\"#000000\",\"#070707\"]\n"
      "brights = [\"#000000\",\"#000000\",\"#000000\",\"#000000\",\"#000000\",\"#000000\",\"#000000\",\"#080808\"]\n"
      "[metadata]\nname = \"Sea \\\"Shells\\\"\"\n";
  const color::Theme p = ReadAs("wezterm", content);
  // The quotes inside the name are escaped in the TOML and have to come out without their
  // backslashes.
  EXPECT_EQ(p.name, "Sea \"Shells\"");
  EXPECT_EQ(At8(p, Special::Cursor), (Hex{3, 3, 3}));
  EXPECT_EQ(At8(p, Special::CursorText), (Hex{4, 4, 4}));
  EXPECT_EQ(At8(p, Special::SelectionBackground), (Hex{5, 5, 5}));
  EXPECT_EQ(At8(p, Special::SelectionForeground), (Hex{6, 6, 6}));
  EXPECT_EQ(At8(p, 15), (Hex{8, 8, 8}));
}

TEST(Tilix, EachPairOnlyWhereItsSwitchIsOn) {
  std::string palette = "\"palette\": [";
  for (unsigned n = 0; n < 16; ++n) palette += (n ? ", \"" : "\"") + Hash6(n, 0, 0) + "\"";
  palette += "]";
  const std::string colours =
      ", \"foreground-color\": \"#010101\", \"background-color\": \"#020202\", "
      "\"cursor-foreground-color\": \"#030303\", \"cursor-background-color\": \"#040404\", "
      "\"highlight-foreground-color\": \"#050505\", \"highlight-background-color\": \"#060606\"";
  // The first switch works the other way round: foreground and background count when
  // use-theme-colors is false, the other two pairs when their switch is true.
  const color::Theme on =
      ReadAs("tilix", "{ \"name\": \"On\", \"use-theme-colors\": false, \"use-cursor-color\": true, "
                      "\"use-highlight-color\": true, " +
                          palette + colours + " }");
  EXPECT_EQ(on.name, "On");
  EXPECT_EQ(At8(on, Special::Foreground), (Hex{1, 1, 1}));
  EXPECT_EQ(At8(on, Special::Background), (Hex{2, 2, 2}));
  EXPECT_EQ(At8(on, Special::CursorText), (Hex{3, 3, 3}));
  EXPECT_EQ(At8(on, Special::Cursor), (Hex{4, 4, 4}));
  EXPECT_EQ(At8(on, Special::SelectionForeground), (Hex{5, 5, 5}));
  EXPECT_EQ(At8(on, Special::SelectionBackground), (Hex{6, 6, 6}));
  // Tilix shows the desktop theme's colours then, and the terminal's own cursor and selection.
  const color::Theme off =
      ReadAs("tilix", "{ \"name\": \"Off\", \"use-theme-colors\": true, \"use-cursor-color\": false, " + palette +
                          colours + " }");
  // The colours are all in the file, yet none may be taken. The highlight switch is missing
  // altogether here, which has to count as off.
  for (const Special s : color::kAllSpecials) EXPECT_FALSE(off[s]) << static_cast<int>(s);
}

TEST(Konsole, DefaultColoursAndTheDescriptionWithItsEscapes) {
  std::string content = "[Background]\nColor=1,2,3\n\n[Foreground]\nColor=4,5,6\n\n[Color0]\nColor=7,8,9\n\n";
  content += "[General]\nDescription=\\sNo. #1 \\\\ two\nOpacity=1\n";
  const color::Theme p = ReadAs("konsole", content);
  EXPECT_EQ(p.name, " No. #1 \\ two");
  EXPECT_EQ(At8(p, Special::Background), (Hex{1, 2, 3}));
  EXPECT_EQ(At8(p, Special::Foreground), (Hex{4, 5, 6}));
  EXPECT_EQ(At8(p, 0), (Hex{7, 8, 9}));
  // Only Color0 is in the file, so the read has to succeed with the other colours unset.
  EXPECT_FALSE(p.colors[1]) << "a scheme may leave colours to Konsole's defaults";
}

TEST(WindowsTerminal, DefaultColoursAndTheName) {
  const char* keys[16] = {"black",      "red",          "green",       "yellow",     "blue",        "purple",
                          "cyan",       "white",        "brightBlack", "brightRed",  "brightGreen", "brightYellow",
                          "brightBlue", "brightPurple", "brightCyan",  "brightWhite"};
  // The three-digit cursor colour doubles each digit, so #FFF is full white, 255 in every channel.
  std::string scheme = "{ \"name\": \"Campbell\", \"foreground\": \"#CCCCCC\", \"background\": \"#0C0C0C\", "
                       "\"cursorColor\": \"#FFF\", \"selectionBackground\": \"#123456\"";
  for (unsigned n = 0; n < 16; ++n) scheme += ", \"" + std::string(keys[n]) + "\": \"" + Hash6(n, 0, 0) + "\"";
  const color::Theme p = ReadAs("windows-terminal", scheme + " }");
  EXPECT_EQ(p.name, "Campbell");
  EXPECT_EQ(At8(p, Special::Foreground), (Hex{0xcc, 0xcc, 0xcc}));
  EXPECT_EQ(At8(p, Special::Background), (Hex{0x0c, 0x0c, 0x0c}));
  EXPECT_EQ(At8(p, Special::Cursor), (Hex{255, 255, 255}));
  EXPECT_EQ(At8(p, Special::SelectionBackground), (Hex{0x12, 0x34, 0x56}));
}

TEST(BaseSchemes, ForegroundIsBase05BackgroundBase00AndTheName) {
  const color::Theme legacy = ReadAs("base16", BaseScheme(0x0F, false));
  EXPECT_EQ(legacy.name, "t") << "scheme:";
  // Red is the slot's number, so 5 and 0 show directly which slots the two colours came from.
  EXPECT_EQ(At8(legacy, Special::Foreground).r, 0x05u);
  EXPECT_EQ(At8(legacy, Special::Background).r, 0x00u);
  std::string nested = BaseScheme(0x17, true);
  // The search text is exactly the nine characters replaced, so only the name changes and the
  // system line above it stays.
  nested.replace(nested.find("name: \"t\""), 9, "name: \"Ocean\"");
  EXPECT_EQ(ReadAs("base24", nested).name, "Ocean") << "name:";
}

TEST(Gpl, TheNameLine) {
  // The header has a name line and a column count before the colours; the name runs to the end of
  // its line, space included.
  std::string content = "GIMP Palette\nName: Desert Sun\nColumns: 16\n";
  for (unsigned n = 0; n < 16; ++n) content += std::to_string(n) + " 0 0\tc\n";
  EXPECT_EQ(ReadAs("gpl", content).name, "Desert Sun");
}

}  // namespace
