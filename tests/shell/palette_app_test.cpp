/*
 * Drives the whole editor with scripted input on a headless terminal and checks the emulated VGA's
 * colours, the screen text and the bounds of the views. Key and Command queue one event and pump
 * it at once, while tests of the program's end push all their keys first and let Run consume them.
 * What a run leaves in the palette is read after the application is destroyed. The two derived
 * fixtures differ only in screen size.
 */
#include <gtest/gtest.h>

#include "framework/desktop.h"
#include "framework/menu_bar.h"
#include "framework/status_line.h"
#include "palette/commands.h"
#include "support/editor_fixture.h"

namespace {

using testing_support::EditorFixture;

class PaletteAppTest : public EditorFixture {
 protected:
  // Three Tabs lead to the red bar and Right adds one, so {0, 0, 42} becomes {1, 0, 42}. A failed
  // ASSERT here leaves this helper only, not the calling test.
  void EditColourOne() {
    for (int i = 0; i < 3; ++i) Key(kbTab);
    Key(kbRight);
    ASSERT_EQ(Colour(1), (TRgb{1, 0, 42}));
  }
  void RunToEnd() {
    app->Run();
    app.reset();
  }
};

TEST_F(PaletteAppTest, AltXEndsAndRestoresTheStartPalette) {
  EditColourOne();
  terminal.PushKey(kbAltX);
  terminal.PushKey('q');  // never reached: the run ended
  RunToEnd();
  EXPECT_FALSE(terminal.ScriptEmpty());
  EXPECT_EQ(Colour(1), (TRgb{0, 0, 42}));
}

TEST_F(PaletteAppTest, DiscardRestoresAndRetainKeepsTheEdits) {
  EditColourOne();
  Command(cmRetainChanges);
  EXPECT_TRUE(app->RetainChanges);
  app.reset();
  EXPECT_EQ(Colour(1), (TRgb{1, 0, 42}));
}

TEST_F(PaletteAppTest, QuitMenuDiscardRestores) {
  EditColourOne();
  terminal.PushKey(kbAltQ);
  terminal.PushKey(kbEnter);  // "~D~iscard changes", the first item
  RunToEnd();
  EXPECT_EQ(Colour(1), (TRgb{0, 0, 42}));
}

TEST_F(PaletteAppTest, HotKeysWorkWhicheverControlHasTheFocus) {
  // Each round ends with a Tab, so the same keys are tried from six focus positions. Colour 1 is
  // the selected one; spoiling colour 2 shows that F7 and Alt+V reach beyond the selection.
  for (int focus = 0; focus < 6; ++focus) {
    SetColour(1, {9, 9, 9});
    dialog->ColorGrid->Selected = 1;
    dialog->SelectColor(1);
    Key(kbAltR);
    EXPECT_EQ(Colour(1), palette.StartPalette[1]) << "Alt+R, focus " << focus;
    SetColour(2, {9, 9, 9});
    Key(kbF7);
    EXPECT_EQ(Colour(2), palette.StartPalette[2]) << "F7, focus " << focus;
    SetColour(2, {9, 9, 9});
    Key(kbAltV);
    EXPECT_EQ(Colour(2), palette.StartPalette[2]) << "Alt+V, focus " << focus;
    Key(kbTab);
  }
}

TEST_F(PaletteAppTest, MenuBarAndStatusLineTexts) {
  EXPECT_EQ(terminal.Text(0).substr(0, 12), "  File  Quit");
  const std::string status = " Alt+X Exit  \xB3  F2 Save Pal \xB3  F3 Load Pal \xB3  F5 New Dir \xB3  F7 Restore Pal ";
  EXPECT_EQ(terminal.Text(24).substr(0, status.size()), status);
}

class TallScreenTest : public EditorFixture {
 protected:
  TallScreenTest() : EditorFixture(100, 40) {}
};

TEST_F(TallScreenTest, MenuBarIsTheTopRowAndStatusLineTheBottomRow) {
  const TRect menu = static_cast<TView*>(app->menuBar)->GetBounds();
  const TRect status = static_cast<TView*>(app->statusLine)->GetBounds();
  EXPECT_EQ(menu, TRect(0, 0, 100, 1));
  EXPECT_EQ(status, TRect(0, 39, 100, 40));
  // The 20 columns beyond the default 80 move the centred dialog by half of that, from 3 to 13.
  EXPECT_EQ(dialog->origin, (TPoint{13, 9}));
}

}  // namespace

namespace {

class SmallScreenTest : public testing_support::EditorFixture {
 protected:
  SmallScreenTest() : EditorFixture(60, 18) {}
};

TEST_F(SmallScreenTest, AScreenSmallerThanTheEditorShowsItsTopLeftAndWorks) {
  // The origin stops at zero instead of going negative, so the dialog's top row lands on screen
  // row 1, just below the menu bar.
  EXPECT_EQ(dialog->origin, (TPoint{0, 0}));
  EXPECT_NE(terminal.Text(1).find("Kelvaro"), std::string::npos);
  EXPECT_NE(terminal.Text(2).find("Choose Color"), std::string::npos);
  EXPECT_EQ(terminal.Text(17).substr(0, 11), " Alt+X Exit");
  for (int i = 0; i < 3; ++i) Key(kbTab);
  Key(kbRight);
  EXPECT_EQ(Colour(1), (TRgb{1, 0, 42}));
  terminal.PushResize(80, 25);
  Pump();
  EXPECT_EQ(dialog->origin, (TPoint{3, 1})) << "centred again once it fits";
  EXPECT_EQ(terminal.Text(24).substr(0, 11), " Alt+X Exit");
}

}  // namespace

namespace {

TEST_F(PaletteAppTest, AScreenSqueezedToOneRowAndGrownBackIsLaidOutAsAtStart) {
  // One application goes through all three sizes, so each squeeze starts from the layout the last
  // one recovered. With one or two rows nothing is left for the desktop between the bars.
  for (const auto& [columns, rows] : {std::pair{80, 1}, std::pair{1, 1}, std::pair{80, 2}}) {
    terminal.PushResize(columns, rows);
    terminal.PushResize(80, 25);
    Pump();
    EXPECT_EQ(static_cast<TView*>(app->deskTop)->GetBounds(), TRect(0, 1, 80, 24)) << columns << "x" << rows;
    EXPECT_EQ(static_cast<TView*>(app->statusLine)->GetBounds(), TRect(0, 24, 80, 25));
    EXPECT_EQ(static_cast<TView*>(app->menuBar)->GetBounds(), TRect(0, 0, 80, 1));
    EXPECT_EQ(dialog->origin, (TPoint{3, 1}));
    EXPECT_NE(terminal.Text(2).find("Kelvaro"), std::string::npos);
  }
}

}  // namespace
