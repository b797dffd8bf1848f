// --check and --fix as a user runs them: the contrast table of the foot
// themes Debian ships, value by value against ratios worked out beside the
// program (WCAG 2's formula on the files' hex values), the exit codes a
// script relies on, and --convert --fix making every one of them pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "formats/format_table.h"
#include "readability/ciede2000.h"
#include "readability/confusion_check.h"
#include "readability/contrast.h"
#include "readability/contrast_fix.h"
#include "readability/oklab.h"
#include "support/program_in_pty.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::CommandResult;
using testing_support::ProgramExit;
using testing_support::ProgramInPty;
using testing_support::ProgramOptions;
using testing_support::RunCommand;
using testing_support::TempDir;

// Runs --check and the --fix option against the installed foot themes and compares the results
// with written-out tables or with the readability library called directly. Foot, Slurp and
// ReadFoot bring a theme in as a path, as text or as parsed colours, and Lines cuts output into
// rows that can be matched one by one. The check tests come first and establish the table and exit
// codes; the fix tests then use --check as the judge of what was converted. Tests that need the
// theme package skip themselves when its folder is missing.
const fs::path kFootThemes = "/usr/share/foot/themes";
// GTEST_SKIP returns from the function it stands in, so this belongs directly in a test body; in a
// helper it would leave the helper and let the test go on.
#define NEED_FOOT_THEMES()             \
  if (!fs::is_directory(kFootThemes))  \
  GTEST_SKIP() << kFootThemes.string() \
               << " is missing: "      \
                  "apt-get install foot-themes"

std::string Foot(const std::string& name) { return (kFootThemes / name).string(); }

std::vector<std::string> FootThemeNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kFootThemes))
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  // A directory is listed in no particular order; sorting makes runs and their messages
  // comparable.
  std::sort(names.begin(), names.end());
  return names;
}

// A value is returned, so a fatal ASSERT can't be used here. After a parse error the test is
// marked failed and goes on with whatever the theme holds by then.
color::Theme ReadFoot(const std::string& content) {
  color::Theme theme;
  formats::ReadError error;
  EXPECT_TRUE(formats::ReadTheme(*formats::FindFormat("foot"), content, {}, theme, error)) << error.what;
  return theme;
}

