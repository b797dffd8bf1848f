// kelvaro --browse in a pseudo-terminal that answers the palette queries:
// what the terminal's palette is after Enter and after Esc, what reaches
// standard output, and what is refused before the screen is taken.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "support/program_in_pty.h"
#include "support/temp_dir.h"
#include "support/terminal_put_back.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ParseRgbText;
using testing_support::ProgramExit;
using testing_support::ProgramInPty;
using testing_support::ProgramOptions;
using testing_support::TempDir;
using testing_support::TerminalPalette;
using testing_support::XtermPalette;

// Down is ESC [ B, so it begins with the same byte that kEsc sends alone; the program can tell the
// two apart only by what follows.
constexpr const char* kDown = "\x1b[B";
constexpr const char* kEnter = "\r";
constexpr const char* kEsc = "\x1b";

// Sixteen colours of a theme, 8-bit, ANSI order.
std::vector<testing_support::Rgb8> Theme(int seed) {
  // Worked example: seed 1, n 1 gives 40 + 9 + 3 = 52, 15 + 1 = 16 and 255 - 30 - 7 = 218. Seeds 1
  // and 2 differ by 40 in red and 30 in blue at every n, so one theme cannot pass for the other.
  // Green rises with n, so no two colours of a theme are equal.
  std::vector<testing_support::Rgb8> colours;
  for (int n = 0; n < 16; ++n)
    colours.push_back({(seed * 40 + n * 9 + 3) & 0xff, n * 15 + 1, (255 - seed * 30 - n * 7) & 0xff});
  return colours;
}

// Its background, which the terminal's default background shows.
testing_support::Rgb8 Background(int seed) { return {seed * 16 + 1, 0x22, 0x33}; }

// The theme as text: one background line, then color0 to color15. Seed 1 begins with "background
// #112233". The longest line, the background, takes 19 characters and the terminating null, well
// within the 32-byte buffers.
std::string KittyFile(int seed) {
  char background[32];
  std::snprintf(background, sizeof background, "background #%02x%02x%02x\n", Background(seed).r, Background(seed).g,
                Background(seed).b);
  std::string text = background;
  const auto colours = Theme(seed);
  for (int n = 0; n < 16; ++n) {
    char line[32];
    std::snprintf(line, sizeof line, "color%d #%02x%02x%02x\n", n, colours[n].r, colours[n].g, colours[n].b);
    text += line;
  }
  return text;
}

// Passed on through KELVARO_DISPLAY, so a test's mode does not hang on the COLORTERM it happens to
// run under.
enum class Display { Palette, TrueColor };

class BrowseInPty : public ::testing::Test {
 protected:
  // The tests count on first.conf, seed 1, being highlighted at the start and on one Down reaching
  // second.conf, seed 2. The text file is there to be passed over.
  void SetUp() override {
    dir_.Write("themes/first.conf", KittyFile(1));
    dir_.Write("themes/second.conf", KittyFile(2));
    dir_.Write("themes/readme.txt", "no theme\n");
  }
  std::string Themes() const { return dir_.Str() + "/themes"; }

  // Must run before the helpers below, which dereference program_. The reference returned points
  // into program_, so a second Start would end the life of what it refers to.
  ProgramInPty& Start(std::vector<std::string> args, Display display = Display::Palette) {
    ProgramOptions options;
    options.args = {"--browse"};
    options.args.insert(options.args.end(), args.begin(), args.end());
    options.env = {{"KELVARO_DISPLAY", display == Display::Palette ? "palette" : "truecolor"}};
    options.reports = XtermPalette();
    // The answers for colours outside the sixteen, such as number 11, the default background,
    // which a theme changes as well.
    options.dynamicReports = testing_support::XtermDynamicColours();
    program_.emplace(options);
    return *program_;
  }
  bool WaitForFirstFrame() { return program_->WaitForOutput({"first", " Put back "}, 5s).has_value(); }
  // Whether the terminal's palette holds the theme's sixteen colours once
  // it took these bytes (by default all the program wrote).
  bool PaletteShows(int seed, const std::string* output = nullptr) const {
    const TerminalPalette now =
        testing_support::PaletteAfter(program_->Reports(), output ? *output : program_->Output());
    const auto colours = Theme(seed);
    for (int n = 0; n < 16; ++n)
      if (!now[n] || ParseRgbText(*now[n]) != colours[n]) return false;
    return true;
  }
  // Judges the output handed to the predicate, not a second reading of the program's output.
  bool WaitForPalette(int seed) {
    return program_->WaitUntil([&](const std::string& out) { return PaletteShows(seed, &out); }, 3s).has_value();
  }
  // Compares the text of each entry, not the parsed colour: the same colour spelled another way
  // would fail.
  void ExpectPaletteAsAtStart() const {
    const TerminalPalette now = program_->Palette();
    for (int n = 0; n < 16; ++n) EXPECT_EQ(now[n], program_->Reports()[n]) << "ANSI " << n;
  }

