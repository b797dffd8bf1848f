// The format commands of the built program: --convert without a terminal,
// --apply and --export on a terminal in a pty, --formats, and bad input of
// every kind refused with one line and nothing applied or written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/program_in_pty.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

using testing_support::CommandResult;
using testing_support::DynamicChange;
using testing_support::ParseDynamicChanges;
using testing_support::ParsePaletteChanges;
using testing_support::ProgramExit;
using testing_support::ProgramInPty;
using testing_support::ProgramOptions;
using testing_support::RunCommand;
using testing_support::TempDir;
using testing_support::XtermDynamicColours;
using testing_support::XtermPalette;

// Colour n of the sample theme: 8-bit values that 6 bits cannot hold.
std::string SampleHex(int n) {
  // Two digits for each channel need every value to stay below 256, which holds for n from 0 to
  // 15: colour 1 gives "11fc09" and colour 15 gives 241, 210, 107 or "f1d26b". Six digits and the
  // closing null fit the eight bytes.
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02x%02x%02x", n * 16 + 1, 255 - n * 3, n * 7 + 2);
  return buf;
}

// The sample with a name and a foreground of its own. The tests on names expect "sample" back from
// the "## name:" line, so changing that line changes their results.
std::string KittyTheme() {
  std::string out = "## name: sample\nforeground #ffffff\n";
  for (int n = 0; n < 16; ++n) out += "color" + std::to_string(n) + " #" + SampleHex(n) + "\n";
  return out;
}

// The same sixteen colours, but without a name, foreground or background. That lack is what makes
// it the input for the tests where the program must find a name elsewhere. Bright colour n is
// colour 8 + n, so "bright7" holds colour 15.
std::string FootTheme() {
  std::string out = "[colors]\n";
  for (int n = 0; n < 8; ++n) out += "regular" + std::to_string(n) + "=" + SampleHex(n) + "\n";
  for (int n = 0; n < 8; ++n) out += "bright" + std::to_string(n) + "=" + SampleHex(8 + n) + "\n";
  return out;
}

// The kitty lines "colorN #rrggbb" of a text, in order; "" for a colour
// it lacks.
std::vector<std::string> KittyColours(const std::string& text) {
  // The key searched for begins with a newline, so the text gets one in front; otherwise a
  // "color0" on the very first line would be missed. Callers that add a newline themselves do no
  // harm.
  const std::string lines = "\n" + text;
  std::vector<std::string> colours;
  for (int n = 0; n < 16; ++n) {
    // The space and "#" belong to the key so that a number matches whole: "\ncolor1 #" does not
    // match the line "color10 #...". A line with other spacing counts as lacking.
    const std::string key = "\ncolor" + std::to_string(n) + " #";
    const size_t at = lines.find(key);
    // A missing colour still takes a place in the list, so the result has sixteen entries and can
    // be indexed by colour number without a check on its size.
    colours.push_back(at == std::string::npos ? "" : lines.substr(at + key.size(), 6));
  }
  return colours;
}

// A Tilix scheme of the sample colours; with the foreground and background
// switched on when given.
std::string TilixScheme(const std::string& name, const std::string& foreground = "",
                        const std::string& background = "") {
  // The name and the colours go into the JSON as they are, with no escaping, so callers must pass
  // text without quotes or backslashes and colours without "#".
  std::string out = "{ \"name\": \"" + name + "\", ";
  // The foreground alone decides which form is written; a background passed without a foreground
  // is dropped. With "use-theme-colors" true the scheme counts as having neither colour, which the
  // test of filled-in values relies on.
  if (foreground.empty())
    out += "\"use-theme-colors\": true, ";
  else
    out += "\"use-theme-colors\": false, \"foreground-color\": \"#" + foreground + "\", \"background-color\": \"#" +
           background + "\", ";
  out += "\"palette\": [";
  // The comma goes before each entry but the first, since JSON allows none after the last.
  for (int n = 0; n < 16; ++n) out += std::string(n ? ", " : "") + "\"#" + SampleHex(n) + "\"";
  return out + "] }";
}

// The value of a JSON key "name" in a text.
std::string JsonName(const std::string& text) {
  // The match is literal, with one space after the colon, and takes the first such key in the
  // text. The value ends at the next quote, so a name with an escaped quote would be cut short.
  const std::string key = "\"name\": \"";
  const size_t at = text.find(key);
  // A text that differs from every expected name, so a missing key fails the comparison and shows
  // up in the message.
  if (at == std::string::npos) return "(no name)";
  return text.substr(at + key.size(), text.find('"', at + key.size()) - at - key.size());
}

TEST(ConvertCommand, NeedsNoTerminalAndKeepsEveryEightBitValue) {
  TempDir dir;
  dir.Write("theme.ini", FootTheme());
  // No --from is given, so the program has to recognise the foot file itself. RunCommand gives it
  // no pseudo-terminal, unlike the --apply and --export tests, which run in ProgramInPty.
  const CommandResult r = RunCommand({"--convert", (dir.Path() / "theme.ini").string(), "--to", "kitty"});
  ASSERT_EQ(r.code, 0) << r.err;
  // The foot sample has no name or foreground, yet nothing is said about filling in: a kitty file
  // can go without them.
  EXPECT_EQ(r.err, "");
  const auto colours = KittyColours("\n" + r.out);
  for (int n = 0; n < 16; ++n) EXPECT_EQ(colours[static_cast<size_t>(n)], SampleHex(n)) << n;
}

