// The built editor in terminals that are not the 80 × 25 xterm it likes
// best: too small, resized under a modal dialog, claiming to be the Linux
// console, without 24-bit colour, or given a display setting it does not
// know.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/program_in_pty.h"
#include "support/temp_dir.h"
#include "support/terminal_model.h"
#include "support/terminal_put_back.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ExpectTerminalPutBack;
using testing_support::PaletteChange;
using testing_support::ParsePaletteChanges;
using testing_support::ProgramExit;
using testing_support::ProgramInPty;
using testing_support::ProgramOptions;
using testing_support::TempDir;
using testing_support::TerminalModel;
using testing_support::XtermPalette;

constexpr const char* kAltX = "\x1bx";
constexpr const char* kTab = "\t";
constexpr const char* kRight = "\x1b[C";
constexpr const char* kDialogCorner = "\xe2\x95\x94";  // ╔: the top-left corner of an active window

// The editor in a pty on a drive of its own, with the screen as the
// terminal shows it.
class Editor {
 public:
  explicit Editor(unsigned short columns = 80, unsigned short rows = 25,
                  std::vector<std::pair<std::string, std::optional<std::string>>> env = {}) {
    ProgramOptions options;
    options.drive = dir_.Path();
    options.reports = XtermPalette();
    options.columns = columns;
    options.rows = rows;
    options.env = std::move(env);
    columns_ = columns;
    rows_ = rows;
    program_.emplace(options);
  }

  ProgramInPty& Program() { return *program_; }

  // The screen painted by the output since `from`, at the current size.
  TerminalModel Screen() const {
    TerminalModel screen(columns_, rows_);
    screen.Feed(program_->Output().substr(from_));
    return screen;
  }

  // Waits until the screen satisfies `test`.
  bool WaitForScreen(const std::function<bool(const TerminalModel&)>& test, std::chrono::milliseconds timeout = 3s) {
    return program_
        ->WaitUntil(
            [&](const std::string& out) {
              TerminalModel screen(columns_, rows_);
              screen.Feed(std::string_view(out).substr(std::min(from_, out.size())));
              return test(screen);
            },
            timeout)
        .has_value();
  }
  bool WaitForText(const std::string& text, std::chrono::milliseconds timeout = 3s) {
    return WaitForScreen([&](const TerminalModel& s) { return s.Find(text).first >= 0; }, timeout);
  }
  bool WaitForTextGone(const std::string& text) {
    return WaitForScreen([&](const TerminalModel& s) { return s.Find(text).first < 0; });
  }
  // The first frame is complete once the status line is.
  bool WaitForFirstFrame() {
    return WaitForScreen([&](const TerminalModel& s) { return s.Row(rows_ - 1).find(" Alt+X Exit") == 0; });
  }

  // A new window size; the screen is followed from here on, since the
  // program repaints all of it. Taken while the program is idle, so the
  // output from here starts at a sequence boundary.
  bool Resize(unsigned short columns, unsigned short rows) {
    program_->WaitForQuiet(100ms);
    from_ = program_->OutputSize();
    columns_ = columns;
    rows_ = rows;
    return program_->Resize(columns, rows);
  }

  // Alt+X, then the end: exit code 0, nothing on stderr, the terminal as
  // it was.
  void QuitAndExpectCleanEnd() {
    program_->SendKeys(kAltX);
    const ProgramExit end = program_->WaitForExit();
    EXPECT_TRUE(end.exited) << "ended by signal " << end.signal;
    EXPECT_EQ(end.code, 0);
    EXPECT_EQ(program_->Stderr(), "");
    ExpectTerminalPutBack(*program_);
  }

 private:
  TempDir dir_;
  std::optional<ProgramInPty> program_;
  int columns_ = 80;
  int rows_ = 25;
  size_t from_ = 0;
};

