// The built program with one argument, in a pseudo-terminal: it applies the
// palette file to the terminal's 16 colours and ends, or says why not.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "support/program_in_pty.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ParsePaletteChanges;
using testing_support::ParseRgbText;
using testing_support::ProgramExit;
using testing_support::ProgramInPty;
using testing_support::ProgramOptions;
using testing_support::TempDir;
using testing_support::XtermPalette;

// Runs the built program in a pseudo-terminal and judges it by its exit code, its standard streams
// and the bytes it sent to the terminal. A test fills a TempDir, sets ProgramOptions, starts
// ProgramInPty and calls WaitForExit before it looks at any result. Where the palette should be
// applied, the bytes of DistinctPalette are followed through AnsiIndexOf and ToEightBits to the
// colour the terminal ends up with. Refusals expect code 2 for a bad file or option and code 1 for
// a terminal that is absent or dumb, with no palette change in either case.
constexpr const char* kNoVga = "This program requires a VGA video system.";

// A file whose sixteen colours all differ, in every component, so a colour
// sent to the wrong index or a component in the wrong place shows.
std::string DistinctPalette() {
  // Sixteen colours of three bytes make the 48 a palette file needs, and the formulas keep every
  // byte within the six-bit range 0 to 63. The modulo does that for the third component: colour 8
  // gives 59, colour 9 would give 66 and wraps to 2, so colour 9 is 36, 54, 2.
  std::string bytes;
  for (int k = 0; k < 16; ++k) {
    bytes += static_cast<char>(k * 4);
    bytes += static_cast<char>(63 - k);
    bytes += static_cast<char>((k * 7 + 3) % 64);
  }
  return bytes;
}

// VGA colour k sits at the ANSI index with bits 0 and 2 swapped.
int AnsiIndexOf(int vgaColor) { return (vgaColor & 0b1010) | ((vgaColor & 1) << 2) | ((vgaColor >> 2) & 1); }

// Scales 0..63 to 0..255, rounded to the nearest: adding 31, half the divisor, before the integer
// division does the rounding. 0 stays 0, 63 becomes 255, and 32 becomes 8191 / 63 = 130 where
// plain truncation would give 129. The product is computed as int, so it does not overflow eight
// bits.
uint8_t ToEightBits(uint8_t sixBits) { return static_cast<uint8_t>((sixBits * 255 + 31) / 63); }

// One way of naming a palette file that has to be found. The argument and the file differ on
// purpose in case, extension or folder, so a row states which spelling must lead to which file.
struct ApplyCase {
  const char* name;
  std::string argument;       // "{dir}" stands for the temporary folder
  std::string file;           // where the palette file is, relative to it
  std::string workingDir;     // relative to it
  bool driveIsTheTempFolder;  // else C: is the host's /
};

// GoogleTest picks this overload up by argument-dependent lookup, so a failing case is shown by
// its name and not as a dump of the struct's bytes.
void PrintTo(const ApplyCase& c, std::ostream* os) { *os << c.name; }

class OneArgumentApplies : public ::testing::TestWithParam<ApplyCase> {};