TEST(ConvertCommand, ReadsStandardInputAndTakesFromAndEqualsForms) {
  // "-" as the FILE stands for standard input, which RunCommand fills from its second argument.
  // --from comes after --to here, so the order of the two must not matter.
  const CommandResult r = RunCommand({"--convert", "-", "--to=foot", "--from=kitty"}, KittyTheme());
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("regular3=" + SampleHex(3) + "\n"), std::string::npos) << r.out;
  // Colours 8 to 15 are foot's bright0 to bright7, so colour 15 must land on bright7 and not on a
  // "regular15".
  EXPECT_NE(r.out.find("bright7=" + SampleHex(15) + "\n"), std::string::npos) << r.out;
}

// The GNU forms of the same command line, all alike: values after "=" or
// attached to "-o", the command's FILE after "=", options before the FILE,
// and "--" before a FILE that starts with "-".
TEST(ConvertCommand, TakesEveryGnuFormOfItsArguments) {
  TempDir dir;
  dir.Write("-theme.conf", KittyTheme());
  const std::string expected = (dir.Path() / "expected.ini").string();
  // The reference is made with a full path, which starts with "/" and so cannot be taken for an
  // option, and with each value as a separate argument. The other forms are then compared with
  // this file byte for byte.
  ASSERT_EQ(RunCommand({"--convert", (dir.Path() / "-theme.conf").string(), "--to", "foot", "-o", expected}).code, 0);
  const std::vector<std::vector<std::string>> forms = {
      {"--convert=-theme.conf", "--to=foot", "-oout.ini"},
      {"--convert", "--to", "foot", "-o", "out.ini", "--", "-theme.conf"},
      {"--convert", "--from=kitty", "--to", "foot", "--force", "-oout.ini", "--", "-theme.conf"},
      {"--convert", "./-theme.conf", "--to", "foot", "-o", "out.ini", "--"},
  };
  for (const auto& args : forms) {
    // Each form has to write the file itself. A file left by the form before would make the ones
    // without --force refuse, as OutputFileIsReplacedOnlyWithForce shows. On the first pass there
    // is nothing to remove, which is not an error.
    std::filesystem::remove(dir.Path() / "out.ini");
    // The program runs inside the folder because a relative name is the only way to have the FILE
    // itself start with "-".
    const CommandResult r = RunCommand(args, "", dir.Path());
    ASSERT_EQ(r.code, 0) << args[1] << ": " << r.err;
    EXPECT_EQ(r.err, "");
    // args[1] labels a failure because it differs in all four forms, while args[0] is "--convert"
    // in three of them.
    EXPECT_EQ(dir.Read("out.ini"), dir.Read("expected.ini")) << args[1];
  }
}

TEST(ConvertCommand, ASchemeForAFormatWithoutSchemesIsAUsageError) {
  // The scheme belongs to the source, not the target: the message speaks of kitty, which the
  // program must have recognised from standard input since no --from names it.
  const CommandResult r = RunCommand({"--convert", "-", "--to", "foot", "--scheme", "nord"}, KittyTheme());
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err, "kelvaro: --scheme: a kitty file holds one palette, no schemes to choose\n"
                   "Try 'kelvaro --help' for more information.\n");
  EXPECT_EQ(r.out, "");
}

// Windows Terminal's settings hold schemes by name: --scheme takes one in
// any case where only one fits, and a miss lists them.
TEST(ConvertCommand, ASchemeIsFoundInAnyCaseAndAMissListsTheSchemes) {
  // The position in this list is the colour number: "purple" is ANSI 5, and the bright names start
  // at 8.
  const char* keys[16] = {"black",      "red",          "green",       "yellow",     "blue",        "purple",
                          "cyan",       "white",        "brightBlack", "brightRed",  "brightGreen", "brightYellow",
                          "brightBlue", "brightPurple", "brightCyan",  "brightWhite"};
  // Builds one scheme whose colours tell both the scheme and the position: red is first + n, the
  // rest is zero. Campbell runs from 00 to 0f and Nord from 20 to 2f, so the two share no colour.
  const auto scheme = [&](const std::string& name, int first) {
    std::string s = "{ \"name\": \"" + name + "\"";
    for (int n = 0; n < 16; ++n) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "%02x0000", first + n);
      s += ", \"" + std::string(keys[n]) + "\": \"#" + hex + "\"";
    }
    return s + " }";
  };
  TempDir dir;
  dir.Write("settings.json", "{ \"schemes\": [" + scheme("Campbell", 0) + ", " + scheme("Nord", 32) + "] }");
  const std::string settings = (dir.Path() / "settings.json").string();
  CommandResult r = RunCommand({"--convert", settings, "--scheme", "nord", "--to", "kitty"});
  ASSERT_EQ(r.code, 0) << r.err;
  // Colour 1 of Nord is 32 + 1 = 33, or 21 in hex. Had Campbell been taken, this would read
  // "010000".
  EXPECT_EQ(KittyColours("\n" + r.out)[1], "210000");

  r = RunCommand({"--convert", settings, "--scheme", "Solarized", "--to", "kitty"});
  // A scheme that is not in the file is an error about the file, so the message starts with its
  // path and has no line pointing to --help, unlike --scheme on a format that has no schemes.
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err, "kelvaro: " + settings +
                       ": windows-terminal: no scheme named \"Solarized\"; the schemes are \"Campbell\", \"Nord\"\n");
}

