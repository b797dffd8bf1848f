/*
 * Runs RunProgram on many command lines against an emulated machine and a host that only counts
 * its calls, then checks the exit code, the output, the palette loaded and which host calls were
 * made. The fixture installs a console sink and a processor probe before each test and removes
 * them afterwards. Its Run helper starts each call with a new ProgramRun and captures standard
 * error, while the machine and the host's counters carry over between calls in one test. Exit code
 * 1 stands for an unsuitable machine or a failed write, 2 for a wrong option, file or drive
 * setting, and 4 for other terminals that were missed.
 */
#include "startup/program_entry.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "machine/cpu.h"
#include "palette/palette.h"
#include "palette/palette_file.h"
#include "protocol/screen_console.h"
#include "startup/option_commands.h"
#include "support/emulated_machine.h"

namespace {

using testing_support::EmulatedMachine;

// Stands in for the real terminal, editor and drive setup. Both ways of sending colours add to the
// same counter, so applied covers palette files and --apply alike. It keeps a reference to the
// machine, which must outlive it.
class FakeHost : public ProgramHost {
 public:
  // Two others reached by default, so a test that passes --all-terminals without setting a result
  // gets a plain success.
  explicit FakeHost(EmulatedMachine& machine) : machine_(machine) { othersResult.reached = 2; }
  vga::Vga& Vga() override { return machine_.vga; }
  dos::Dos& Dos() override { return machine_.dos; }
  bool ApplyPaletteToTerminal(std::string*) override {
    ++applied;
    return true;
  }
  int RunInteractive(const ProgramRun&) override {
    ++interactive;
    return 0;
  }
  bool SetUpDrives(std::string* error) override {
    ++drivesSetUp;
    *error = drivesError;
    return drivesError.empty();
  }
  // Fills in the result for the others whatever the bool says; a test below uses this to show that
  // the program ignores it without --all-terminals.
  bool SendColorsToTerminal(const color::Theme&, bool, protocol::OtherTerminalsResult* others, std::string*) override {
    ++applied;
    *others = othersResult;
    return true;
  }
  int applied = 0, interactive = 0, drivesSetUp = 0;
  protocol::OtherTerminalsResult othersResult;  // what the others make of --all-terminals
  std::string drivesError;                      // SetUpDrives fails with it when set

 private:
  EmulatedMachine& machine_;
};

int32_t Report8088() { return machine::kCpu8088; }
int32_t Report80286() { return machine::kCpu80286; }
int32_t Report80386() { return machine::kCpu80386; }
int32_t Report80486() { return machine::kCpu80486; }

// The 48 bytes of a palette file: 16 colours of three components, counting up from first and
// wrapping at 64 to stay within the DAC's 0 to 63. Palette(1) gives colour 0 as 1, 2, 3 and colour
// 15 as 46, 47, 48. Different first values let a test tell which file was loaded.
std::string Palette(uint8_t first) {
  std::string s;
  for (int i = 0; i < 48; ++i) s += static_cast<char>((first + i) & 63);
  return s;
}

class ProgramEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sink captures this, so TearDown must remove it before the fixture is destroyed.
    protocol::InstallConsoleSink([this](const std::string& line) { lines_.push_back(line); });
    // A processor that passes the check, so that only tests which install another probe meet the
    // refusal.
    machine::InstallCpuProbe(&Report80486);
  }
  void TearDown() override {
    protocol::InstallConsoleSink(nullptr);
    machine::InstallCpuProbe(nullptr);
  }
  // Returns the exit code and leaves standard error in stderr_, replacing that of the run before.
  // The host's counters are not reset: a test that calls this in a loop does so itself or expects
  // the sum.
  int Run(const std::vector<std::string>& args) {
    testing::internal::CaptureStderr();
    run_ = ProgramRun{};
    const int code = RunProgram(args, host_, run_);
    stderr_ = testing::internal::GetCapturedStderr();
    return code;
  }
  TRgb Colour(uint8_t k) {
    TRgb c;
    GetColor(machine_.vga, k, c);
    return c;
  }

  // Declared before host_, which is built from it; members are constructed in this order and
  // destroyed in reverse.
  EmulatedMachine machine_;
  FakeHost host_{machine_};
  ProgramRun run_;
  std::vector<std::string> lines_;
  std::string stderr_;
};

