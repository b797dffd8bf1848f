// Which scheme of a Windows Terminal settings file --scheme takes: its exact
// name, else the one name that differs only in case; a miss says which
// schemes there are.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "formats/format_table.h"

namespace {

// Gives all sixteen colours the same value, so colour 0 alone tells which scheme was read.
// Scheme("Nord", 2) is { "name": "Nord", "black": "#020000", ... }; an empty name leaves the key
// out.
std::string Scheme(const std::string& name, int red) {
  const char* keys[16] = {"black",      "red",          "green",       "yellow",     "blue",        "purple",
                          "cyan",       "white",        "brightBlack", "brightRed",  "brightGreen", "brightYellow",
                          "brightBlue", "brightPurple", "brightCyan",  "brightWhite"};
  // Holds '#', six digits and the null, which is enough while red is 0 to 255.
  char hex[8];
  std::snprintf(hex, sizeof hex, "#%02x0000", red);
  std::string s = "{ " + (name.empty() ? std::string() : "\"name\": \"" + name + "\", ");
  for (int n = 0; n < 16; ++n) s += std::string(n ? ", " : "") + "\"" + keys[n] + "\": \"" + hex + "\"";
  return s + " }";
}

std::string Settings(const std::vector<std::string>& schemes) {
  std::string s = "{ \"schemes\": [";
  for (size_t i = 0; i < schemes.size(); ++i) s += (i ? ", " : "") + schemes[i];
  return s + "] }";
}

TEST(WindowsTerminalScheme, IsTakenByItsNameInAnyCaseWhereOnlyOneFits) {
  const std::string two = Settings({Scheme("Campbell", 1), Scheme("Nord", 2)});
  // Three names that differ in case alone: an exact one must win over the others, and one that
  // matches none exactly is ambiguous.
  const std::string cases = Settings({Scheme("nord", 3), Scheme("Nord", 4), Scheme("NORD", 5)});
  const std::string unnamed = Settings({Scheme("", 6), Scheme("Nord", 7)});
  const struct {
    std::string content, scheme;
    int red;           // of the scheme read; -1 when refused
    std::string what;  // the refusal
  } table[] = {
      {two, "", 1, ""},
      {two, "Nord", 2, ""},
      {two, "nord", 2, ""},
      {two, "CAMPBELL", 1, ""},
      {cases, "Nord", 4, ""},
      {cases, "NORD", 5, ""},
      {cases, "nOrD", -1,
       "several schemes are named \"nOrD\" in other cases; the schemes are \"nord\", \"Nord\", \"NORD\""},
      {two, "Solarized", -1, "no scheme named \"Solarized\"; the schemes are \"Campbell\", \"Nord\""},
      {two, "Nor", -1, "no scheme named \"Nor\"; the schemes are \"Campbell\", \"Nord\""},
      {unnamed, "nord", 7, ""},
      {Settings({Scheme("", 8)}), "x", -1, "no scheme named \"x\"; none has a name"},
      // A file of one scheme, not a settings file.
      {Scheme("Nord", 9), "NORD", 9, ""},
      {Scheme("Nord", 9), "Dracula", -1, "no scheme named \"Dracula\"; the schemes are \"Nord\""},
  };
  const formats::Format& format = *formats::FindFormat("windows-terminal");
  for (const auto& c : table) {
    formats::ReadOptions options;
    options.scheme = c.scheme;
    // Fresh for each row, so that no colour or message of an earlier row can pass for this one's.
    color::Theme theme;
    formats::ReadError error;
    const bool read = formats::ReadTheme(format, c.content, options, theme, error);
    EXPECT_EQ(read, c.red >= 0) << c.scheme << ": " << error.what;
    if (read) {
      // Dereferenced only after a successful read. ToEight turns the channel back into the number
      // that went into the hex digits: 4 became #040000 and comes out as 4.
      EXPECT_EQ(color::ToEight(theme.colors[0]->red), c.red) << c.scheme;
    } else {
      // The whole message is compared, so the list of schemes has to keep the file's order and
      // spelling.
      EXPECT_EQ(error.what, c.what) << c.scheme;
    }
  }
}

}  // namespace