TEST(SmallTerminal, ShowsWhatFitsFromTheTopLeftAndStillTakesKeys) {
  Editor editor(60, 18);
  ASSERT_TRUE(editor.WaitForFirstFrame()) << editor.Screen().Text();
  {
    const TerminalModel screen = editor.Screen();
    EXPECT_EQ(screen.Row(0).find("  File  Quit"), 0u) << screen.Text();
    EXPECT_EQ(screen.Row(17).find(" Alt+X Exit"), 0u) << screen.Text();
    // The 74 × 20 dialog does not fit the 60 × 16 desktop, so it starts at
    // the desktop's top-left corner: screen column 0, row 1.
    EXPECT_EQ(screen.Glyph(0, 1), kDialogCorner) << screen.Text();
    EXPECT_EQ(screen.Find(" Kelvaro ").second, 1) << screen.Text();
    EXPECT_EQ(screen.ColumnOf(2, "Choose Color"), 5) << screen.Text();
    EXPECT_EQ(screen.ColumnOf(10, "Red   = 0"), 5) << screen.Text();
  }
  editor.Program().SendKeys(std::string(kTab) + kTab + kTab + kRight);
  EXPECT_TRUE(editor.WaitForScreen([](const TerminalModel& s) { return s.ColumnOf(10, "Red   = 1") == 5; }))
      << editor.Screen().Text();
  // The dialog reaches below the desktop, yet the status line stays on top.
  EXPECT_EQ(editor.Screen().Row(17).find(" Alt+X Exit"), 0u) << editor.Screen().Text();

  // Every cursor move the program made stayed on the 60 × 18 screen, and
  // the terminal understood all it was sent.
  TerminalModel whole(60, 18);
  whole.Feed(editor.Program().Output());
  EXPECT_EQ(whole.errors, std::vector<std::string>{});
  editor.QuitAndExpectCleanEnd();
}

// A window smaller than the editor for a while, then the old size again:
// the editor is the same as before, not squeezed by the small size.
TEST(SmallTerminal, ShrinkingBelowTheEditorAndGrowingBackLeavesItAsItWas) {
  Editor editor;
  ASSERT_TRUE(editor.WaitForFirstFrame());
  editor.Program().WaitForQuiet(100ms);
  const std::string before = editor.Screen().Text();
  for (const auto& [columns, rows] : {std::pair{60, 18}, std::pair{40, 10}, std::pair{80, 25}}) {
    ASSERT_TRUE(editor.Resize(static_cast<unsigned short>(columns), static_cast<unsigned short>(rows)));
    ASSERT_TRUE(editor.WaitForFirstFrame()) << columns << " x " << rows << ":\n" << editor.Screen().Text();
  }
  editor.Program().WaitForQuiet(100ms);
  const std::string after = editor.Screen().Text();
  EXPECT_TRUE(after == before) << "before:\n" << before << "after:\n" << after;
  editor.QuitAndExpectCleanEnd();
}

struct ModalCase {
  const char* name;
  std::vector<std::string> keys;   // sent one after another, each once its effect shows
  std::vector<std::string> shows;  // what each key brings up
  std::string title;
  int width, height;
};

void PrintTo(const ModalCase& c, std::ostream* os) { *os << c.name; }

class ResizeUnderAModalDialog : public ::testing::TestWithParam<ModalCase> {};

TEST_P(ResizeUnderAModalDialog, ReLaysTheScreenAndCentresTheDialogAgain) {
  const ModalCase& c = GetParam();
  Editor editor;
  ASSERT_TRUE(editor.WaitForFirstFrame());
  for (size_t i = 0; i < c.keys.size(); ++i) {
    editor.Program().SendKeys(c.keys[i]);
    ASSERT_TRUE(editor.WaitForText(c.shows[i])) << "after key " << i << ":\n" << editor.Screen().Text();
  }

  ASSERT_TRUE(editor.Resize(100, 40));
  // The desktop is rows 1..38; a centred view of w × h starts at column
  // (100 - w) / 2 and row 1 + (38 - h) / 2, its title centred in its top row.
  const int x = (100 - c.width) / 2, y = 1 + (38 - c.height) / 2;
  const auto laidOut = [&](const TerminalModel& s) {
    const int titleAt = x + (c.width - static_cast<int>(c.title.size())) / 2 - 1;
    return s.Row(39).find(" Alt+X Exit") == 0 && s.Row(0).find("  File  Quit") == 0 && s.Glyph(x, y) == kDialogCorner &&
           s.ColumnOf(y, " " + c.title + " ") == titleAt;
  };
  EXPECT_TRUE(editor.WaitForScreen(laidOut)) << editor.Screen().Text();
  // The editor behind it moved to the middle too: 74 × 20 at column 13,
  // row 10, so the box around its grid (dialog columns 4–17, rows 2–7)
  // starts at column 17 of rows 12 and 17, left of every modal dialog.
  const TerminalModel screen = editor.Screen();
  EXPECT_EQ(screen.Glyph(17, 12), "\xe2\x94\x8c") << screen.Text();  // ┌
  EXPECT_EQ(screen.Glyph(17, 17), "\xe2\x94\x94") << screen.Text();  // └

  editor.Program().SendKeys("\x1b");
  EXPECT_TRUE(editor.WaitForTextGone(" " + c.title + " ")) << editor.Screen().Text();
  // The first click after the modal run reaches the editor where it now
  // is: the grid's colour 6 sits at dialog column 12, row 4.
  editor.Program().SendKeys("\x1b[<0;26;15M\x1b[<0;26;15m");
  EXPECT_TRUE(editor.WaitForText("#6 Brown")) << "the click on the grid was lost:\n" << editor.Screen().Text();
  editor.QuitAndExpectCleanEnd();
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, ResizeUnderAModalDialog,
    ::testing::Values(
        ModalCase{"AboutBox",
                  {"\x1b"
                   "f",
                   "a"},
                  {"bout...", " Tintora "},
                  "Tintora",
                  40,
                  10},
        ModalCase{"SaveFileDialog", {"\x1bOQ"}, {" Save to File "}, "Save to File", 49, 19},
        ModalCase{"DirectoryDialog", {"\x1b[15~"}, {" Quick Directory Change "}, "Quick Directory Change", 48, 18}),
    [](const auto& info) { return std::string(info.param.name); });