TEST_F(ProgramEntryTest, NoVgaIsRefusedFirstEvenOnAnOldProcessor) {
  machine_.vga.SetPresent(false);
  // Both faults are present at once, and the single line expected shows that the video check comes
  // first.
  machine::InstallCpuProbe(&Report8088);
  EXPECT_EQ(Run({}), 1);
  EXPECT_EQ(lines_, std::vector<std::string>{"This program requires a VGA video system."});
  EXPECT_EQ(host_.interactive, 0);
}

TEST_F(ProgramEntryTest, An8088GetsTheTwoProcessorLines) {
  machine::InstallCpuProbe(&Report8088);
  // No GRAY.PAL exists here, so exit code 1 rather than 2 shows that the processor is checked
  // before the file is looked for.
  EXPECT_EQ(Run({"GRAY"}), 1);
  EXPECT_EQ(lines_, (std::vector<std::string>{"Welcome to the threshold of the 21st century.",
                                              "This program requires a 80286 or better processor."}));
  EXPECT_EQ(host_.applied, 0);
}

TEST_F(ProgramEntryTest, LaterProcessorsStartNormally) {
  for (auto probe : {&Report80286, &Report80386, &Report80486}) {
    machine::InstallCpuProbe(probe);
    host_.interactive = 0;
    EXPECT_EQ(Run({}), 0);
    EXPECT_EQ(host_.interactive, 1);
    EXPECT_TRUE(lines_.empty());
  }
}

TEST_F(ProgramEntryTest, NoArgumentOrSeveralRunTheEditor) {
  EXPECT_EQ(Run({}), 0);
  EXPECT_EQ(Run({"A.PAL", "B.PAL"}), 0);
  // The sum of both runs, as nothing resets the counter between them.
  EXPECT_EQ(host_.interactive, 2);
  EXPECT_EQ(host_.applied, 0);
}

TEST_F(ProgramEntryTest, OneArgumentAppliesTheFileWithItsExtensionForced) {
  machine_.c.Write("GRAY.PAL", Palette(1));
  for (const char* arg : {"GRAY", "GRAY.TXT", "gray.pal"}) {
    // Clears colour 0, so that a run which loads nothing cannot pass on the colours left by the
    // run before.
    SetColor(machine_.vga, 0, {0, 0, 0});
    host_.applied = 0;
    EXPECT_EQ(Run({arg}), 0) << arg << ": " << stderr_;
    // The first five characters are the name as typed and the dot, so "gray.pal" must keep its
    // small letters even though the file is GRAY.PAL. The case of the extension is not checked.
    EXPECT_EQ(run_.PaletteFileName.substr(0, 5), std::string(arg).substr(0, 4) + ".") << arg;
    EXPECT_EQ(Colour(0), (TRgb{1, 2, 3})) << arg;
    EXPECT_EQ(Colour(15), (TRgb{46, 47, 48})) << arg;
    EXPECT_EQ(host_.applied, 1) << arg;
  }
}

TEST_F(ProgramEntryTest, TheArgumentsFolderStaysInTheName) {
  machine_.c.Write("GRAY.PAL", Palette(5));
  machine_.c.MakeDir("WORK");
  ASSERT_EQ(machine_.dos.ChangeDirectory("\\WORK"), dos::errNone);
  // The dots of the parent folder must not be taken for the start of an extension: "..\GRAY"
  // becomes "..\GRAY.PAL".
  EXPECT_EQ(Run({"..\\GRAY"}), 0) << stderr_;
  EXPECT_EQ(run_.PaletteFileName, "..\\GRAY.PAL");
  EXPECT_EQ(Colour(0), (TRgb{5, 6, 7}));
}

TEST_F(ProgramEntryTest, AFileThatCannotBeLoadedChangesNothingAndSaysWhy) {
  // One byte short of the 48 a palette needs.
  machine_.c.Write("SHORT.PAL", Palette(0).substr(0, 47));
  const struct {
    const char* arg;
    const char* reason;
  } cases[] = {{"MISSING", "not found"}, {"SHORT", "shorter than 48 bytes"}};
  for (const auto& c : cases) {
    const int writes = machine_.vga.DacWriteCount();
    EXPECT_EQ(Run({c.arg}), 2) << c.arg;
    EXPECT_NE(stderr_.find(std::string(c.arg) + ".PAL"), std::string::npos) << stderr_;
    EXPECT_NE(stderr_.find(c.reason), std::string::npos) << stderr_;
    // Comparing the number of DAC writes, not the colours, also catches a partial load or one that
    // writes the same values again.
    EXPECT_EQ(machine_.vga.DacWriteCount(), writes) << c.arg;
  }
  EXPECT_EQ(host_.applied, 0);
}