// A file that can't be opened gives an empty string, without an error.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A newline at the very end adds no empty line: "a\nb\n" gives two, so the size is the number of
// printed rows.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(CheckCommand, TheTablesOfThreeFootThemesValueByValue) {
  NEED_FOOT_THEMES();
  // Colour 0 has no row, so the 16 in the last line are colours 1 to 15 and the foreground. In
  // solarized-dark, bright black equals the background, which gives the lowest possible ratio,
  // 1.00. The closing sentence changes between "is" and "are" with the count.
  const std::pair<const char*, const char*> expected[] = {
      {"dracula", "Contrast on the background #282a36.\n"
                  "    colour           value      ratio\n"
                  "  1 red              #ff5555    4.53\n"
                  "  2 green            #50fa7b   10.37\n"
                  "  3 yellow           #f1fa8c   12.74\n"
                  "  4 blue             #bd93f9    5.90\n"
                  "  5 magenta          #ff79c6    5.96\n"
                  "  6 cyan             #8be9fd   10.28\n"
                  "  7 white            #bfbfbf    7.74\n"
                  "  8 bright black     #4d4d4d    1.68  below 4.5:1\n"
                  "  9 bright red       #ff6e67    5.20\n"
                  " 10 bright green     #5af78e   10.25\n"
                  " 11 bright yellow    #f4f99d   12.80\n"
                  " 12 bright blue      #caa9fa    7.16\n"
                  " 13 bright magenta   #ff92d0    6.96\n"
                  " 14 bright cyan      #9aedfe   10.79\n"
                  " 15 bright white     #e6e6e6   11.40\n"
                  "    foreground       #f8f8f2   13.35\n"
                  "1 of 16 is below 4.5:1.\n"},
      {"solarized-dark", "Contrast on the background #002b36.\n"
                         "    colour           value      ratio\n"
                         "  1 red              #dc322f    3.24  below 4.5:1\n"
                         "  2 green            #859900    4.68\n"
                         "  3 yellow           #b58900    4.67\n"
                         "  4 blue             #268bd2    4.07  below 4.5:1\n"
                         "  5 magenta          #d33682    3.30  below 4.5:1\n"
                         "  6 cyan             #2aa198    4.75\n"
                         "  7 white            #eee8d5   12.25\n"
                         "  8 bright black     #002b36    1.00  below 4.5:1\n"
                         "  9 bright red       #cb4b16    3.25  below 4.5:1\n"
                         " 10 bright green     #586e75    2.78  below 4.5:1\n"
                         " 11 bright yellow    #657b83    3.37  below 4.5:1\n"
                         " 12 bright blue      #839496    4.74\n"
                         " 13 bright magenta   #6c71c4    3.42  below 4.5:1\n"
                         " 14 bright cyan      #93a1a1    5.61\n"
                         " 15 bright white     #fdf6e3   13.91\n"
                         "    foreground       #839496    4.74\n"
                         "8 of 16 are below 4.5:1.\n"},
      {"gruvbox-light", "Contrast on the background #fbf1c7.\n"
                        "    colour           value      ratio\n"
                        "  1 red              #cc241d    4.82\n"
                        "  2 green            #98971a    2.73  below 4.5:1\n"
                        "  3 yellow           #d79921    2.18  below 4.5:1\n"
                        "  4 blue             #458588    3.72  below 4.5:1\n"
                        "  5 magenta          #b16286    3.73  below 4.5:1\n"
                        "  6 cyan             #689d6a    2.79  below 4.5:1\n"
                        "  7 white            #7c6f64    4.28  below 4.5:1\n"
                        "  8 bright black     #928374    3.23  below 4.5:1\n"
                        "  9 bright red       #9d0006    7.59\n"
                        " 10 bright green     #79740e    4.28  below 4.5:1\n"
                        " 11 bright yellow    #b57614    3.32  below 4.5:1\n"
                        " 12 bright blue      #076678    5.81\n"
                        " 13 bright magenta   #8f3f71    5.93\n"
                        " 14 bright cyan      #427b58    4.40  below 4.5:1\n"
                        " 15 bright white     #3c3836   10.21\n"
                        "    foreground       #3c3836   10.21\n"
                        "10 of 16 are below 4.5:1.\n"},
  };
  for (const auto& [name, table] : expected) {
    const CommandResult r = RunCommand({"--check", Foot(name)});
    // Each of the three themes has at least one colour below 4.5, so 1 is the right code even
    // though the command did its work.
    EXPECT_EQ(r.code, 1) << name;
    EXPECT_EQ(r.err, "") << name;
    EXPECT_EQ(r.out, table) << name;
  }
}

