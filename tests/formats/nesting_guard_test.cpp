// The nesting limits of the TOML and YAML readers see structure where the
// parser does and only there: text that merely looks like brackets, dots
// or quotes (in strings, comments and keys) neither hides a deep part nor
// refuses a shallow one. Each case is a valid file with a trap before a
// nested part: read whole at 20 levels, refused at 1000.
#include <gtest/gtest.h>

#include <string>

#include "formats/format_table.h"

namespace {

struct Trap {
  const char* name;
  const char* format;
  std::string text;  // goes before the nested part, after a valid palette
};

void PrintTo(const Trap& c, std::ostream* os) { *os << c.name; }

std::string Colours(const char* format) {
  static const char* const kKeys[8] = {"black", "red", "green", "yellow", "blue", "magenta", "cyan", "white"};
  std::string out;
  if (std::string_view(format) == "alacritty") {
    for (const char* group : {"normal", "bright"}) {
      out += std::string("[colors.") + group + "]\n";
      for (const char* key : kKeys) out += std::string(key) + " = \"#102030\"\n";
    }
  } else {
    for (int n = 0; n < 16; ++n) {
      char line[32];
      std::snprintf(line, sizeof line, "base%02X: \"102030\"\n", n);
      out += line;
    }
  }
  return out;
}

// `levels` levels below the top, in each form the format nests in.
std::string Nested(const char* format, int levels) {
  std::string out;
  if (std::string_view(format) == "alacritty") {
    std::string key = "d";
    for (int n = 1; n < levels; ++n) key += ".d";
    out += "[" + key + "]\nx = 1\n";  // a header
    out += "[e]\n" + key + " = 1\n";  // a dotted key
    out += "[f]\nx = " + std::string(static_cast<std::size_t>(levels - 1), '[') +
           std::string(static_cast<std::size_t>(levels - 1), ']') + "\n";  // arrays
  } else {
    out += "d: " + std::string(static_cast<std::size_t>(levels - 1), '[') +
           std::string(static_cast<std::size_t>(levels - 1), ']') + "\n";
    out += "e:";
    for (int n = 1; n < levels; ++n) out += "\n" + std::string(static_cast<std::size_t>(n), ' ') + "-";
    out += " x\n";
  }
  return out;
}

class NestingTraps : public ::testing::TestWithParam<Trap> {};

TEST_P(NestingTraps, ShallowIsReadAndDeepIsRefused) {
  const Trap& c = GetParam();
  const formats::Format& format = *formats::FindFormat(c.format);
  const std::string head = Colours(c.format) + c.text;
  color::Theme theme;
  formats::ReadError error;
  EXPECT_TRUE(formats::ReadTheme(format, head + Nested(c.format, 20), {}, theme, error))
      << "line " << error.line << ": " << error.what;
  error = {};
  EXPECT_FALSE(formats::ReadTheme(format, head + Nested(c.format, 1000), {}, theme, error));
  EXPECT_NE(error.what.find("nested more than"), std::string::npos) << error.what;
}

const Trap kTraps[] = {
    {"TomlCommentWithQuotes", "alacritty", "# it's \"quoted [ and { and .\n"},
    {"TomlStringWithHashAndBrackets", "alacritty", "[s]\nx = \"a # b ] } [[ '\"\n"},
    {"TomlLiteralStringEndingInABackslash", "alacritty", "[s]\nx = 'C:\\'\ny = \"[\"\n"},
    {"TomlEscapedQuote", "alacritty", "[s]\nx = \"a\\\"b # [\"\n"},
    {"TomlEscapedBackslashBeforeTheQuote", "alacritty", "[s]\nx = \"a\\\\\"\n"},
    {"TomlEmptyStrings", "alacritty", "[s]\nx = \"\"\ny = ''\n"},
    {"TomlMultiLineWithFourClosingQuotes", "alacritty", "[s]\nx = \"\"\"a\"\"\"\"\n"},
    {"TomlMultiLineWithFiveClosingQuotes", "alacritty", "[s]\nx = \"\"\"a\"\"\"\"\"\n"},
    {"TomlMultiLineWithQuotesInside", "alacritty", "[s]\nx = \"\"\"a \"\" b \" [\n# not a comment\n\"\"\"\n"},
    {"TomlMultiLineWithEscapes", "alacritty", "[s]\nx = \"\"\"a \\\"\"\" \\\n  b\\\\\"\"\"\n"},
    {"TomlMultiLineLiteral", "alacritty", "[s]\nx = '''a '' \\ b'''\ny = '''''a'''''\n"},
    {"TomlQuotedKeysWithDots", "alacritty", "[s]\n\"a.b.c\" = 1\n'a\"b' = 2\n\"x\\\"y\" = 3\n"},
    {"TomlQuotedHeaderWithBracket", "alacritty", "[\"a]b.c\"]\nx = 1\n[ 'p' . \"q\" ]\ny = 2\n"},
    {"TomlArrayOverLinesWithComments", "alacritty", "[s]\nx = [ # ] ] \"\n  1, # '\n  2,\n]\n"},
    {"TomlInlineTableWithBraceInString", "alacritty", "[s]\nx = { a = \"}\", b = ['{'] }\n"},
    {"TomlDateWithBlank", "alacritty", "[s]\nx = 1979-05-27 07:32:00Z\ny = 1e-3 # .\n"},
    {"TomlArraysOfTables", "alacritty", "[[k.b]]\nx = 1\n[[k.b]]\ny = { z = [1] }\n"},
    {"YamlQuoteInAPlainScalar", "base16", "q: [a\"b, c]\n"},
    {"YamlHashInAPlainScalar", "base16", "q: [a#b, c]\nr: x#y\n"},
    {"YamlApostropheInAPlainScalar", "base16", "q: it's\nr: ['it''s', \"[\"]\n"},
    {"YamlBracketsInABlockScalar", "base16", "q: |\n  [[[[ {{{{\n  # \" '\nr: >\n  ]]]]\n"},
    {"YamlBracketsInAComment", "base16", "# [[[[ {{{{ \" '\n"},
};

INSTANTIATE_TEST_SUITE_P(Table, NestingTraps, ::testing::ValuesIn(kTraps),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