  // Declared before program_ and so destroyed after it: the program object is gone before the
  // folder it reads.
  TempDir dir_;
  std::optional<ProgramInPty> program_;
};

TEST_F(BrowseInPty, EachHighlightedThemeReachesThePaletteAndEnterKeepsIt) {
  ProgramInPty& program = Start({Themes()});
  ASSERT_TRUE(WaitForFirstFrame()) << program.Output();
  // Seen before Down is sent, which proves that the first theme is shown without any key.
  ASSERT_TRUE(WaitForPalette(1)) << "the first theme is not shown";
  program.SendKeys(kDown);
  ASSERT_TRUE(WaitForPalette(2)) << "the second theme is not shown";
  program.SendKeys(kEnter);
  const ProgramExit end = program.WaitForExit();
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.code, 0);
  // The chosen path goes to standard output, which is captured apart from the screen output in
  // Output().
  EXPECT_EQ(program.Stdout(), Themes() + "/second.conf\n");
  EXPECT_EQ(program.Stderr(), "");
  EXPECT_TRUE(PaletteShows(2));
  // For seed 2 this is 33, 34, 51.
  EXPECT_EQ(ParseRgbText(program.Dynamic().at(11)), Background(2)) << "the kept theme's background stays";
  testing_support::ExpectTerminalPutBack(program);
}

TEST_F(BrowseInPty, EscPutsEveryAnswerBackByteForByte) {
  ProgramInPty& program = Start({Themes()});
  ASSERT_TRUE(WaitForFirstFrame());
  program.SendKeys(kDown);
  // Without this wait Esc could arrive before the second theme was shown, and the checks below
  // would prove less.
  ASSERT_TRUE(WaitForPalette(2));
  program.SendKeys(kEsc);
  const ProgramExit end = program.WaitForExit();
  ASSERT_TRUE(end.exited);
  // Leaving without a choice has its own exit code, so a caller can tell it from 0 for a kept
  // theme and 2 for a refusal.
  EXPECT_EQ(end.code, 3);
  EXPECT_EQ(program.Stdout(), "");
  ExpectPaletteAsAtStart();
  EXPECT_EQ(program.Dynamic(), program.DynamicReports()) << "every dynamic colour back byte for byte";
  testing_support::ExpectTerminalPutBack(program);
}

TEST_F(BrowseInPty, TrueColorLeavesThePaletteAloneUntilAThemeIsKept) {
  ProgramInPty& program = Start({Themes()}, Display::TrueColor);
  ASSERT_TRUE(WaitForFirstFrame());
  // The cells carry the first theme's colour 1 (VGA 4): red of the theme.
  const testing_support::Rgb8 red = Theme(1)[1];
  // Here "8;2;52;16;218". The leading digit is left off so that both 38;2 (foreground) and 48;2
  // (background) match.
  const std::string sgr = "8;2;" + std::to_string(red.r) + ";" + std::to_string(red.g) + ";" + std::to_string(red.b);
  ASSERT_TRUE(program.WaitForOutput({sgr}, 3s)) << "no cell in the theme's red";
  // Checked before Enter, since keeping the theme does write to the palette, as the last check
  // expects.
  EXPECT_TRUE(testing_support::ParsePaletteChanges(program.Output()).empty());
  program.SendKeys(kEnter);
  const ProgramExit end = program.WaitForExit();
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.code, 0);
  EXPECT_TRUE(PaletteShows(1)) << "the kept theme was not applied at the end";
}

TEST_F(BrowseInPty, ASignalPutsTheColoursBack) {
  ProgramInPty& program = Start({Themes()});
  ASSERT_TRUE(WaitForFirstFrame());
  program.SendKeys(kDown);
  ASSERT_TRUE(WaitForPalette(2));
  program.Signal(SIGTERM);
  const ProgramExit end = program.WaitForExit();
  // The process must end by the signal itself, not by a normal exit, though the colours are put
  // back first.
  EXPECT_EQ(end.signal, SIGTERM);
  ExpectPaletteAsAtStart();
  EXPECT_EQ(program.Dynamic(), program.DynamicReports()) << "the background shown is put back too";
  testing_support::ExpectTerminalPutBack(program);
}

