// Bad input of every kind: each is refused with the line where it can be
// told and words that say what is wrong.
#include <gtest/gtest.h>

#include <string>

#include "formats/format_table.h"

namespace {

std::string KittyLines(int count) {
  std::string out;
  for (int n = 0; n < count; ++n) out += "color" + std::to_string(n) + " #102030\n";
  return out;
}

// The keys count from 1 with two digits, color_01 to color_16, while the reader's message counts
// colours from 0. GoghKeys(15) therefore stops at color_15 and leaves out color_16, which the
// message calls colour 15.
std::string GoghKeys(int count) {
  // The name comes first so that each colour can bring its own leading comma; with count 0 the
  // object is still valid JSON.
  std::string out = "{ \"name\": \"x\"";
  for (int n = 1; n <= count; ++n)
    out += ", \"color_" + std::string(n < 10 ? "0" : "") + std::to_string(n) + "\": \"#000000\"";
  return out + " }";
}

// Returns one member and not a whole object, so the caller supplies the braces. It holds the full
// 16 colours, so that the row using it fails on its foreground colour and not on the palette's
// length.
std::string TilixPalette() {
  std::string out = "\"palette\": [";
  for (int n = 0; n < 16; ++n) out += n ? ", \"#000000\"" : "\"#000000\"";
  return out + "]";
}

// Each level doubles the text: 2^21 characters from one word.
std::string MacroBomb() {
  std::string out = "#define a0 xy\n";
  for (int n = 1; n <= 20; ++n)
    out += "#define a" + std::to_string(n) + " a" + std::to_string(n - 1) + " a" + std::to_string(n - 1) + "\n";
  return out + "*color0: a20\n";
}

// count pieces, the n-th (from 0) made by piece(n).
std::string Pieces(int count, std::string (*piece)(int n)) {
  // piece is a plain function pointer, so a lambda passed here may not capture anything; whatever
  // varies must come from n.
  std::string out;
  for (int n = 0; n < count; ++n) out += piece(n);
  return out;
}

// One row of the table: an input and the refusal it must meet. The members are filled by position,
// so a new one belongs at the end with a default, or every row has to change.
struct BadInput {
  // Becomes the last part of the test's name, so it must be unique in the table and made of
  // letters and digits; GoogleTest rejects duplicates and other punctuation.
  const char* name;
  // Looked up with FindFormat, and the result is dereferenced at once, so this has to be the name
  // of a known format.
  const char* format;
  // A std::string because the pal rows hold zero bytes. Those are built with an explicit length,
  // since a plain literal would be cut at its first zero.
  std::string content;
  int line;           // 0: no line to name
  const char* words;  // in the message
  // Last and with a default, so only the rows about choosing a scheme need to give it.
  const char* scheme = "";
};

// GoogleTest finds this through the namespace of BadInput. Without it a failure would print the
// raw bytes of the struct instead of the row's name.
void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

class BadInputs : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputs, AreRefusedSayingWhereAndWhat) {
  const BadInput& c = GetParam();
  color::Theme theme;
  // 0.25 has an exact binary form, so the equality check after the read needs no tolerance.
  theme.colors[3] = color::Rgb{0.25, 0, 0};  // must be left as it was
  formats::ReadOptions options;
  options.scheme = c.scheme;
  formats::ReadError error;
  // Stops the test if the read succeeds, because the checks on error below mean something only
  // after a refusal.
  ASSERT_FALSE(formats::ReadTheme(*formats::FindFormat(c.format), c.content, options, theme, error));
  EXPECT_EQ(error.line, c.line) << error.what;
  // Only a part of the message is compared, so its other words may change without touching the
  // table.
  EXPECT_NE(error.what.find(c.words), std::string::npos) << error.what;
  // The extra parentheses keep the preprocessor from taking the commas inside the braces for
  // further macro arguments.
  EXPECT_EQ(theme.colors[3], (color::Rgb{0.25, 0, 0})) << "a failed read changes nothing";
  EXPECT_FALSE(theme.colors[0]);
}

