/*
 * Checks live editing: a changed bar updates its label and the tracked colour and writes the
 * current colour's register, while the restore commands bring back the start palette. Input goes
 * in as keys, clicks, drags, commands or pasted text, and results are read from the views, the
 * palette and the log of register writes. The tests start with colour 1 (0, 0, 42) current and the
 * grid focused. Where setup itself may write, the log is cleared before the step whose writes are
 * counted.
 */
#include <gtest/gtest.h>

#include "palette/commands.h"
#include "support/editor_fixture.h"

namespace {

using testing_support::EditorFixture;

class LiveEditingTest : public EditorFixture {
 protected:
  // Two Tabs stop at the restore buttons and the third reaches the red bar. A failed ASSERT here
  // ends only this helper; the calling test runs on.
  void FocusRedBar() {
    for (int i = 0; i < 3; ++i) Key(kbTab);
    ASSERT_TRUE(dialog->RedBar->GetState(sfFocused));
  }
};

TEST_F(LiveEditingTest, RightOnAFocusedBarWritesAllThreeComponents) {
  FocusRedBar();
  Key(kbRight);
  // The green 0 and blue 42 of the untouched bars go out with the new red, in a single write.
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].reg, 1);
  EXPECT_EQ(writes[0].r, 1);
  EXPECT_EQ(writes[0].g, 0);
  EXPECT_EQ(writes[0].b, 42);
  EXPECT_EQ(dialog->TrackedRgb, (TRgb{1, 0, 42}));
  EXPECT_EQ(dialog->RedLabel->text, "Red   = 1");
}

TEST_F(LiveEditingTest, NothingIsWrittenAtTheEnd) {
  FocusRedBar();
  Key(kbEnd);
  // End has itself written red 63, so the log must be emptied before the key that should change
  // nothing.
  writes.clear();
  Key(kbRight);
  EXPECT_TRUE(writes.empty());
  EXPECT_EQ(dialog->RedBar->value, 63);
}

TEST_F(LiveEditingTest, TheColourRegisterOfTheCurrentColourIsWritten) {
  dialog->ColorGrid->Selected = 6;
  dialog->SelectColor(6);
  FocusRedBar();
  Key(kbLeft);
  // Exactly one write also shows that SelectColor above wrote none.
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].reg, 20);  // colour 6 lives in DAC register 20
  EXPECT_EQ(Colour(6), (TRgb{41, 21, 0}));
}

TEST_F(LiveEditingTest, RestoreRgbBringsTheCurrentColourBack) {
  FocusRedBar();
  for (int i = 0; i < 5; ++i) Key(kbRight);
  ASSERT_EQ(Colour(1), (TRgb{5, 0, 42}));
  Click(30, 7);  // "Restore RGB"
  EXPECT_EQ(Colour(1), (TRgb{0, 0, 42}));
  EXPECT_EQ(dialog->RedBar->value, 0);
  EXPECT_EQ(dialog->RedLabel->text, "Red   = 0");
  EXPECT_EQ(palette.WorkPalette[1], palette.StartPalette[1]);
  EXPECT_EQ(dialog->TrackedRgb, palette.StartPalette[1]);
}

TEST_F(LiveEditingTest, RestorePalPutsEverySixteenColoursBack) {
  // Filling all sixteen first means that a colour the restore skips would still read 7, 7, 7.
  for (uint8_t k = 0; k < 16; ++k) SetColour(k, {7, 7, 7});
  FocusRedBar();
  Key(kbRight);
  Click(60, 7);  // "Restore Pal"
  // The cast prints k as a number; a uint8_t would be streamed as a character.
  for (uint8_t k = 0; k < 16; ++k) EXPECT_EQ(Colour(k), palette.StartPalette[k]) << int(k);
  EXPECT_EQ(palette.WorkPalette, palette.StartPalette);
  EXPECT_EQ(dialog->RedBar->value, palette.StartPalette[1].red);
}

TEST_F(LiveEditingTest, ARestoreWithNothingToRestoreWritesTheColourOnce) {
  Key(kbTab);  // a button
  writes.clear();
  // The bars already show 0, 0, 42, so the one write expected comes from the command, not from a
  // changed bar.
  Command(cmRestoreRgb);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].reg, 1);
  EXPECT_EQ(dialog->RedLabel->text, "~R~ed   = 0") << "no bar changed, so no label changed";
}

