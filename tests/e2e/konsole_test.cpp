// The built program where KONSOLE_VERSION says it runs in Konsole, which
// shows its profile's colour scheme whatever is written to its palette and
// answers from a table of its own: the program reads the scheme from a
// fake home, never writes a palette there, and says so where a palette
// would have been applied or retained.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "color/rgb.h"
#include "support/program_in_pty.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using testing_support::Hex;
using testing_support::ParsePaletteChanges;
using testing_support::ProgramExit;
using testing_support::ProgramInPty;
using testing_support::ProgramOptions;
using testing_support::TempDir;
using testing_support::XtermPalette;

// The scheme's colour n: 8-bit values that 6 bits cannot hold, none of
// them what the terminal answers.
testing_support::Rgb8 SchemeColour(int n) { return {n * 13 + 5, 250 - n * 11, n * 7 + 3}; }

std::string ColorScheme() {
  std::string out = "[Background]\nColor=1,2,3\n\n";
  for (int n = 0; n < 16; ++n) {
    const testing_support::Rgb8 c = SchemeColour(n);
    out += "[Color" + std::to_string(n % 8) + (n < 8 ? "" : "Intense") + "]\nColor=" + std::to_string(c.r) + "," +
           std::to_string(c.g) + "," + std::to_string(c.b) + "\n\n";
    if (n < 8) out += "[Color" + std::to_string(n) + "Faint]\nColor=9,9,9\n\n";
  }
  return out + "[General]\nDescription=Dusk\n";
}

constexpr const char* kNotTaken = "Konsole does not take palette changes";
constexpr const char* kKeep = "--to konsole -o ~/.local/share/konsole/NAME.colorscheme";

// A home whose default profile shows the scheme "Dusk" of the user's own
// folder; the system's folders are empty ones of the test's.
class KonsoleHome {
 public:
  explicit KonsoleHome(const char* scheme = "Dusk") {
    dir_.Write("home/.config/konsolerc", "[Desktop Entry]\nDefaultProfile=Mine.profile\n");
    dir_.Write("home/.local/share/konsole/Mine.profile",
               std::string("[General]\nName=Mine\n\n[Appearance]\nColorScheme=") + scheme + "\n");
    dir_.Write("home/.local/share/konsole/Dusk.colorscheme", ColorScheme());
    dir_.MakeDir("system");
    dir_.MakeDir("work");
  }
  ProgramOptions Options(std::vector<std::string> args) const {
    ProgramOptions options;
    options.args = std::move(args);
    options.drive = dir_.Path() / "work";
    options.reports = XtermPalette();
    options.env = {{"KONSOLE_VERSION", "221203"},
                   {"HOME", dir_.Str() + "/home"},
                   {"XDG_CONFIG_HOME", std::nullopt},
                   {"XDG_DATA_HOME", std::nullopt},
                   {"XDG_CONFIG_DIRS", dir_.Str() + "/system"},
                   {"XDG_DATA_DIRS", dir_.Str() + "/system"},
                   {"TMUX", std::nullopt},
                   {"STY", std::nullopt}};
    return options;
  }
  const TempDir& Dir() const { return dir_; }

 private:
  TempDir dir_;
};

// One line on standard error that says what Konsole does and what to do.
void ExpectNotice(const std::string& err) {
  EXPECT_NE(err.find(kNotTaken), std::string::npos) << err;
  EXPECT_NE(err.find(kKeep), std::string::npos) << err;
  EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
}

// The colour went out as a 24-bit foreground or background.
bool Sends(const std::string& out, testing_support::Rgb8 c) {
  const std::string sgr = "8;2;" + std::to_string(c.r) + ";" + std::to_string(c.g) + ";" + std::to_string(c.b);
  for (size_t at = out.find(sgr); at != std::string::npos; at = out.find(sgr, at + 1)) {
    const size_t after = at + sgr.size();
    if (after < out.size() && (out[after] == 'm' || out[after] == ';')) return true;
  }
  return false;
}

enum class Quit { Retain, Discard };
using EditorCase = std::tuple<const char*, Quit>;

class KonsoleEditor : public ::testing::TestWithParam<EditorCase> {};

TEST_P(KonsoleEditor, ShowsTheProfilesSchemeIn24BitColoursAndSetsNoPalette) {
  const auto [display, quit] = GetParam();
  KonsoleHome home;
  ProgramOptions options = home.Options({});
  options.env.push_back({"KELVARO_DISPLAY", display});
  ProgramInPty program(options);
  // The grid's colour 1 (blue, ANSI 4) as the scheme has it, exactly.
  ASSERT_TRUE(program.WaitForOutput({" Kelvaro "}, 3s));
  ASSERT_TRUE(program.WaitUntil([](const std::string& out) { return Sends(out, SchemeColour(4)); }, 3s))
      << "the scheme's blue never showed";
  // Three steps up the red bar: the edit shows on the grid's own cells.
  program.SendKeys("\t\t\t\x1b[C\x1b[C\x1b[C");
  const testing_support::Rgb8 start = SchemeColour(4);
  const auto six = [](uint8_t v) { return color::SixToEight(color::EightToSix(v)); };
  const testing_support::Rgb8 edited{color::SixToEight(static_cast<uint8_t>(color::EightToSix(start.r) + 3)),
                                     six(start.g), six(start.b)};
  ASSERT_TRUE(program.WaitUntil([&](const std::string& out) { return Sends(out, edited); }, 3s))
      << "the edit never showed";
  program.SendKeys("\x1bq");
  ASSERT_TRUE(program.WaitForOutput({"etain changes"}, 3s));
  program.SendKeys(quit == Quit::Retain ? "\x1b[B\r" : "\r");
  const ProgramExit end = program.WaitForExit();
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.code, 0);
  EXPECT_TRUE(ParsePaletteChanges(program.Output()).empty()) << "a palette change went to Konsole";
  if (quit == Quit::Retain) {
    ExpectNotice(program.Stderr());
    EXPECT_NE(program.Stderr().find("F2"), std::string::npos) << program.Stderr();
  } else {
    EXPECT_EQ(program.Stderr(), "");
  }
}

