// Text from outside in the built program's messages: file names and the
// values of settings reach standard error with visible escapes, so none of
// their bytes can act on the terminal or split the line.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/program_in_pty.h"
#include "support/temp_dir.h"

namespace {

using testing_support::ParsePaletteChanges;
using testing_support::ProgramExit;
using testing_support::ProgramInPty;
using testing_support::ProgramOptions;
using testing_support::TempDir;
using testing_support::XtermPalette;

struct Hostile {
  const char* name;
  // The raw bytes handed to the program as an argument or within a setting.
  std::string text;
  std::string shown;  // how a message shows it
};

// Some literals are split because a hex escape takes every hex digit that follows: "\x9b31" would
// be one oversized character. \x9b is the one-byte form of ESC [, and \xc2\x9b is the same control
// in UTF-8. In the last entry \xff never occurs in UTF-8 and \xc3 lacks its continuation byte.
const Hostile kHostile[] = {
    {"OscWithBel", "x\x1b]4;1;rgb:ff/00/00\x07y", "x\\e]4;1;rgb:ff/00/00\\x07y"},
    {"Csi", "a\x1b[2Jb", "a\\e[2Jb"},
    {"RawC1Csi",
     "c\x9b"
     "31md",
     "c\\x9b31md"},
    {"EncodedC1Csi",
     "e\xc2\x9b"
     "31mf",
     "e\\xc2\\x9b31mf"},
    {"Newline", "two\nlines", "two\\nlines"},
    {"InvalidUtf8", "bad\xff\xc3(", "bad\\xff\\xc3("},
};

// One line, and no byte in it that a terminal would act on.
void ExpectOneVisibleLine(const std::string& err, const std::string& shown) {
  // Must come first: on an empty string size() - 1 below would wrap around. A failed ASSERT leaves
  // only this helper, and the calling test goes on.
  ASSERT_FALSE(err.empty());
  // The first newline is also the last byte, so there is exactly one and the message ends with it.
  EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
  for (std::size_t i = 0; i + 1 < err.size(); ++i) {
    const auto c = static_cast<unsigned char>(err[i]);
    EXPECT_TRUE(c >= 0x20 && c != 0x7F && (c < 0x80 || c > 0x9F)) << "byte " << int(c) << " in " << err;
    // UTF-8 writes U+0080 to U+009F as C2 followed by 80 to 9F, so the pair is checked as well as
    // the single bytes.
    if (c == 0xC2 && i + 1 < err.size()) {
      const auto next = static_cast<unsigned char>(err[i + 1]);
      EXPECT_FALSE(next >= 0x80 && next <= 0x9F) << "an encoded C1 control in " << err;
    }
  }
  EXPECT_NE(err.find(shown), std::string::npos) << err;
}

// Applied to the text and to its expected form alike, so the two still match; the OSC entry
// becomes "4,1,rgb:..." in both.
std::string WithoutSemicolons(std::string text) {
  for (char& c : text)
    if (c == ';') c = ',';
  return text;
}

void PrintTo(const Hostile& h, std::ostream* os) { *os << h.name; }

class OutsideText : public ::testing::TestWithParam<Hostile> {};

// The temporary folder is empty, so the name cannot be found and has to appear in the error
// message.
TEST_P(OutsideText, InTheOneArgumentModesFileNameIsShownEscaped) {
  TempDir dir;
  ProgramOptions options;
  options.args = {GetParam().text};
  options.drive = dir.Path();
  ProgramInPty program(options);
  const ProgramExit end = program.WaitForExit();
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.code, 2);
  ExpectOneVisibleLine(program.Stderr(), GetParam().shown);
  EXPECT_EQ(program.Output(), "") << "nothing reaches the terminal";
}

TEST_P(OutsideText, InADriveSettingIsShownEscaped) {
  TempDir dir;
  // ';' would split the setting into items of its own.
  const std::string text = WithoutSemicolons(GetParam().text);
  // Three settings that must each be refused: a host folder that does not exist, an item without
  // "C=" in front, and a drive path that is not absolute.
  for (const std::string& setting : {"C=" + dir.Str() + "/" + text, text, "C=relative" + text}) {
    ProgramOptions options;
    options.args = {"GRAY"};
    options.env = {{"KELVARO_DRIVES", setting}};
    ProgramInPty program(options);
    const ProgramExit end = program.WaitForExit();
    ASSERT_TRUE(end.exited);
    EXPECT_EQ(end.code, 2);
    const std::string err = program.Stderr();
    EXPECT_NE(err.find("KELVARO_DRIVES"), std::string::npos) << err;
    ExpectOneVisibleLine(err, WithoutSemicolons(GetParam().shown));
    EXPECT_EQ(program.Output(), "");
  }
}

TEST_P(OutsideText, InTheDisplaySettingIsShownEscaped) {
  TempDir dir;
  ProgramOptions options;
  options.drive = dir.Path();
  options.reports = XtermPalette();
  // No argument is given, so this goes through the editor's start, which must end on the bad value
  // before it changes a colour.
  options.env = {{"KELVARO_DISPLAY", GetParam().text}};
  ProgramInPty program(options);
  const ProgramExit end = program.WaitForExit();
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.code, 2);
  ExpectOneVisibleLine(program.Stderr(),
                       "KELVARO_DISPLAY must be truecolor or palette, not '" + GetParam().shown + "'");
  EXPECT_TRUE(ParsePaletteChanges(program.Output()).empty());
}

TEST_P(OutsideText, InAnUnknownOptionIsShownEscaped) {
  ProgramOptions options;
  options.args = {"--" + GetParam().text};
  ProgramInPty program(options);
  const ProgramExit end = program.WaitForExit();
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.code, 2);
  const std::string err = program.Stderr();
  const std::size_t firstLine = err.find('\n');
  ASSERT_NE(firstLine, std::string::npos) << err;
  // A usage error has a second line with the hint about --help, so only the first is checked. The
  // + 1 keeps its newline, which the helper expects at the end.
  ExpectOneVisibleLine(err.substr(0, firstLine + 1), "'--" + GetParam().shown + "'");
  EXPECT_EQ(program.Output(), "");
}

INSTANTIATE_TEST_SUITE_P(Bytes, OutsideText, ::testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
