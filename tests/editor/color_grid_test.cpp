/*
 * Drives the dialog's colour grid with scripted mouse and key events and checks the result in the
 * palette, the dialog's views and the characters drawn on the headless terminal. A press or a
 * cursor key moves the mark and the current colour together, and the name label, bars and bar
 * labels follow. Selecting only reads colours, so several tests end by checking that the log of
 * register writes is empty. The tests start with colour 1 current.
 */
#include <gtest/gtest.h>

#include "support/editor_fixture.h"

namespace {

using testing_support::EditorFixture;

class ColorGridTest : public EditorFixture {
 protected:
  // A cell of the grid in dialog coordinates: the grid starts at 5, 3.
  void ClickGrid(int x, int y) { Click(5 + x, 3 + y); }
  // Sets the mark, the current colour and the picture directly, so a test can start from colour k
  // without sending an event.
  void Select(uint8_t k) {
    dialog->ColorGrid->Selected = k;
    dialog->SelectColor(k);
    dialog->ColorGrid->DrawView();
  }
  void ExpectCurrent(uint8_t k) {
    EXPECT_EQ(palette.CurrentColor, k);
    EXPECT_EQ(dialog->ColorGrid->Selected, k);
    // One blank follows the number here, as in "#1 Blue"; the text at construction has two, so
    // this check fits only after a selection.
    std::string label = "#";
    label += std::to_string(k);
    label += ' ';
    label += ColorNames[k];
    EXPECT_EQ(dialog->ColorNameLabel->text, label);
    const TRgb c = Colour(k);
    EXPECT_EQ(dialog->RedBar->value, c.red);
    EXPECT_EQ(dialog->GreenBar->value, c.green);
    EXPECT_EQ(dialog->BlueBar->value, c.blue);
  }
};

TEST_F(ColorGridTest, AClickSelectsTheCellUnderThePointer) {
  // Cells are three columns wide, one row high and four to a row: x 7, y 1 is column 2 of row 1,
  // so 1 * 4 + 2 = 6.
  ClickGrid(7, 1);
  ExpectCurrent(6);
  EXPECT_EQ(dialog->RedLabel->text, "Red   = 42");
  EXPECT_EQ(dialog->GreenLabel->text, "Green  = 21");
  ClickGrid(11, 3);
  ExpectCurrent(15);
  EXPECT_TRUE(writes.empty()) << "selecting wrote a colour register";
}

TEST_F(ColorGridTest, DragOutAndReleaseOutsideGoesBackToTheColourBeforeThePress) {
  const TPoint in = Screen(5 + 4, 3 + 1), out = Screen(40, 12);
  int seenDuring = -1;
  // One Pump handles the whole drag, so the colour between press and release can only be seen from
  // the wait callback.
  terminal.OnWait([&](term::HeadlessTerminal&) {
    if (seenDuring < 0 && palette.CurrentColor == 5) seenDuring = 5;
  });
  terminal.PushMouse(term::MouseEvent::What::Down, in.x, in.y);
  terminal.PushMouse(term::MouseEvent::What::Move, out.x, out.y);
  terminal.PushMouse(term::MouseEvent::What::Up, out.x, out.y);
  Pump();
  EXPECT_EQ(seenDuring, 5);
  ExpectCurrent(1);
  EXPECT_EQ(DialogText(24, 1, 7), " #1 Blu");
  // The middle of cell 1's three columns, where the mark (176, a light shade) replaces the full
  // block 219.
  const TPoint cell1 = Screen(5 + 3 + 1, 3);
  EXPECT_EQ(terminal.Char(cell1.x, cell1.y), 176);
  EXPECT_TRUE(writes.empty());
}

TEST_F(ColorGridTest, DragToAnotherCellSelectsItAtTheRelease) {
  // Cells 0, 11 and 15: the drag passes over 11, and only the cell under the release counts.
  const TPoint a = Screen(5, 3), b = Screen(5 + 9, 3 + 2), c = Screen(5 + 10, 3 + 3);
  terminal.PushMouse(term::MouseEvent::What::Down, a.x, a.y);
  terminal.PushMouse(term::MouseEvent::What::Move, b.x, b.y);
  terminal.PushMouse(term::MouseEvent::What::Move, c.x, c.y);
  terminal.PushMouse(term::MouseEvent::What::Up, c.x, c.y);
  Pump();
  ExpectCurrent(15);
}

TEST_F(ColorGridTest, ArrowsWrapAsTheTableSays) {
  // Up and Down run on into the neighbouring column: 13 is the foot of column 1, so Down goes to
  // 2, the head of column 2. Ctrl+E, X, S and D act as up, down, left and right.
  const struct {
    uint8_t from;
    uint16_t key;
    uint8_t to;
  } cases[] = {{13, kbDown, 2}, {2, kbUp, 13},   {0, kbUp, 15},   {15, kbDown, 0}, {0, kbLeft, 15}, {15, kbRight, 0},
               {3, kbRight, 4}, {5, kbUp, 1},    {6, kbDown, 10}, {12, kbDown, 1}, {1, kbUp, 12},   {8, kbLeft, 7},
               {4, kbCtrlE, 0}, {4, kbCtrlX, 8}, {4, kbCtrlS, 3}, {4, kbCtrlD, 5}};
  for (const auto& c : cases) {
    Select(c.from);
    Key(c.key);
    EXPECT_EQ(palette.CurrentColor, c.to) << int(c.from) << " key " << std::hex << c.key;
    EXPECT_EQ(dialog->ColorGrid->Selected, c.to);
  }
  EXPECT_TRUE(writes.empty());
}

TEST_F(ColorGridTest, OtherKeysAreLeftToTheOtherViews) {
  Select(9);
  Key(kbHome);  // the blue bar takes it in the post-process pass
  EXPECT_EQ(palette.CurrentColor, 9);
  EXPECT_EQ(dialog->BlueBar->value, 0);
  Key(kbTab);
  EXPECT_EQ(palette.CurrentColor, 9);
  EXPECT_FALSE(dialog->ColorGrid->GetState(sfSelected));
}

TEST_F(ColorGridTest, TheMarkShowsOnEveryCellIncludingBlack) {
  Select(0);
  const TPoint c0 = Screen(5, 3);
  EXPECT_EQ(terminal.Char(c0.x, c0.y), 219);
  EXPECT_EQ(terminal.Char(c0.x + 1, c0.y), 176);
  // A mark in black on black could not be seen, so colour 0 gets its own attribute, while colour 5
  // below keeps 0x05.
  EXPECT_EQ(terminal.Attr(c0.x + 1, c0.y), 0x74);
  EXPECT_EQ(terminal.Char(c0.x + 2, c0.y), 219);
  EXPECT_EQ(terminal.Attr(c0.x, c0.y), 0x00);
  const TPoint sample = Screen(24, 3);
  EXPECT_EQ(terminal.Attr(sample.x + 20, sample.y + 1), 0x00) << "the sample of colour 0 is black on black";
  Select(5);
  const TPoint c5 = Screen(5 + 3, 4);
  EXPECT_EQ(terminal.Char(c5.x + 1, c5.y), 176);
  EXPECT_EQ(terminal.Attr(c5.x + 1, c5.y), 0x05);
  EXPECT_EQ(terminal.Char(c0.x + 1, c0.y), 219) << "the old mark stayed";
  // The sample shows colour 5 in raw attributes.
  const TPoint s = Screen(24, 3);
  EXPECT_EQ(terminal.Char(s.x, s.y), 219);
  EXPECT_EQ(terminal.Attr(s.x + 44, s.y + 2), 0x05);
}

}  // namespace