// Exit 0 when every colour passes, 1 when one falls short, 2 when there is
// nothing to check; a script tells the three apart.
TEST(CheckCommand, ExitCodesTellPassingFailingAndUncheckable) {
  NEED_FOOT_THEMES();
  TempDir dir;
  // The value is not hexadecimal, so reading fails before there is any contrast to work out.
  dir.Write("broken.ini", "[colors]\nregular0=zzzzzz\n");
  // Sixteen colours and no background, colour 0 missing: nothing to stand on.
  std::string groundless;
  // Counting starts at 1 on purpose: colour 0 would serve as the ground when no background is
  // given.
  for (int n = 1; n < 16; ++n) groundless += "*color" + std::to_string(n) + ": #ffffff\n";
  dir.Write("groundless.Xresources", groundless);
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* err;  // a piece of standard error; "" for none at all
  };
  const std::string broken = (dir.Path() / "broken.ini").string();
  const std::string groundlessPath = (dir.Path() / "groundless.Xresources").string();
  // The limits are chosen close to known values. Dracula's lowest ratio is 1.68, so --min 1.6
  // turns its failure into a pass; no ratio is below 1, so --min=1 passes, and that row also
  // covers the form with an equals sign. "nan" needs a row of its own because it compares false
  // with both ends of the range, and "4.5:1" is a number with text left over.
  const Case cases[] = {
      {{"--check", Foot("catppuccin")}, 0, ""},
      {{"--check", Foot("visibone")}, 0, ""},
      {{"--check", Foot("dracula")}, 1, ""},
      {{"--check", Foot("dracula"), "--min", "1.6"}, 0, ""},
      {{"--check", Foot("catppuccin"), "--min", "21"}, 1, ""},
      {{"--check", Foot("dracula"), "--min=1"}, 0, ""},
      {{"--check", (dir.Path() / "missing").string()}, 2, "missing"},
      {{"--check", broken}, 2, "broken.ini"},
      {{"--check", groundlessPath}, 2, "neither a background nor colour 0"},
      {{"--check", Foot("dracula"), "--min", "0.5"}, 2, "--min takes a contrast ratio from 1 to 21"},
      {{"--check", Foot("dracula"), "--min", "nan"}, 2, "--min takes"},
      {{"--check", Foot("dracula"), "--min", "21.5"}, 2, "--min takes"},
      {{"--check", Foot("dracula"), "--min", "4.5:1"}, 2, "--min takes"},
      {{"--check", Foot("dracula"), "--cvd", "achromat"}, 2, "--cvd takes protan, deutan, tritan or all"},
      {{"--check", Foot("dracula"), "--from", "nope"}, 2, "unknown format"},
      {{"--check", Foot("dracula"), Foot("nord")}, 2, "takes one FILE"},
      {{"--check", "--from", "foot"}, 2, "--from is for a FILE"},
      // No FILE and no terminal: nothing to check, not a failing theme.
      {{"--check"}, 2, "This program requires a VGA video system."},
  };
  for (const Case& c : cases) {
    const CommandResult r = RunCommand(c.args);
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    EXPECT_EQ(r.code, c.code) << shown << "\n" << r.err;
    // An empty expectation is stricter than the others: it demands silence, where a non-empty one
    // is only searched for in the message.
    if (*c.err)
      EXPECT_NE(r.err.find(c.err), std::string::npos) << shown << "\n" << r.err;
    else
      EXPECT_EQ(r.err, "") << shown;
    // A script that reads the table must not receive half of one when nothing could be checked.
    if (c.code == 2) {
      EXPECT_EQ(r.out, "") << shown;
    }
  }
}

TEST(CheckCommand, ReadsStandardInputAndFitsEightyColumns) {
  NEED_FOOT_THEMES();
  const CommandResult fromFile = RunCommand({"--check", Foot("tokyonight-day"), "--cvd", "all"});
  const CommandResult fromInput = RunCommand({"--check", "-", "--cvd", "all"}, Slurp(Foot("tokyonight-day")));
  EXPECT_EQ(fromInput.code, fromFile.code);
  EXPECT_EQ(fromInput.out, fromFile.out);
  // Two empty outputs would be equal, and the loop below would have no lines to measure.
  ASSERT_NE(fromFile.out, "");
  // 79 leaves the last column of an 80-column terminal free, so a full line does not wrap.
  for (const std::string& line : Lines(fromFile.out)) EXPECT_LE(line.size(), 79u) << line;
}

