// Hostile files of up to 1 MiB, the largest the program reads, built to
// make each parser work hardest: deep, wide, long strings and lines, many
// keys, anchors and aliases. Each is read or refused, as the table says,
// within a second, detection included.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "formats/format_table.h"

namespace {

constexpr std::size_t kMiB = 1 << 20;

// The goal is a second in an optimised build. The sanitizers, or no
// optimisation at all, make the same work several times slower: there the
// bound is ten seconds, which still fails a parser that takes the square
// of the size.
#if defined(__SANITIZE_ADDRESS__) || !defined(__OPTIMIZE__)
constexpr double kSeconds = 10;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang tells of the sanitizer through __has_feature. The call stands in an #if of its own because
// a preprocessor without it could not parse the line, even behind defined().
constexpr double kSeconds = 10;
#else
constexpr double kSeconds = 1;
#endif
#else
constexpr double kSeconds = 1;
#endif

// Text, then make(0), make(1), ... while the whole stays within `size`
// bytes with `tail` after it.
std::string Fill(std::string text, const std::function<std::string(int)>& make, const std::string& tail = "",
                 std::size_t size = kMiB) {
  for (int n = 0;; ++n) {
    const std::string more = make(n);
    // An empty piece ends the loop, which lets `make` set its own limit; without that a piece of
    // no length would loop for ever. The size is tested before the piece is added, tail included,
    // so pieces are never cut. A text and tail already over the size are returned as they are; the
    // test's ASSERT_LE would catch that.
    if (more.empty() || text.size() + more.size() + tail.size() > size) break;
    text += more;
  }
  return text + tail;
}

std::string Repeat(const std::string& unit, std::size_t times) {
  std::string out;
  out.reserve(unit.size() * times);
  for (std::size_t n = 0; n < times; ++n) out += unit;
  return out;
}

// `opening` as often as fits, then `middle`, then as many `closing`,
// between head and tail.
std::string Nest(const std::string& head, const std::string& opening, const std::string& closing,
                 const std::string& tail = "\n", const std::string& middle = "") {
  // Whole units only, so the result may fall short of kMiB by less than one unit. The "GIMP
  // Palette" case has 13 bytes of head, 1 of tail and rows of 8: (1048576 - 14) / 8 is 131070
  // rows. Head, middle and tail together must not exceed kMiB, since the unsigned subtraction
  // would wrap, and opening and closing must not both be empty.
  const std::size_t times = (kMiB - head.size() - middle.size() - tail.size()) / (opening.size() + closing.size());
  return head + Repeat(opening, times) + middle + Repeat(closing, times) + tail;
}

// Different colours for small n: 1 gives 010305, 2 gives 02060a, 16 gives 103050. The mask keeps
// to six digits, which with the null fit the buffer. Callers go no higher than 16; far larger
// values would overflow the int product.
std::string Hex(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%06x", (n * 0x10305) & 0xffffff);
  return buf;
}

const char* const kAnsiKeys[8] = {"black", "red", "green", "yellow", "blue", "magenta", "cyan", "white"};

// A complete set of sixteen colours, so that a case is read or refused for what is added to it and
// not for missing colours. It ends inside [colors.bright], which is why cases open a table of
// their own, such as [x], before adding keys.
std::string AlacrittyToml() {
  std::string out;
  for (const char* group : {"normal", "bright"}) {
    out += std::string("[colors.") + group + "]\n";
    for (int k = 0; k < 8; ++k) out += std::string(kAnsiKeys[k]) + " = \"#" + Hex(k) + "\"\n";
  }
  return out;
}

std::string WeztermToml() {
  std::string out = "[colors]\n";
  for (const char* list : {"ansi", "brights"}) {
    out += std::string(list) + " = [";
    for (int k = 0; k < 8; ++k) out += std::string(k ? ", " : "") + "\"#" + Hex(k) + "\"";
    out += "]\n";
  }
  return out;
}

std::string Base16() {
  std::string out;
  for (int n = 0; n < 16; ++n) {
    char line[32];
    std::snprintf(line, sizeof line, "base%02X: \"%s\"\n", n, Hex(n).c_str());
    out += line;
  }
  return out;
}

// Numbered from 1, color_01 to color_16. Each entry ends in a comma, so the caller has to add one
// more member before the closing brace; two cases use "z": 1 for that.
std::string GoghKeys() {
  std::string out;
  for (int n = 1; n <= 16; ++n) {
    char key[40];
    std::snprintf(key, sizeof key, "\"color_%02d\": \"#%s\", ", n, Hex(n).c_str());
    out += key;
  }
  return out;
}

std::string TilixPalette() {
  std::string out = "\"palette\": [";
  for (int n = 0; n < 16; ++n) out += std::string(n ? ", " : "") + "\"#" + Hex(n) + "\"";
  return out + "]";
}

std::string Iterm2Entries() {
  std::string out;
  for (int n = 0; n < 16; ++n)
    out += "<key>Ansi " + std::to_string(n) +
           " Color</key><dict><key>Red Component</key><real>0.5</real><key>Green Component</key><real>0.25</real>"
           "<key>Blue Component</key><real>0</real><key>Color Space</key><string>sRGB</string></dict>\n";
  return out;
}

std::string KittyLines() {
  std::string out;
  for (int n = 0; n < 16; ++n) out += "color" + std::to_string(n) + " #" + Hex(n) + "\n";
  return out;
}

std::string Sixteen(const std::string& value) {
  std::string out;
  for (int n = 0; n < 16; ++n) out += (n ? "," : "") + value;
  return out;
}

// #define a0 #102030, then each a(n) as a(n - 1): count macros in a chain.
std::string MacroChain(int count) {
  // The last name is a(count - 1): a chain of 30000 is used through a29999, one of 64 through a63.
  std::string out = "#define a0 #102030\n";
  for (int n = 1; n < count; ++n) out += "#define a" + std::to_string(n) + " a" + std::to_string(n - 1) + "\n";
  return out;
}

// A binary property list: an array whose 65,000 references (two bytes
// each) all name one string of 800,000 bytes.
std::string SharedStringPlist() {
  const auto big = [](std::uint64_t v, int bytes) {
    std::string out;
    for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
  };
  // Copying the string at each reference would make 65,000 times 800,000, or 52 billion bytes, out
  // of a file of 930,060.
  const std::size_t refs = 65000, length = 800000;
  std::string out = "bplist00";
  const std::size_t array = out.size();
  out += "\xaf\x12" + big(refs, 4);
  for (std::size_t n = 0; n < refs; ++n) out += big(1, 2);
  const std::size_t text = out.size();
  out += "\x5f\x12" + big(length, 4) + std::string(length, 'a');
  const std::size_t table = out.size();
  out += big(array, 4) + big(text, 4);
  // The trailer's 32 bytes: six of padding, the widths of an offset (4) and of a reference (2),
  // which have to match the big() calls above, then the number of objects, the top object and
  // where the offset table starts.
  return out + std::string(6, '\0') + "\x04\x02" + big(2, 8) + big(0, 8) + big(table, 8);
}

struct WorstCase {
  const char* name;
  const char* format;
  // Kept as a function so that the content, up to 1 MiB a case, is built when its test runs and
  // not while the table is set up.
  std::function<std::string()> make;
  const char* refusal;  // words of the refusal; null when it is read
};

// gtest finds this by its argument's type and prints the case's name in messages; without it the
// struct would be dumped as bytes.
void PrintTo(const WorstCase& c, std::ostream* os) { *os << c.name; }

class WorstCases : public ::testing::TestWithParam<WorstCase> {};

TEST_P(WorstCases, AreReadOrRefusedWithinASecond) {
  const WorstCase& c = GetParam();
  const std::string content = c.make();
  ASSERT_LE(content.size(), kMiB);
  color::Theme theme;
  formats::ReadError error;
  // The clock starts after the content is built. Detection's result is dropped: it is called for
  // the time it takes, and the format comes from the table.
  const auto start = std::chrono::steady_clock::now();
  formats::DetectFormats(content, "");
  const bool read = formats::ReadTheme(*formats::FindFormat(c.format), content, {}, theme, error);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  if (c.refusal) {
    EXPECT_FALSE(read);
    EXPECT_NE(error.what.find(c.refusal), std::string::npos) << error.what;
  } else {
    EXPECT_TRUE(read) << "line " << error.line << ": " << error.what;
  }
  EXPECT_LT(took.count(), kSeconds) << content.size() << " bytes";
}

// Refusals hold words of the expected message, so a file turned down for another reason fails. The
// JustWithin cases stay below the limits and have to be read in the time allowed: they show the
// work a limit still lets through.
const WorstCase kWorstCases[] = {
    // TOML: toml++ recursed a level a part and a bracket.
    {"TomlDeepHeader", "alacritty", [] { return Nest(AlacrittyToml() + "[a", ".a", "", "]\n"); }, "nested more than"},
    {"TomlDeepDottedKey", "wezterm", [] { return Nest(WeztermToml() + "a", ".a", "", " = 1\n"); }, "nested more than"},
    {"TomlDeepArrays", "alacritty", [] { return Nest(AlacrittyToml() + "[x]\ny = ", "[", "]"); }, "nested more than"},
    {"TomlDeepInlineTables", "alacritty", [] { return Nest(AlacrittyToml() + "[x]\ny = ", "{a=", "}", "\n", "1"); },
     "nested more than"},
    {"TomlJustWithinTheDepthOftenOver", "alacritty",
     [] {
       // Each table has 21 parts in its header, then seven rounds of an inline table, the dotted
       // key b.c and an array. The number in the last part keeps the headers distinct, as TOML
       // forbids defining a table twice.
       return Fill(AlacrittyToml(), [](int n) {
         return "[" + Repeat("a.", 20) + "t" + std::to_string(n) + "]\nx = " + Repeat("{b.c=[", 7) + "1" +
                Repeat("]}", 7) + "\n";
       });
     },
     nullptr},
    {"TomlManyKeys", "alacritty",
     [] { return Fill(AlacrittyToml() + "[x]\n", [](int n) { return "k" + std::to_string(n) + " = 1\n"; }); }, nullptr},
    {"TomlManyTables", "alacritty",
     [] { return Fill(AlacrittyToml(), [](int n) { return "[t" + std::to_string(n) + "]\n"; }); }, nullptr},
    {"TomlManyArraysOfTables", "alacritty", [] { return Fill(AlacrittyToml(), [](int) { return "[[a.b]]\n"; }); },
     nullptr},
    {"TomlLongString", "alacritty", [] { return Nest(AlacrittyToml() + "[x]\ny = \"", "\\u0041", "", "\"\n"); },
     nullptr},
    {"TomlLongMultiLineString", "alacritty",
     [] { return Nest(AlacrittyToml() + "[x]\ny = \"\"\"", "a\\\n \"\" ", "", "\"\"\"\n"); }, nullptr},
    {"TomlLongComment", "alacritty", [] { return Nest(AlacrittyToml() + "#", "[.\"", "", "\n"); }, nullptr},
    {"TomlWideArray", "alacritty", [] { return Nest(AlacrittyToml() + "[x]\ny = [", "1, ", "", "1]\n"); }, nullptr},
    // YAML: libyaml's scanner takes time in the square of the flow depth,
    // its loader in the square of the anchors, its parser of the %TAGs.
    {"YamlDeepBehindAQuote", "base16",
     [] { return Nest("base00: [a\"b, ", "[", "]", "]\n" + Base16().substr(Base16().find("base01"))); },
     "nested more than"},
    {"YamlDeepFlow", "alacritty", [] { return Nest("colors:\n  normal: ", "[", "]"); }, "nested more than"},
    {"YamlDeepBlocks", "base16", [] { return Nest(Base16() + "x:\n", "- ", "", "1\n"); }, "nested more than"},
    {"YamlAnchorsOnManyKeys", "base16",
     [] { return Fill(Base16(), [](int n) { return "k" + std::to_string(n) + ": &a" + std::to_string(n) + " 1\n"; }); },
     "anchors"},
    {"YamlManyAliases", "base16", [] { return Nest(Base16() + "x: &a 1\ny: [", "*a, ", "", "*a]\n"); }, "aliases"},
    {"YamlManyTagDirectives", "base16",
     [] {
       // Directives must come before ---, so the document itself goes in the tail. The number
       // makes each handle different, since YAML refuses one declared twice.
       return Fill(
           "", [](int n) { return "%TAG !t" + std::to_string(n) + "! tag:x,1:\n"; }, "---\n" + Base16());
     },
     "%TAG"},
    {"YamlAnchorsAndAliasesJustWithin", "base16",
     [] {
       // Names alike up to their last characters, each alias of the last anchor.
       std::string text = Base16();
       const std::string prefix(200, 'a');
       // 256 anchors, 100 to 355, with numbers of equal length, so that comparing two names has to
       // pass 200 equal bytes first.
       for (int n = 100; n < 356; ++n) text += "k" + std::to_string(n) + ": &" + prefix + std::to_string(n) + " 1\n";
       // 4095 aliases of 206 bytes each come to about 844,000 bytes. Neither Fill nor Nest bounds
       // this text, so larger counts here would run into the test's size check.
       return text + "z: [" + Repeat("*" + prefix + "355, ", 4095) + "1]\n";
     },
     nullptr},
    {"YamlTagsJustWithin", "base16",
     [] {
       std::string text;
       for (int n = 0; n < 64; ++n) text += "%TAG !t" + std::to_string(n) + "! tag:x,1:\n";
       // !t63! is the last handle declared, so a search from the first passes the other 63 each
       // time.
       return Nest(text + "---\n" + Base16() + "z: [", "!t63!x 1, ", "", "1]\n");
     },
     nullptr},
    {"YamlDepthJustWithinOftenOver", "base16",
     [] {
       // 63 sequences within the document's mapping make 64 levels, on each line anew.
       return Fill(Base16(),
                   [](int n) { return "k" + std::to_string(n) + ": " + Repeat("[", 63) + Repeat("]", 63) + "\n"; });
     },
     nullptr},
    {"YamlManyKeys", "base16", [] { return Fill(Base16(), [](int n) { return "k" + std::to_string(n) + ": 1\n"; }); },
     nullptr},
    {"YamlOneKeyAliasedOften", "base16",
     [] {
       // The half-MiB key is stored once and named by up to 4096 aliases used as keys; from 4096
       // on the empty string stops Fill long before the size would.
       return Fill(Base16() + "x: &k " + std::string(kMiB / 2, 'k') + "\n",
                   [](int n) { return n < 4096 ? "*k : 1\n" : ""; });
     },
     nullptr},
    {"YamlLongScalar", "base16", [] { return Nest(Base16() + "x: ", "a", "", "\n"); }, nullptr},
    {"YamlLongLineOfKeys", "base16", [] { return Nest(Base16() + "x: {", "a: 1, ", "", "b: 1}\n"); }, nullptr},
    // JSON
    {"JsonDeepArrays", "tilix", [] { return Nest("{" + TilixPalette() + ", \"x\": ", "[", "]", "}"); }, nullptr},
    {"JsonDeepObjects", "gogh", [] { return Nest("{" + GoghKeys() + "\"x\": ", "{\"a\":", "}", "}", "1"); }, nullptr},
    {"JsonManyKeys", "gogh",
     [] {
       return Fill(
           "{" + GoghKeys(), [](int n) { return "\"k" + std::to_string(n) + "\": 1, "; }, "\"z\": 1}");
     },
     nullptr},
    {"JsonOneKeyManyTimes", "gogh",
     [] { return Nest("{", "\"color_01\": \"#000000\", ", "", GoghKeys() + "\"z\": 1}"); }, nullptr},
    {"JsonLongString", "tilix", [] { return Nest("{" + TilixPalette() + ", \"x\": \"", "\\u00e9", "", "\"}"); },
     nullptr},
    {"JsonLongNumber", "tilix", [] { return Nest("{" + TilixPalette() + ", \"x\": ", "1", "", "}"); }, "overflow"},
    {"JsonLongFraction", "tilix", [] { return Nest("{" + TilixPalette() + ", \"x\": 0.", "0", "", "1e-5}"); }, nullptr},
    {"JsonManyComments", "windows-terminal", [] { return Nest("{", "/* */ // x\n", "", "\"schemes\": []}"); },
     "holds no scheme"},
    {"JsonManySchemes", "windows-terminal",
     [] {
       // `last` lacks its closing brace, which is added at both uses. The complete scheme stands
       // first and last, with entries that have just a name in between.
       std::string last = "{\"name\": \"z\"";
       for (const char* key :
            {"black", "red", "green", "yellow", "blue", "purple", "cyan", "white", "brightBlack", "brightRed",
             "brightGreen", "brightYellow", "brightBlue", "brightPurple", "brightCyan", "brightWhite"})
         last += std::string(", \"") + key + "\": \"#102030\"";
       return Nest("{\"schemes\": [" + last + "}, ", "{\"name\": \"a\"}, ", "", last + "}]}");
     },
     nullptr},
    // XML
    {"XmlDeep", "iterm2",
     [] { return Nest("<plist><dict>" + Iterm2Entries() + "<key>x</key>", "<a>", "</a>", "</dict></plist>"); },
     nullptr},
    {"BinaryPlistOneStringSharedOften", "iterm2", [] { return SharedStringPlist(); }, "bytes of strings"},
    {"XmlManyKeysFirst", "iterm2",
     [] {
       // The keys resemble the real ones but for "Colour" and come before them, so the reader must
       // go through all of them to reach the sixteen it needs.
       return Fill(
           "<plist><dict>", [](int n) { return "<key>Ansi " + std::to_string(n) + " Colour</key><a/>"; },
           Iterm2Entries() + "</dict></plist>");
     },
     nullptr},
    {"XmlKeyWithManyChildren", "iterm2",
     [] { return Nest("<plist><dict>" + Iterm2Entries() + "<key>", "<b/>", "", "x</key><a/></dict></plist>"); },
     nullptr},
    {"XmlLongText", "iterm2",
     [] { return Nest("<plist><dict>" + Iterm2Entries() + "<key>", "&amp;", "", "</key><a/></dict></plist>"); },
     nullptr},
    {"XmlManyAttributes", "iterm2",
     [] {
       return Fill(
           "<plist", [](int n) { return " a" + std::to_string(n) + "=\"1\""; },
           "><dict>" + Iterm2Entries() + "</dict></plist>");
     },
     nullptr},
    {"XmlDoctype", "iterm2",
     [] {
       return Nest("<!DOCTYPE plist [", "<![IGNORE[", "]]>", "]><plist><dict>" + Iterm2Entries() + "</dict></plist>");
     },
     nullptr},
    // Our own line readers
    {"KittyManyLines", "kitty", [] { return Fill("", [](int) { return KittyLines(); }); }, nullptr},
    {"KittyLongLine", "kitty", [] { return Nest(KittyLines() + "color3 ", "a", "", "\n"); }, "rgb.txt"},
    {"XresourcesLongName", "xresources", [] { return Nest("", "a.", "", "color0: #000\n"); }, "longer than 65536"},
    {"XresourcesManyContinuedLines", "xresources", [] { return Nest("! x\\\n", "a\\\n", "", "\n"); },
     "longer than 65536"},
    // xrdb's preprocessor: a macro costs its nesting at each use, and
    // makes its length at each.
    {"XresourcesMacroChainUsedOften", "xresources",
     [] { return Fill(MacroChain(30000), [](int) { return "*color0: a29999\n"; }); }, "macros nest more than 64"},
    {"XresourcesMacroChainAtTheLimitUsedOften", "xresources",
     [] { return Fill(MacroChain(64), [](int n) { return "*color" + std::to_string(n % 16) + ": a63\n"; }); },
     "macros expand to more than"},
    {"XresourcesLongMacroUsedOften", "xresources",
     [] { return Fill("#define B " + std::string(60000, 'b') + "\n", [](int) { return "*x: B\n"; }); },
     "macros expand to more than"},
    {"XresourcesDeepIfdefs", "xresources",
     [] {
       // A level costs 20 bytes, 13 for #ifdef COLOR and 7 for #endif with their newlines, and
       // 1000 bytes are kept for the macro and the sixteen colour lines: 52378 levels.
       const std::size_t depth = (kMiB - 1000) / 20;
       return Repeat("#ifdef COLOR\n", depth) + MacroChain(1) +
              Fill("", [](int n) { return n < 16 ? "*color" + std::to_string(n) + ": a0\n" : ""; }) +
              Repeat("#endif\n", depth);
     },
     nullptr},
    {"FootManySections", "foot",
     [] {
       std::string colours = "[colors]\n";
       for (int n = 0; n < 8; ++n)
         colours += "regular" + std::to_string(n) + "=" + Hex(n) + "\nbright" + std::to_string(n) + "=" + Hex(n) + "\n";
       return Fill("", [&](int) { return colours; });
     },
     nullptr},
    {"KonsoleManySections", "konsole",
     [] {
       return Fill("", [](int n) {
         // Cycles through sixteen sections: n = 1 is Color1, n = 9 is Color1Intense, n = 17 is
         // Color1 again.
         return "[Color" + std::to_string(n % 8) + (n % 16 < 8 ? "" : "Intense") + "]\nColor=1,2,3\n";
       });
     },
     nullptr},
    {"GplManyRows", "gpl", [] { return Nest("GIMP Palette\n", "1 2 3 x\n", ""); }, nullptr},
    {"SetvtrgbLongLine", "setvtrgb", [] { return Nest("", "1,", "", "1\n"); }, "three lines of 16 values"},
    {"LinuxBootManyLookalikes", "linux-boot",
     [] {
       // The text after the x is the real key, so a plain search finds a false hit at each repeat;
       // the three true lists come at the end.
       return Nest("", "xvt.default_red=1 ", "",
                   "vt.default_red=" + Sixteen("1") + " vt.default_grn=" + Sixteen("2") +
                       " vt.default_blu=" + Sixteen("3") + "\n");
     },
     nullptr},
    {"LinuxBootLongList", "linux-boot", [] { return Nest("vt.default_red=", "1,", "", "1\n"); }, "16 values wanted"},
};

// gtest takes a name of letters, digits and underscores, once each, so the names in the table have
// to keep to that.
INSTANTIATE_TEST_SUITE_P(Table, WorstCases, ::testing::ValuesIn(kWorstCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