TEST_F(BrowseInPty, EnterWritesTheKeptThemeWhereToAndOSay) {
  const std::string out = dir_.Str() + "/kept.conf";
  ProgramInPty& program = Start({Themes(), "--to", "kitty", "-o", out});
  ASSERT_TRUE(WaitForFirstFrame());
  program.SendKeys(kDown);
  ASSERT_TRUE(WaitForPalette(2));
  program.SendKeys(kEnter);
  const ProgramExit end = program.WaitForExit();
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.code, 0);
  // With -o the output still names the theme that was picked, not the file written.
  EXPECT_EQ(program.Stdout(), Themes() + "/second.conf\n");
  const std::string written = dir_.Read("kept.conf");
  const auto colours = Theme(2);
  // Each line is looked for on its own, so the order and any other lines of the written file are
  // left open.
  for (int n = 0; n < 16; ++n) {
    char line[32];
    std::snprintf(line, sizeof line, "color%d #%02x%02x%02x\n", n, colours[n].r, colours[n].g, colours[n].b);
    EXPECT_NE(written.find(line), std::string::npos) << line;
  }
}

// One command line that must be refused; message need only be part of what standard error says.
struct Refusal {
  const char* name;
  std::vector<std::string> args;  // after --browse DIR; "OUT" is an existing file
  int code;
  const char* message;
};
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

// BrowseInPty is already a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class BrowseRefusals : public BrowseInPty, public ::testing::WithParamInterface<Refusal> {};

// Each is refused before the screen is taken: nothing reaches the terminal.
TEST_P(BrowseRefusals, BeforeTheScreenIsTaken) {
  dir_.Write("existing.conf", "keep me\n");
  std::vector<std::string> args = {Themes()};
  // The temporary folder's path is not known when the case table is built, so "OUT" is replaced
  // here.
  for (const std::string& a : GetParam().args) args.push_back(a == "OUT" ? dir_.Str() + "/existing.conf" : a);
  ProgramInPty& program = Start(args);
  const ProgramExit end = program.WaitForExit();
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.code, GetParam().code);
  EXPECT_NE(program.Stderr().find(GetParam().message), std::string::npos) << program.Stderr();
  EXPECT_EQ(program.Output(), "") << "the terminal was touched";
  EXPECT_EQ(program.Stdout(), "");
  // A refusal must leave the file at OUT neither emptied nor overwritten.
  EXPECT_EQ(dir_.Read("existing.conf"), "keep me\n");
}

// OutIsAFolder passes --force, so a folder is refused even when overwriting is allowed. The
// message for the missing folder stops after the colon, leaving the reason that follows unchecked.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrowseRefusals,
    ::testing::Values(Refusal{"ExistingOut", {"--to", "kitty", "-o", "OUT"}, 2, "exists; use --force"},
                      Refusal{"ToWithoutOut", {"--to", "kitty"}, 2, "--to FORMAT and -o OUT go together"},
                      Refusal{"OutWithoutTo", {"-o", "OUT"}, 2, "--to FORMAT and -o OUT go together"},
                      Refusal{"OutIsStandardOutput", {"--to", "kitty", "-o", "-"}, 2, "standard output takes the path"},
                      Refusal{"UnknownFormat", {"--to", "nosuch", "-o", "x"}, 2, "unknown format 'nosuch'"},
                      Refusal{"ReadOnlyFormat", {"--to", "base16", "-o", "x"}, 2, "can be read but not written"},
                      Refusal{"UnknownOption", {"--fast"}, 2, "unrecognized option '--fast'"},
                      Refusal{"OutIsAFolder", {"--to", "kitty", "-o", "/", "--force"}, 2, "/: not a regular file"},
                      Refusal{"OutInAMissingFolder",
                              {"--to", "kitty", "-o", "/no-such-folder/x.conf"},
                              2,
                              "/no-such-folder/x.conf: "}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return info.param.name; });

// The argument is the text file itself, not its folder, so the whole message can be compared, with
// a count of exactly one file.
TEST_F(BrowseInPty, AFolderWithoutThemesSaysWhereItLooked) {
  ProgramInPty& program = Start({dir_.Str() + "/themes/readme.txt"});
  const ProgramExit end = program.WaitForExit();
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.code, 2);
  EXPECT_EQ(program.Stderr(), "kelvaro: --browse: no themes in " + Themes() + "/readme.txt; 1 file is not a theme\n");
  EXPECT_EQ(program.Output(), "");
}

}  // namespace