TEST_F(ProgramEntryTest, HelpAndVersionAnswerWithoutLookingForAFile) {
  for (const char* flag : {"--help", "-h", "--version"}) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunProgram({flag}, host_, run_), 0) << flag;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("kelvaro"), std::string::npos) << flag;
  }
  EXPECT_EQ(host_.applied, 0);
  EXPECT_EQ(machine_.vga.DacWriteCount(), 0);
}

TEST_F(ProgramEntryTest, StartDirectoryIsTheDefaultDrivesCurrentDirectory) {
  EXPECT_EQ(Run({}), 0);
  // The root keeps its closing backslash, while a folder below it, as "C:\WORK", has none.
  EXPECT_EQ(run_.StartDirectory, "C:\\");
  machine_.c.MakeDir("WORK");
  ASSERT_EQ(machine_.dos.ChangeDirectory("\\WORK"), dos::errNone);
  EXPECT_EQ(Run({}), 0);
  EXPECT_EQ(run_.StartDirectory, "C:\\WORK");
}

}  // namespace

namespace {

// Each argument names one file; a name that cannot reach it exactly is
// refused with its reason, never applied from another file.
TEST_F(ProgramEntryTest, AnArgumentReachesTheFileItNamesOrIsRefusedWithTheReason) {
  testing_support::TempDir outside;  // on no drive: C: is machine_.c
  // The folder behind drive C: as a path of the system, so the arguments built from it are
  // absolute system paths, not DOS names.
  const std::string c = machine_.c.Str();
  // 7 + 40 + 1 + 40 = 88 characters, so the path below C: is already longer than the 79 a DOS name
  // may have.
  const std::string deepFolder = "themes/" + std::string(40, 'd') + "/" + std::string(40, 'e');
  machine_.c.Write(deepFolder + "/gray.pal", Palette(7));
  // Asked for below as "other/mixed/gray", so folders and file must be matched whatever their
  // case.
  machine_.c.Write("Other/Mixed/GRAY.PAL", Palette(8));
  // What cutting the long DOS name to 79 characters would reach.
  machine_.c.Write(std::string(76, 'A') + ".PA", Palette(30));
  outside.Write("X.PAL", Palette(20));
  // Where the outside path lands when read as a path of drive C:.
  machine_.c.Write(outside.Str().substr(1) + "/X.PAL", Palette(40));

  // Covers a DOS name one character too long (76 + 4 = 80), system paths inside and outside drive
  // C:, a missing file, a name beyond the system's own limit, and a folder, which is no palette:
  // "themes" still gets its extension and is not found.
  const struct {
    std::string argument;
    int code;
    uint8_t first;          // the palette applied, when code is 0
    std::string stderrHas;  // when code is 2
  } cases[] = {
      {std::string(76, 'A'), 2, 0, std::string(76, 'A') + ".PAL: the name is longer than 79 characters"},
      {c + "/" + deepFolder + "/gray", 0, 7, ""},
      {c + "/" + deepFolder + "/GRAY.txt", 0, 7, ""},
      {c + "/other/mixed/gray", 0, 8, ""},
      {outside.Str() + "/x", 0, 20, ""},
      {outside.Str() + "/nope", 2, 0, outside.Str() + "/nope.PAL: not found"},
      {c + "/" + std::string(300, 'n'), 2, 0, "too long for the system"},
      {c + "/themes", 2, 0, c + "/themes.PAL: not found"},
  };
  for (const auto& k : cases) {
    // A colour that none of the palettes here starts with, so an unchanged screen cannot pass for
    // a loaded one. It is set before the writes are counted, as setting it may count as a write
    // itself.
    SetColor(machine_.vga, 0, {63, 63, 63});
    const int writes = machine_.vga.DacWriteCount();
    host_.applied = 0;
    EXPECT_EQ(Run({k.argument}), k.code) << k.argument << ": " << stderr_;
    if (k.code == 0) {
      // The first component tells the files apart: 7, 8 and 20 are the ones asked for, while 30
      // and 40 belong to the two decoys.
      EXPECT_EQ(Colour(0), (TRgb{k.first, uint8_t(k.first + 1), uint8_t(k.first + 2)})) << k.argument;
      EXPECT_EQ(host_.applied, 1) << k.argument;
      EXPECT_EQ(stderr_, "") << k.argument;
    } else {
      EXPECT_EQ(machine_.vga.DacWriteCount(), writes) << k.argument << ": the palette stays";
      EXPECT_EQ(host_.applied, 0) << k.argument;
      EXPECT_NE(stderr_.find(k.stderrHas), std::string::npos) << k.argument << "\n" << stderr_;
      // A refusal names the path as the user gave it, not its translation to a path on drive C:.
      EXPECT_EQ(stderr_.find("C:/"), std::string::npos) << stderr_;
    }
  }
}

TEST_F(ProgramEntryTest, ADosNameOf79CharactersIsStillApplied) {
  const std::string longName(75, 'L');
  // 75 characters and ".PAL" make exactly 79, the longest name accepted; the test above refuses
  // 76.
  ASSERT_EQ(ForceExtension(longName, "PAL").size(), 79u);
  machine_.c.Write(longName + ".PAL", Palette(3));
  EXPECT_EQ(Run({longName}), 0) << stderr_;
  EXPECT_EQ(Colour(0), (TRgb{3, 4, 5}));
}

// Anything starting with "--" is an option: a wrong one is a usage error
// that neither starts the editor nor looks for a file.
TEST_F(ProgramEntryTest, AWrongOptionIsAUsageErrorNeverTheEditor) {
  // A file that the first argument would reach if it were read as a name, so falling back to files
  // would show in applied.
  machine_.c.Write("--BOGUS.PAL", Palette(1));
  // An abbreviation such as "--conv" is not completed, and an option that belongs to a command is
  // refused when it comes first. In the last case the escape and bell characters must come back as
  // the visible text "\e" and "\x07", or printing the message would send the terminal a colour
  // change.
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"--bogus"}, "unrecognized option '--bogus'"},
      {{"--bogus", "x", "y"}, "unrecognized option '--bogus'"},
      {{"--conv", "x"}, "unrecognized option '--conv'"},
      {{"--help=x"}, "--help takes no arguments, but was given 'x'"},
      {{"--to", "kitty", "--convert", "x"}, "--to is an option of --convert or --browse, which comes first"},
      {{"--from=kitty"}, "--from is an option of --apply or --convert or --check, which comes first"},
      {{"--help", "x"}, "--help takes no arguments, but was given 'x'"},
      {{"--version", "--help"}, "--version takes no arguments, but was given '--help'"},
      {{"--\x1b]4;1;rgb:ff/00/00\x07"}, "unrecognized option '--\\e]4;1;rgb:ff/00/00\\x07'"},
  };
  for (const auto& k : cases) {
    testing::internal::CaptureStdout();
    // Usage errors go to standard error alone; standard output has to stay empty for whatever
    // reads it.
    EXPECT_EQ(Run(k.args), 2) << k.args[0];
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << k.args[0];
    EXPECT_NE(stderr_.find("kelvaro: " + k.says + "\n"), std::string::npos) << stderr_;
    EXPECT_NE(stderr_.find("kelvaro --help"), std::string::npos) << stderr_;
  }
  EXPECT_EQ(host_.interactive, 0);
  EXPECT_EQ(host_.applied, 0);
  EXPECT_EQ(machine_.vga.DacWriteCount(), 0);
}