TEST(ConvertCommand, XColourNamesComeFromTheSystemsRgbTxt) {
  // The names are looked up in a file of the system that may not be installed, so its absence
  // skips the test and does not fail it.
  if (!std::filesystem::exists("/usr/share/X11/rgb.txt") && !std::filesystem::exists("/etc/X11/rgb.txt"))
    GTEST_SKIP() << "no rgb.txt: install x11-common";
  // Three ways of writing a name: lower case with a digit, a capital with a digit, and several
  // words with spaces. The remaining colours are plain hex, so that the theme has all sixteen.
  std::string resources = "*color0: red3\n*color1: Gray90\n*color2: dark slate gray\n";
  for (int n = 3; n < 16; ++n) resources += "*color" + std::to_string(n) + ": #000000\n";
  const CommandResult r = RunCommand({"--convert", "-", "--to", "kitty"}, resources);
  ASSERT_EQ(r.code, 0) << r.err;
  const auto colours = KittyColours("\n" + r.out);
  // The values of rgb.txt: red3 is 205 0 0, gray90 is 229 229 229 and dark slate gray is 47 79 79.
  EXPECT_EQ(colours[0], "cd0000");
  EXPECT_EQ(colours[1], "e5e5e5");
  EXPECT_EQ(colours[2], "2f4f4f");
}

TEST(ConvertCommand, DashAsOutputIsStandardOutput) {
  TempDir dir;
  // It runs in the temporary folder so that a file wrongly named "-" would appear there, where the
  // last check looks for it. Gogh counts from one, so color_16 is colour 15.
  const CommandResult r = RunCommand({"--convert", "-", "--to", "gogh", "-o", "-"}, KittyTheme(), dir.Path());
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("\"color_16\": \"#" + SampleHex(15) + "\""), std::string::npos) << r.out;
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "-"));
}

TEST(ConvertCommand, OutputFileIsReplacedOnlyWithForce) {
  TempDir dir;
  dir.Write("theme.conf", KittyTheme());
  const std::string in = (dir.Path() / "theme.conf").string(), out = (dir.Path() / "out.pal").string();
  CommandResult r = RunCommand({"--convert", in, "--to", "pal", "-o", out});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string first = dir.Read("out.pal");
  // Sixteen entries of three bytes, red, green and blue. The size is asserted before the next line
  // indexes into the string.
  ASSERT_EQ(first.size(), 48u);
  // Entry 4 of the file starts at byte 12. Red of colour 1 is 0x11 = 17, and going from 0..255 to
  // 0..63 with rounding gives (17 * 63 + 127) / 255 = 1198 / 255 = 4.
  EXPECT_EQ(static_cast<unsigned>(first[3 * 4 + 0]), (0x11u * 63 + 127) / 255) << "ANSI 1 is VGA 4";

  // Contents that no conversion would produce, so both an overwritten and a truncated file are
  // noticed after the refusal.
  dir.Write("out.pal", "keep me");
  r = RunCommand({"--convert", in, "--to", "pal", "-o", out});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("use --force"), std::string::npos) << r.err;
  EXPECT_EQ(dir.Read("out.pal"), "keep me");

  r = RunCommand({"--convert", in, "--to", "pal", "-o", out, "--force"});
  ASSERT_EQ(r.code, 0) << r.err;
  // The replaced file must equal the first result in full, so nothing of the old contents may
  // remain.
  EXPECT_EQ(dir.Read("out.pal"), first);
}

TEST(ConvertCommand, PalThroughEveryFormatAndBackIsBitExact) {
  TempDir dir;
  std::string pal;
  // 37 is odd, so i * 37 modulo 64 does not repeat within the 48 steps: the bytes run 11, 48, 21
  // and so on, all different and all within 6 bits. An exchanged entry or channel therefore
  // changes the result.
  for (int i = 0; i < 48; ++i) pal += static_cast<char>((i * 37 + 11) % 64);
  dir.Write("start.pal", pal);
  // base16 and sh are absent because neither can make the round trip: base16 can be read but not
  // written, and sh written but not read.
  for (const char* format : {"setvtrgb", "linux-boot", "xresources", "kitty", "alacritty", "foot", "wezterm",
                             "windows-terminal", "iterm2", "konsole", "tilix", "gogh", "gpl"}) {
    const std::string middle = (dir.Path() / (std::string("middle.") + format)).string();
    const std::string back = (dir.Path() / (std::string("back-") + format + ".pal")).string();
    CommandResult r = RunCommand({"--convert", (dir.Path() / "start.pal").string(), "--to", format, "-o", middle});
    ASSERT_EQ(r.code, 0) << format << ": " << r.err;
    // With no --from, the program must also recognise the file it has just written. Each 6-bit
    // value has gone to the middle format's precision and must come back to the same number.
    r = RunCommand({"--convert", middle, "--to", "pal", "-o", back});
    ASSERT_EQ(r.code, 0) << format << ": " << r.err;
    EXPECT_EQ(dir.Read(std::string("back-") + format + ".pal"), pal) << format;
  }
}

TEST(ConvertCommand, AnOutputFolderThatDoesNotExistIsNamed) {
  TempDir dir;
  // Two levels are missing, so the test can tell which one the message names: it is the full
  // folder of the output file, not the first part that is absent.
  const std::string out = (dir.Path() / "missing" / "deeper" / "out.conf").string();
  const CommandResult r = RunCommand({"--convert", "-", "--to", "kitty", "-o", out}, KittyTheme());
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err,
            "kelvaro: " + out + ": the folder " + (dir.Path() / "missing" / "deeper").string() + " does not exist\n");
  // The parent must not have been created either, so a refusal leaves no half-made path behind.
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "missing"));
}