// With --cvd, the pairs the viewer loses follow the table, as the
// confusion check finds them, and a lost pair fails a theme whose contrast
// passes.
TEST(CheckCommand, TheColourVisionPairsFollowAndFail) {
  NEED_FOOT_THEMES();
  // This theme passes on contrast alone, so a code of 1 below can only come from the confused
  // pairs.
  const color::Theme theme = ReadFoot(Slurp(Foot("catppuccin")));
  std::array<color::Rgb, 16> palette;
  // Relies on the theme defining all sixteen colours; an absent one would be dereferenced here.
  for (size_t n = 0; n < 16; ++n) palette[n] = *theme.colors[n];
  const char* names[] = {"protan", "deutan", "tritan"};
  const readability::Deficiency kinds[] = {readability::Deficiency::Protan, readability::Deficiency::Deutan,
                                           readability::Deficiency::Tritan};
  std::string all;
  for (size_t k = 0; k < 3; ++k) {
    const CommandResult r = RunCommand({"--check", Foot("catppuccin"), "--cvd", names[k]});
    const auto pairs = readability::FindConfusedPairs(palette, kinds[k]);
    EXPECT_EQ(r.code, pairs.empty() ? 0 : 1) << names[k];
    const size_t from = r.out.find(std::string("A ") + names[k] + " viewer ");
    ASSERT_NE(from, std::string::npos) << r.out;
    // The part before the heading must equal the output of a run without --cvd byte for byte: the
    // option adds to the table and does not alter it.
    EXPECT_EQ(r.out.substr(0, from), RunCommand({"--check", Foot("catppuccin")}).out) << "the table comes first";
    const std::vector<std::string> lines = Lines(r.out.substr(from));
    // One heading line, then one line for each pair; with no pairs the heading stands alone.
    ASSERT_EQ(lines.size(), pairs.empty() ? 1 : pairs.size() + 1) << r.out;
    for (size_t i = 0; i < pairs.size(); ++i) {
      char start[8];
      // Numbers are set in two columns, so colour 1 starts its line with three spaces and colour
      // 10 with two. The second number gets the same padding by hand in the search below.
      std::snprintf(start, sizeof start, "  %2d ", pairs[i].first);
      EXPECT_EQ(lines[i + 1].rfind(start, 0), 0u) << lines[i + 1];
      EXPECT_NE(lines[i + 1].find(" and " + std::string(pairs[i].second < 10 ? " " : "") +
                                  std::to_string(pairs[i].second) + " "),
                std::string::npos)
          << lines[i + 1];
    }
    all += r.out.substr(from);
  }
  const CommandResult r = RunCommand({"--check", Foot("catppuccin"), "--cvd", "all"});
  // Asking for all must print the three sections as the single runs do, in the order protan,
  // deutan, tritan, with nothing between or after them.
  EXPECT_EQ(r.out.substr(r.out.find("A protan viewer ")), all);
}