TEST_F(ProgramEntryTest, TheUsageListsEveryOptionCommand) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunProgram({"--help"}, host_, run_), 0);
  const std::string usage = testing::internal::GetCapturedStdout();
  for (const OptionCommand& command : OptionCommands())
    EXPECT_NE(usage.find(std::string(command.name) + " "), std::string::npos) << command.name;
  // The line break is part of the expected text, so wrapping this paragraph of the usage
  // differently fails here.
  EXPECT_NE(usage.find("Two or more\narguments start the editor"), std::string::npos) << usage;
}

}  // namespace

namespace {

std::string FootTheme() {
  std::string theme = "[colors]\n";
  for (int n = 0; n < 8; ++n) theme += "regular" + std::to_string(n) + "=10203" + std::to_string(n) + "\n";
  for (int n = 0; n < 8; ++n) theme += "bright" + std::to_string(n) + "=40506" + std::to_string(n) + "\n";
  return theme;
}

// "--" ends the options: what follows is what a command line without
// options would hold, even when it starts with "-".
TEST_F(ProgramEntryTest, ADoubleDashEndsTheOptions) {
  machine_.c.Write("--BOGUS.PAL", Palette(4));
  machine_.c.Write("-H.PAL", Palette(9));
  // With "--" taken away, the usual count decides: nothing or two names start the editor, one name
  // applies a file. "-h" then means -H.PAL, whose palette starts at 9, and not the help.
  const struct {
    std::vector<std::string> args;
    int applied, interactive;
    uint8_t first;
  } cases[] = {
      {{"--"}, 0, 1, 0},
      {{"--", "--bogus"}, 1, 0, 4},
      {{"--", "-h"}, 1, 0, 9},
      {{"--", "a", "b"}, 0, 1, 0},
  };
  for (const auto& k : cases) {
    // Reset for each case, because the table holds the counts of one run.
    host_.applied = host_.interactive = 0;
    testing::internal::CaptureStdout();
    EXPECT_EQ(Run(k.args), 0) << k.args.size() << ": " << stderr_;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "no usage";
    EXPECT_EQ(host_.applied, k.applied) << k.args.back();
    EXPECT_EQ(host_.interactive, k.interactive) << k.args.back();
    if (k.applied) {
      EXPECT_EQ(Colour(0), (TRgb{k.first, uint8_t(k.first + 1), uint8_t(k.first + 2)})) << k.args.back();
    }
  }
}

// --all-terminals reports success only where the colours went: all others
// reached is the command's output, exit 0; anything less goes to standard
// error with exit code 4, as this terminal was changed all the same.
TEST_F(ProgramEntryTest, AllTerminalsSaysWhatWentWhereAndExitsFourOnAMiss) {
  testing_support::TempDir outside;
  outside.Write("theme.ini", FootTheme());
  const std::string theme = outside.Str() + "/theme.ini";
  protocol::OtherTerminalsResult reached, missed, unreachable;
  // A terminal without a session is not a miss, so reached still exits 0. A full one is a miss
  // even though another was reached, and a reason in unreachable takes the place of any count.
  reached.reached = 2, reached.noSession = 1;
  missed.reached = 1, missed.full = 1;
  unreachable.unreachable = "cannot read /dev/pts: Permission denied";
  const struct {
    protocol::OtherTerminalsResult others;
    int code;
    std::string out, err;
  } cases[] = {
      {reached, 0,
       "kelvaro: applied to this terminal and 2 other terminals; 1 terminal of yours runs no session: left alone\n",
       ""},
      {missed, 4, "",
       "kelvaro: applied to this terminal and 1 other terminal; 1 other terminal missed: its output is full\n"},
      {unreachable, 4, "",
       "kelvaro: applied to this terminal; cannot reach the others: cannot read /dev/pts: Permission denied\n"},
  };
  for (const auto& c : cases) {
    host_.othersResult = c.others;
    testing::internal::CaptureStdout();
    EXPECT_EQ(Run({"--apply", theme, "--all-terminals"}), c.code);
    // Both streams are compared whole, so the report must appear on exactly one of them.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out);
    EXPECT_EQ(stderr_, c.err);
  }
  testing::internal::CaptureStdout();
  // The host still holds the unreachable result of the last case, so exit code 0 and silence show
  // that it is not consulted without the option.
  EXPECT_EQ(Run({"--apply", theme}), 0) << "without the option the others are not looked for";
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(stderr_, "");
}

// Only the one-argument mode and the editor use the drives: a bad setting
// stops them, and nothing else.
TEST_F(ProgramEntryTest, ABadDriveSettingStopsOnlyTheModesThatUseTheDrives) {
  testing_support::TempDir outside;
  outside.Write("theme.ini", FootTheme());
  const std::string theme = outside.Str() + "/theme.ini";
  // Makes each SetUpDrives call fail from here on.
  host_.drivesError = "KELVARO_DRIVES: drive item \"bogus\" is not LETTER=FOLDER";
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--help"},
                                             {"-h"},
                                             {"--version"},
                                             {"--formats"},
                                             {"--convert", theme, "--to", "kitty"},
                                             {"--apply", theme, "--all-terminals"}}) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(Run(args), 0) << args[0] << ": " << stderr_;
    EXPECT_NE(testing::internal::GetCapturedStdout(), "") << args[0];
    EXPECT_EQ(stderr_, "") << args[0];
  }
  // Not merely ignored: these commands never ask for the drives to be set up.
  EXPECT_EQ(host_.drivesSetUp, 0);
  EXPECT_EQ(host_.applied, 1) << "--apply";
  // The file is there and valid, so the failure below can only come from the drives.
  machine_.c.Write("GRAY.PAL", Palette(1));
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{"GRAY"}, {}, {"a", "b"}}) {
    host_.drivesSetUp = 0;
    EXPECT_EQ(Run(args), 2);
    EXPECT_EQ(stderr_, "kelvaro: " + host_.drivesError + "\n");
    EXPECT_EQ(host_.drivesSetUp, 1);
  }
  // Still the one from --apply above: no palette was sent after the drives failed.
  EXPECT_EQ(host_.applied, 1);
  EXPECT_EQ(host_.interactive, 0);
  EXPECT_EQ(machine_.vga.DacWriteCount(), 0);
}

