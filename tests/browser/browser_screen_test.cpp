// The browser on a headless terminal and an emulated VGA, driven by keys
// and the mouse as a user drives it: what the screen shows, and what the
// VGA (so every cell of the terminal) shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "browser/browser_app.h"
#include "browser/browser_commands.h"
#include "browser/theme_catalog.h"
#include "color/color_index.h"
#include "support/emulated_machine.h"
#include "support/rgb8.h"
#include "support/temp_dir.h"
#include "terminal/headless_terminal.h"
#include "theme_fixtures.h"

namespace {

using browser_testing::Colours;
using testing_support::EightOf;
using testing_support::TempDir;

// The list's first row and the preview's left column on an 80 x 25 screen.
constexpr int kListX = 2, kListY = 3;
// The resize test works the same column out from the width: 1 + 118 / 2 + 2 = 62 for 120 columns,
// and here 1 + 78 / 2 + 2 = 42 for 80.
constexpr int kPreviewX = 42;

class BrowserScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Themes named so that the list's order is the seeds' order.
    dir_.Write("alpha.ini", browser_testing::Foot(Colours(0)));
    // Seeds 0 and 2 give dark themes, 1 and 3 light ones; the filter test counts on two of each.
    dir_.Write("bravo.conf", browser_testing::Kitty(Colours(1)));
    dir_.Write("charlie", browser_testing::Xresources(Colours(2)));
    dir_.Write("delta.json", browser_testing::Tilix(Colours(3)));
    // This one gets no row in the list; it is only counted in the summary as a file that is not a
    // theme.
    dir_.Write("notes.txt", "not a theme\n");
    // The link points at a file that is never written, so echo is listed but cannot be opened. Its
    // name puts it last, where End and Page Down land.
    std::filesystem::create_symlink(dir_.Path() / "gone.ini", dir_.Path() / "echo.ini");
    // The terminal's own colours at the start: not the VGA's standard ones.
    for (int k = 0; k < 16; ++k)
      machine_.vga.SetDacRegisterExact(machine_.vga.ReadPaletteRegister(static_cast<uint8_t>(k)),
                                       color::FromChannels(10 + k, 20 + k, 30 + k, 8));
    // The app is built only after the start colours are in the DAC, because those are what it has
    // to put back and what VgaShowsStart compares with.
    Start();
  }
  void TearDown() override { app_.reset(); }

  // A test calls this again after adding files or to get another size. The old app ends first,
  // while the terminal it was built on still exists. The VGA is not reset, so the new app starts
  // from the colours the old one left.
  void Start(int columns = 80, int rows = 25) {
    app_.reset();
    terminal_.emplace(columns, rows);
    catalog_ = FindThemes(NamedThemePlaces({dir_.Str()}));
    app_.emplace(*terminal_, machine_.vga, catalog_);
    Pump();
  }
  // Feeds the scripted input to the app one event at a time. The loop looks at the script before
  // it asks for an event, because asking with an empty script counts as the terminal having gone
  // away and would end the app.
  void Pump() {
    while (!terminal_->ScriptEmpty() || app_->HasPendingEvents()) {
      TEvent e;
      app_->GetEvent(e);
      app_->HandleEvent(e);
      // Once the app has ended or lost its input, whatever is left in the script stays unhandled.
      if (app_->endState != 0 || app_->InputClosed) break;
    }
    // Draws once more after the last event, so that checks on rows and cells see the state it led
    // to.
    app_->Redraw();
  }
  void Key(uint16_t code) {
    terminal_->PushKey(code);
    Pump();
  }
  void Type(const std::string& text) {
    terminal_->PushTyped(text);
    Pump();
  }
  bool Ended() const { return app_->endState != 0; }
  std::string Row(int y) const { return terminal_->Text(y); }
  bool ScreenHolds(const std::string& text) const {
    // The cast is there because Screen() cannot be called on a const terminal; only the row count
    // is read through it.
    for (int y = 0; y < const_cast<term::HeadlessTerminal&>(*terminal_).Screen().Rows(); ++y)
      if (Row(y).find(text) != std::string::npos) return true;
    return false;
  }
  // Null when the filter leaves no row, so a test that may get there checks the pointer before
  // using it.
  const TThemeEntry* Highlighted() const { return app_->Window->Highlighted(); }

  // Whether every text colour of the VGA shows the theme of this seed.
  bool VgaShows(int seed) const {
    const auto palette = Colours(seed);
    for (int k = 0; k < 16; ++k) {
      // Theme palettes are in ANSI order while k is a VGA number, and the two orders swap red and
      // blue: VGA 1, blue, is entry 4 of the palette.
      const auto& c = palette[static_cast<size_t>(color::VgaToAnsi(k))];
      if (!(EightOf(machine_.vga.Resolve(k)) == testing_support::Rgb8{c[0], c[1], c[2]})) return false;
    }
    return true;
  }
  bool VgaShowsStart() const {
    for (int k = 0; k < 16; ++k) {
      // Compares the register's exact value, not one rounded to eight bits, so a colour put back
      // only nearly right fails. A register without an exact value fails too.
      const auto exact = machine_.vga.ExactDacRegister(machine_.vga.ReadPaletteRegister(static_cast<uint8_t>(k)));
      if (!exact || !(*exact == color::FromChannels(10 + k, 20 + k, 30 + k, 8))) return false;
    }
    return true;
  }

  // The app is declared last and members are destroyed in reverse order, so it goes before the
  // catalogue, the terminal and the machine it was built from.
  TempDir dir_;
  testing_support::EmulatedMachine machine_;
  std::optional<term::HeadlessTerminal> terminal_;
  TThemeCatalog catalog_;
  std::optional<TBrowserApp> app_;
};

