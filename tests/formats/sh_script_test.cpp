// The sh format's script, run by the system's sh: the sixteen OSC 4 sets,
// wrapped for tmux inside tmux, the console's ESC ] P on the console.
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

std::string RunScript(const std::string& path, const std::string& environment) {
  const std::string command = "env -i PATH=/usr/bin:/bin " + environment + " sh " + path;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "(cannot run sh)";
  std::string out;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
  pclose(pipe);
  return out;
}

std::string Expected(const formats::ThemePalette& palette, term::PaletteProtocol protocol, bool tmux) {
  std::string out;
  for (int n = 0; n < 16; ++n) {
    const color::Rgb& c = palette[static_cast<size_t>(n)];
    std::string set =
        term::EncodePaletteSet(protocol, n, {color::ToEight(c.red), color::ToEight(c.green), color::ToEight(c.blue)});
    if (tmux) {
      std::string doubled;
      for (char ch : set) doubled += ch == '\x1b' ? std::string("\x1b\x1b") : std::string(1, ch);
      set = "\x1bPtmux;" + doubled + "\x1b\\";
    }
    out += set;
  }
  return out;
}

TEST(ShScript, PrintsTheSequencesForEachKindOfTerminal) {
  std::mt19937 random(5);
  const formats::ThemePalette palette = formats_testing::RandomPalette(random, 8);
  testing_support::TempDir dir;
  const std::string path = dir.Write("colours.sh", formats::FindFormat("sh")->write(palette)).string();
  EXPECT_EQ(RunScript(path, "TERM=xterm-256color"), Expected(palette, term::PaletteProtocol::Osc4, false));
  EXPECT_EQ(RunScript(path, "TERM=screen TMUX=/tmp/tmux-0/default,1,0"),
            Expected(palette, term::PaletteProtocol::Osc4, true));
  EXPECT_EQ(RunScript(path, "TERM=linux"), Expected(palette, term::PaletteProtocol::LinuxConsole, false));
}

}  // namespace