// Every command that writes standard output finds out whether it got
// there: to a full disk it is a message and exit code 1.
TEST_F(ProgramEntryTest, AFailedWriteOfStandardOutputIsSaidAndExitsOne) {
  testing_support::TempDir outside;
  outside.Write("theme.ini", FootTheme());
  const std::string theme = outside.Str() + "/theme.ini";
  // Every write to /dev/full fails as if the disk were full. A system without it skips the test.
  const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  if (full < 0) GTEST_SKIP() << "no /dev/full";
  // The second --convert names standard output outright with "-o -", which must be checked like
  // the default.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--help"},
                                             {"-h"},
                                             {"--version"},
                                             {"--formats"},
                                             {"--convert", theme, "--to", "kitty"},
                                             {"--convert", theme, "--to", "iterm2", "-o", "-"},
                                             {"--apply", theme, "--all-terminals"}}) {
    // Empties the buffer first; text still waiting in it would otherwise go to the full device and
    // fail in place of the command's own output.
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    ASSERT_GE(saved, 0);
    // Swaps the descriptor itself, as capturing would send the output to a file that accepts it.
    dup2(full, STDOUT_FILENO);
    const int code = Run(args);
    // Put back before the checks, so that their failure messages can be printed.
    dup2(saved, STDOUT_FILENO);
    close(saved);
    EXPECT_EQ(code, 1) << args[0] << " " << args.size();
    // The reason is gone where the C library had to write during the
    // command; it is known where the check itself writes.
    EXPECT_EQ(stderr_.rfind("kelvaro: write error", 0), 0u) << stderr_;
    // One line only: the failure is reported once, with nothing added by the command itself.
    EXPECT_EQ(std::count(stderr_.begin(), stderr_.end(), '\n'), 1) << stderr_;
    if (args[0] == "--version") {
      EXPECT_EQ(stderr_, "kelvaro: write error: no space left on the disk\n");
    }
  }
  close(full);
  // Standard output works again afterwards.
  testing::internal::CaptureStdout();
  // An error flag on a C stream stays set until it is cleared, so one left over from the loop
  // could make this run report a write error too.
  EXPECT_EQ(Run({"--version"}), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "kelvaro " KELVARO_VERSION "\n");
}