TEST_F(BrowserScreenTest, TheFirstFrameListsTheThemesAndShowsTheFirstOnTheWholeScreen) {
  // The name takes 20 columns and the format 13, so a row ending in "dark" is 37 long and one
  // ending in "light" 38.
  EXPECT_EQ(Row(kListY).substr(kListX, 37), "alpha               foot         dark");
  EXPECT_EQ(Row(kListY + 1).substr(kListX, 38), "bravo               kitty        light");
  EXPECT_EQ(Row(kListY + 2).substr(kListX, 37), "charlie             xresources   dark");
  EXPECT_EQ(Row(kListY + 4).substr(kListX, 24), "echo                ?   ");
  EXPECT_TRUE(ScreenHolds("5 of 5 shown, 1 cannot be read, 1 file is not a theme"));
  // Rows come back as code page 437 bytes, one for each cell; B3 is the thin vertical line between
  // the parts.
  EXPECT_TRUE(ScreenHolds("foot \xB3 dark \xB3 lowest contrast "));
  EXPECT_TRUE(ScreenHolds(":1 \xB3 " + dir_.Str() + "/alpha.ini "));
  EXPECT_TRUE(ScreenHolds(" Enter Keep "));
  EXPECT_TRUE(VgaShows(0));
  // The preview: the theme's name, the numbered swatches in their colours.
  EXPECT_EQ(Row(1).substr(kPreviewX + 1, 5), "alpha");
  EXPECT_EQ(Row(3).substr(kPreviewX + 1, 32), "  0   1   2   3   4   5   6   7 ");
  for (int k = 0; k < 16; ++k) {
    // Eight swatches to a line, four cells wide, with the lines two rows apart: swatch 10 is at x
    // = 43 + 2 * 4 = 51, y = 4 + 2 = 6.
    const int x = kPreviewX + 1 + (k % 8) * 4, y = 4 + (k / 8) * 2;
    EXPECT_EQ(term::BackgroundOf(terminal_->Attr(x, y)), k) << "swatch " << k;
  }
}