// The terminal's own colours are checked as the same colours in a file
// would be; a colour it does not report is said to be so and not counted.
TEST(CheckCommand, WithoutAFileTheTerminalsColoursAreChecked) {
  ProgramOptions options;
  options.args = {"--check"};
  options.reports = testing_support::XtermPalette();
  ProgramInPty program(options);
  ProgramExit end = program.WaitForExit();
  ASSERT_TRUE(end.exited);
  std::string kitty;
  const auto xterm = testing_support::XtermPalette();
  for (int n = 0; n < 16; ++n) {
    const std::string& reply = *xterm[static_cast<size_t>(n)];
    // The replies give four hex digits for a component, as in "rgb:0000/0000/eeee". Positions 4, 9
    // and 14 take the upper two of each, which makes #0000ee.
    kitty += "color" + std::to_string(n) + " #" + reply.substr(4, 2) + reply.substr(9, 2) + reply.substr(14, 2) + "\n";
  }
  // Neither this text nor the terminal so far gives a background, so both are measured against
  // colour 0 and must print the same table.
  const CommandResult file = RunCommand({"--check", "-"}, kitty);
  EXPECT_EQ(end.code, file.code) << program.Stderr();
  EXPECT_EQ(program.Stdout(), file.out);
  EXPECT_NE(program.Stdout().find("  4 blue             #0000ee    2.23  below 4.5:1\n"), std::string::npos)
      << program.Stdout();
  EXPECT_TRUE(testing_support::ParsePaletteChanges(program.Output()).empty()) << "checking changes no colour";

  // The terminal's own background is the ground, and its foreground is
  // checked: xterm's black on white.
  options.dynamicReports = testing_support::XtermDynamicColours();
  ProgramInPty dynamic(options);
  end = dynamic.WaitForExit();
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.code, 1);
  EXPECT_EQ(dynamic.Stdout().rfind("Contrast on the background #ffffff.\n", 0), 0u) << dynamic.Stdout();
  EXPECT_NE(dynamic.Stdout().find("\n  7 white            #e5e5e5    1.25  below 4.5:1\n"), std::string::npos)
      << dynamic.Stdout();
  // Black on white is the largest ratio there is: (1 + 0.05) / (0 + 0.05) = 21.
  EXPECT_NE(dynamic.Stdout().find("\n    foreground       #000000   21.00\n"), std::string::npos) << dynamic.Stdout();
  EXPECT_TRUE(testing_support::ParseDynamicChanges(dynamic.Output()).empty());

  // tmux 3.3a: nothing for 8 to 15, no dynamic colours.
  options.dynamicReports = {};
  options.reports = {};
  for (size_t n = 0; n < 8; ++n) options.reports[n] = xterm[n];
  options.replies = ProgramOptions::Replies::Tmux;
  ProgramInPty partial(options);
  end = partial.WaitForExit();
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.code, 1);
  EXPECT_NE(partial.Stdout().find("  8 bright black     (not reported)\n"), std::string::npos) << partial.Stdout();
  // Only colours 1 to 7 are counted: 0 is the ground, 8 to 15 and the foreground were not
  // reported. Colours without a value must not be counted as failing or as passing.
  EXPECT_NE(partial.Stdout().find("\n3 of 7 are below 4.5:1.\n"), std::string::npos) << partial.Stdout();
}

// Takes a copy because it sorts. An even count gives the mean of the middle two: 1, 2, 4, 9 gives
// 3. The list must not be empty, which the caller asserts first.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The hue in OKLCh, reached by way of linear light and OKLab. For a colour that is nearly grey it
// says little, so callers look at ChromaOf before comparing hues.
double HueOf(const color::Rgb& rgb) {
  return readability::ToOklch(readability::LinearToOklab(readability::ToLinear(rgb))).hue;
}
double ChromaOf(const color::Rgb& rgb) {
  return readability::ToOklch(readability::LinearToOklab(readability::ToLinear(rgb))).chroma;
}

// "#rrggbb" of a colour.
std::string Hex(const color::Rgb& rgb) {
  // Eight characters hold '#', six digits and the final zero exactly.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", color::ToEight(rgb.red), color::ToEight(rgb.green),
                color::ToEight(rgb.blue));
  return text;
}

