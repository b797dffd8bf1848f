/*
 * Drives buttons in a headless dialog with scripted keys and mouse events, then checks the
 * commands the dialog logged and the cells the terminal shows. A test sets the focus, pushes its
 * input and only then calls Run, which returns when the dialog ends or the script is used up. The
 * log keeps growing over several runs in one test, so the tests that loop over cases clear it
 * first. Colours are compared through the dialog's palette slots and not as raw attributes.
 */
#include "framework/button.h"

#include "controls_fixture.h"

namespace controls_test {
namespace {

constexpr uint16_t cmApply = 200;
// The low byte is the character, 0x61 for a and 0x41 for A; the typing view decides by it whether
// to take a key.
constexpr uint16_t kbSpace = 0x3920, kbLowerA = 0x1E61, kbUpperA = 0x1E41;

// A dialog at desktop (10, 3), screen (10, 4): a view holding the focus,
// a normal button "~A~pply" and the default button "O~K~".
class ButtonTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    dialog = OpenDialog(TRect(10, 3, 50, 15));
    holder = new IdleView(TRect(2, 2, 12, 3));
    typist = new TypingView(TRect(2, 4, 12, 5));
    apply = new TButton(TRect(2, 8, 14, 10), "~A~pply", cmApply, bfNormal);
    ok = new TButton(TRect(16, 8, 26, 10), "O~K~", cmOK, bfDefault);
    // The casts give the braced list one element type; with four different pointer types it would
    // not compile.
    for (TView* v : {static_cast<TView*>(holder), static_cast<TView*>(typist), static_cast<TView*>(apply),
                     static_cast<TView*>(ok)})
      dialog->Insert(v);
    // Both buttons start without the focus, so a test that needs a focused one has to ask for it.
    holder->Focus();
  }
  // The attribute of a face cell (first column) and the dialog's colour slot.
  uint8_t FaceAttr(TButton* b) const {
    const TPoint p = b->MakeGlobal({0, 0});
    return terminal.Attr(p.x, p.y);
  }
  // The tests below expect slot 10 for a normal face, 11 for the default button, 12 for the
  // focused one, 14 for the shortcut letter and 15 for the shadow.
  uint8_t Slot(int n) const { return dialog->MapColor(static_cast<uint8_t>(n)); }
  // Counts commands only; a broadcast with the same number is not a press here.
  int Presses(uint16_t command) const { return static_cast<int>(dialog->Find(evCommand, command).size()); }

  RecordingDialog* dialog = nullptr;
  IdleView* holder = nullptr;
  TypingView* typist = nullptr;
  TButton* apply = nullptr;
  TButton* ok = nullptr;
};

TEST_F(ButtonTest, EnterPressesTheDefaultButtonWithAQueuedCommandAfterRecordingHistory) {
  terminal.PushKey(kbEnter);
  EXPECT_EQ(Run(dialog), cmOK);

  const int deflt = dialog->IndexOf(evBroadcast, cmDefault);
  const int history = dialog->IndexOf(evBroadcast, cmRecordHistory);
  const int command = dialog->IndexOf(evCommand, cmOK);
  // IndexOf gives -1 for an event that was not logged, so these checks must come before the log is
  // indexed.
  ASSERT_GE(deflt, 0);
  ASSERT_GE(history, 0);
  ASSERT_GE(command, 0);
  EXPECT_LT(deflt, history);
  EXPECT_LT(history, command);
  // The history broadcast is sent from inside the press; the command is a new event of the loop.
  EXPECT_EQ(dialog->log[deflt].depth, 1);
  EXPECT_EQ(dialog->log[history].depth, 2);
  EXPECT_EQ(dialog->log[command].depth, 1);
  // The command carries the button that sent it.
  EXPECT_EQ(dialog->log[command].info, ok);
}