TEST_F(BrowserScreenTest, TheArrowsPageKeysAndHomeEndPreviewEachTheme) {
  struct Step {
    uint16_t key;
    const char* name;
    int seed;  // -1: a file that cannot be read shows the start colours
  };
  // All five rows fit on one page, so Page Down goes from alpha straight to echo. The last Up is
  // pressed on the first row and must stay there, not wrap round.
  const Step steps[] = {{kbDown, "bravo", 1}, {kbDown, "charlie", 2}, {kbEnd, "echo", -1},  {kbUp, "delta", 3},
                        {kbHome, "alpha", 0}, {kbPgDn, "echo", -1},   {kbPgUp, "alpha", 0}, {kbUp, "alpha", 0}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    Key(step.key);
    ASSERT_NE(Highlighted(), nullptr);
    EXPECT_EQ(Highlighted()->name, step.name);
    EXPECT_EQ(Row(1).substr(kPreviewX + 1, std::string(step.name).size()), step.name);
    EXPECT_TRUE(step.seed < 0 ? VgaShowsStart() : VgaShows(step.seed));
  }
}

TEST_F(BrowserScreenTest, AFileThatCannotBeReadShowsWhyAndCannotBeKept) {
  Key(kbEnd);
  EXPECT_TRUE(ScreenHolds("This file cannot be read:"));
  EXPECT_TRUE(ScreenHolds(" not found "));
  EXPECT_TRUE(ScreenHolds("? \xB3 " + dir_.Str() + "/echo.ini"));
  // Enter must leave the browser open here and show the hint, as there are no colours to keep.
  Key(kbEnter);
  EXPECT_FALSE(Ended());
  EXPECT_TRUE(ScreenHolds(kNothingToKeepHint));
}

TEST_F(BrowserScreenTest, LettersTypedAnywhereFilterAndTheListKeepsTheFocus) {
  // The letters match anywhere in a name, not just at its start.
  Type("ha");  // alpha, charlie
  EXPECT_TRUE(ScreenHolds("Find  ha "));
  EXPECT_EQ(Row(kListY).substr(kListX, 7), "alpha  ");
  EXPECT_EQ(Row(kListY + 1).substr(kListX, 7), "charlie");
  EXPECT_EQ(Row(kListY + 2).substr(kListX, 7), "       ");
  EXPECT_TRUE(ScreenHolds("2 of 5 shown"));
  // The arrows still move the highlight, and the preview follows.
  Key(kbDown);
  EXPECT_EQ(Highlighted()->name, "charlie");
  EXPECT_TRUE(VgaShows(2));
  // Narrower: the highlighted theme stays highlighted while it is shown.
  Type("R");
  // Case does not count: "haR" still finds charlie, while alpha drops out.
  EXPECT_EQ(Highlighted()->name, "charlie");
  Type("x");
  EXPECT_EQ(Highlighted(), nullptr);
  EXPECT_TRUE(ScreenHolds("No theme matches."));
  EXPECT_TRUE(VgaShowsStart());
  Key(kbEnter);
  EXPECT_FALSE(Ended()) << "Enter with nothing highlighted keeps nothing";
  // Four Backspaces take back h, a, R and x. The first leaves "haR", which charlie alone matches,
  // and it stays highlighted as the list grows again.
  for (int i = 0; i < 4; ++i) Key(kbBack);
  EXPECT_TRUE(ScreenHolds("5 of 5 shown"));
  EXPECT_EQ(Highlighted()->name, "charlie");
}

TEST_F(BrowserScreenTest, F2AndAClickChooseDarkLightOrAll) {
  Key(kbF2);  // dark: alpha, charlie
  EXPECT_TRUE(ScreenHolds("2 of 5 shown"));
  // Echo has no colours to judge, so it is in neither half: two dark and two light make four of
  // the five. Alpha is hidden now, and the highlight goes to the first row shown.
  Key(kbF2);  // light: bravo, delta
  EXPECT_TRUE(ScreenHolds("2 of 5 shown"));
  EXPECT_EQ(Highlighted()->name, "bravo");
  EXPECT_TRUE(VgaShows(1));
  Key(kbF2);
  EXPECT_TRUE(ScreenHolds("5 of 5 shown"));
  // A click on "Dark" in the choice.
  const int row = 1, column = static_cast<int>(Row(row).find(" Dark ")) + 2;
  // The offset found is that of the blank before the word, so adding 2 lands on its second letter.
  // Where the label is missing, the cast gives -1 and the column 1, which fails here before a
  // click goes astray.
  ASSERT_GT(column, 2) << Row(row);
  terminal_->PushClick(column, row);
  Pump();
  EXPECT_TRUE(ScreenHolds("2 of 5 shown"));
  EXPECT_EQ(app_->Window->KindChoice->value, TKindChoice::Dark);
}