const BadInput kBadInputs[] = {
    {"GoghColourMissing", "gogh", GoghKeys(15), 0, "colour 15 (bright white) is missing"},
    {"KittyNoColourAtAll", "kitty", "## name: x\nfont_size 12\n", 0, "no colour is set"},
    {"KittyNotAColour", "kitty", KittyLines(16) + "color4 #12345\n", 17, "\"#12345\" is not a colour"},
    {"KittyNotUtf8", "kitty", "color0 #000000\n# caf\xe9\n" + KittyLines(16), 2, "not UTF-8"},
    {"KittyOverlongUtf8", "kitty", "# \xc0\xaf\n" + KittyLines(16), 1, "not UTF-8"},
    {"XresourcesUnknownName", "xresources", "*color0: nosuchcolour\n", 1, "needs the system's rgb.txt"},
    {"XresourcesNoColon", "xresources", "*color0 #000000\n", 1, "name: value"},
    {"XresourcesBadRgb", "xresources", "*color0: rgb:12/34\n", 1, "\"rgb:12/34\" is not a colour"},
    {"XresourcesInclude", "xresources", "! x\n#include \"colours\"\n*color0: #000000\n", 2,
     "#include \"colours\" is not followed"},
    {"XresourcesIf", "xresources", "#if PLANES > 8\n*color0: #000000\n#endif\n", 1, "#if needs the C preprocessor"},
    {"XresourcesElif", "xresources", "#ifdef COLOR\n#elif X\n#endif\n", 2, "#elif needs the C preprocessor"},
    {"XresourcesFunctionMacro", "xresources", "#define RGB(r) r\n*color0: RGB(1)\n", 1, "function-like macro \"RGB\""},
    {"XresourcesOpenIfdef", "xresources", "#ifndef DARK\n*color0: #000000\n", 1, "without #endif"},
    {"XresourcesEndifAlone", "xresources", "*color0: #000000\n#endif\n", 2, "#endif without #if"},
    {"XresourcesOpenComment", "xresources", "*color0: #000000\n/* colours\n*color1: #000000\n", 2, "not closed"},
    {"XresourcesMacroBomb", "xresources", MacroBomb(), 22, "longer than 65536"},
    // A chain of macros costs its length at each use, a long macro its length.
    {"XresourcesMacrosTooDeep", "xresources",
     "#define a0 #000000\n" +
         Pieces(69, [](int n) { return "#define a" + std::to_string(n + 1) + " a" + std::to_string(n) + "\n"; }) +
         "*color0: a69\n",
     71, "macros nest more than 64 deep"},
    {"XresourcesMacrosTooMuch", "xresources",
     "#define B " + std::string(60000, 'b') + "\n" + Pieces(40, [](int) { return std::string("*x: B\n"); }), 19,
     "macros expand to more than 1048576"},
    {"XresourcesUndefined", "xresources", "#define base00 #000000\n#undef base00\n*color0: base00\n", 3,
     "the colour name \"base00\""},
    {"AlacrittyTomlSyntax", "alacritty", "[colors.normal]\nblack = \"#000000\nred = 1\n", 2, "TOML syntax error"},
    // toml++ 3.3 on its own reaches undefined behaviour on this character.
    {"AlacrittyNonAsciiBlank", "alacritty", "[colors.normal]\nblack = \"#000000\" \xcf\x95\n", 2, "TOML syntax error"},
    {"AlacrittyValue", "alacritty", "[colors.normal]\nblack = \"#00000g\"\n", 2, "colors.normal.black is not a colour"},
    {"AlacrittyYamlSyntax", "alacritty", "colors:\n  normal:\n    black: [\n", 4, "YAML syntax error"},
    // libyaml's scanner would take minutes over this.
    {"AlacrittyYamlTooDeep", "alacritty", "colors:\n  normal: " + std::string(200000, '[') + "\n", 2,
     "nested more than 64"},
    // The old scan took every '"' for a quote, so this hid the brackets
    // from it; libyaml took minutes.
    {"YamlDeepBehindAQuoteInAPlainScalar", "base16",
     "base00: [a\"b, " + std::string(100000, '[') + std::string(100000, ']') + "]\n", 1, "nested more than 64"},
    {"YamlDeepBehindAHashInAPlainScalar", "base16", "base00: [a#b, " + std::string(100000, '[') + "\n", 1,
     "nested more than 64"},
    {"YamlDeepBlocks", "base16",
     "base00:\n" + Pieces(70, [](int d) { return std::string(static_cast<std::size_t>(d + 1), ' ') + "-\n"; }), 65,
     "nested more than 64"},
    // libyaml's loader compares each anchor with every one before it.
    {"YamlManyAnchors", "base16",
     Pieces(60000, [](int n) { return "k" + std::to_string(n) + ": &a" + std::to_string(n) + " 1\n"; }), 257,
     "more than 256 anchors"},
    {"YamlManyAliases", "base16", "a: &a 1\nb: [" + Pieces(5000, [](int) { return std::string("*a, "); }) + "*a]\n", 2,
     "more than 4096 aliases"},
    {"YamlManyTagDirectives", "base16",
     Pieces(40000, [](int n) { return "%TAG !t" + std::to_string(n) + "! tag:x,1:\n"; }) + "---\nbase00: x\n", 65,
     "more than 64 %TAG directives"},
    // toml++ recursed once a part and overflowed the stack at 200,000.
    {"TomlDeepHeader", "alacritty",
     "[colors.normal]\nblack = \"#000000\"\n[a" + Pieces(500000, [](int) { return std::string(".a"); }) + "]\n", 3,
     "TOML nested more than 64 levels deep"},
    {"TomlDeepDottedKey", "wezterm",
     "[colors]\nansi = []\n\na" + Pieces(500000, [](int) { return std::string(".a"); }) + " = 1\n", 4,
     "TOML nested more than 64 levels deep"},
    {"FootBadLine", "foot", "[colors]\nregular0 000000\n", 2, "\"key=value\" wanted"},
    {"FootNotHex", "foot", "[colors]\nregular0=00000x\n", 2, "regular0: \"00000x\" is not a colour"},
    {"FootCursorPair", "foot", "[colors]\nregular0=000000\ncursor=123456\n", 3, "is not two colours \"text cursor\""},
    {"FootInitialTheme", "foot", "[main]\ninitial-color-theme=sepia\n[colors]\nregular0=000000\n", 2,
     "initial-color-theme is dark or light"},
    {"FootScheme", "foot", "[colors]\nregular0=000000\n", 0, "scheme is dark or light, not \"sepia\"", "sepia"},
    {"FootNoLightTheme", "foot", "[colors-dark]\nregular0=000000\n", 0, "no light colours", "light"},
    {"WeztermShortArray", "wezterm", "[colors]\nansi = [\"#000000\"]\nbrights = []\n", 2, "holds 1 colours, not 8"},
    {"WindowsTerminalJson", "windows-terminal", "{ \"schemes\": [ { \"name\": \"x\", } ] }", 1, "JSON syntax error"},
    {"JsonNumberOverflow", "windows-terminal", "{ \"x\": 81e779 }", 0, "number overflow"},
    {"WindowsTerminalNoScheme", "windows-terminal", "{ \"schemes\": [] }", 0, "holds no scheme"},
    {"TilixFifteen", "tilix", "{ \"palette\": [\"#000000\"] }", 0, "must hold 16 colours, it holds 1"},
    {"GoghNotString", "gogh", "{ \"color_01\": 12 }", 0, "color_01 is not a colour"},
    {"TilixSwitchedOnColour", "tilix",
     "{ \"use-theme-colors\": false, \"foreground-color\": \"teal\", " + TilixPalette() + " }", 0,
     "foreground-color is not a colour"},
    {"AlacrittyCursorText", "alacritty", "[colors.cursor]\ntext = \"Cell\"\n", 2, "colors.cursor.text is not a colour"},
    {"Iterm2BinaryTruncated", "iterm2", "bplist00\xd1\x01\x02Ansi 0 Color", 0, "not a binary property list"},
    {"Iterm2Xml", "iterm2", "<plist><dict><key>Ansi 0 Color</key>\n<dict>\n</plist>", 3, "XML syntax error"},
    {"Iterm2Missing", "iterm2", "<plist><dict></dict></plist>", 0, "\"Ansi 0 Color\" is missing"},
    {"KonsoleComponents", "konsole", "[Color0]\nColor=1,2\n", 2, "\"1,2\" is not a colour r,g,b"},
    {"GplHeader", "gpl", "GIMP palette\n", 1, "\"GIMP Palette\" wanted first"},
    {"GplRow", "gpl", "GIMP Palette\n0 0 300 x\n", 2, "values 0-255"},
    {"SetvtrgbCount", "setvtrgb", "0,0,0\n0,0,0\n0,0,0\n", 1, "16 values wanted, 3 found"},
    {"SetvtrgbValue", "setvtrgb", std::string(3, 'x'), 1, "three lines of 16 values"},
    {"LinuxBootMissing", "linux-boot", "vt.default_red=0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n", 0,
     "vt.default_grn is missing"},
    {"LinuxBootCount", "linux-boot", "x\nvt.default_red=0,1 vt.default_grn=0 vt.default_blu=0\n", 2,
     "16 values wanted, 2 found"},
    {"PalSize", "pal", std::string(47, '\0'), 0, "48 bytes, this one is 47"},
    {"PalValue", "pal", std::string(47, '\0') + "\x40", 0, "byte 47 is 64, more than 63"},
    {"Base16Missing", "base16", "base00: \"000000\"\n", 0, "base08 is missing"},
};