// The Linux console's own key sequences, sent by a terminal that calls
// itself "linux" but is a pty: the keys reach the editor, and its palette
// changes still go out as OSC 4, never as the console's ESC ] P.
TEST(LinuxTerm, ConsoleKeySequencesReachTheEditorAndOutputStaysXterm) {
  Editor editor(80, 25, {{"TERM", "linux"}});
  ASSERT_TRUE(editor.WaitForFirstFrame()) << editor.Screen().Text();

  struct FunctionKeyCase {
    const char* name;
    const char* bytes;
    const char* title;
  };
  const FunctionKeyCase functionKeys[] = {
      {"F2", "\x1b[[B", " Save to File "},
      {"F3", "\x1b[[C", " Load From File "},
      {"F5", "\x1b[[E", " Quick Directory Change "},
  };
  for (const FunctionKeyCase& k : functionKeys) {
    SCOPED_TRACE(k.name);
    editor.Program().SendKeys(k.bytes);
    ASSERT_TRUE(editor.WaitForText(k.title)) << editor.Screen().Text();
    editor.Program().SendKeys("\x1b");
    ASSERT_TRUE(editor.WaitForTextGone(k.title)) << editor.Screen().Text();
  }

  // Shift+Tab (ESC Tab) from the grid is the blue bar; Home and End there
  // are its ends.
  const size_t beforeEdit = editor.Program().OutputSize();
  editor.Program().SendKeys("\x1b\t");
  editor.Program().SendKeys("\x1b[1~");
  EXPECT_TRUE(editor.WaitForScreen([](const TerminalModel& s) { return s.ColumnOf(17, "Blue = 0 ") == 8; }))
      << editor.Screen().Text();
  editor.Program().SendKeys("\x1b[4~");
  EXPECT_TRUE(editor.WaitForScreen([](const TerminalModel& s) { return s.ColumnOf(17, "Blue = 63") == 8; }))
      << editor.Screen().Text();
  const auto changes = ParsePaletteChanges(editor.Program().Output().substr(beforeEdit));
  EXPECT_TRUE(std::any_of(changes.begin(), changes.end(), [](const PaletteChange& c) {
    return c.kind == PaletteChange::Kind::Set && c.index == 4;
  })) << "the edit of colour 1 never reached the terminal's palette";

  editor.QuitAndExpectCleanEnd();
  EXPECT_EQ(editor.Program().Output().find("\x1b]P"), std::string::npos)
      << "the console's palette escape went to a pty";
}

// How the SGR colours in the output were given.
struct SgrColours {
  bool indexed = false;  // 30–37, 40–47, 90–97, 100–107
  bool direct = false;   // 38;2;r;g;b and 48;2;r;g;b
};

SgrColours SgrColoursOf(const TerminalModel& terminal) {
  SgrColours found;
  for (int n : terminal.sgrParams) {
    found.direct |= n == 38 || n == 48;
    found.indexed |= (n >= 30 && n <= 37) || (n >= 40 && n <= 47) || (n >= 90 && n <= 97) || (n >= 100 && n <= 107);
  }
  return found;
}