TEST_F(BrowserScreenTest, AClickAndTheWheelPreviewTooAndADoubleClickKeeps) {
  terminal_->PushClick(kListX + 3, kListY + 2);
  Pump();
  EXPECT_EQ(Highlighted()->name, "charlie");
  EXPECT_TRUE(VgaShows(2));
  terminal_->PushMouse(term::MouseEvent::What::WheelDown, kListX + 3, kListY + 2, 0);
  Pump();
  EXPECT_EQ(Highlighted()->name, "echo");  // three down, at most the last
  // Counting from 0, echo is row 4, and three up is row 1, bravo. Three down from there is exactly
  // echo again.
  terminal_->PushMouse(term::MouseEvent::What::WheelUp, kListX + 3, kListY + 2, 0);
  Pump();
  EXPECT_EQ(Highlighted()->name, "bravo");
  // Over the preview too.
  terminal_->PushMouse(term::MouseEvent::What::WheelDown, kPreviewX + 10, 12, 0);
  Pump();
  EXPECT_EQ(Highlighted()->name, "echo");
  terminal_->PushMouse(term::MouseEvent::What::WheelUp, kPreviewX + 10, 12, 0);
  Pump();
  EXPECT_EQ(Highlighted()->name, "bravo");
  // The double click is scripted whole, on delta's row: press, release, a second press with the
  // double-click flag, release.
  terminal_->PushMouse(term::MouseEvent::What::Down, kListX + 3, kListY + 3, 1);
  terminal_->PushMouse(term::MouseEvent::What::Up, kListX + 3, kListY + 3, 0);
  terminal_->PushMouse(term::MouseEvent::What::Down, kListX + 3, kListY + 3, 1, true);
  terminal_->PushMouse(term::MouseEvent::What::Up, kListX + 3, kListY + 3, 0);
  Pump();
  EXPECT_TRUE(Ended());
  ASSERT_NE(app_->Kept, nullptr);
  EXPECT_EQ(app_->Kept->name, "delta");
}

TEST_F(BrowserScreenTest, EnterKeepsTheHighlightedThemeOnTheVga) {
  Key(kbDown);
  Key(kbEnter);
  EXPECT_TRUE(Ended());
  ASSERT_NE(app_->Kept, nullptr);
  EXPECT_EQ(app_->Kept->path, dir_.Str() + "/bravo.conf");
  // Kept belongs to the app, so it is checked before this. The colours are checked after it, since
  // a kept theme has to outlast the app.
  app_.reset();
  EXPECT_TRUE(VgaShows(1));
}

TEST_F(BrowserScreenTest, EscAltXAndTheTerminalGoingAwayPutEveryColourBackExactly) {
  // kbNoKey is no key to press here but stands for the terminal going away. Each round starts from
  // the colours the round before put back.
  for (uint16_t way : {kbEsc, kbAltX, kbNoKey}) {
    SCOPED_TRACE(way);
    Start();
    Key(kbDown);
    ASSERT_TRUE(VgaShows(1));
    if (way != kbNoKey) terminal_->PushKey(way);
    // An empty script is a terminal that went away.
    Pump();
    // Pump returns at once on an empty script, so the event that reports the closed input is
    // fetched and handled by hand.
    if (way == kbNoKey) {
      TEvent e;
      app_->GetEvent(e);
      app_->HandleEvent(e);
    }
    EXPECT_TRUE(Ended());
    EXPECT_EQ(app_->Kept, nullptr);
    app_.reset();
    EXPECT_TRUE(VgaShowsStart());
  }
}

TEST_F(BrowserScreenTest, MovingTheHighlightReadsNoFile) {
  // Every file gone: the themes were read once, when the list was built.
  for (const char* name : {"alpha.ini", "bravo.conf", "charlie", "delta.json"})
    std::filesystem::remove(dir_.Path() / name);
  // Alpha was previewed by Start already; three steps down show the remaining readable themes, in
  // the order of their seeds.
  for (int seed : {1, 2, 3}) {
    Key(kbDown);
    EXPECT_TRUE(VgaShows(seed));
  }
}