// A name that misses its palette file but is a theme of another format as
// given is pointed to --apply, which takes it.
TEST_F(ProgramEntryTest, ANameThatIsAThemeOfAnotherFormatIsPointedToApply) {
  testing_support::TempDir outside;
  const std::string o = outside.Str();
  outside.Write("dracula", FootTheme());
  outside.Write("notes", "dracula, but not a theme\n");
  // Cut inside its second colour: no theme (one cut after it would be a
  // theme of two colours).
  outside.Write("short", FootTheme().substr(0, 38));
  // Too short for a palette, beside a valid theme whose name differs only in case and extension.
  // The message expected below spells the name as it was typed, "theme.PAL", not as the file has
  // it.
  outside.Write("THEME.PAL", Palette(0).substr(0, 10));
  outside.Write("theme", FootTheme());
  const struct {
    std::string argument;
    std::string says;
  } cases[] = {
      {o + "/dracula",
       o + "/dracula.PAL: not found (" + o + "/dracula is a foot theme: kelvaro --apply " + o + "/dracula applies it)"},
      {o + "/notes", o + "/notes.PAL: not found"},
      {o + "/short", o + "/short.PAL: not found"},
      {o + "/missing", o + "/missing.PAL: not found"},
      // Its .PAL file is there, but bad: that is what is said.
      {o + "/theme", o + "/theme.PAL: shorter than 48 bytes, not a palette file"},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(Run({k.argument}), 2) << k.argument;
    // The whole of standard error is compared, so the files that are no theme, and the missing
    // one, must get no hint about --apply.
    EXPECT_EQ(stderr_, "kelvaro: " + k.says + "\n");
  }
  // The hint only names the command to use; the theme itself is not applied.
  EXPECT_EQ(host_.applied, 0);
  EXPECT_EQ(machine_.vga.DacWriteCount(), 0);
}

}  // namespace