struct ColourCase {
  const char* name;
  std::optional<std::string> colorTerm;
  std::optional<std::string> displaySetting;
  bool trueColor;
};

void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }

class ColourMode : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourMode, FollowsWhatTheTerminalAnnounces) {
  const ColourCase& c = GetParam();
  Editor editor(80, 25, {{"COLORTERM", c.colorTerm}, {"KELVARO_DISPLAY", c.displaySetting}});
  ASSERT_TRUE(editor.WaitForFirstFrame());
  const size_t beforeEdit = editor.Program().OutputSize();
  editor.Program().SendKeys(std::string(kTab) + kTab + kTab + kRight);
  ASSERT_TRUE(editor.WaitForText("Red   = 1")) << editor.Screen().Text();
  editor.Program().WaitForQuiet(100ms);
  const std::string running = editor.Program().Output();

  // The model takes only colours and the reset from an SGR under xterm's
  // rules; anything else there is an error.
  TerminalModel shown(80, 25);
  shown.Feed(running);
  EXPECT_EQ(shown.errors, std::vector<std::string>{});
  const SgrColours sgr = SgrColoursOf(shown);
  const auto editChanges = ParsePaletteChanges(running.substr(beforeEdit));
  if (c.trueColor) {
    EXPECT_TRUE(sgr.direct);
    EXPECT_FALSE(sgr.indexed) << "an indexed colour in truecolor mode";
    EXPECT_NE(running.find("\x1b[0;38;2;"), std::string::npos);
    EXPECT_NE(running.find(";48;2;"), std::string::npos);
  } else {
    EXPECT_TRUE(sgr.indexed);
    EXPECT_FALSE(sgr.direct) << "a 24-bit colour in palette mode";
    EXPECT_EQ(running.find("38;2;"), std::string::npos);
    ASSERT_EQ(editChanges.size(), 1u) << "one palette change for one step of the red bar";
    EXPECT_EQ(editChanges[0].kind, PaletteChange::Kind::Set);
    EXPECT_EQ(editChanges[0].index, 4);  // VGA colour 1, blue
  }

  editor.QuitAndExpectCleanEnd();
  if (c.trueColor) {
    EXPECT_TRUE(ParsePaletteChanges(editor.Program().Output()).empty()) << "truecolor mode touched the palette";
  }
}

INSTANTIATE_TEST_SUITE_P(Terminals, ColourMode,
                         ::testing::Values(ColourCase{"NoColorTerm", std::nullopt, std::nullopt, false},
                                           ColourCase{"ColorTermOfAnotherKind", "yes", std::nullopt, false},
                                           ColourCase{"ColorTermTruecolor", "truecolor", std::nullopt, true},
                                           ColourCase{"ColorTerm24bit", "24bit", std::nullopt, true},
                                           ColourCase{"SettingPaletteOverTruecolor", "truecolor", "palette", false},
                                           ColourCase{"SettingTruecolorWithoutColorTerm", std::nullopt, "truecolor",
                                                      true}),
                         [](const auto& info) { return std::string(info.param.name); });

class UnknownDisplaySetting : public ::testing::TestWithParam<const char*> {};

TEST_P(UnknownDisplaySetting, IsRefusedWithExitCode2BeforeTheTerminalIsTouched) {
  TempDir dir;
  ProgramOptions options;
  options.drive = dir.Path();
  options.reports = XtermPalette();
  options.env = {{"KELVARO_DISPLAY", GetParam()}};
  ProgramInPty program(options);
  const ProgramExit end = program.WaitForExit();
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.code, 2);
  const std::string err = program.Stderr();
  EXPECT_NE(err.find("KELVARO_DISPLAY"), std::string::npos) << err;
  EXPECT_NE(err.find(std::string("'") + GetParam() + "'"), std::string::npos) << err;
  EXPECT_NE(err.find("truecolor or palette"), std::string::npos) << err;
  EXPECT_EQ(program.Output(), "") << "the terminal was written to";
  EXPECT_EQ(program.PaletteQueries(), 0);
  const auto mode = program.ModeAtExit();
  ASSERT_TRUE(mode);
  EXPECT_TRUE(testing_support::SameTerminalMode(*mode, program.ModeAtStart()));
}

INSTANTIATE_TEST_SUITE_P(Values, UnknownDisplaySetting, ::testing::Values("bogus", "TrueColor", "256"));

}  // namespace