// Every one of the foot themes, converted with --fix into foot again,
// passes its own --check; what passed is untouched, what changed kept its
// hue within 2 degrees, and standard error has one line for each change.
TEST(ConvertFix, EveryFootThemePassesItsOwnCheckAfterwards) {
  NEED_FOOT_THEMES();
  TempDir dir;
  const std::vector<std::string> names = FootThemeNames();
  // An expectation and not an assertion: with another number of themes the test fails, but those
  // present are still tried.
  EXPECT_EQ(names.size(), 44u);
  std::vector<double> distances;
  int themesChanged = 0;
  for (const std::string& name : names) {
    const std::string out = (dir.Path() / (name + ".ini")).string();
    const CommandResult fixed =
        RunCommand({"--convert", Foot(name), "--to", "foot", "--fix", "--min", "4.5", "-o", out});
    ASSERT_EQ(fixed.code, 0) << name << ": " << fixed.err;
    // The converted file is judged by the program's own --check with its default minimum, the same
    // 4.5 that was asked of --fix.
    const CommandResult check = RunCommand({"--check", out});
    EXPECT_EQ(check.code, 0) << name << "\n" << check.out;

    const color::Theme before = ReadFoot(Slurp(Foot(name))), after = ReadFoot(Slurp(out));
    ASSERT_TRUE(before[color::Special::Background]) << name;
    // The original background serves for both versions, since the fix must leave the background
    // alone, as the loop over the specials confirms.
    const double ground = readability::RelativeLuminance(*before[color::Special::Background]);
    // Colour 0 is not one of the checked colours, so the fix has no reason to move it.
    EXPECT_EQ(after.colors[0], before.colors[0]) << name;
    for (const color::Special s : color::kAllSpecials)
      if (s != color::Special::Foreground) {
        EXPECT_EQ(after[s], before[s]) << name << " special " << int(s);
      }
    std::vector<std::string> said;
    // Slots 1 to 15 are palette colours and 16 stands for the foreground, so the same checks run
    // over everything the table lists.
    for (int slot = 1; slot <= 16; ++slot) {
      const color::Rgb& was = slot == 16 ? *before[color::Special::Foreground] : *before.colors[size_t(slot)];
      const color::Rgb& now = slot == 16 ? *after[color::Special::Foreground] : *after.colors[size_t(slot)];
      const bool passed = readability::ContrastRatio(readability::RelativeLuminance(was), ground) >= 4.5;
      // A colour that already reaches 4.5 must come back identical, and no line about it is
      // expected on standard error.
      if (passed) {
        EXPECT_EQ(now, was) << name << " " << slot << " passed and must stay";
        continue;
      }
      EXPECT_NE(now, was) << name << " " << slot;
      // Hues are compared only when both colours have enough chroma. Close to grey a tiny change
      // of a component can swing the hue far round without being visible.
      if (ChromaOf(was) >= readability::kGrayChroma && ChromaOf(now) >= readability::kGrayChroma) {
        EXPECT_LE(readability::HueDistance(HueOf(was), HueOf(now)), readability::kHueTolerance)
            << name << " " << slot << " " << Hex(was) << " -> " << Hex(now);
      }
      EXPECT_TRUE(readability::KeepsHueAndChroma(was, now)) << name << " " << slot;
      // The bar cuts the expected line in two: what it must start with, such as "kelvaro: colour 8
      // (", and what must follow somewhere after it, the two hex values. The colour's name in
      // between is left unchecked here.
      said.push_back("kelvaro: " + (slot == 16 ? std::string("foreground ") : "colour " + std::to_string(slot) + " (") +
                     "|" + Hex(was) + " -> " + Hex(now) + ", CIEDE2000 ");
      distances.push_back(readability::Ciede2000(readability::SrgbToLab(was), readability::SrgbToLab(now)));
    }
    const std::vector<std::string> lines = Lines(fixed.err);
    // The lines are matched by position, so the program has to report its changes in slot order
    // with the foreground last. The equal size also keeps the loop below within both lists.
    ASSERT_EQ(lines.size(), said.size()) << name << "\n" << fixed.err;
    for (size_t i = 0; i < said.size(); ++i) {
      const size_t bar = said[i].find('|');
      EXPECT_EQ(lines[i].rfind(said[i].substr(0, bar), 0), 0u) << name << ": " << lines[i];
      EXPECT_NE(lines[i].find(said[i].substr(bar + 1)), std::string::npos) << name << ": " << lines[i];
    }
    // Adds one for a theme with at least one change.
    themesChanged += !said.empty();
  }
  // Median and max_element both need at least one value.
  ASSERT_FALSE(distances.empty());
  char summary[160];
  std::snprintf(summary, sizeof summary, "%d of %zu themes changed, %zu colours, CIEDE2000 median %.2f, largest %.2f",
                themesChanged, names.size(), distances.size(), Median(distances),
                *std::max_element(distances.begin(), distances.end()));
  std::printf("%s\n", summary);
  // The figures are recorded for the reader of the test report; no limit is set on them.
  RecordProperty("fix_distances", summary);
}