std::string EditorCaseName(const ::testing::TestParamInfo<EditorCase>& info) {
  return std::string(std::get<0>(info.param)) + (std::get<1>(info.param) == Quit::Retain ? "Retain" : "Discard");
}

INSTANTIATE_TEST_SUITE_P(Ways, KonsoleEditor,
                         ::testing::Combine(::testing::Values("palette", "truecolor"),
                                            ::testing::Values(Quit::Retain, Quit::Discard)),
                         EditorCaseName);

TEST(KonsoleApply, AppliesNothingAndSaysSoWithItsOwnExitCode) {
  KonsoleHome home;
  home.Dir().Write("work/GRAY.PAL", std::string(48, '\x15'));
  home.Dir().Write("work/theme.conf", "color0 #101010\ncolor1 #202020\ncolor2 #303030\ncolor3 #404040\n"
                                      "color4 #505050\ncolor5 #606060\ncolor6 #707070\ncolor7 #808080\n"
                                      "color8 #909090\ncolor9 #a0a0a0\ncolor10 #b0b0b0\ncolor11 #c0c0c0\n"
                                      "color12 #d0d0d0\ncolor13 #e0e0e0\ncolor14 #f0f0f0\ncolor15 #ffffff\n");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"GRAY"}, {"--apply", home.Dir().Str() + "/work/theme.conf"}}) {
    SCOPED_TRACE(args[0]);
    ProgramInPty program(home.Options(args));
    const ProgramExit end = program.WaitForExit();
    ASSERT_TRUE(end.exited);
    EXPECT_EQ(end.code, 5);
    ExpectNotice(program.Stderr());
    EXPECT_EQ(program.Stdout(), "");
    EXPECT_TRUE(ParsePaletteChanges(program.Output()).empty()) << "a palette change went to Konsole";
  }
  // A file that cannot be loaded is still said first, as anywhere.
  ProgramInPty missing(home.Options({"MISSING"}));
  const ProgramExit end = missing.WaitForExit();
  EXPECT_EQ(end.code, 2);
  EXPECT_EQ(missing.Stderr().find(kNotTaken), std::string::npos) << missing.Stderr();
}

TEST(KonsoleApply, InsideTmuxThePaletteIsTmuxsAndIsApplied) {
  KonsoleHome home;
  home.Dir().Write("work/GRAY.PAL", std::string(48, '\x15'));
  ProgramOptions options = home.Options({"GRAY"});
  options.env.push_back({"TMUX", "/tmp/tmux-0/default,1,0"});
  ProgramInPty program(options);
  const ProgramExit end = program.WaitForExit();
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.code, 0) << program.Stderr();
  EXPECT_EQ(ParsePaletteChanges(program.Output()).size(), 16u);
}

// The kitty lines "colorN #rrggbb" of an export, in order.
std::vector<std::string> KittyColours(const std::string& text) {
  std::vector<std::string> colours;
  for (int n = 0; n < 16; ++n) {
    const std::string key = "\ncolor" + std::to_string(n) + " #";
    const size_t at = ("\n" + text).find(key);
    colours.push_back(at == std::string::npos ? "" : ("\n" + text).substr(at + key.size(), 6));
  }
  return colours;
}

TEST(KonsoleExport, WritesTheSchemeOnTheScreenNotTheAnsweredTable) {
  KonsoleHome home;
  ProgramInPty program(home.Options({"--export", "kitty"}));
  const ProgramExit end = program.WaitForExit();
  ASSERT_TRUE(end.exited);
  ASSERT_EQ(end.code, 0) << program.Stderr();
  EXPECT_EQ(program.Stderr(), "");
  const auto colours = KittyColours(program.Stdout());
  for (int n = 0; n < 16; ++n) EXPECT_EQ(colours[static_cast<size_t>(n)], Hex(SchemeColour(n))) << n;
}

TEST(KonsoleExport, WithoutTheSchemeItsAnswersAreWhatItShows) {
  // Konsole shows its built-in table for a scheme it cannot find.
  KonsoleHome home("Gone");
  ProgramInPty program(home.Options({"--export", "kitty"}));
  const ProgramExit end = program.WaitForExit();
  ASSERT_TRUE(end.exited);
  ASSERT_EQ(end.code, 0) << program.Stderr();
  const auto colours = KittyColours(program.Stdout());
  EXPECT_EQ(colours[1], "cd0000");
  EXPECT_EQ(colours[12], "5c5cff");
}

TEST(KonsoleExport, ASchemeThatCannotBeReadIsSaidAndTheAnswersStandIn) {
  KonsoleHome home;
  home.Dir().Write("home/.local/share/konsole/Dusk.colorscheme", "[Color0]\nColor=1,2\n");
  ProgramInPty program(home.Options({"--export", "kitty"}));
  const ProgramExit end = program.WaitForExit();
  ASSERT_TRUE(end.exited);
  ASSERT_EQ(end.code, 0) << program.Stderr();
  EXPECT_NE(program.Stderr().find("Dusk.colorscheme:2:"), std::string::npos) << program.Stderr();
  EXPECT_EQ(KittyColours(program.Stdout())[1], "cd0000");
}

}  // namespace