// Whatever a command writes to standard output, a write that fails is
// said, with exit code 1, as coreutils' programs do.
TEST(OptionCommands, AFailedWriteOfStandardOutputIsSaidAndExitsOne) {
  // On Linux, writes to /dev/full fail with "no space left on device", which gives a failing
  // standard output without filling a disk.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"-h"}, {"--version"}, {"--formats"}, {"--convert", "-", "--to", "kitty"}}) {
    testing_support::CommandSetup setup;
    setup.args = args;
    // Given to every command for simplicity; it is there for "--convert -", which takes its theme
    // from standard input.
    setup.input = KittyTheme();
    setup.stdoutTo = "/dev/full";
    const CommandResult r = RunCommand(setup);
    EXPECT_EQ(r.code, 1) << args[0];
    EXPECT_EQ(r.err, "kelvaro: write error: no space left on the disk\n") << args[0];
  }
}

// Only the one-argument mode and the editor read the drives' setting.
TEST(OptionCommands, ABadDriveSettingLeavesThemWorking) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"--version"}, {"--formats"}, {"--convert", "-", "--to", "kitty"}}) {
    testing_support::CommandSetup setup;
    setup.args = args;
    setup.input = KittyTheme();
    setup.env = {{"KELVARO_DRIVES", "bogus"}};
    const CommandResult r = RunCommand(setup);
    EXPECT_EQ(r.code, 0) << args[0] << ": " << r.err;
    EXPECT_EQ(r.err, "") << args[0];
    // Exit code 0 and a silent standard error could also come from a command that did nothing, so
    // some output is required too.
    EXPECT_NE(r.out, "") << args[0];
  }
}

TEST(FormatsCommand, ListsEveryFormatWithWhatItReadsWritesAndHoldsIn80Columns) {
  const CommandResult r = RunCommand({"--formats"});
  ASSERT_EQ(r.code, 0);
  // The newline in front ties each text to the start of a line, so a format's name in another
  // row's description does not count. A "-" marks what the format cannot do, as with writing
  // base16.
  for (const char* line : {"\npal              yes  yes   Kelvaro's", "\nkitty            yes  yes   kitty.conf",
                           "\n                            with fg, bg, cursor, cursor text, selection, name\n",
                           "\nwindows-terminal yes  yes   a Windows",
                           "\n                            with fg, bg, cursor, selection bg, name\n",
                           "\nbase16           yes  -     a base16", "\nsh               -    yes   a POSIX"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  EXPECT_EQ(r.out.find("\nsetvtrgb         yes  yes   the Linux console's setvtrgb file\n           "),
            std::string::npos)
      << "a format with nothing beside the sixteen colours has no second line";
  for (size_t at = 0, end; at < r.out.size(); at = end + 1) {
    end = r.out.find('\n', at);
    // The length is counted in bytes and leaves the newline out, so a line of exactly 80 passes.
    EXPECT_LE(end - at, 80u) << r.out.substr(at, end - at);
  }
  EXPECT_EQ(RunCommand({"--formats", "x"}).code, 2);
}

// A format that needs a foreground, a background and a name gets them
// from colours 7 and 0 and "Kelvaro" when the theme lacks them, and one
// line on standard error says so; a theme that has them gets no line.
TEST(ConvertCommand, FillsWhatTheFormatNeedsAndSaysSoInOneLine) {
  // The scheme has a name but leaves its colours to the terminal's theme, so the message must list
  // the foreground and background and not the name.
  CommandResult r = RunCommand({"--convert", "-", "--to", "windows-terminal"}, TilixScheme("Sample"));
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err,
            "kelvaro: windows-terminal needs what the theme lacks, filled in: foreground from colour 7, background "
            "from colour 0\n");
  EXPECT_NE(r.out.find("\"foreground\": \"#" + SampleHex(7) + "\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"background\": \"#" + SampleHex(0) + "\""), std::string::npos) << r.out;

  r = RunCommand({"--convert", "-", "--to", "windows-terminal"}, TilixScheme("Sample", "fdf6e3", "657b83"));
  ASSERT_EQ(r.code, 0) << r.err;
  // The theme's own colours are used and differ from colours 7 and 0, so a value filled in by
  // mistake would show in the next two checks.
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("\"foreground\": \"#fdf6e3\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"background\": \"#657b83\""), std::string::npos) << r.out;

  // From standard input with no name, into a format that needs one.
  r = RunCommand({"--convert", "-", "--to", "tilix"}, FootTheme());
  ASSERT_EQ(r.code, 0) << r.err;
  // The foot sample lacks a foreground and background as well, but they are not listed: a Tilix
  // scheme can go without them through "use-theme-colors". With standard input there is no file
  // name to use either, which leaves the fixed name.
  EXPECT_EQ(r.err, "kelvaro: tilix needs what the theme lacks, filled in: name \"Kelvaro\"\n");
  EXPECT_EQ(JsonName(r.out), "Kelvaro");
}

TEST(ConvertCommand, TheNameIsTheOneGivenElseTheThemesElseTheFiles) {
  TempDir dir;
  dir.Write("night sky.ini", FootTheme());
  dir.Write("theme.conf", KittyTheme());
  const std::string foot = (dir.Path() / "night sky.ini").string(), kitty = (dir.Path() / "theme.conf").string();
  // Each step removes the stronger source: --name wins over the "sample" inside the kitty file,
  // "sample" wins over the file name "theme", and the foot file, having no name inside, gives its
  // file name without the extension.
  EXPECT_EQ(JsonName(RunCommand({"--convert", kitty, "--to", "tilix", "--name", "Other"}).out), "Other");
  EXPECT_EQ(JsonName(RunCommand({"--convert", kitty, "--to", "tilix"}).out), "sample");
  EXPECT_EQ(JsonName(RunCommand({"--convert", foot, "--to", "tilix"}).out), "night sky");
  EXPECT_EQ(JsonName(RunCommand({"--convert", foot, "--to", "gogh", "--name=Deep Blue"}).out), "Deep Blue");
  EXPECT_EQ(JsonName(RunCommand({"--convert", "-", "--to", "windows-terminal", "--name", "Piped"}, FootTheme()).out),
            "Piped");
  const CommandResult konsole = RunCommand({"--convert", foot, "--to", "konsole"});
  EXPECT_NE(konsole.out.find("\nDescription=night sky\n"), std::string::npos) << konsole.out;
}