// The same file content is applied in each case; only the route to the file changes. A failure in
// a single case therefore points at the name lookup, and a failure in all of them at the colours.
TEST_P(OneArgumentApplies, SetsTheSixteenColoursInAnsiOrderAndNeverQueries) {
  const ApplyCase& c = GetParam();
  TempDir dir;
  dir.Write(c.file, DistinctPalette());
  dir.MakeDir(c.workingDir);
  std::string argument = c.argument;
  // Five is the length of "{dir}". The folder's path is known only once TempDir exists, so the
  // table carries the placeholder; an argument without it is passed on as it is.
  if (const size_t at = argument.find("{dir}"); at != std::string::npos) argument.replace(at, 5, dir.Str());

  ProgramOptions options;
  options.args = {argument};
  options.drive = c.driveIsTheTempFolder ? dir.Path() : std::filesystem::path();
  options.workingDir = dir.Path() / c.workingDir;
  // The terminal has colours to report, yet the test below wants no query: applying a file must
  // not depend on what the terminal says about itself.
  options.reports = XtermPalette();
  ProgramInPty program(options);
  const ProgramExit end = program.WaitForExit();

  // The exit code means something only if the program ended, so this stops the test before the
  // code is compared.
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.code, 0) << program.Stderr();
  EXPECT_EQ(program.Stderr(), "");
  EXPECT_EQ(program.PaletteQueries(), 0);
  EXPECT_EQ(program.DeviceAttributeRequests(), 0);

  const auto changes = ParsePaletteChanges(program.Output());
  // The count is asserted as well as the colours: a colour sent twice would leave the right final
  // palette and pass the loop below unnoticed.
  ASSERT_EQ(changes.size(), 16u) << "exactly one set per colour";
  const std::string file = DistinctPalette();
  const auto palette = program.Palette();
  for (int k = 0; k < 16; ++k) {
    // File order and terminal order differ here: VGA 1 is looked for at ANSI 4, VGA 3 at ANSI 6,
    // while 0, 2, 5 and 7 stay where they are. The upper eight follow the same pattern, since bit
    // 3 is kept.
    const int ansi = AnsiIndexOf(k);
    ASSERT_TRUE(palette[ansi]) << "ANSI " << ansi;
    const auto rgb = ParseRgbText(*palette[ansi]);
    ASSERT_TRUE(rgb) << *palette[ansi];
    // Colour k starts at byte 3 * k. For k = 1 the bytes 4, 62, 10 become 16, 251, 40. The cast to
    // uint8_t comes first because char may be signed.
    const testing_support::Rgb8 want{ToEightBits(static_cast<uint8_t>(file[3 * k])),
                                     ToEightBits(static_cast<uint8_t>(file[3 * k + 1])),
                                     ToEightBits(static_cast<uint8_t>(file[3 * k + 2]))};
    EXPECT_EQ(*rgb, want) << "VGA colour " << k << " at ANSI " << ansi << ": " << *palette[ansi];
  }
}

