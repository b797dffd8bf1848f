/*
 * Runs a whole application on a headless terminal and checks its menu bar: the commands that keys
 * and mouse steps lead to, the cells drawn, and the building and searching of a menu tree. Input
 * is queued first, then RunScript works it off and returns the commands that arrived. Menus are
 * closed again by the time it returns, so the drawing tests look at atScriptEnd, the screen as it
 * was when the input ran out. The table tests give every case its own application, so no open menu
 * or command carries over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/colors.h"
#include "headless_app.h"

namespace {

using namespace headless_app;
using Commands = std::vector<uint16_t>;

// The sample bar: " File " on columns 1..6, " Quit " on 7..12. The File box
// is 30 wide on columns 1..30, rows 1..9; the Quit box starts at column 7:
// its frame on row 1, "Discard changes" on row 2, "Retain changes" on row 3.
constexpr int kFileX = 2, kQuitX = 8;
constexpr int kQuitDiscardRow = 2, kQuitRetainRow = 3;

// Entries used here: 1 is the desktop, 2 normal menu text, 4 its shortcut letter, 5 selected text
// and 7 the letter in it.
uint8_t AppColor(int entry) { return ApplicationPalette()[entry]; }

// No menu box is left on the screen: the desktop shows under the bar.
void ExpectMenusClosed(HeadlessApp& h) {
  // Row 1 is enough, as both boxes have their top frame there, and columns 0 to 31 span both: File
  // ends at column 30, Quit at 25.
  for (int x = 0; x < 32; ++x) {
    EXPECT_EQ(h.terminal.Attr(x, 1), AppColor(1)) << "column " << x;
    EXPECT_EQ(h.terminal.Char(x, 1), ' ') << "column " << x;
  }
  // Every title is drawn unselected again.
  for (int x = 0; x < 80; ++x) {
    const uint8_t a = h.terminal.Attr(x, 0);
    // A selected title would show entries 5 or 7. The loop reads 80 columns, so it needs an
    // application at least that wide.
    EXPECT_TRUE(a == AppColor(2) || a == AppColor(4)) << "column " << x;
  }
}

// Both keys belong to items inside the File box, which stays closed throughout.
TEST(MenuBar, ItemHotKeysGiveTheirCommandsWithNoMenuOpen) {
  struct Case {
    uint16_t key;
    uint16_t command;
  } cases[] = {{kbAltR, kRestoreRgb}, {kbAltV, kRestorePal}};
  for (const Case& c : cases) {
    HeadlessApp h;
    h.terminal.PushKey(c.key);
    EXPECT_EQ(h.RunScript(), Commands{c.command}) << std::hex << c.key;
    ExpectMenusClosed(h);
  }
}

TEST(MenuBar, KeyboardOpensMovesAndChooses) {
  // One upper-case and one lower-case letter, to show that a shortcut letter is found in either
  // case.
  const uint16_t kbR = 0x1352, kbl = 0x266C;
  // An empty expected list means that no command may arrive. In the case that skips the separator,
  // five Downs go from row 2 to rows 3, 4, 5, 6 and then past 7 to About on row 8. When a box is
  // opened again after Esc its first item is highlighted, not the one left behind, hence
  // kRestoreRgb there.
  struct Case {
    const char* what;
    std::vector<uint16_t> keys;
    Commands expected;
  } cases[] = {
      {"F10 selects the first title, Down opens it", {kbF10, kbDown, kbEnter}, {kRestoreRgb}},
      {"F10 then Enter opens it too", {kbF10, kbEnter, kbEnter}, {kRestoreRgb}},
      {"Alt+F opens File", {kbAltF, kbEnter}, {kRestoreRgb}},
      {"Down moves to the next item", {kbAltF, kbDown, kbEnter}, {kRestorePal}},
      {"Down skips the separator", {kbAltF, kbDown, kbDown, kbDown, kbDown, kbDown, kbEnter}, {kAbout}},
      {"Up skips the separator", {kbAltF, kbEnd, kbUp, kbEnter}, {kNewDir}},
      {"Up wraps from the first item", {kbAltF, kbUp, kbEnter}, {kAbout}},
      {"Down wraps from the last item", {kbAltF, kbEnd, kbDown, kbEnter}, {kRestoreRgb}},
      {"Home goes to the first item", {kbAltF, kbEnd, kbHome, kbEnter}, {kRestoreRgb}},
      {"a shortcut letter chooses", {kbAltF, kbl}, {kLoadPal}},
      {"an upper-case shortcut letter chooses", {kbAltQ, kbR}, {kRetain}},
      {"Right in the bar, then Down", {kbF10, kbRight, kbDown, kbEnter}, {kDiscard}},
      {"Right opens the next submenu", {kbAltF, kbRight, kbDown, kbEnter}, {kRetain}},
      {"Left wraps to the last submenu", {kbAltF, kbLeft, kbEnter}, {kDiscard}},
      {"Alt+letter of another title", {kbAltQ, kbAltF, kbEnter}, {kRestoreRgb}},
      {"an item hot key while a menu is open", {kbAltQ, kbAltR}, {kRestoreRgb}},
      {"Esc in the bar closes it", {kbF10, kbEsc}, {}},
      {"Esc closes the box, then the bar", {kbAltF, kbEsc, kbEsc}, {}},
      {"after Esc the bar still has the title", {kbAltF, kbDown, kbEsc, kbDown, kbEnter}, {kRestoreRgb}},
      {"a status key closes the menu and arrives", {kbAltF, kbF2}, {kSavePal}},
  };
  for (const Case& c : cases) {
    HeadlessApp h;
    for (uint16_t k : c.keys) h.terminal.PushKey(k);
    EXPECT_EQ(h.RunScript(), c.expected) << c.what;
    ExpectMenusClosed(h);
  }
}

// The second item is highlighted but not confirmed when the input ends, and a highlight alone must
// not send a command.
TEST(MenuBar, ChoosingWhileTheScriptRunsOutLeavesNoCommand) {
  HeadlessApp h;
  h.terminal.PushKey(kbAltF);
  h.terminal.PushKey(kbDown);
  EXPECT_EQ(h.RunScript(), Commands{});
  ExpectMenusClosed(h);
}

TEST(MenuBar, MouseOpensAndChooses) {
  // Coordinates are screen cells: row 0 is the bar, row 1 the top frame of a box, and the items
  // start on row 2.
  struct Step {
    term::MouseEvent::What what;
    int x, y;
  };
  using W = term::MouseEvent::What;
  // The release decides. On an item it chooses, on a freshly opened title or on a separator it
  // leaves the box open, and away from the menus it closes them without a command. The separator
  // of the File box is row 7, About is row 8.
  struct Case {
    const char* what;
    std::vector<Step> steps;
    Commands expected;
  } cases[] = {
      {"press on Quit, drag to Retain, release",
       {{W::Down, kQuitX, 0},
        {W::Move, kQuitX + 1, kQuitDiscardRow},
        {W::Move, kQuitX + 1, kQuitRetainRow},
        {W::Up, kQuitX + 1, kQuitRetainRow}},
       {kRetain}},
      {"press on Quit, release on Retain", {{W::Down, kQuitX, 0}, {W::Up, kQuitX + 3, kQuitRetainRow}}, {kRetain}},
      {"click on Quit keeps the box; click on Discard",
       {{W::Down, kQuitX, 0},
        {W::Up, kQuitX, 0},
        {W::Down, kQuitX + 2, kQuitDiscardRow},
        {W::Up, kQuitX + 2, kQuitDiscardRow}},
       {kDiscard}},
      {"drag from Quit over to File's first item",
       {{W::Down, kQuitX, 0}, {W::Move, kFileX, 0}, {W::Move, kFileX + 2, 2}, {W::Up, kFileX + 2, 2}},
       {kRestoreRgb}},
      {"release outside every menu",
       {{W::Down, kQuitX, 0}, {W::Move, kQuitX + 1, kQuitRetainRow}, {W::Move, 50, 12}, {W::Up, 50, 12}},
       {}},
      {"release on the File separator keeps the box; a click on About",
       {{W::Down, kFileX, 0}, {W::Up, kFileX + 3, 7}, {W::Down, kFileX + 3, 8}, {W::Up, kFileX + 3, 8}},
       {kAbout}},
      {"a second click on the open title closes it",
       {{W::Down, kQuitX, 0}, {W::Up, kQuitX, 0}, {W::Down, kQuitX, 0}, {W::Up, kQuitX, 0}},
       {}},
      {"a click outside the open box closes it",
       {{W::Down, kQuitX, 0}, {W::Up, kQuitX, 0}, {W::Down, 60, 20}, {W::Up, 60, 20}},
       {}},
  };
  for (const Case& c : cases) {
    HeadlessApp h;
    for (const Step& s : c.steps) h.terminal.PushMouse(s.what, s.x, s.y);
    EXPECT_EQ(h.RunScript(), c.expected) << c.what;
    ExpectMenusClosed(h);
  }
}

TEST(MenuBar, HotKeysDoNotReachAModalDialog) {
  // The modal loop hands its events to the dialog alone, so the bar never
  // sees Alt+R or Alt+F there.
  HeadlessApp h;
  auto* dialog = new ProbeDialog(TRect(10, 5, 50, 15));
  h.terminal.PushKey(kbAltR);
  h.terminal.PushKey(kbAltF);
  // Has to be last: it ends the modal loop with cmCancel, after the two menu keys had their chance
  // to do something.
  h.terminal.PushKey(kbEsc);
  EXPECT_EQ(h.RunModal(dialog), cmCancel);
  // Just the cancel from Esc: had Alt+R been answered, its command would be listed too. The probe
  // is reached through the dialog, so it is read before the delete.
  EXPECT_EQ(dialog->probe->commands, Commands{cmCancel});
  // RunModal leaves the dialog to its caller, which has to destroy it.
  delete dialog;
  // The application's own probe shows that the keys did not take a way around the dialog.
  EXPECT_EQ(h.probe->commands, Commands{});
}

TEST(MenuBar, OccupiesExactlyTheTopRow) {
  struct Case {
    int columns, rows;
    int resizeColumns, resizeRows;  // 0: no resize
  } cases[] = {{80, 25, 0, 0}, {100, 40, 0, 0}, {80, 25, 60, 18}};
  for (const Case& c : cases) {
    HeadlessApp h(c.columns, c.rows);
    int width = c.columns;
    if (c.resizeColumns) {
      h.terminal.PushResize(c.resizeColumns, c.resizeRows);
      // The resize is an event like the others and takes effect only when the script runs.
      h.RunScript();
      width = c.resizeColumns;
    }
    const std::string top = h.terminal.Text(0);
    // The two titles with their blanks take 13 cells, so 80 columns leave 67 blanks and the
    // resized 60 leave 47.
    EXPECT_EQ(top, "  File  Quit " + std::string(width - 13, ' ')) << c.columns << "x" << c.rows;
    for (int x = 0; x < width; ++x) {
      const uint8_t a = h.terminal.Attr(x, 0);
      // Columns 2 and 8 hold the F and the Q, the shortcut letters.
      EXPECT_EQ(a, x == 2 || x == 8 ? AppColor(4) : AppColor(2)) << "column " << x;
      EXPECT_EQ(h.terminal.Attr(x, 1), AppColor(1)) << "row 1 column " << x;
    }
  }
}

TEST(MenuBar, OpenBoxDrawsFrameSeparatorAndRightAlignedKeys) {
  HeadlessApp h;
  h.terminal.PushKey(kbAltF);
  h.RunScript();
  // Stops the test before an empty optional is dereferenced.
  ASSERT_TRUE(h.atScriptEnd.has_value());
  const ScreenShot& s = *h.atScriptEnd;
  // The File title is selected, its letter in the selected shortcut colour.
  EXPECT_EQ(s.Attr(1, 0), AppColor(5));
  EXPECT_EQ(s.Attr(2, 0), AppColor(7));
  EXPECT_EQ(s.Attr(3, 0), AppColor(5));
  EXPECT_EQ(s.Attr(8, 0), AppColor(4));  // Quit's letter, not selected

  // The box is 30 wide, less its two corners.
  const std::string h28(28, '\xC4');
  EXPECT_EQ(s.Text(1, 1, 30), "\xDA" + h28 + "\xBF");
  // Counted from the frame at column 1: a blank, the name from column 3, the key name on columns
  // 24 to 28, a blank, and the frame at column 30.
  EXPECT_EQ(s.Text(1, 2, 30), "\xB3 Restore RGB          Alt+R \xB3");
  EXPECT_EQ(s.Text(1, 3, 30), "\xB3 reVert to Start Pal  Alt+V \xB3");
  EXPECT_EQ(s.Text(1, 4, 30), "\xB3 Save Pal to File           \xB3");
  // The separator runs into the frame at both ends, so this row has joining characters where the
  // others have plain sides.
  EXPECT_EQ(s.Text(1, 7, 30), "\xC3" + h28 + "\xB4");
  EXPECT_EQ(s.Text(1, 8, 30), "\xB3 About...                   \xB3");
  EXPECT_EQ(s.Text(1, 9, 30), "\xC0" + h28 + "\xD9");
  EXPECT_EQ(s.Attr(31, 2), AppColor(1));  // the desktop right of the box

  // The first item is highlighted across the box, its letter marked.
  EXPECT_EQ(s.Attr(1, 2), AppColor(2));  // the frame keeps the normal colour
  // The highlight covers columns 2 to 29, including the blanks and the key name, and stops short
  // of the frame on both sides.
  EXPECT_EQ(s.Attr(2, 2), AppColor(5));
  EXPECT_EQ(s.Attr(3, 2), AppColor(7));
  EXPECT_EQ(s.Attr(4, 2), AppColor(5));
  EXPECT_EQ(s.Attr(24, 2), AppColor(5));  // "Alt+R"
  EXPECT_EQ(s.Attr(29, 2), AppColor(5));
  EXPECT_EQ(s.Attr(30, 2), AppColor(2));
  // Another item in the normal colours, its letter the shortcut colour.
  EXPECT_EQ(s.Attr(3, 3), AppColor(2));
  // The letter need not be the first: in "reVert" it is the third, so it is at column 3 + 2 = 5.
  EXPECT_EQ(s.Attr(5, 3), AppColor(4));
  EXPECT_EQ(s.Attr(24, 3), AppColor(2));
}

TEST(MenuBar, BoxStaysInsideANarrowScreen) {
  HeadlessApp h(24, 12);
  // The Quit box (19 wide) would end at column 26: it moves left to fit.
  h.terminal.PushKey(kbAltQ);
  h.RunScript();
  ASSERT_TRUE(h.atScriptEnd.has_value());
  // 24 columns less the box's 19 leave 5 as the furthest start that still fits.
  EXPECT_EQ(h.atScriptEnd->Text(5, 1, 1), "\xDA");
  EXPECT_EQ(h.atScriptEnd->Text(5, 2, 19), "\xB3 Discard changes \xB3");
  // The File box (30 wide) is wider than the screen: it starts at the left edge.
  h.terminal.PushKey(kbAltF);
  // The second run takes a new screen shot, so the one of the Quit box is no longer available
  // after this.
  h.RunScript();
  ASSERT_TRUE(h.atScriptEnd.has_value());
  // 24 - 30 would put the start at -6, so it is held at 0 and the right end of the box is cut off
  // instead.
  EXPECT_EQ(h.atScriptEnd->Text(0, 1, 1), "\xDA");
  EXPECT_EQ(h.atScriptEnd->Text(0, 2, 14), "\xB3 Restore RGB ");
}

TEST(MenuTree, ChainsBuildTheTreeInOrder) {
  // An item joins the submenu begun last, and a further TSubMenu starts the next title. Thus Open,
  // the separator and Exit go under File, and About under Help, so the order of the operands is
  // the structure.
  TMenu menu = TSubMenu("~F~ile", hcNoContext) + TMenuItem("~O~pen", 20, kbF3) + newLine() +
               TMenuItem("~E~xit", 21, kbAltX, 7, "Alt+X") + TSubMenu("~H~elp", 3, kbF1) +
               TMenuItem("~A~bout", 22, kbNoKey);
  ASSERT_EQ(menu.items.size(), 2u);
  const TMenu& file = *menu.items[0].subMenu;
  ASSERT_EQ(file.items.size(), 3u);
  EXPECT_EQ(file.items[0].name, "~O~pen");
  EXPECT_TRUE(file.items[1].IsSeparator());
  EXPECT_EQ(file.items[2].param, "Alt+X");
  EXPECT_EQ(file.items[2].helpCtx, 7);
  EXPECT_EQ(menu.items[1].name, "~H~elp");
  EXPECT_EQ(menu.items[1].helpCtx, 3);
  EXPECT_EQ(menu.items[1].keyCode, kbF1);
  ASSERT_EQ(menu.items[1].subMenu->items.size(), 1u);
  EXPECT_EQ(menu.items[1].subMenu->items[0].command, 22);

  EXPECT_EQ(FindHotKey(menu, kbAltX)->command, 21);
  EXPECT_EQ(FindHotKey(menu, kbF3)->command, 20);
  EXPECT_EQ(FindHotKey(menu, kbF1), nullptr);  // a submenu's key is not an item's
  // Disabling an item takes its key out of the search, although F3 was found just before.
  menu.items[0].subMenu->items[0].disabled = true;
  EXPECT_EQ(FindHotKey(menu, kbF3), nullptr);
  // About carries kbNoKey, so a plain comparison would match it. The search must treat this value
  // as the absence of a key.
  EXPECT_EQ(FindHotKey(menu, kbNoKey), nullptr);
}

}  // namespace