// The generator turns each row into a test of its own, such as
// Table/BadInputs.AreRefusedSayingWhereAndWhat/PalSize, which can be run alone with a filter.
INSTANTIATE_TEST_SUITE_P(Table, BadInputs, ::testing::ValuesIn(kBadInputs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Detection, ContentDecidesAndAmbiguityNamesTheCandidates) {
  // Both a Tilix scheme and a Windows Terminal one, and nothing says which.
  const std::string both = "{ \"palette\": [], \"brightBlack\": \"#000\", \"brightPurple\": \"#000\" }";
  const auto found = formats::DetectFormats(both, "x.txt");
  ASSERT_EQ(found.size(), 2u);
  // Content that fits no format gives an empty list, not a best guess.
  EXPECT_TRUE(formats::DetectFormats("just some words\n", "").empty());
  // A Tilix palette and Gogh's colours in one file: the file cannot say which
  // program it is for.
  const std::string tilixAndGogh = "{ \"palette\": [], \"color_01\": \"#000000\" }";
  const auto twoJson = formats::DetectFormats(tilixAndGogh, "theme.json");
  // Must hold before the two entries are indexed below.
  ASSERT_EQ(twoJson.size(), 2u);
  // The order of the candidates is checked too, not just which ones they are.
  EXPECT_EQ(twoJson[0]->name, "tilix");
  EXPECT_EQ(twoJson[1]->name, "gogh");
  // The name breaks a tie, but never outweighs content.
  const std::string pal(48, '\x01');
  // 48 bytes of value 1 meet both pal rules, the size and the limit of 63. at(0) throws on an
  // empty list, which GoogleTest reports as a failure.
  EXPECT_EQ(formats::DetectFormats(pal, "theme.conf").at(0)->name, "pal");
  // Only the first place is checked, so a format suggested by the file name may still follow it.
  EXPECT_EQ(formats::DetectFormats(KittyLines(16), "theme.Xresources").at(0)->name, "kitty");
}

}  // namespace
