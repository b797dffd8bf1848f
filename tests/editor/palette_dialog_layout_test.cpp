/*
 * Checks where the palette dialog and its controls stand, how focus travels between them and which
 * keys reach a view without focus. Positions are in dialog coordinates: Screen turns them into
 * terminal cells and DialogText reads the drawn text from them. Each test starts with the grid
 * focused and colour 1 (0, 0, 42) shown, and the expected values are traced from there.
 */
#include <gtest/gtest.h>

#include "framework/desktop.h"

#include "support/editor_fixture.h"

namespace {

using testing_support::EditorFixture;

class LayoutTest : public EditorFixture {
 protected:
  // Reads the dialog's own current child through its TGroup base, so the result can be compared
  // directly with the dialog's controls.
  TView* Focused() const { return static_cast<TGroup*>(dialog)->current; }
};

TEST_F(LayoutTest, DialogIsCentredAtColumnThreeRowOneOfTheDesktop) {
  EXPECT_EQ(dialog->origin, (TPoint{3, 1}));
  EXPECT_EQ(dialog->size, (TPoint{74, 20}));
  // The nine characters are centred in the 74 columns of the frame: (74 - 9) / 2 = 32.
  EXPECT_EQ(DialogText(32, 0, 9), " Kelvaro ");
}

TEST_F(LayoutTest, TabWalksTheControlsInOrderAndShiftTabBack) {
  const auto& subs = dialog->Subviews();
  // The two buttons are found by their place among the subviews, so inserting a view ahead of them
  // in the dialog shifts these indexes.
  TView* restoreRgb = subs[5];
  TView* restorePal = subs[6];
  // The grid stands at both ends, so the walk also covers the wrap from the blue bar back to the
  // grid.
  const std::vector<TView*> order = {dialog->ColorGrid, restoreRgb,      restorePal,       dialog->RedBar,
                                     dialog->GreenBar,  dialog->BlueBar, dialog->ColorGrid};
  ASSERT_EQ(Focused(), dialog->ColorGrid);
  for (std::size_t i = 1; i < order.size(); ++i) {
    Key(kbTab);
    EXPECT_EQ(Focused(), order[i]) << "after Tab " << i;
  }
  // The decrement in the condition makes the body see 5 down to 0, with no unsigned wrap below
  // zero.
  for (std::size_t i = order.size() - 1; i-- > 0;) {
    Key(kbShiftTab, kbLeftShift);
    EXPECT_EQ(Focused(), order[i]) << "after Shift+Tab back to " << i;
  }
  EXPECT_TRUE(dialog->ColorGrid->GetState(sfFocused));
}

TEST_F(LayoutTest, IndicatorsStandAboveTheirValuesOnTheRuler) {
  // The standard blue: red 0, green 0, blue 42.
  EXPECT_EQ(terminal.Char(Screen(5, 10).x, Screen(5, 10).y), 0xFE);
  EXPECT_EQ(terminal.Char(Screen(5, 13).x, Screen(5, 13).y), 0xFE);
  // Column 5 stands for value 0, so 42 is at 5 + 42 = 47.
  EXPECT_EQ(terminal.Char(Screen(47, 16).x, Screen(47, 16).y), 0xFE);
  // The ruler has tens on row 17, printed only at multiples of ten, and units on row 18. Under 42
  // there is therefore a blank and a 2.
  EXPECT_EQ(DialogText(47, 17, 1), " ");
  EXPECT_EQ(DialogText(47, 18, 1), "2");
  // End reaches the blue bar in the post-process pass: 63 stands at column 68.
  Key(kbEnd);
  EXPECT_EQ(dialog->BlueBar->value, 63);
  EXPECT_EQ(terminal.Char(Screen(68, 16).x, Screen(68, 16).y), 0xFE);
  EXPECT_EQ(DialogText(68, 17, 1), " ");
  EXPECT_EQ(DialogText(68, 18, 1), "3");
  EXPECT_EQ(DialogText(5, 17, 64), "0         1         2         3         4         5         6   ");
}

TEST_F(LayoutTest, LabelTextsAtConstructionAndAfterAnUpdate) {
  EXPECT_EQ(DialogText(25, 1, 8), "#1  Blue");
  EXPECT_EQ(DialogText(5, 9, 9), "Red   = 0");
  EXPECT_EQ(DialogText(5, 12, 9), "Green = 0");
  EXPECT_EQ(DialogText(5, 15, 10), "Blue  = 42");
  // The ~ marks around the shortcut letter are in the text but not on the screen.
  EXPECT_EQ(dialog->RedLabel->text, "~R~ed   = 0");
  EXPECT_EQ(DialogText(5, 2, 1) + DialogText(4, 1, 1), "\xC4 ");  // the grid's box, the label's margin

  for (int i = 0; i < 3; ++i) Key(kbTab);  // the red bar
  Key(kbRight);
  Key(kbTab);
  Key(kbRight);
  Key(kbTab);
  Key(kbLeft);
  EXPECT_EQ(dialog->RedLabel->text, "Red   = 1");
  EXPECT_EQ(dialog->GreenLabel->text, "Green  = 1");
  EXPECT_EQ(dialog->BlueLabel->text, "Blue = 41");
  EXPECT_EQ(DialogText(5, 9, 9), "Red   = 1");
  // An updated label has other spacing than the first text: green gains a blank and blue loses
  // one, hence ten and nine columns here.
  EXPECT_EQ(DialogText(5, 12, 10), "Green  = 1");
  EXPECT_EQ(DialogText(5, 15, 9), "Blue = 41");
}

TEST_F(LayoutTest, ChooseColorFocusesTheGridTheNameLabelNothing) {
  // Moves the focus off the grid first, so the click has something to bring back.
  Key(kbTab);
  Click(6, 1);  // "Choose Color"
  EXPECT_EQ(Focused(), dialog->ColorGrid);
  Key(kbTab);
  TView* before = Focused();
  Click(26, 1);  // the colour-name label
  EXPECT_EQ(Focused(), before);
}

TEST_F(LayoutTest, NoCloseIconNoMoveAndEscDoesNotClose) {
  EXPECT_NE(DialogText(2, 0, 3), "[\xFE]");
  const TPoint title = Screen(36, 0);
  terminal.PushMouse(term::MouseEvent::What::Down, title.x, title.y);
  terminal.PushMouse(term::MouseEvent::What::Move, title.x + 5, title.y + 3);
  terminal.PushMouse(term::MouseEvent::What::Up, title.x + 5, title.y + 3);
  Pump();
  EXPECT_EQ(dialog->origin, (TPoint{3, 1}));
  Key(kbEsc);
  // The dialog must still be in the desktop after Esc, with the program's input open.
  EXPECT_EQ(dialog->owner, static_cast<TGroup*>(app->deskTop));
  EXPECT_FALSE(app->InputClosed);
}

TEST_F(LayoutTest, WithAButtonFocusedCursorKeysMoveTheBlueBar) {
  Key(kbTab);
  const struct {
    uint16_t key;
    // The steps build on each other: 42, 41, 42, 0, 63.
    int blue;
  } steps[] = {{kbLeft, 41}, {kbRight, 42}, {kbHome, 0}, {kbEnd, 63}};
  for (const auto& s : steps) {
    Key(s.key);
    EXPECT_EQ(dialog->BlueBar->value, s.blue);
  }
  // The cursor keys went to the bar; the grid did not take them as moves.
  EXPECT_EQ(palette.CurrentColor, 1);
}

}  // namespace