// X resources that set only colours 0 to 7: a theme of eight colours, which
// a format of optional keys holds and one of all sixteen refuses, naming
// what it lacks.
TEST(ConvertCommand, APartialThemeGoesWhereAPartialSetFitsAndNowhereElse) {
  TempDir dir;
  std::string resources;
  for (int n = 0; n < 8; ++n) resources += "*color" + std::to_string(n) + ": #" + SampleHex(n) + "\n";
  dir.Write("eight.Xresources", resources);
  const std::string in = (dir.Path() / "eight.Xresources").string();
  CommandResult r = RunCommand({"--convert", in, "--to", "kitty"});
  ASSERT_EQ(r.code, 0) << r.err;
  const auto colours = KittyColours(r.out);
  // Colours 8 to 15 must be left out of the output altogether, not written as black or copied from
  // the first eight.
  for (int n = 0; n < 16; ++n) EXPECT_EQ(colours[static_cast<size_t>(n)], n < 8 ? SampleHex(n) : "") << n;

  for (const char* format : {"pal", "tilix", "windows-terminal", "gpl"}) {
    const std::string out = (dir.Path() / format).string();
    r = RunCommand({"--convert", in, "--to", format, "-o", out});
    EXPECT_EQ(r.code, 2) << format;
    EXPECT_EQ(r.err, "kelvaro: " + in + ": cannot write " + format +
                         ": it needs all sixteen colours, and the theme lacks colours 8 to 15\n");
    // The missing colours have to be found before the output is opened, or an empty file would be
    // left here.
    EXPECT_FALSE(std::filesystem::exists(out)) << format;
  }
}

TEST(ApplyCommand, APartialThemeSetsOnlyItsColours) {
  TempDir dir;
  // Colours with gaps between them, so that numbering the changes 0, 1, 2 instead of by colour
  // would be caught.
  dir.Write("three.conf",
            "color1 #" + SampleHex(1) + "\ncolor9 #" + SampleHex(9) + "\ncolor15 #" + SampleHex(15) + "\n");
  ProgramOptions options;
  options.args = {"--apply", (dir.Path() / "three.conf").string(), "--from", "kitty"};
  options.workingDir = dir.Path();
  options.reports = XtermPalette();
  ProgramInPty program(options);
  const ProgramExit end = program.WaitForExit();
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.code, 0) << program.Stderr();
  const auto changes = ParsePaletteChanges(program.Output());
  // Asserted, because the lines below index the list. The changes come in order of colour number.
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[0].index, 1);
  EXPECT_EQ(changes[1].index, 9);
  EXPECT_EQ(changes[2].index, 15);
}

TEST(ApplyCommand, SendsTheThemesOwnEightBitValuesAndAsksNothing) {
  TempDir dir;
  dir.Write("theme.conf", KittyTheme());
  ProgramOptions options;
  options.args = {"--apply", (dir.Path() / "theme.conf").string()};
  options.workingDir = dir.Path();
  options.reports = XtermPalette();
  ProgramInPty program(options);
  const ProgramExit end = program.WaitForExit();
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.code, 0) << program.Stderr();
  EXPECT_EQ(program.Stderr(), "");
  // The terminal stands ready to report its palette, so a count of zero shows that --apply did not
  // ask, not that it went unanswered.
  EXPECT_EQ(program.PaletteQueries(), 0);
  const auto changes = ParsePaletteChanges(program.Output());
  ASSERT_EQ(changes.size(), 16u);
  for (int n = 0; n < 16; ++n) {
    const std::string hex = SampleHex(n);
    EXPECT_EQ(changes[static_cast<size_t>(n)].index, n);
    // Two hex digits for each channel, straight from the theme: colour 1, "11fc09", becomes
    // "rgb:11/fc/09". Values rounded through 6 bits would differ.
    EXPECT_EQ(changes[static_cast<size_t>(n)].text,
              "rgb:" + hex.substr(0, 2) + "/" + hex.substr(2, 2) + "/" + hex.substr(4, 2));
  }
}

// Dracula's dynamic colours, and a cursor text no escape can set.
constexpr const char* kDraculaSpecials =
    "foreground #f8f8f2\nbackground #282a36\ncursor #f8f8f0\ncursor_text_color #282a37\n"
    "selection_foreground #ffffff\nselection_background #44475a\n";