TEST(ConvertFix, MinGoesWithFixAndAHigherMinimumMovesMore) {
  NEED_FOOT_THEMES();
  // A minimum without --fix would have no effect on a conversion, so it is refused as a usage
  // error and nothing is converted.
  CommandResult r = RunCommand({"--convert", Foot("dracula"), "--to", "foot", "--min", "7"});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err, "kelvaro: --convert: --min goes with --fix\nTry 'kelvaro --help' for more information.\n");
  EXPECT_EQ(r.out, "");
  // 22 is above 21, the largest ratio possible, so no colour could be made to meet it.
  r = RunCommand({"--convert", Foot("dracula"), "--to", "foot", "--fix", "--min", "22"});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.out, "");

  // Without --min, 4.5: only bright black of dracula falls short.
  r = RunCommand({"--convert", Foot("dracula"), "--to", "foot", "--fix"});
  ASSERT_EQ(r.code, 0) << r.err;
  ASSERT_EQ(Lines(r.err).size(), 1u) << r.err;
  EXPECT_EQ(r.err.rfind("kelvaro: colour 8 (bright black) #4d4d4d -> #", 0), 0u) << r.err;
  r = RunCommand({"--convert", Foot("dracula"), "--to", "foot", "--fix", "--min", "7"});
  ASSERT_EQ(r.code, 0) << r.err;
  // The six can be read off dracula's table above: bright magenta at 6.96 just misses 7, and
  // bright blue at 7.16 just passes.
  EXPECT_EQ(Lines(r.err).size(), 6u) << r.err << "colours 1, 4, 5, 8, 9 and 13 are below 7:1";
  TempDir dir;
  dir.Write("seven.ini", r.out);
  EXPECT_EQ(RunCommand({"--check", (dir.Path() / "seven.ini").string(), "--min", "7"}).code, 0);
  // Bright blue passed at 7.16 and was left alone, so a check at 7.5 must still fail. This shows
  // that the fix aims at the given minimum and does not push every colour further.
  EXPECT_EQ(RunCommand({"--check", (dir.Path() / "seven.ini").string(), "--min", "7.5"}).code, 1);
}

// --apply --fix sends what --convert --fix writes, and says nothing.
TEST(ApplyFix, SendsTheFixedColours) {
  NEED_FOOT_THEMES();
  // Kitty's format is used for the comparison because it has one "colorN #rrggbb" line for each
  // colour, easy to search.
  const CommandResult converted = RunCommand({"--convert", Foot("solarized-dark"), "--to", "kitty", "--fix"});
  ASSERT_EQ(converted.code, 0) << converted.err;
  ProgramOptions options;
  options.args = {"--apply", Foot("solarized-dark"), "--fix"};
  options.reports = testing_support::XtermPalette();
  ProgramInPty program(options);
  const ProgramExit end = program.WaitForExit();
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.code, 0) << program.Stderr();
  EXPECT_EQ(program.Stderr(), "");
  const auto changes = testing_support::ParsePaletteChanges(program.Output());
  int checked = 0;
  for (const auto& change : changes) {
    // Changes for indices beyond the sixteen have no counterpart in the lines compared here.
    if (change.index < 0 || change.index > 15) continue;
    // The program sends two digits for a component, "rgb:rr/gg/bb", so the offsets are 4, 7 and 10
    // and not those of the four-digit replies.
    const std::string hex = change.text.substr(4, 2) + change.text.substr(7, 2) + change.text.substr(10, 2);
    // The newline in front and the space after the number make the match exact: color1 can't be
    // found inside color10.
    EXPECT_NE(converted.out.find("\ncolor" + std::to_string(change.index) + " #" + hex + "\n"), std::string::npos)
        << change.text;
    ++checked;
  }
  // Without this count a run that sent no colours would pass, since the loop would have nothing to
  // compare.
  EXPECT_EQ(checked, 16);
}

}  // namespace