TEST_F(BrowserScreenTest, AResizeReLaysTheScreen) {
  terminal_->PushResize(120, 40);
  Pump();
  // The key line takes the bottom row, 39 of 0 to 39, which leaves rows 0 to 38 to the window. C9
  // and BC are the double-line corners, top left and bottom right.
  EXPECT_EQ(Row(39).substr(0, 11), " Enter Keep");
  EXPECT_EQ(static_cast<uint8_t>(Row(0)[0]), 0xC9) << "the window's corner";
  EXPECT_EQ(static_cast<uint8_t>(Row(38)[119]), 0xBC) << "the window fills the screen";
  EXPECT_TRUE(ScreenHolds("5 of 5 shown"));
  // The list and the preview share the wider screen.
  const int previewX = 1 + 118 / 2 + 2;
  EXPECT_EQ(Row(1).substr(static_cast<size_t>(previewX + 1), 5), "alpha");
  EXPECT_EQ(Row(kListY).substr(kListX, 5), "alpha");
  // Squeezed and back: nothing is lost.
  terminal_->PushResize(30, 8);
  // Both sizes are queued before one Pump, so nothing is checked at 30 x 8, only that the full
  // layout returns.
  terminal_->PushResize(80, 25);
  Pump();
  EXPECT_EQ(Row(kListY).substr(kListX, 37), "alpha               foot         dark");
  EXPECT_EQ(Row(24).substr(0, 11), " Enter Keep");
}

TEST_F(BrowserScreenTest, NamesAndPathsFromFilesNeverReachTheScreenRaw) {
  dir_.Write("\x1b]4;1;?\x07 evil\x9b.ini", browser_testing::Foot(Colours(9)));
  Start(120, 25);  // room for the whole path
  for (int y = 0; y < 25; ++y)
    for (char c : Row(y)) EXPECT_TRUE(c != '\x1b' && c != '\x07' && c != '\x9b') << "row " << y;
  // The list puts one question mark for each control byte, which keeps the columns aligned: ESC,
  // BEL and 9B become three, and the fourth is the name's own.
  EXPECT_EQ(Row(kListY).substr(kListX, 15), "?]4;1;?? evil? ");  // the name in the list
  Key(kbHome);
  // These are the escapes VisibleText writes. 9B cannot start a UTF-8 sequence, so it comes out as
  // a hex escape.
  EXPECT_TRUE(ScreenHolds("/\\e]4;1;?\\x07 evil\\x9b.ini ")) << Row(22);  // the path, escaped
}

}  // namespace

namespace {

TEST_F(BrowserScreenTest, AColourAThemeLacksShowsAsTheTerminalHadIt) {
  // X resources of colours 0-7 only: 8-15 keep the terminal's own.
  std::string eight;
  const auto palette = Colours(7);
  for (int n = 0; n < 8; ++n) eight += "*color" + std::to_string(n) + ": #" + browser_testing::Hex(palette[n]) + "\n";
  // The name sorts before alpha, so Start highlights and previews this theme without a key.
  dir_.Write("aaa-eight", eight);
  Start();
  ASSERT_EQ(Highlighted()->name, "aaa-eight");
  for (int k = 0; k < 16; ++k) {
    const int ansi = color::VgaToAnsi(k);
    const testing_support::Rgb8 shown = EightOf(machine_.vga.Resolve(k));
    if (ansi < 8) {
      const auto& c = palette[static_cast<size_t>(ansi)];
      EXPECT_EQ(shown, (testing_support::Rgb8{c[0], c[1], c[2]})) << "VGA " << k;
    } else {
      // The start colours were set by VGA number, so k is used here, not ansi: VGA 9 is ANSI 12
      // but must show 19, 29, 39.
      EXPECT_EQ(shown, (testing_support::Rgb8{10 + k, 20 + k, 30 + k})) << "VGA " << k;
    }
  }
}

}  // namespace
