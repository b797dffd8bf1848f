// A colour given twice in one file counts as the last one given, in every
// format whose syntax allows a key twice; TOML does not, and the file is
// refused as Alacritty and WezTerm refuse it. Each file gives colour 1
// (red) first as 11 11 11, last as 22 22 22.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "formats/color_values.h"
#include "formats/format_table.h"

namespace {

// Colour n's six hex digits, colour 1 being `red`.
std::string Digits(int n, const char* red = "222222") {
  // Only colour 1 depends on `red`; any other colour n is the grey n n n, so colour 10 is 0a0a0a
  // and a mix-up of colours shows.
  if (n == 1) return red;
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02x%02x%02x", n, n, n);
  return buf;
}

// Joins the sixteen pieces in order with nothing between them, so each line brings its own newline
// or comma.
std::string EachColour(const std::function<std::string(int n)>& line) {
  std::string out;
  for (int n = 0; n < 16; ++n) out += line(n);
  return out;
}

const char* const kAnsiKeys[8] = {"black", "red", "green", "yellow", "blue", "magenta", "cyan", "white"};

std::string Iterm2Entry(int n, const char* red) {
  // Takes the first channel as a fraction of 255 and uses it for all three: 22 is 34 / 255,
  // written as 0.133333. Six decimals are enough to round back to 34.
  const double v = std::stoi(Digits(n, red).substr(0, 2), nullptr, 16) / 255.0;
  const std::string real = "<real>" + std::to_string(v) + "</real>";
  return "<key>Ansi " + std::to_string(n) + " Color</key><dict><key>Color Space</key><string>sRGB</string>" +
         "<key>Red Component</key>" + real + "<key>Green Component</key>" + real + "<key>Blue Component</key>" + real +
         "</dict>\n";
}

std::string Base16(const char* format) {
  const int last = std::string_view(format) == "base24" ? 0x17 : 0x0F;
  // base08 is the slot that colour 1 comes from. It stands here first and is written again by the
  // loop with the value that must win, while the other slots share one grey.
  std::string out = "scheme: \"twice\"\nbase08: \"111111\"\n";
  for (int b = 0; b <= last; ++b) {
    char line[32];
    std::snprintf(line, sizeof line, "base%02X: \"%s\"\n", b, b == 0x08 ? "222222" : "303030");
    out += line;
  }
  return out;
}

// The values are decimal here, so 17 stands for hex 11 and 34 for hex 22. The space at the end of
// each list lets two results be joined into one command line with every parameter given twice.
std::string LinuxBoot(const char* redOfOne) {
  std::string out;
  for (const char* key : {"vt.default_red=", "vt.default_grn=", "vt.default_blu="}) {
    out += key;
    for (int n = 0; n < 16; ++n) out += (n ? "," : "") + std::to_string(n == 1 ? std::stoi(redOfOne) : n);
    out += " ";
  }
  return out;
}

// One case of the table. The file is built by `make` only when its test runs, and `refusal` is a
// part of the message expected from a format that refuses.
struct Repeated {
  const char* name;
  const char* format;
  std::function<std::string()> make;
  const char* refusal;  // null: read, colour 1 being 22 22 22
};

// GoogleTest finds this by the type's namespace and prints the case's name on a failure, instead
// of the raw bytes of the struct.
void PrintTo(const Repeated& c, std::ostream* os) { *os << c.name; }

class RepeatedKeys : public ::testing::TestWithParam<Repeated> {};

TEST_P(RepeatedKeys, TheLastCountsOrTomlRefuses) {
  const Repeated& c = GetParam();
  color::Theme theme;
  formats::ReadError error;
  const bool read = formats::ReadTheme(*formats::FindFormat(c.format), c.make(), {}, theme, error);
  if (c.refusal) {
    EXPECT_FALSE(read);
    // A file may be refused for many reasons, so the message has to show that it was the
    // repetition.
    EXPECT_NE(error.what.find(c.refusal), std::string::npos) << error.what;
    return;
  }
  ASSERT_TRUE(read) << "line " << error.line << ": " << error.what;
  // Both colours are dereferenced below, so a missing one has to end the test here.
  ASSERT_TRUE(theme.colors[1] && theme.colors[2]);
  EXPECT_EQ(formats::HexDigits(*theme.colors[1]), "222222");
  // In the base schemes colour 2 comes from a slot filled with 303030, not from Digits, so the
  // expected value differs.
  const bool base = std::string_view(c.format).substr(0, 4) == "base";
  EXPECT_EQ(formats::HexDigits(*theme.colors[2]), base ? "303030" : Digits(2)) << "the other colours stay";
}

const Repeated kRepeated[] = {
    {"Xresources", "xresources",
     [] {
       return "*color1: #111111\n" +
              EachColour([](int n) { return "*color" + std::to_string(n) + ": #" + Digits(n) + "\n"; });
     },
     nullptr},
    {"Kitty", "kitty",
     [] {
       return "color1 #111111\n" +
              EachColour([](int n) { return "color" + std::to_string(n) + " #" + Digits(n) + "\n"; });
     },
     nullptr},
    {"Foot", "foot",
     [] {
       // Colours 8 to 15 are bright0 to bright7, so n % 8 numbers both groups and only n = 1
       // repeats the regular1 above.
       return "[colors]\nregular1=111111\n" + EachColour([](int n) {
                return (n < 8 ? "regular" : "bright") + std::to_string(n % 8) + "=" + Digits(n) + "\n";
              });
     },
     nullptr},
    {"KonsoleSectionTwice", "konsole",
     [] {
       // The whole section comes twice, first with 17, hex 11. Color1Intense is colour 9 and no
       // repetition.
       return "[Color1]\nColor=17,17,17\n" + EachColour([](int n) {
                const int v = std::stoi(Digits(n).substr(0, 2), nullptr, 16);
                return "[Color" + std::to_string(n % 8) + (n < 8 ? "" : "Intense") + "]\nColor=" + std::to_string(v) +
                       "," + std::to_string(v) + "," + std::to_string(v) + "\n";
              });
     },
     nullptr},
    {"AlacrittyYaml", "alacritty",
     [] {
       std::string out = "colors:\n";
       for (int g = 0; g < 2; ++g) {
         // The extra red goes in only under normal, ahead of the loop's own red; bright has each
         // key once.
         out += g ? "  bright:\n" : "  normal:\n    red: '0x111111'\n";
         for (int k = 0; k < 8; ++k) out += std::string("    ") + kAnsiKeys[k] + ": '0x" + Digits(g * 8 + k) + "'\n";
       }
       return out;
     },
     nullptr},
    {"Base16", "base16", [] { return Base16("base16"); }, nullptr},
    {"Base24", "base24", [] { return Base16("base24"); }, nullptr},
    {"Gogh", "gogh",
     [] {
       // Gogh counts from 1, so color_02 is colour 1.
       return "{ \"color_02\": \"#111111\"" + EachColour([](int n) {
                char key[24];
                std::snprintf(key, sizeof key, "color_%02d", n + 1);
                return std::string(", \"") + key + "\": \"#" + Digits(n) + "\"";
              }) +
              " }";
     },
     nullptr},
    {"Tilix", "tilix",
     [] {
       std::string palette;
       // The key is repeated with its whole array, so the second list must replace the first and
       // not be added to it.
       for (const char* red : {"111111", "222222"}) {
         palette += std::string(palette.empty() ? "" : ", ") + "\"palette\": [";
         for (int n = 0; n < 16; ++n) palette += std::string(n ? ", " : "") + "\"#" + Digits(n, red) + "\"";
         palette += "]";
       }
       return "{ " + palette + " }";
     },
     nullptr},
    {"WindowsTerminal", "windows-terminal",
     [] {
       const char* keys[16] = {"black",      "red",          "green",       "yellow",     "blue",        "purple",
                               "cyan",       "white",        "brightBlack", "brightRed",  "brightGreen", "brightYellow",
                               "brightBlue", "brightPurple", "brightCyan",  "brightWhite"};
       std::string out = "{ \"name\": \"x\", \"red\": \"#111111\"";
       for (int n = 0; n < 16; ++n) out += std::string(", \"") + keys[n] + "\": \"#" + Digits(n) + "\"";
       return out + " }";
     },
     nullptr},
    {"Iterm2Entry", "iterm2",
     [] {
       // The entry of colour 1 appears twice as a whole, the older one at the front.
       return "<plist><dict>" + Iterm2Entry(1, "111111") + EachColour([](int n) { return Iterm2Entry(n, "222222"); }) +
              "</dict></plist>";
     },
     nullptr},
    {"Iterm2Component", "iterm2",
     [] {
       std::string entries = EachColour([](int n) { return Iterm2Entry(n, "222222"); });
       const std::string one = "<key>Ansi 1 Color</key><dict>";
       // Here the entry appears once, but its components are doubled: the old ones go in right
       // after the dict opens, so the ones written by Iterm2Entry come later and count.
       entries.insert(entries.find(one) + one.size(),
                      "<key>Red Component</key><real>0.0666667</real><key>Green Component</key><real>0.0666667</real>"
                      "<key>Blue Component</key><real>0.0666667</real>");
       return "<plist><dict>" + entries + "</dict></plist>";
     },
     nullptr},
    {"LinuxBoot", "linux-boot", [] { return LinuxBoot("17") + LinuxBoot("34") + "\n"; }, nullptr},
    {"AlacrittyToml", "alacritty",
     [] {
       std::string out = "[colors.normal]\nred = \"#111111\"\n";
       for (int g = 0; g < 2; ++g) {
         // The first round writes no header, as [colors.normal] is still open. Its red is then a
         // second red in the same table.
         out += g ? "[colors.bright]\n" : "";
         for (int k = 0; k < 8; ++k) out += std::string(kAnsiKeys[k]) + " = \"#" + Digits(g * 8 + k) + "\"\n";
       }
       return out;
     },
     "cannot redefine"},
    {"AlacrittyTomlTableTwice", "alacritty",
     [] {
       std::string out = "[colors.normal]\nred = \"#111111\"\n";
       for (int g = 0; g < 2; ++g) {
         // Here the table header itself is repeated, which TOML forbids just as it forbids a
         // repeated key.
         out += g ? "[colors.bright]\n" : "[colors.normal]\n";
         for (int k = 0; k < 8; ++k) out += std::string(kAnsiKeys[k]) + " = \"#" + Digits(g * 8 + k) + "\"\n";
       }
       return out;
     },
     "cannot redefine"},
    {"Wezterm", "wezterm",
     [] {
       std::string out = "[colors]\n";
       // Both ansi arrays hold the same colours, so the refusal can only be due to the key coming
       // twice.
       for (const char* list : {"ansi", "ansi", "brights"}) {
         out += std::string(list) + " = [";
         for (int k = 0; k < 8; ++k) out += std::string(k ? ", " : "") + "\"#" + Digits(k) + "\"";
         out += "]\n";
       }
       return out;
     },
     "cannot redefine"},
};

// The names become parts of test names, where GoogleTest allows only letters, digits and
// underscores and no duplicates. A new case therefore needs a name of its own, without the hyphens
// that format names have.
INSTANTIATE_TEST_SUITE_P(Table, RepeatedKeys, ::testing::ValuesIn(kRepeated),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