// The cursor text differs from the background by one, 37 against 36, so a value sent for the wrong
// key can be told apart.
TEST(ApplyCommand, SendsTheThemesDynamicColoursAndExportReadsThemBack) {
  TempDir dir;
  std::string theme = kDraculaSpecials;
  for (int n = 0; n < 16; ++n) theme += "color" + std::to_string(n) + " #" + SampleHex(n) + "\n";
  dir.Write("dracula.conf", theme);
  ProgramOptions options;
  options.args = {"--apply", (dir.Path() / "dracula.conf").string()};
  options.workingDir = dir.Path();
  options.reports = XtermPalette();
  options.dynamicReports = XtermDynamicColours();
  ProgramInPty apply(options);
  const ProgramExit applied = apply.WaitForExit();
  ASSERT_TRUE(applied.exited);
  ASSERT_EQ(applied.code, 0) << apply.Stderr();
  EXPECT_EQ(apply.Stderr(), "");
  EXPECT_EQ(apply.PaletteQueries(), 0);
  const auto changes = ParseDynamicChanges(apply.Output());
  // The numbers are xterm's: 10 foreground, 11 background, 12 cursor, 17 selection background, 19
  // selection foreground. They are sent in this order, not the theme's, which has the selection
  // foreground first. Five entries for six keys: the cursor text is not sent.
  const std::vector<std::pair<int, std::string>> expected = {
      {10, "rgb:f8/f8/f2"}, {11, "rgb:28/2a/36"}, {12, "rgb:f8/f8/f0"}, {17, "rgb:44/47/5a"}, {19, "rgb:ff/ff/ff"}};
  ASSERT_EQ(changes.size(), expected.size());
  for (size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(changes[k].kind, DynamicChange::Kind::Set);
    EXPECT_EQ(changes[k].number, expected[k].first);
    EXPECT_EQ(changes[k].text, expected[k].second);
  }

  // The same terminal, asked afterwards: the theme comes back, all but the
  // cursor's text, which it has no way to tell.
  ProgramOptions again;
  again.args = {"--export", "kitty"};
  // The second run starts on the colours the first one left, so the export reads what --apply
  // really changed and not the fixed xterm values.
  again.reports = apply.Palette();
  again.dynamicReports = apply.Dynamic();
  ProgramInPty exported(again);
  const ProgramExit end = exported.WaitForExit();
  ASSERT_TRUE(end.exited);
  ASSERT_EQ(end.code, 0) << exported.Stderr();
  const std::string out = exported.Stdout();
  for (const char* line : {"foreground #f8f8f2\n", "background #282a36\n", "cursor #f8f8f0\n",
                           "selection_foreground #ffffff\n", "selection_background #44475a\n"})
    EXPECT_NE(out.find(line), std::string::npos) << line << " missing from:\n" << out;
  EXPECT_EQ(out.find("cursor_text_color"), std::string::npos) << out;
  const auto colours = KittyColours(out);
  for (int n = 0; n < 16; ++n) EXPECT_EQ(colours[static_cast<size_t>(n)], SampleHex(n)) << n;
}

TEST(ExportCommand, WritesNoDynamicColourTheTerminalDoesNotReport) {
  ProgramOptions options;
  options.args = {"--export", "kitty"};
  options.reports = XtermPalette();
  // A single report, with four digits for each channel as terminals answer; 2828/2a2a/3636 must be
  // written as 282a36.
  options.dynamicReports = {{11, "rgb:2828/2a2a/3636"}};
  ProgramInPty program(options);
  const ProgramExit end = program.WaitForExit();
  ASSERT_TRUE(end.exited);
  ASSERT_EQ(end.code, 0) << program.Stderr();
  const std::string out = program.Stdout();
  EXPECT_NE(out.find("background #282a36\n"), std::string::npos) << out;
  // Searching for parts of names covers several keys at once: "cursor" also finds
  // cursor_text_color, and "selection" both selection colours.
  for (const char* key : {"foreground", "cursor", "selection"}) EXPECT_EQ(out.find(key), std::string::npos) << out;
  EXPECT_TRUE(ParseDynamicChanges(program.Output()).empty()) << "exporting changes no colour";
}

// Inside GNU screen a palette reaches the terminal only through screen's
// passthrough; --apply takes the one-argument mode's way there.
TEST(ApplyCommand, InsideGnuScreenGoesThroughItsPassthroughAsTheOneArgumentModeDoes) {
  TempDir dir;
  dir.Write("theme.conf", KittyTheme());
  // 48 bytes make a whole palette of one gray. The name "GRAY" given alone, with no command,
  // starts the one-argument mode.
  dir.Write("GRAY.PAL", std::string(48, '\x15'));
  const auto run = [&](std::vector<std::string> args) {
    ProgramOptions options;
    options.args = std::move(args);
    options.workingDir = dir.Path();
    options.env = {{"STY", "1234.pts-0.host"}, {"TMUX", std::nullopt}};
    ProgramInPty program(options);
    const ProgramExit end = program.WaitForExit();
    // EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and cannot be used
    // in a lambda that returns a string.
    EXPECT_TRUE(end.exited && end.code == 0) << program.Stderr();
    return program.Output();
  };
  for (const std::string& out : {run({"--apply", (dir.Path() / "theme.conf").string()}), run({"GRAY"})}) {
    size_t through = 0;
    // Counts the openings of the passthrough that are followed directly by a palette escape.
    // Sixteen means each colour has a passthrough of its own.
    for (size_t at = out.find("\x1bP\x1b]4;"); at != std::string::npos; at = out.find("\x1bP\x1b]4;", at + 1))
      ++through;
    EXPECT_EQ(through, 16u) << testing::PrintToString(out);
    // The opening of the passthrough is two bytes, so the first palette escape in the output must
    // lie two bytes after the first opening; one sent bare before it would be found earlier.
    EXPECT_EQ(out.find("\x1b]4;"), out.find("\x1bP\x1b]4;") + 2) << "no palette escape outside the passthrough";
  }
}