TEST_F(ButtonTest, AFocusedNormalButtonTakesTheDefaultRoleAndGivesItBack) {
  EXPECT_TRUE(ok->amDefault);
  EXPECT_FALSE(apply->amDefault);
  EXPECT_EQ(FaceAttr(ok), Slot(11));

  // No MakeDefault call is needed: taking the focus moves the role, and losing it below gives the
  // role back to the button created with bfDefault.
  apply->Focus();
  EXPECT_TRUE(apply->amDefault);
  EXPECT_FALSE(ok->amDefault);
  EXPECT_EQ(FaceAttr(ok), Slot(10));
  // Focused and default at once shows the focused colour, 12, and not the default's 11.
  EXPECT_EQ(FaceAttr(apply), Slot(12));
  terminal.PushKey(kbEnter);
  Run(dialog);
  EXPECT_EQ(Presses(cmApply), 1);
  EXPECT_EQ(Presses(cmOK), 0);

  holder->Focus();
  EXPECT_FALSE(apply->amDefault);
  EXPECT_TRUE(ok->amDefault);
  EXPECT_EQ(FaceAttr(ok), Slot(11));
  EXPECT_EQ(FaceAttr(apply), Slot(10));
}

TEST_F(ButtonTest, MakeDefaultMovesTheRoleOnRequest) {
  apply->MakeDefault(true);
  EXPECT_FALSE(ok->amDefault);
  // Slot 11 and not 12, since apply has the role here without the focus.
  EXPECT_EQ(FaceAttr(apply), Slot(11));
  terminal.PushKey(kbEnter);
  Run(dialog);
  EXPECT_EQ(Presses(cmApply), 1);

  apply->MakeDefault(false);
  EXPECT_TRUE(ok->amDefault);
  EXPECT_FALSE(apply->amDefault);
  terminal.PushKey(kbEnter);
  EXPECT_EQ(Run(dialog), cmOK);
  // Still the one press from the first Run, as the log was not cleared; the second Enter went to
  // ok.
  EXPECT_EQ(Presses(cmApply), 1);
}

TEST_F(ButtonTest, SpacePressesOnlyTheFocusedButton) {
  // The idle view leaves the key alone, so it is offered to the buttons too, and neither may take
  // it as a shortcut.
  terminal.PushKey(kbSpace);
  Run(dialog);
  EXPECT_EQ(Presses(cmApply), 0);
  EXPECT_EQ(Presses(cmOK), 0);

  apply->Focus();
  terminal.PushKey(kbSpace);
  Run(dialog);
  EXPECT_EQ(Presses(cmApply), 1);
  EXPECT_EQ(Presses(cmOK), 0);
}

