/*
 * Tests the single-line text editor by sending it keys, mouse events and data records, then
 * comparing its text, cursor, selection, scroll position and the characters and colours on screen.
 * Keys go through the dialog to the focused line, while mouse events are scripted on the terminal
 * and played by running the dialog. Position 0 of the text appears in column 1, because column 0
 * and the last column are kept for the scroll arrows. Taking the focus selects the whole text,
 * which is why many tests clear the line before typing.
 */
#include "framework/input_line.h"

#include <cstring>

#include "controls_fixture.h"
#include "framework/validator.h"

namespace controls_test {
namespace {

constexpr int kWidth = 12;  // ten text columns between the arrow cells
constexpr int kMaxLen = 30;

// A dialog at desktop (5, 3) with a view that can hold the focus and an
// input line 12 columns wide at dialog (2, 2); the line has the focus.
class InputLineTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    dialog = OpenDialog(TRect(5, 3, 45, 13));
    holder = new IdleView(TRect(2, 5, 12, 6));
    dialog->Insert(holder);
    line = new TInputLine(TRect(2, 2, 2 + kWidth, 3), kMaxLen);
    dialog->Insert(line);
    line->Focus();
  }
  // A key as the dialog gets it; whether something cleared it.
  bool Key(uint16_t code, uint8_t shift = 0) {
    TEvent e = MakeKey(code);
    e.keyDown.controlKeyState = shift;
    dialog->HandleEvent(e);
    return e.what == evNothing;
  }
  // Goes through unsigned char so that code page 437 letters above 127 become key codes 128..255
  // and not sign-extended values.
  void Type(const std::string& s) {
    for (unsigned char c : s) Key(c);
  }
  void Repeat(uint16_t code, int times, uint8_t shift = 0) {
    for (int i = 0; i < times; ++i) Key(code, shift);
  }
  TPoint Cell(int x) const { return line->MakeGlobal({x, 0}); }
  // Reads the whole width with both arrow cells, so the text itself starts at index 1 of the
  // result.
  std::string Shown() const { return terminal.Text(Cell(0).x, Cell(0).y, kWidth); }
  uint8_t AttrAt(int x) const { return terminal.Attr(Cell(x).x, Cell(x).y); }
  uint8_t Slot(int n) const { return dialog->MapColor(static_cast<uint8_t>(n)); }

  RecordingDialog* dialog = nullptr;
  IdleView* holder = nullptr;
  TInputLine* line = nullptr;
};