TEST(ApplyCommand, WithoutATerminalIsRefusedAsTheOneArgumentModeIs) {
  TempDir dir;
  dir.Write("theme.conf", KittyTheme());
  const CommandResult r = RunCommand({"--apply", (dir.Path() / "theme.conf").string()});
  // The theme is good, so the missing terminal is what fails. That gives 1, like a failed write or
  // a terminal that does not report, while 2 stands for bad usage or bad input.
  EXPECT_EQ(r.code, 1);
}

TEST(ExportCommand, WritesTheColoursTheTerminalReports) {
  ProgramOptions options;
  options.args = {"--export", "kitty"};
  options.reports = XtermPalette();
  ProgramInPty program(options);
  const ProgramExit end = program.WaitForExit();
  ASSERT_TRUE(end.exited);
  ASSERT_EQ(end.code, 0) << program.Stderr();
  // The file goes to standard output, which is captured apart from what the terminal receives; the
  // last check of the test looks at the terminal's side.
  const auto colours = KittyColours(program.Stdout());
  const char* xterm[16] = {"000000", "cd0000", "00cd00", "cdcd00", "0000ee", "cd00cd", "00cdcd", "e5e5e5",
                           "7f7f7f", "ff0000", "00ff00", "ffff00", "5c5cff", "ff00ff", "00ffff", "ffffff"};
  for (int n = 0; n < 16; ++n) EXPECT_EQ(colours[static_cast<size_t>(n)], xterm[n]) << n;
  EXPECT_TRUE(ParsePaletteChanges(program.Output()).empty()) << "exporting changes no colour";
}

TEST(ExportCommand, ATerminalThatReportsNothingIsSaidSo) {
  ProgramOptions options;
  options.args = {"--export", "kitty"};
  options.answers = false;
  ProgramInPty program(options);
  const ProgramExit end = program.WaitForExit();
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.code, 1);
  EXPECT_NE(program.Stderr().find("did not report"), std::string::npos) << program.Stderr();
  // Nothing may be written before the reports are in, or a redirected output would hold part of a
  // theme after a failure.
  EXPECT_EQ(program.Stdout(), "");
}

// Bad input of every kind, through --apply on a terminal and --convert with
// -o: exit 2, one line on standard error naming the file and the fault,
// nothing applied and no output file made.
struct BadFile {
  // Becomes part of the test's name, so gtest needs it to be unique in the table and made of
  // letters and digits.
  const char* name;
  const char* file;     // in the temporary folder
  std::string content;  // "" with special set: made another way
  // Says how Prepare makes the input. Content is used for None alone; Missing has no branch there,
  // so the path is handed out with nothing behind it.
  enum Special { None, Fifo, Device, Missing } special = None;
  const char* words;  // in the message
};

// gtest finds this by its argument type and prints the row's name in a failure, instead of the raw
// bytes of the struct.
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

class BadFiles : public ::testing::TestWithParam<BadFile> {
 protected:
  // Makes the row's input and returns the path to pass to the program. The folder must outlive the
  // run, so the test owns it and passes it in.
  std::string Prepare(const TempDir& dir) {
    const BadFile& c = GetParam();
    const std::string path = (dir.Path() / c.file).string();
    // Nobody writes to the pipe, so a program that simply opened it for reading would wait
    // forever; /dev/zero in the next branch would never reach an end.
    if (c.special == BadFile::Fifo)
      mkfifo(path.c_str(), 0600);
    else if (c.special == BadFile::Device)
      return "/dev/zero";
    else if (c.special == BadFile::None)
      dir.Write(c.file, c.content);
    return path;
  }
};

TEST_P(BadFiles, ApplyRefusesWithOneLineAndAppliesNothing) {
  const BadFile& c = GetParam();
  TempDir dir;
  const std::string path = Prepare(dir);
  ProgramOptions options;
  options.args = {"--apply", path};
  options.workingDir = dir.Path();
  options.reports = XtermPalette();
  ProgramInPty program(options);
  const ProgramExit end = program.WaitForExit();
  ASSERT_TRUE(end.exited) << "it must not block";
  EXPECT_EQ(end.code, 2);
  const std::string err = program.Stderr();
  // Exactly one newline, so neither a second message nor the "Try 'kelvaro --help'" line of usage
  // errors may follow.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find(c.words), std::string::npos) << err;
  // Two rows put escape sequences in the contents and in the file's name. Both are quoted in the
  // message, so they must come out spelled, as "\e", and not as the byte itself.
  EXPECT_EQ(err.find('\x1b'), std::string::npos) << "nothing from the file reaches the terminal raw";
  EXPECT_TRUE(ParsePaletteChanges(program.Output()).empty());
  EXPECT_EQ(program.Output().find('\x1b'), std::string::npos) << "nothing reaches the terminal";
}

TEST_P(BadFiles, ConvertRefusesAndMakesNoOutputFile) {
  const BadFile& c = GetParam();
  TempDir dir;
  const std::string path = Prepare(dir);
  // The output does not exist beforehand, so a refusal cannot come from the missing --force.
  const CommandResult r = RunCommand({"--convert", path, "--to", "kitty", "-o", (dir.Path() / "out").string()});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find(c.words), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out"));
  EXPECT_EQ(r.out, "");
}