TEST_F(LiveEditingTest, WithTheGridFocusedTheScreenStillShowsWhatTheBarsShow) {
  FocusRedBar();
  for (int i = 0; i < 3; ++i) Key(kbRight);
  // Green bar, blue bar, then round to the grid.
  for (int i = 0; i < 3; ++i) Key(kbTab);  // back to the grid
  ASSERT_TRUE(dialog->ColorGrid->GetState(sfSelected));
  Key(kbAltR);  // from the menu's hot key, the grid keeping the focus
  EXPECT_EQ(dialog->RedBar->value, 0);
  EXPECT_EQ(Colour(1), (TRgb{0, 0, 42}));
  Key(kbEnd);  // the blue bar, in the post-process pass
  EXPECT_EQ(dialog->BlueBar->value, 63);
  EXPECT_EQ(Colour(1), (TRgb{0, 0, 63}));
}

TEST_F(LiveEditingTest, DraggingTheIndicatorChangesTheColourOnceAtTheRelease) {
  FocusRedBar();
  for (int i = 0; i < 10; ++i) Key(kbRight);
  writes.clear();
  // Value v stands at column 5 + v, so the press lands on the indicator at 10 and the release on
  // 40. The point away lies two rows below the bar.
  const TPoint from = Screen(5 + 10, 10), to = Screen(5 + 40, 10), away = Screen(5 + 40, 12);
  int midDragValue = -1;
  // Start values that the checks below would refuse, so a callback that never records makes the
  // test fail.
  size_t midDragWrites = 99;
  terminal.OnWait([&](term::HeadlessTerminal&) {
    // Records once, at the first wait with mouse events still to come, thus before the release has
    // been handled.
    if (midDragValue < 0 && terminal.ScriptEmpty() == false) {
      midDragValue = dialog->RedBar->value;
      midDragWrites = writes.size();
    }
  });
  terminal.PushMouse(term::MouseEvent::What::Down, from.x, from.y);
  terminal.PushMouse(term::MouseEvent::What::Move, to.x, to.y);
  terminal.PushMouse(term::MouseEvent::What::Up, to.x, to.y);
  Pump();
  EXPECT_EQ(midDragValue, 10);
  EXPECT_EQ(midDragWrites, 0u);
  EXPECT_EQ(dialog->RedBar->value, 40);
  EXPECT_EQ(dialog->RedLabel->text, "Red   = 40");
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].r, 40);

  const TPoint at40 = Screen(5 + 40, 10);
  terminal.OnWait(nullptr);
  terminal.PushMouse(term::MouseEvent::What::Down, at40.x, at40.y);
  // Goes back to the column of value 10 but on row 12; the release there must not count as a move
  // to 10.
  terminal.PushMouse(term::MouseEvent::What::Move, from.x, away.y);
  terminal.PushMouse(term::MouseEvent::What::Up, from.x, away.y);
  Pump();
  EXPECT_EQ(dialog->RedBar->value, 40) << "released two rows away";
}

TEST_F(LiveEditingTest, APageClickMovesByExactlyOne) {
  FocusRedBar();
  // Column 30 lies right of the indicator at 0: the click steps the value to 1 and does not jump
  // to 30.
  Click(5 + 30, 10);
  EXPECT_EQ(dialog->RedBar->value, 1);
  EXPECT_EQ(Colour(1), (TRgb{1, 0, 42}));
}

}  // namespace

namespace {

class PasteTest : public testing_support::EditorFixture {};

TEST_F(PasteTest, PastedTextPressesNoShortcut) {
  Key(kbTab);  // a button: plain letters reach the buttons and labels in the post-process pass
  for (uint8_t k = 0; k < 16; ++k) SetColour(k, {5, 5, 5});
  terminal.PushPaste("rgbp");
  Pump();
  EXPECT_EQ(Colour(1), (TRgb{5, 5, 5})) << "a pasted r or p restored colours";
  EXPECT_EQ(Colour(2), (TRgb{5, 5, 5}));
  EXPECT_FALSE(dialog->RedBar->GetState(sfFocused)) << "a pasted r focused the red bar";
  Key('p');  // typed, the same letter is the button's shortcut
  // Colour 2 is not the current one, so only the restore of the whole palette can bring it back.
  EXPECT_EQ(Colour(2), palette.StartPalette[2]);
}

}  // namespace