// Each row bends one rule of the lookup: an extension other than PAL still leads to GRAY.PAL, a
// lower-case host file is found, a backslash path climbs out of WORK, and two host paths go past
// DOS limits. In DeepHostPath the folders alone take 90 characters, and "gray" must still match
// GRAY.PAL. The lambda's result becomes part of the test name, so names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Names, OneArgumentApplies,
    ::testing::Values(ApplyCase{"Plain", "GRAY", "GRAY.PAL", "", true},
                      ApplyCase{"OtherExtension", "GRAY.TXT", "GRAY.PAL", "", true},
                      ApplyCase{"LowerCaseHostFile", "gray", "gray.pal", "", true},
                      ApplyCase{"ParentFolder", "..\\GRAY", "GRAY.PAL", "WORK", true},
                      ApplyCase{"AbsoluteHostPathWithLongName", "{dir}/themes/solarized-dark",
                                "themes/solarized-dark.pal", "", false},
                      // Far past the 79 characters of a DOS path.
                      ApplyCase{"DeepHostPath", "{dir}/" + std::string(60, 'd') + "/" + std::string(30, 'e') + "/gray",
                                std::string(60, 'd') + "/" + std::string(30, 'e') + "/GRAY.PAL", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A palette file that can't be used, together with the piece of the message that must tell why.
struct FailCase {
  const char* name;
  std::string fileBytes;  // written as GRAY.PAL unless empty
  std::string reason;
};

// Shows a failing case by its name, as for ApplyCase.
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class OneArgumentFails : public ::testing::TestWithParam<FailCase> {};

// The argument is GRAY in each case, and the message has to name GRAY.PAL, the file that was
// looked for and not the word that was typed.
TEST_P(OneArgumentFails, ChangesNothingAndSaysWhichFileAndWhy) {
  const FailCase& c = GetParam();
  TempDir dir;
  // Empty bytes mean that no file is written at all, which is how the Missing case comes about; an
  // empty file can't be expressed in this table.
  if (!c.fileBytes.empty()) dir.Write("GRAY.PAL", c.fileBytes);
  ProgramOptions options;
  options.args = {"GRAY"};
  options.drive = dir.Path();
  ProgramInPty program(options);
  const ProgramExit end = program.WaitForExit();

  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.code, 2);
  EXPECT_TRUE(ParsePaletteChanges(program.Output()).empty()) << "no palette sequence may be written";
  EXPECT_EQ(program.PaletteQueries(), 0);
  const std::string err = program.Stderr();
  // One newline means one line of message: a second complaint about the same file would fail here.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("GRAY.PAL"), std::string::npos) << err;
  EXPECT_NE(err.find(c.reason), std::string::npos) << err;
}

// 47 bytes is one short of 16 * 3, the closest a file can come to being long enough. The byte 0x10
// is a valid six-bit value, so the length is all there is to object to.
INSTANTIATE_TEST_SUITE_P(Files, OneArgumentFails,
                         ::testing::Values(FailCase{"FortySevenBytes", std::string(47, '\x10'), "shorter than 48"},
                                           FailCase{"Missing", "", "not found"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A FIFO has no writer here: a program that opened it as a file would wait
// for ever. Given by DOS name or by host path, it is refused at once.
TEST(OneArgumentRefuses, AFifoEndsPromptlyWithAClearError) {
  TempDir dir;
  // Opening a FIFO for reading blocks until someone opens it for writing, so the kind of file has
  // to be found out without such an open.
  ASSERT_EQ(mkfifo((dir.Path() / "FIFO.PAL").c_str(), 0600), 0);
  // The host path is given in lower case while the file is FIFO.PAL. The expected message repeats
  // the argument as typed with .PAL added, so it reads fifo.PAL in the second round.
  for (const std::string& argument : {std::string("FIFO"), dir.Str() + "/fifo"}) {
    ProgramOptions options;
    options.args = {argument};
    options.drive = dir.Path();
    ProgramInPty program(options);
    const ProgramExit end = program.WaitForExit();
    ASSERT_TRUE(end.exited) << argument << ": still waiting";
    EXPECT_EQ(end.code, 2) << argument;
    EXPECT_EQ(program.Stderr(), "kelvaro: " + argument + ".PAL: not a regular file\n");
    EXPECT_TRUE(ParsePaletteChanges(program.Output()).empty());
  }
}

TEST(OneArgumentRefuses, WithoutAControllingTerminalSaysSoOnStandardError) {
  TempDir dir;
  // The palette file is good and in reach, which leaves the missing terminal as the reason to
  // refuse.
  dir.Write("GRAY.PAL", DistinctPalette());
  // The second list is empty: started without arguments, the program must give the same answer as
  // with a file.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"GRAY"}, std::vector<std::string>{}}) {
    ProgramOptions options;
    options.args = args;
    options.drive = dir.Path();
    options.controllingTerminal = false;
    ProgramInPty program(options);
    const ProgramExit end = program.WaitForExit();
    ASSERT_TRUE(end.exited);
    // Code 1 stands for the terminal here, apart from the 2 that a bad file gives.
    EXPECT_EQ(end.code, 1) << args.size() << " arguments";
    EXPECT_EQ(program.Stderr(), std::string(kNoVga) + "\n");
    EXPECT_EQ(program.Output(), "");
  }
}

TEST(OneArgumentRefuses, OnADumbTerminalSaysSoOnTheTerminal) {
  TempDir dir;
  dir.Write("GRAY.PAL", DistinctPalette());
  ProgramOptions options;
  options.args = {"GRAY"};
  options.drive = dir.Path();
  // Colours to report are set as in the cases that succeed, so TERM is what turns the run into a
  // refusal. Unlike the run without a terminal, there is one to write the message on, and standard
  // error stays empty.
  options.env = {{"TERM", "dumb"}};
  options.reports = XtermPalette();
  ProgramInPty program(options);
  const ProgramExit end = program.WaitForExit();
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.code, 1);
  EXPECT_NE(program.Output().find(kNoVga), std::string::npos) << program.Output();
  EXPECT_TRUE(ParsePaletteChanges(program.Output()).empty());
  EXPECT_EQ(program.Stderr(), "");
}

TEST(OneArgumentFlags, HelpAndVersionAnswerOnStandardOutputAndSucceed) {
  struct Flag {
    const char* flag;
    const char* shows;
  };
  TempDir dir;
  // The two spellings of help are searched for different words, so between them two parts of the
  // text are checked. The version text is joined from adjacent literals, which requires
  // KELVARO_VERSION to be a string literal.
  for (const Flag& f : {Flag{"--help", "KELVARO_DISPLAY"}, Flag{"-h", "KELVARO_DRIVES"},
                        Flag{"--version", "kelvaro " KELVARO_VERSION}}) {
    ProgramOptions options;
    options.args = {f.flag};
    options.drive = dir.Path();
    ProgramInPty program(options);
    const ProgramExit end = program.WaitForExit();
    ASSERT_TRUE(end.exited) << f.flag;
    EXPECT_EQ(end.code, 0) << f.flag;
    EXPECT_NE(program.Stdout().find(f.shows), std::string::npos) << f.flag << ": " << program.Stdout();
    EXPECT_EQ(program.Stderr(), "") << f.flag;
    EXPECT_TRUE(ParsePaletteChanges(program.Output()).empty()) << f.flag;
  }
}

}  // namespace

namespace {

// A first argument starting with "--" is an option command; a wrong one is
// a usage error that leaves the terminal alone.
TEST(OptionCommands, AWrongOneExitsWithTwoWithoutTouchingTheTerminal) {
  TempDir dir;
  // Files with these names exist so that taking "--palette" for a palette name would find one and
  // apply it. The option reading has to win over the file.
  dir.Write("--PALETTE.PAL", DistinctPalette());
  dir.Write("--HELP.PAL", DistinctPalette());
  // When several arguments are too many, the message names the first of them: "--version x y"
  // complains about 'x'.
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"--palette"}, "unrecognized option '--palette'"},
      {{"--editor", "a", "b"}, "unrecognized option '--editor'"},
      {{"--help", "extra"}, "--help takes no arguments, but was given 'extra'"},
      {{"--version", "x", "y"}, "--version takes no arguments, but was given 'x'"},
  };
  for (const auto& c : cases) {
    ProgramOptions options;
    options.args = c.args;
    options.drive = dir.Path();
    options.reports = XtermPalette();
    ProgramInPty program(options);
    const ProgramExit end = program.WaitForExit();
    ASSERT_TRUE(end.exited) << c.args[0] << ": the editor started";
    EXPECT_EQ(end.code, 2) << c.args[0];
    EXPECT_EQ(program.Stderr(), "kelvaro: " + c.says + "\nTry 'kelvaro --help' for more information.\n");
    EXPECT_EQ(program.Stdout(), "") << c.args[0];
    // Stricter than looking for palette changes: not one byte may go to the terminal, so clearing
    // the screen first would fail too.
    EXPECT_EQ(program.Output(), "") << c.args[0] << ": the terminal was written to";
  }
}

}  // namespace