// Both tests run on each row, so the words must fit the messages of --apply and --convert alike.
// The path differs with each temporary folder, so the words hold at most the end of it.
const BadFile kBadFiles[] = {
    {"SyntaxError", "a.toml", "[colors.normal]\nblack = \"#000\n", BadFile::None,
     "a.toml: alacritty: line 2: TOML syntax error"},
    {"ColoursMissing", "a.json", "{ \"name\": \"x\", \"palette\": [\"#000000\", \"#000000\"] }", BadFile::None,
     "tilix: \"palette\" must hold 16 colours, it holds 2"},
    {"NotAColour", "a.ini", "[colors]\nregular0=zzzzzz\n", BadFile::None,
     "foot: line 2: regular0: \"zzzzzz\" is not a colour"},
    {"NotUtf8", "a.conf", "color0 #000000\n# \xff\xfe\ncolor1 #000000\n", BadFile::None, "line 2: not UTF-8"},
    {"TooLarge", "big.conf", std::string(1100000, '#'), BadFile::None, "too large"},
    {"Fifo", "pipe.conf", "", BadFile::Fifo, "not a regular file"},
    {"Device", "", "", BadFile::Device, "/dev/zero: not a regular file"},
    {"Missing", "gone.conf", "", BadFile::Missing, "gone.conf: not found"},
    {"UnknownContent", "a.txt", "hello\n", BadFile::None, "not a palette in any format"},
    {"Ambiguous", "a.json", "{ \"palette\": [], \"brightBlack\": 1, \"brightPurple\": 2 }", BadFile::None,
     "could be windows-terminal or tilix; say which with --from"},
    {"TilixAndGogh", "a.json", "{ \"palette\": [\"#000000\"], \"color_01\": \"#ffffff\" }", BadFile::None,
     "could be tilix or gogh; say which with --from"},
    // toml++ overflowed its stack on this (SIGSEGV).
    {"DeepToml", "a.toml",
     "[colors.normal]\nblack = \"#000000\"\n[a" +
         [] {
           // 500000 times ".a" is a million bytes, kept under the size that the TooLarge row is
           // refused for; a larger count could give "too large" and no longer reach the check on
           // nesting. The long header is on the third line of the file, as the message says.
           std::string parts;
           for (int n = 0; n < 500000; ++n) parts += ".a";
           return parts;
         }() +
         "]\n",
     BadFile::None, "a.toml: alacritty: line 3: TOML nested more than 64 levels deep"},
    {"EscapesInTheFile", "a.conf", "color0 \x1b[31m\n", BadFile::None, "\\e[31m"},
    {"EscapesInTheName", "a\x1b]0;x\x07.conf", "hello\n", BadFile::None, "a\\e]0;x\\x07.conf"},
};

INSTANTIATE_TEST_SUITE_P(Table, BadFiles, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// A row needs no files or input: the words are about the arguments alone.
struct BadUsage {
  const char* name;
  std::vector<std::string> args;
  const char* words;
};

void PrintTo(const BadUsage& c, std::ostream* os) { *os << c.name; }

class BadUsages : public ::testing::TestWithParam<BadUsage> {};

TEST_P(BadUsages, ExitTwoWithAUsageLine) {
  // The "x" in the rows is not created by the test, so the arguments must be checked before the
  // FILE is opened; otherwise the message would be that it was not found.
  const CommandResult r = RunCommand(GetParam().args);
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find(GetParam().words), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Try 'kelvaro --help'"), std::string::npos) << r.err;
}

// The scheme row gives --from kitty, so the fault is known from the arguments alone. Without
// --from the format has to be recognised from the input first, which
// ASchemeForAFormatWithoutSchemesIsAUsageError covers with the same message.
const BadUsage kBadUsages[] = {
    {"ConvertWithoutTo", {"--convert", "x"}, "--convert needs --to FORMAT"},
    {"ConvertWithoutFile", {"--convert", "--to", "kitty"}, "needs a FILE"},
    {"UnknownFormat", {"--convert", "x", "--to", "nosuch"}, "unknown format 'nosuch'"},
    {"ReadOnlyTarget", {"--convert", "x", "--to", "base16"}, "base16 can be read but not written"},
    {"WriteOnlySource", {"--convert", "x", "--to", "kitty", "--from", "sh"}, "sh can be written but not read"},
    {"UnknownOption", {"--apply", "x", "--everywhere"}, "unrecognized option '--everywhere'"},
    {"MissingValue", {"--convert", "x", "-o"}, "option '-o' needs a value"},
    {"TwoFiles", {"--apply", "x", "y"}, "takes one FILE"},
    {"ExportWithoutFormat", {"--export"}, "--export needs a FORMAT"},
    {"CommandAfterItsOption",
     {"--to", "kitty", "--convert", "x"},
     "--to is an option of --convert or --browse, which comes first"},
    {"OptionOfAnotherCommand", {"--apply", "x", "--to", "kitty"}, "--to is not an option of --apply"},
    {"OptionGivenTwice", {"--convert", "x", "--to", "kitty", "--to=foot"}, "--to is given more than once"},
    {"FlagGivenTwice", {"--convert", "x", "--to", "kitty", "--force", "--force"}, "--force is given more than once"},
    {"Abbreviated", {"--convert", "x", "--to", "kitty", "--fr", "foot"}, "unrecognized option '--fr'"},
    {"AbbreviatedCommand", {"--conv", "x", "--to", "kitty"}, "unrecognized option '--conv'"},
    {"SchemeOfAFormatWithout",
     {"--convert", "x", "--from", "kitty", "--scheme", "nord", "--to", "foot"},
     "--scheme: a kitty file holds one palette, no schemes to choose"},
    {"FlagWithAValue", {"--apply", "x", "--all-terminals=yes"}, "option '--all-terminals' takes no value"},
    {"EmptyName", {"--convert", "x", "--to", "kitty", "--name="}, "--name needs a NAME"},
};

// "Table" is also the prefix of the BadFiles tests; the names stay apart because the fixture's
// name follows it.
INSTANTIATE_TEST_SUITE_P(Table, BadUsages, ::testing::ValuesIn(kBadUsages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