TEST_F(InputLineTest, EditingKeysChangeTheTextAtTheCursor) {
  struct Case {
    const char* name;
    std::vector<uint16_t> keys;  // after typing "abcdef"
    const char* text;
    int cursor;
  };
  // In the ctrl+s and ctrl+d case the cursor goes from 6 to 5, 4 and back to 5; the 'X' inserted
  // there gives "abcdeXf" with the cursor at 6.
  const Case cases[] = {
      {"typed", {}, "abcdef", 6},
      {"insert in the middle", {kbLeft, kbLeft, 'X'}, "abcdXef", 5},
      {"home then type", {kbHome, 'X'}, "Xabcdef", 1},
      {"backspace", {kbBack, kbBack}, "abcd", 4},
      {"backspace at the start", {kbHome, kbBack}, "abcdef", 0},
      {"delete under the cursor", {kbHome, kbRight, kbDel}, "acdef", 1},
      {"delete at the end", {kbDel}, "abcdef", 6},
      {"end after home", {kbHome, kbEnd, 'X'}, "abcdefX", 7},
      {"right stops at the end", {kbRight, kbRight, 'X'}, "abcdefX", 7},
      {"ctrl+s and ctrl+d are left and right", {0x1F13, 0x1F13, 0x2004, 'X'}, "abcdeXf", 6},
      {"ctrl+y clears the line", {0x1519}, "", 0},
      {"code page 437 letters are text", {0x0081, 0x00E1}, "abcdef\x81\xE1", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    line->SetText("");
    Type("abcdef");
    // A key that changes nothing, such as Backspace at the start or Right at the end, is still
    // consumed and does not go on to the dialog.
    for (uint16_t k : c.keys) EXPECT_TRUE(Key(k));
    EXPECT_EQ(line->Data(), c.text);
    EXPECT_EQ(line->curPos, c.cursor);
    EXPECT_EQ(Shown().substr(1, std::strlen(c.text)), c.text);
  }
}

// sfCursorIns is set while overwriting and clear while inserting. After "XY" the cursor is at 2,
// so 'Z' and 'W' replace "cd" and 'V' is appended.
TEST_F(InputLineTest, InsToggleOverwriteWithABlockCursor) {
  Type("abcd");
  Key(kbHome);
  EXPECT_FALSE(line->GetState(sfCursorIns));
  Key(kbIns);
  EXPECT_TRUE(line->GetState(sfCursorIns));
  Type("XY");
  EXPECT_EQ(line->Data(), "XYcd");
  Type("ZWV");  // past the end overwriting appends
  EXPECT_EQ(line->Data(), "XYZWV");
  Key(kbIns);
  EXPECT_FALSE(line->GetState(sfCursorIns));
  Key(kbHome);
  Type("-");
  EXPECT_EQ(line->Data(), "-XYZWV");
}

// A full line refuses an inserted character but accepts one that replaces another, since that
// keeps the length at five. SetText cuts its text to the same limit, and the data size is one more
// for the ending zero.
TEST_F(InputLineTest, TheMaximumLengthStopsInsertingButNotOverwriting) {
  auto* small = new TInputLine(TRect(2, 4, 12, 5), 5);
  dialog->Insert(small);
  small->Focus();
  Type("abcdefg");
  EXPECT_EQ(small->Data(), "abcde");
  Key(kbHome);
  Type("Z");
  EXPECT_EQ(small->Data(), "abcde");
  Key(kbIns);
  Type("Z");
  EXPECT_EQ(small->Data(), "Zbcde");
  small->SetText("0123456789");
  EXPECT_EQ(small->Data(), "01234");
  EXPECT_EQ(small->DataSize(), 6);
}

TEST_F(InputLineTest, TakingTheFocusSelectsAllSoTypingReplacesIt) {
  // Without the focus, SetText leaves nothing selected, so the text is drawn in the normal colour,
  // slot 19; selected text uses slot 20.
  holder->Focus();
  line->SetText("hello");
  line->DrawView();
  EXPECT_FALSE(line->HasSelection());
  EXPECT_EQ(AttrAt(1), Slot(19));

  Key(kbTab);  // from the holder to the line
  ASSERT_EQ(dialog->current, line);
  EXPECT_EQ(line->selStart, 0);
  EXPECT_EQ(line->selEnd, 5);
  EXPECT_EQ(line->curPos, 5);
  // The five letters fill columns 1..5. Column 6 checks that the selection colour ends with the
  // text.
  for (int x = 1; x <= 5; ++x) EXPECT_EQ(AttrAt(x), Slot(20)) << x;
  EXPECT_EQ(AttrAt(6), Slot(19));

  Type("w");
  EXPECT_EQ(line->Data(), "w");
  EXPECT_FALSE(line->HasSelection());
  EXPECT_EQ(AttrAt(1), Slot(19));
}

TEST_F(InputLineTest, ShiftWithCursorKeysSelectsAndTypingReplacesTheSelection) {
  struct Case {
    const char* name;
    std::vector<std::pair<uint16_t, bool>> keys;  // after "hello world", cursor at the end
    int selStart, selEnd;
    const char* afterTypingJ;
  };
  // A start and end of 0 mean that nothing is selected. In the anchor case Shift+Left selects
  // position 10, and Shift+Right returns to 11 and empties the selection again. In the last case
  // Shift+Home leaves the cursor at 0, so the plain Right moves it to 1 and the 'J' lands after
  // the 'h'.
  const Case cases[] = {
      {"shift+home", {{kbHome, true}}, 0, 11, "J"},
      {"shift+left twice", {{kbLeft, true}, {kbLeft, true}}, 9, 11, "hello worJ"},
      {"from home, shift+right five",
       {{kbHome, false}, {kbRight, true}, {kbRight, true}, {kbRight, true}, {kbRight, true}, {kbRight, true}},
       0,
       5,
       "J world"},
      {"shift+ctrl+left selects a word", {{kbCtrlLeft, true}}, 6, 11, "hello J"},
      {"back over the anchor", {{kbLeft, true}, {kbRight, true}, {kbRight, false}}, 0, 0, "hello worldJ"},
      {"a plain key drops the selection", {{kbHome, true}, {kbRight, false}}, 0, 0, "hJello world"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    line->SetText("");
    Type("hello world");
    for (const auto& [key, shift] : c.keys) Key(key, shift ? kbLeftShift : 0);
    EXPECT_EQ(line->selStart, c.selStart);
    EXPECT_EQ(line->selEnd, c.selEnd);
    Type("J");
    EXPECT_EQ(line->Data(), c.afterTypingJ);
  }
}

// Selecting all leaves the cursor at the end with the anchor at 0, so Shift+Left gives up the last
// character. Backspace then removes the five selected characters and nothing more.
TEST_F(InputLineTest, ShiftShrinksTheSelectionOfSelectAllFromItsEnd) {
  line->SetText("abcdef");  // selected: the line has the focus
  ASSERT_EQ(line->selEnd, 6);
  Key(kbLeft, kbRightShift);
  EXPECT_EQ(line->selStart, 0);
  EXPECT_EQ(line->selEnd, 5);
  Key(kbBack);
  EXPECT_EQ(line->Data(), "f");
}

TEST_F(InputLineTest, ALongTextScrollsWithArrowsAtTheEdges) {
  const std::string text = "0123456789abcdefghij";  // 20 characters, 10 columns
  Type(text);
  EXPECT_EQ(line->curPos, 20);
  // The cursor's column is behind the last character, in the last text column.
  EXPECT_EQ(line->firstPos, 11);
  EXPECT_EQ(line->cursor.x, 10);
  EXPECT_EQ(Shown(), std::string("\x11") + "bcdefghij" + "  ");
  EXPECT_EQ(AttrAt(0), Slot(21));

  Key(kbHome);
  EXPECT_EQ(line->firstPos, 0);
  EXPECT_EQ(line->cursor.x, 1);
  EXPECT_EQ(Shown(), std::string(" ") + "0123456789" + "\x10");
  EXPECT_EQ(AttrAt(kWidth - 1), Slot(21));

  // The cursor reaches position 12 and the text scrolls just far enough to show it: 12 - 9 = 3.
  // Text is hidden on both sides, so both arrows appear.
  Repeat(kbRight, 12);  // two past the last column
  EXPECT_EQ(line->firstPos, 3);
  EXPECT_EQ(line->cursor.x, 10);
  EXPECT_EQ(Shown(), std::string("\x11") + "3456789abc" + "\x10");

  // Deleting from the end pulls the text back so no column is wasted.
  Key(kbEnd);
  Repeat(kbBack, 15);
  EXPECT_EQ(line->Data(), "01234");
  EXPECT_EQ(line->firstPos, 0);
  EXPECT_EQ(Shown(), std::string(" 01234      "));
}

// Column 3 is position 2 and column 6 is position 5. The character under the release point is not
// part of the selection, so typing replaces "cde" and keeps the 'f'.
TEST_F(InputLineTest, APressPlacesTheCursorAndADragSelects) {
  line->SetText("abcdefgh");
  PushDown(Cell(3));  // on 'c'
  PushMove(Cell(6));  // on 'f'
  PushUp(Cell(6));
  Run(dialog);
  EXPECT_EQ(line->selStart, 2);
  EXPECT_EQ(line->selEnd, 5);
  EXPECT_EQ(line->curPos, 5);
  Type("_");
  EXPECT_EQ(line->Data(), "ab_fgh");
}

// The selection that comes with taking the focus must not survive the click, which puts the cursor
// at position 3, the one shown in column 4.
TEST_F(InputLineTest, AClickFocusesTheLineAndPlacesTheCursorThere) {
  line->SetText("abcdefgh");
  holder->Focus();
  terminal.PushClick(Cell(4).x, Cell(4).y);
  Run(dialog);
  EXPECT_EQ(dialog->current, line);
  EXPECT_FALSE(line->HasSelection());
  EXPECT_EQ(line->curPos, 3);
}

TEST_F(InputLineTest, HoldingAnArrowScrollsTheText) {
  Type("0123456789abcdefghij");
  Key(kbHome);
  ASSERT_EQ(line->firstPos, 0);
  PushDown(Cell(kWidth - 1));
  // The press scrolls by one and each of the two repeat events by one more, which makes 3. The
  // cursor was at 0 and is pulled along to the first visible position.
  PushAuto(Cell(kWidth - 1));
  PushAuto(Cell(kWidth - 1));
  PushUp(Cell(kWidth - 1));
  Run(dialog);
  EXPECT_EQ(line->firstPos, 3);
  EXPECT_EQ(line->curPos, 3) << "the cursor stays in view";
  PushDown(Cell(0));
  PushUp(Cell(0));
  Run(dialog);
  EXPECT_EQ(line->firstPos, 2);
}

// The keys go straight to the line, because the dialog would act on some of them itself and hide
// whether the line left them alone.
TEST_F(InputLineTest, KeysOfTheDialogPassThrough) {
  Type("abc");
  for (uint16_t k : {kbEnter, kbEsc, kbDown, kbUp, kbPgDn, kbAltX, kbF2}) {
    TEvent e = MakeKey(k);
    line->HandleEvent(e);
    EXPECT_EQ(e.what, evKeyDown) << std::hex << k;
  }
  EXPECT_EQ(line->Data(), "abc");
}

TEST_F(InputLineTest, TheValidatorSeesEveryEditAndMayChangeOrRefuseIt) {
  // This picture accepts any text and turns its letters into capitals, so a typed character may be
  // stored as a different one.
  line->SetValidator(new TPXPictureValidator("*!", false));
  Type("c:\\work");
  EXPECT_EQ(line->Data(), "C:\\WORK");
  Key(kbHome);
  Key(kbRight);
  Type("x");
  EXPECT_EQ(line->Data(), "CX:\\WORK");
  EXPECT_EQ(line->curPos, 2);

  line->SetText("");
  line->SetValidator(new TPXPictureValidator("###", false));
  // The 'a' is refused and the cursor stays at 1, so the '2' follows the '1' directly. Of "34"
  // only the '3' fits, as the picture takes three digits.
  Type("1a2");
  EXPECT_EQ(line->Data(), "12");
  EXPECT_EQ(line->curPos, 2);
  Type("34");
  EXPECT_EQ(line->Data(), "123");
}

// The picture would make the letters capitals if they were typed; text set by the program is
// stored as it is.
TEST_F(InputLineTest, SetTextBypassesTheValidator) {
  line->SetValidator(new TPXPictureValidator("*!", false));
  line->SetText("lower");
  EXPECT_EQ(line->Data(), "lower");
}

TEST_F(InputLineTest, TheDataRecordIsAZeroEndedBufferOfMaxLenPlusOne) {
  EXPECT_EQ(line->DataSize(), kMaxLen + 1);
  line->SetText("palette");
  // Filled with 'x' so that the comparison succeeds only if GetData writes the ending zero itself.
  std::vector<char> rec(line->DataSize(), 'x');
  line->GetData(rec.data());
  EXPECT_STREQ(rec.data(), "palette");

  std::vector<char> in(line->DataSize(), 'q');  // no zero inside: only maxLen are read
  line->SetData(in.data());
  EXPECT_EQ(line->Data(), std::string(kMaxLen, 'q'));
  // This buffer is shorter than DataSize, so SetData must stop reading at the zero.
  const char shortText[] = "c:\\pal";
  line->SetData(shortText);
  EXPECT_EQ(line->Data(), "c:\\pal");
  EXPECT_EQ(line->selEnd, 6) << "the focused line selects what it was given";
}

// cmOK checks the text against the picture, while cmCancel passes whatever the line holds. cmValid
// lets the incomplete "12" pass and refuses only when the picture itself is malformed, as with the
// unclosed brace at the end.
TEST_F(InputLineTest, ValidAsksTheValidatorAndShowsWhyItRefuses) {
  EXPECT_TRUE(line->Valid(cmOK));
  line->SetValidator(new TPXPictureValidator("###", false));
  line->SetText("12");
  // Takes the focus away first, so that its return to the line shows up as an effect of the
  // refusal.
  holder->Focus();

  std::string message;
  // Set up before Valid is called, because Valid does not return until the message is closed. The
  // hook keeps the row with the message text while it is on screen.
  terminal.OnWait([&](term::HeadlessTerminal&) {
    for (int y = 0; y < 25; ++y)
      if (terminal.Text(y).find("picture") != std::string::npos) message = terminal.Text(y);
  });
  terminal.PushKey(kbEnter);  // closes the message
  EXPECT_FALSE(line->Valid(cmOK));
  app->InputClosed = false;
  EXPECT_NE(message.find("does not fit the picture"), std::string::npos);
  EXPECT_EQ(dialog->current, line) << "the refused line takes the focus";

  EXPECT_TRUE(line->Valid(cmCancel));
  EXPECT_TRUE(line->Valid(cmValid));
  line->SetText("123");
  EXPECT_TRUE(line->Valid(cmOK));

  line->SetValidator(new TPXPictureValidator("{#", false));
  EXPECT_FALSE(line->Valid(cmValid));
}

TEST_F(InputLineTest, WithValidateOnTheLineCannotBeLeftWhileTheValidatorRefuses) {
  // With this option the check happens when the focus is about to leave, without any command.
  // Focus on the other view then gives false and the current view stays the same.
  line->options |= ofValidate;
  line->SetValidator(new TPXPictureValidator("###", false));
  line->SetText("12");
  terminal.PushKey(kbEnter);  // closes the message
  EXPECT_FALSE(holder->Focus());
  app->InputClosed = false;
  EXPECT_EQ(dialog->current, line);
  line->SetText("123");
  EXPECT_TRUE(holder->Focus());
  EXPECT_EQ(dialog->current, holder);
}

TEST_F(InputLineTest, TheCursorIsShownAtTheInsertionPoint) {
  Type("abc");
  // Moves the cursor from position 3 to 2, which is column 3 of the line because the text starts
  // in column 1.
  Key(kbLeft);
  EXPECT_TRUE(line->GetState(sfCursorVis));
  Run(dialog);  // waits once with the script empty, showing the cursor
  EXPECT_TRUE(terminal.CursorVisible());
  EXPECT_EQ(terminal.CursorX(), Cell(3).x);
  EXPECT_EQ(terminal.CursorY(), Cell(3).y);
}

}  // namespace
}  // namespace controls_test