namespace {

// "kelvaro /usr/share/foot/themes/dracula": no dracula.PAL there, but the
// name itself is a theme of another format, which --apply takes; the
// message says so, and nothing reaches the terminal. The same for a DOS
// name in the working directory.
TEST(OneArgumentMode, ANameThatIsAThemeOfAnotherFormatIsPointedToApply) {
  TempDir dir;
  std::string foot = "[colors]\n";
  // The digit lands inside a six-digit hex value: regular3 is 102030 and bright3 is 304030.
  for (int n = 0; n < 8; ++n) foot += "regular" + std::to_string(n) + "=1020" + std::to_string(n) + "0\n";
  for (int n = 0; n < 8; ++n) foot += "bright" + std::to_string(n) + "=3040" + std::to_string(n) + "0\n";
  dir.Write("dracula", foot);
  const std::string system = "/usr/share/foot/themes/dracula";
  const struct {
    std::string argument, says;
  } cases[] = {
      {dir.Str() + "/dracula", dir.Str() + "/dracula.PAL: not found (" + dir.Str() +
                                   "/dracula is a foot theme: kelvaro --apply " + dir.Str() + "/dracula applies it)"},
      {"dracula", "dracula.PAL: not found (dracula is a foot theme: kelvaro --apply dracula applies it)"},
      {system, system + ".PAL: not found (" + system + " is a foot theme: kelvaro --apply " + system + " applies it)"},
  };
  for (const auto& c : cases) {
    // The file belongs to a package that may be absent. Then this row alone is passed over, and
    // the two rows that use the temporary folder still run.
    if (c.argument == system && !std::filesystem::exists(system)) continue;  // foot-themes not installed
    ProgramOptions options;
    options.args = {c.argument};
    options.drive = dir.Path();
    options.reports = XtermPalette();
    ProgramInPty program(options);
    const ProgramExit end = program.WaitForExit();
    ASSERT_TRUE(end.exited) << c.argument;
    EXPECT_EQ(end.code, 2) << c.argument;
    EXPECT_EQ(program.Stderr(), "kelvaro: " + c.says + "\n");
    EXPECT_TRUE(ParsePaletteChanges(program.Output()).empty()) << c.argument;
  }
}

}  // namespace
