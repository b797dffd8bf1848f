// The sh format's script, run by the system's sh: OSC 4 for the colours
// the theme has and OSC 10/11/12/17/19 for its default colours; plain
// inside tmux, which sets them on the pane, and through tmux's passthrough
// only when KELVARO_OUTER=1 asks for the outer terminal; the console's
// ESC ] P on the console, with no default colours.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "formats/color_values.h"
#include "formats/format_table.h"
#include "formats/palette_samples.h"
#include "support/temp_dir.h"
#include "terminal/palette_escapes.h"

namespace {

using color::Special;

// `env -i` starts from an empty environment, so TERM, TMUX or KELVARO_OUTER of the terminal that
// runs the tests cannot change the result; PATH is put back for the commands the script may call.
// `environment` is NAME=value words separated by spaces. What comes back is standard output.
std::string RunScript(const std::string& path, const std::string& environment) {
  const std::string command = "env -i PATH=/usr/bin:/bin " + environment + " sh " + path;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "(cannot run sh)";
  std::string out;
  char buf[4096];
  // Appends by count, not as a C string, so any byte the script prints is kept.
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
  pclose(pipe);
  return out;
}

std::string ThroughTmux(const std::string& sequence) {
  std::string doubled;
  for (char ch : sequence) doubled += ch == '\x1b' ? std::string("\x1b\x1b") : std::string(1, ch);
  return "\x1bPtmux;" + doubled + "\x1b\\";
}

// xterm's dynamic colour sets, as OSC 4's: "rgb:rr/gg/bb" and ST.
std::string DynamicSet(int osc, const color::Rgb& c) {
  // Six hex digits cut in pairs: OSC 11 with 070809 gives ESC ]11;rgb:07/08/09 ESC \.
  const std::string hex = formats::HexDigits(c);
  return "\x1b]" + std::to_string(osc) + ";rgb:" + hex.substr(0, 2) + "/" + hex.substr(2, 2) + "/" + hex.substr(4, 2) +
         "\x1b\\";
}

// Builds the whole output, which the test compares byte for byte, so order counts: colours by
// number, then the default colours in the order of kDynamic. What the theme lacks is skipped. With
// `outer` each sequence is wrapped by itself.
std::string Expected(const color::Theme& theme, term::PaletteProtocol protocol, bool outer) {
  std::string out;
  for (int n = 0; n < 16; ++n) {
    const auto& c = theme.colors[static_cast<size_t>(n)];
    if (!c) continue;
    const std::string set = term::EncodePaletteSet(protocol, n, *c);
    out += outer ? ThroughTmux(set) : set;
  }
  if (protocol == term::PaletteProtocol::LinuxConsole) return out;
  const std::pair<Special, int> kDynamic[] = {{Special::Foreground, 10},
                                              {Special::Background, 11},
                                              {Special::Cursor, 12},
                                              {Special::SelectionBackground, 17},
                                              {Special::SelectionForeground, 19}};
  for (const auto& [special, osc] : kDynamic)
    if (theme[special]) out += outer ? ThroughTmux(DynamicSet(osc, *theme[special])) : DynamicSet(osc, *theme[special]);
  return out;
}

TEST(ShScript, PrintsTheSequencesForEachKindOfTerminal) {
  std::mt19937 random(5);
  for (bool full : {false, true}) {
    const color::Theme theme = formats_testing::RandomTheme(random, 8, full);
    testing_support::TempDir dir;
    const std::string path = dir.Write("colours.sh", formats_testing::WriteAs("sh", theme)).string();
    const std::string tmux = "TERM=screen TMUX=/tmp/tmux-0/default,1,0";
    EXPECT_EQ(RunScript(path, "TERM=xterm-256color"), Expected(theme, term::PaletteProtocol::Osc4, false));
    EXPECT_EQ(RunScript(path, tmux), Expected(theme, term::PaletteProtocol::Osc4, false))
        << "tmux takes plain OSC for the pane";
    EXPECT_EQ(RunScript(path, tmux + " KELVARO_OUTER=1"), Expected(theme, term::PaletteProtocol::Osc4, true));
    EXPECT_EQ(RunScript(path, "TERM=xterm KELVARO_OUTER=1"), Expected(theme, term::PaletteProtocol::Osc4, false))
        << "outside tmux there is no outer terminal";
    EXPECT_EQ(RunScript(path, "TERM=linux"), Expected(theme, term::PaletteProtocol::LinuxConsole, false));
  }
}

TEST(ShScript, APartialThemeSetsOnlyWhatItHas) {
  color::Theme theme;
  theme.colors[2] = color::FromChannels(1, 2, 3, 8);
  theme.colors[12] = color::FromChannels(4, 5, 6, 8);
  theme[Special::Background] = color::FromChannels(7, 8, 9, 8);
  testing_support::TempDir dir;
  const std::string path = dir.Write("colours.sh", formats_testing::WriteAs("sh", theme)).string();
  // Colours 2 and 12 and the background, and nothing for the other fourteen or the foreground.
  EXPECT_EQ(RunScript(path, "TERM=xterm"), "\x1b]4;2;rgb:01/02/03\x1b\\\x1b]4;12;rgb:04/05/06\x1b\\"
                                           "\x1b]11;rgb:07/08/09\x1b\\");
  // The console takes the number as one hex digit, so colour 12 is c, followed by six digits and
  // no terminator. The background is dropped.
  EXPECT_EQ(RunScript(path, "TERM=linux"), "\x1b]P2010203\x1b]Pc040506");
}

}  // namespace