TEST_F(ButtonTest, ShortcutLettersPressWithAltAnywhereAndPlainWhenTheFocusedViewLeavesThem) {
  struct Case {
    const char* name;
    uint16_t key;
    bool typistFocused;
    int applyPresses;
  };
  // The typing view clears keys with a character code of a space or above. Alt+A has none and gets
  // past it, while a plain a is used up before a button sees it.
  const Case cases[] = {
      {"Alt+A", kbAltA, false, 1},
      {"Alt+A past a typing view", kbAltA, true, 1},
      {"plain a", kbLowerA, false, 1},
      {"plain A", kbUpperA, false, 1},
      {"plain a taken by a typing view", kbLowerA, true, 0},
      {"Alt+B names no button", kbAltB, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Presses counts over the whole log, so an earlier case would otherwise add to this one.
    dialog->log.clear();
    (c.typistFocused ? static_cast<TView*>(typist) : holder)->Focus();
    terminal.PushKey(c.key);
    Run(dialog);
    EXPECT_EQ(Presses(cmApply), c.applyPresses);
    EXPECT_EQ(Presses(cmOK), 0);
  }
  dialog->log.clear();
  // Kept out of the table because it ends the dialog with cmOK, where the cases above must not
  // send that command.
  terminal.PushKey(kbAltK);
  EXPECT_EQ(Run(dialog), cmOK);
}

TEST_F(ButtonTest, AMousePressActsOnReleaseOverTheFace) {
  const TPoint face = apply->MakeGlobal({1, 0});
  // Five rows below the top of a button two rows high, so well outside it.
  const TPoint away = apply->MakeGlobal({1, 5});
  struct Case {
    const char* name;
    std::vector<std::pair<char, TPoint>> script;  // 'd'own, 'm'ove, 'u'p
    int presses;
  };
  // The button is 12 columns wide: the face takes columns 0..10 of the top row, and column 11 is
  // the shadow that the last case presses.
  const Case cases[] = {
      {"click", {{'d', face}, {'u', face}}, 1},
      {"released away", {{'d', face}, {'m', away}, {'u', away}}, 0},
      {"back before release", {{'d', face}, {'m', away}, {'m', face}, {'u', face}}, 1},
      {"pressed on the shadow", {{'d', apply->MakeGlobal({11, 0})}, {'u', apply->MakeGlobal({11, 0})}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialog->log.clear();
    // Takes the focus away from apply again, so the check at the end shows that this case's own
    // press moved it.
    holder->Focus();
    for (const auto& [kind, p] : c.script) {
      if (kind == 'd') PushDown(p);
      if (kind == 'm') PushMove(p);
      if (kind == 'u') PushUp(p);
    }
    Run(dialog);
    EXPECT_EQ(Presses(cmApply), c.presses);
    // A press on the button focuses it too, and a click acts at once.
    EXPECT_EQ(dialog->current, apply);
  }
}

TEST_F(ButtonTest, HeldDownTheFaceShiftsOverItsShadow) {
  const TPoint origin = apply->MakeGlobal({0, 0});
  const TPoint face = apply->MakeGlobal({1, 0});
  std::vector<uint8_t> firstCell, lastCell;
  // Called whenever the loop waits for input, which gives one sample of the screen between two
  // events. The lambda refers to locals of this test; TearDown removes it before the application
  // is destroyed.
  terminal.OnWait([&](term::HeadlessTerminal&) {
    firstCell.push_back(terminal.Attr(origin.x, origin.y));
    lastCell.push_back(terminal.Char(origin.x + 11, origin.y));
  });
  PushDown(face);
  PushUp(face);
  Run(dialog);
  // Waits: before the press, while held, after the release.
  ASSERT_GE(firstCell.size(), 3u);
  EXPECT_EQ(firstCell[0], Slot(10));
  // The face has moved one column to the right, which leaves the first column in the shadow's
  // colour and covers the shadow glyph in the last one.
  EXPECT_EQ(firstCell[1], Slot(15));
  EXPECT_EQ(lastCell[0], 0xDC);
  EXPECT_NE(lastCell[1], 0xDC);
  EXPECT_EQ(lastCell[2], 0xDC);
}

TEST_F(ButtonTest, TheTitleIsCentredWithItsShortcutMarked) {
  const TPoint p = ok->MakeGlobal({0, 0});
  // "OK" in a face of 9 columns starts at column 3; the shadow follows on the right and below.
  EXPECT_EQ(terminal.Text(p.x, p.y, 10), std::string("   OK    \xDC"));
  // The lower shadow starts one column in, which leaves a blank under the first column of the
  // face.
  EXPECT_EQ(terminal.Text(p.x, p.y + 1, 10), std::string(" ") + std::string(9, '\xDF'));
  EXPECT_EQ(terminal.Attr(p.x + 3, p.y), Slot(11));
  // Column 4 is the K, the letter between the tildes in "O~K~".
  EXPECT_EQ(terminal.Attr(p.x + 4, p.y), Slot(14));
  EXPECT_EQ(terminal.Attr(p.x + 9, p.y), Slot(15));
}

TEST_F(ButtonTest, ABroadcastButtonSendsItsCommandToTheDialogAtOnce) {
  auto* broadcaster = new TButton(TRect(28, 8, 38, 10), "~T~ell", cmApply, bfBroadcast);
  dialog->Insert(broadcaster);
  // The new button must answer Alt+T without the focus, so the focus is set after the insertion.
  holder->Focus();
  terminal.PushKey(kbAltT);
  Run(dialog);
  const auto told = dialog->Find(evBroadcast, cmApply);
  ASSERT_EQ(told.size(), 1u);
  // Depth 2 means it was sent from inside the handling of the key; an ordinary button's command
  // arrives at depth 1 as a new event.
  EXPECT_EQ(told[0].depth, 2);
  EXPECT_EQ(told[0].info, broadcaster);
  EXPECT_EQ(Presses(cmApply), 0);
}

}  // namespace
}  // namespace controls_test
