// A theme of another program's format loaded in the built editor: the
// terminal shows its exact colours, Retain keeps them, a discard puts the
// terminal's own back.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/program_in_pty.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ParseRgbText;
using testing_support::ProgramInPty;
using testing_support::ProgramOptions;
using testing_support::TempDir;
using testing_support::TerminalPalette;
using testing_support::XtermPalette;

// No channel a 6-bit value: #cd becomes #ce in six bits.
testing_support::Rgb8 ThemeColour(int ansi) { return {16 * ansi + 1, 0xcd, 255 - ansi}; }

// Writes one background line and sixteen colorN lines from ThemeColour, so the file and the later
// checks share one source. For n = 3 the channels are 49, 205 and 252, which gives "color3
// #31cdfc".
std::string KittyTheme() {
  std::string text = "## name: Exact\nbackground #1a2b3c\n";
  for (int n = 0; n < 16; ++n) {
    const testing_support::Rgb8 c = ThemeColour(n);
    // The longest line, "color15 #f1cdf0" with its newline, takes 16 characters and the
    // terminating null, so 32 bytes hold it.
    char line[32];
    std::snprintf(line, sizeof line, "color%d #%02x%02x%02x\n", n, c.r, c.g, c.b);
    text += line;
  }
  return text;
}

// The parameter picks the way out: true retains the theme, false discards it. Loading is the same
// for both.
class ThemeLoadInEditor : public ::testing::TestWithParam<bool /* retain */> {};

TEST_P(ThemeLoadInEditor, ShowsTheThemeExactlyAndRetainKeepsIt) {
  const bool retain = GetParam();
  TempDir dir;
  dir.Write("theme.conf", KittyTheme());
  ProgramOptions options;
  options.drive = dir.Path();
  options.env = {{"KELVARO_DISPLAY", "palette"}};
  // These starting colours are also what the discard branch expects to find again at the end.
  options.reports = XtermPalette();
  options.dynamicReports = testing_support::XtermDynamicColours();
  ProgramInPty program(options);
  ASSERT_TRUE(program.WaitForOutput({" Restore Pal "}, 3s)) << "no first frame";

  program.SendKeys("\x1bOR");  // F3
  ASSERT_TRUE(program.WaitForOutput({"Load From File"}, 3s));
  program.SendKeys("\x1bn");  // Alt+N, the name
  program.SendKeys("theme.conf\r");
  // Replays the output so far over the starting colours and polls until all sixteen entries and
  // the background match. An entry with no value yet counts as not shown.
  const auto shown = program.WaitUntil(
      [&](const std::string& out) {
        const TerminalPalette now = testing_support::PaletteAfter(program.Reports(), out);
        for (int n = 0; n < 16; ++n)
          if (!now[n] || ParseRgbText(*now[n]) != ThemeColour(n)) return false;
        const testing_support::DynamicColours dynamic = testing_support::DynamicAfter(program.DynamicReports(), out);
        const auto background = dynamic.find(11);
        return background != dynamic.end() &&
               ParseRgbText(background->second) == testing_support::Rgb8{0x1a, 0x2b, 0x3c};
      },
      3s);
  ASSERT_TRUE(shown) << "the terminal never showed the theme's sixteen colours and its background";

  // Taken before Alt+Q, so the wait below matches only text drawn after the key.
  const size_t from = program.OutputSize();
  program.SendKeys("\x1bq");  // Alt+Q
  ASSERT_TRUE(program.WaitForOutput({"etain changes"}, 3s, from));
  // Without the Down, Enter takes the discard choice.
  if (retain) program.SendKeys("\x1b[B");
  program.SendKeys("\r");
  ASSERT_TRUE(program.WaitForExit().exited);
  EXPECT_EQ(program.Stderr(), "");
  // Read after the exit, so whatever the program wrote while quitting counts.
  const TerminalPalette now = program.Palette();
  for (int n = 0; n < 16; ++n) {
    ASSERT_TRUE(now[n]) << n;
    // Retain compares parsed colours, whatever their spelling; discard compares the terminal's
    // original answer itself.
    if (retain)
      EXPECT_EQ(ParseRgbText(*now[n]), ThemeColour(n)) << "ANSI " << n << ": " << *now[n];
    else
      EXPECT_EQ(now[n], program.Reports()[n]) << "ANSI " << n << " back as the terminal had it";
  }
  const testing_support::DynamicColours dynamic = program.Dynamic();
  if (retain)
    EXPECT_EQ(ParseRgbText(dynamic.at(11)), (testing_support::Rgb8{0x1a, 0x2b, 0x3c})) << dynamic.at(11);
  else
    EXPECT_EQ(dynamic, program.DynamicReports()) << "every dynamic colour back byte for byte";
}

INSTANTIATE_TEST_SUITE_P(Quits, ThemeLoadInEditor, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Retain" : "Discard"; });

}  // namespace
