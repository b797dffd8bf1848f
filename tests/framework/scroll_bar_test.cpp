/*
 * Checks how a scroll bar draws its value, tells its owner about changes, and answers keys, mouse
 * and wheel. The fixture puts the bar in a recording dialog next to an idle view that holds the
 * focus, and stores each change broadcast in notices together with the value at that moment. Tests
 * either call the setters, hand key events to the dialog, or queue mouse input and let Run(dialog)
 * work through it. Many of them clear notices after setting a start value, because that call can
 * broadcast too.
 */
#include "framework/scroll_bar.h"

#include "controls_fixture.h"

namespace controls_test {
namespace {

// Two arrows plus 64 track cells, so each value of 0..63 has a cell of its own and value v sits at
// column v + 1.
constexpr int kWidth = 66;

// A 66-column bar, range 0..63, at dialog (2, 2) of a dialog at desktop
// (2, 2): the bar's column 0 is screen column 4 on screen row 5. Its
// options are the editor's: selectable, first click, post-process.
class ScrollBarTest : public ControlsTest {
 protected:
  // The order matters: SetParams runs before onEvent is installed, so the initial value leaves no
  // entry in notices, and the focus goes to holder after both views are inserted, so tests start
  // with the bar unfocused.
  void SetUp() override {
    ControlsTest::SetUp();
    dialog = OpenDialog(TRect(2, 2, 74, 12));
    holder = new IdleView(TRect(2, 5, 12, 6));
    dialog->Insert(holder);
    bar = new TScrollBar(TRect(2, 2, 2 + kWidth, 3));
    // Value 10, range 0..63, page step 8, arrow step 1. The expected numbers in the tests below
    // follow from these.
    bar->SetParams(10, 0, 63, 8, 1);
    bar->options |= ofSelectable | ofFirstClick | ofPostProcess;
    dialog->Insert(bar);
    holder->Focus();
    dialog->onEvent = [this](const TEvent& e) {
      if (e.what == evBroadcast && e.message.command == cmScrollBarChanged)
        notices.push_back({e.message.infoPtr, bar->value, insideSetter});
    };
  }
  // Turns a bar cell into screen coordinates. Columns and rows outside the bar are allowed, which
  // the release margin test relies on.
  TPoint Cell(int column, int row = 0) const { return bar->MakeGlobal({column, row}); }
  // The column of the drawn indicator, or -1.
  int DrawnIndicator() const {
    // Reads the screen instead of asking the bar, so it also catches a value that changed without
    // a redraw, or an indicator drawn away from its value during a drag.
    const TPoint p = Cell(0);
    for (int x = 0; x < kWidth; ++x)
      if (terminal.Char(p.x + x, p.y) == 0xFE) return x;
    return -1;
  }
  struct Notice {
    void* info;
    int value;
    // True when the broadcast arrived while the test was still inside a setter call, which shows
    // that it is sent synchronously and not queued.
    bool nested;
  };
  RecordingDialog* dialog = nullptr;
  IdleView* holder = nullptr;
  TScrollBar* bar = nullptr;
  std::vector<Notice> notices;
  bool insideSetter = false;
};

TEST_F(ScrollBarTest, ValueVIsDrawnAtColumnVPlusOne) {
  struct Case {
    int value, column;
  };
  for (const Case c : {Case{0, 1}, Case{42, 43}, Case{63, 64}}) {
    SCOPED_TRACE(c.value);
    bar->SetValue(c.value);
    EXPECT_EQ(bar->GetPos(), c.column);
    EXPECT_EQ(DrawnIndicator(), c.column);
    const TPoint p = Cell(0);
    EXPECT_EQ(terminal.Char(p.x, p.y), 0x11);
    EXPECT_EQ(terminal.Char(p.x + kWidth - 1, p.y), 0x10);
    // At value 0 the indicator covers column 1, so the plain track is looked up at column 2 in
    // that case.
    const int track = c.column == 1 ? 2 : 1;
    EXPECT_EQ(terminal.Char(p.x + track, p.y), 0xB1);
    EXPECT_EQ(terminal.Attr(p.x + track, p.y), dialog->MapColor(4));
    EXPECT_EQ(terminal.Attr(p.x, p.y), dialog->MapColor(5));
    EXPECT_EQ(terminal.Attr(p.x + c.column, p.y), dialog->MapColor(5));
  }
}

TEST_F(ScrollBarTest, AVerticalBarHasUpAndDownArrows) {
  // One column wide and eight rows high, which makes it vertical. The arrows take rows 0 and 7,
  // leaving rows 1..6 for the six values 0..5, so value 5 is drawn on row 6.
  auto* vbar = new TScrollBar(TRect(70, 1, 71, 9));
  dialog->Insert(vbar);
  vbar->SetParams(5, 0, 5, 1, 1);
  const TPoint p = vbar->MakeGlobal({0, 0});
  EXPECT_FALSE(vbar->horizontal);
  EXPECT_EQ(terminal.Char(p.x, p.y), 0x1E);
  EXPECT_EQ(terminal.Char(p.x, p.y + 7), 0x1F);
  EXPECT_EQ(terminal.Char(p.x, p.y + 6), 0xFE);
  EXPECT_EQ(terminal.Char(p.x, p.y + 1), 0xB1);
}

TEST_F(ScrollBarTest, EachValueChangeNotifiesTheOwnerOnceBeforeTheSetterReturns) {
  insideSetter = true;
  bar->SetValue(20);
  insideSetter = false;
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].info, bar);
  EXPECT_EQ(notices[0].value, 20);
  EXPECT_TRUE(notices[0].nested);
  EXPECT_EQ(DrawnIndicator(), 21);

  // Setting the value it already has is no change and must stay silent.
  bar->SetValue(20);
  EXPECT_EQ(notices.size(), 1u);

  insideSetter = true;
  bar->SetValue(100);  // clamped
  insideSetter = false;
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[1].value, 63);
  EXPECT_TRUE(notices[1].nested);
  // 70 is clamped to 63, which is already the value, so the comparison has to be made after
  // clamping for this to send nothing.
  bar->SetValue(70);
  EXPECT_EQ(notices.size(), 2u);
  EXPECT_EQ(bar->value, 63);
}

TEST_F(ScrollBarTest, ARangeChangeRedrawsAndNotifiesOnlyWhenTheValueMoves) {
  // Over the doubled range value 10 lies at 10 * 63 / 126 = 5 track cells, plus one for the arrow:
  // column 6 instead of 11.
  bar->SetRange(0, 126);  // value stays 10, indicator moves
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(DrawnIndicator(), 6);
  // The new maximum is below the current 10, so the value is pulled down to 5 and the owner is
  // told once.
  bar->SetRange(0, 5);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(bar->value, 5);
  bar->SetStep(3, 2);
  EXPECT_EQ(notices.size(), 1u);
  EXPECT_EQ(bar->pgStep, 3);
  EXPECT_EQ(bar->arStep, 2);
}

TEST_F(ScrollBarTest, KeysStepTheValueWhetherFocusedOrInThePostProcessPass) {
  struct Case {
    const char* name;
    int start;
    uint16_t key;
    int expected;
  };
  const Case cases[] = {
      {"Left", 10, kbLeft, 9},
      {"Right", 10, kbRight, 11},
      {"Right at the end", 63, kbRight, 63},
      {"Left at the start", 0, kbLeft, 0},
      {"Ctrl+Right", 10, kbCtrlRight, 18},
      {"Ctrl+Left", 10, kbCtrlLeft, 2},
      {"Ctrl+Right near the end", 60, kbCtrlRight, 63},
      {"Home", 10, kbHome, 0},
      {"End", 10, kbEnd, 63},
  };
  // With false the focus is on holder and the bar gets the key only through ofPostProcess; with
  // true it is the focused view. Both ways must give the same results.
  for (bool focused : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (focused ? " focused" : " post-process"));
      (focused ? static_cast<TView*>(bar) : holder)->Focus();
      // This may broadcast by itself, depending on the value left by the previous case, so notices
      // is cleared only afterwards.
      bar->SetValue(c.start);
      notices.clear();
      TEvent key = MakeKey(c.key);
      dialog->HandleEvent(key);
      // The key is used up even at the end of the range, where the value cannot move and no notice
      // is sent.
      EXPECT_EQ(key.what, evNothing);
      EXPECT_EQ(bar->value, c.expected);
      EXPECT_EQ(notices.size(), c.start == c.expected ? 0u : 1u);
    }
  }
  // Up and Down mean nothing to a horizontal bar.
  bar->SetValue(10);
  TEvent up = MakeKey(kbUp);
  dialog->HandleEvent(up);
  // The event must come back unconsumed, so that another view could still use the key.
  EXPECT_EQ(up.what, evKeyDown);
  EXPECT_EQ(bar->value, 10);
}

TEST_F(ScrollBarTest, AVerticalBarAnswersItsOwnKeys) {
  auto* vbar = new TScrollBar(TRect(70, 1, 71, 9));
  dialog->Insert(vbar);
  vbar->SetParams(10, 0, 20, 4, 1);
  struct Case {
    uint16_t key;
    int expected;
  };
  for (const Case c : {Case{kbUp, 9}, Case{kbDown, 11}, Case{kbPgUp, 6}, Case{kbPgDn, 14}, Case{kbCtrlPgUp, 0},
                       Case{kbCtrlPgDn, 20}, Case{kbLeft, 10}}) {
    SCOPED_TRACE(c.key);
    vbar->SetValue(10);
    TEvent key = MakeKey(c.key);
    // Sent directly to vbar, because through the dialog the fixture's horizontal bar could answer
    // kbLeft and hide whether vbar ignored it.
    vbar->HandleEvent(key);
    EXPECT_EQ(vbar->value, c.expected);
  }
}

TEST_F(ScrollBarTest, AClickOnThePageAreaMovesByExactlyOnePageStep) {
  struct Case {
    const char* name;
    int column, expected;
  };
  // From value 10 a click on the track gives 10 + 8 = 18 or 10 - 8 = 2, however far away it is;
  // column 40 does not jump to value 39. The arrows move by 1.
  const Case cases[] = {
      {"right of the indicator", 40, 18},
      {"left of the indicator", 5, 2},
      {"right arrow", kWidth - 1, 11},
      {"left arrow", 0, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes the focus off the bar again, so that each click has to both focus the bar and move it.
    holder->Focus();
    bar->SetValue(10);
    notices.clear();
    dialog->log.clear();
    terminal.PushClick(Cell(c.column).x, Cell(c.column).y);
    Run(dialog);
    EXPECT_EQ(bar->value, c.expected);
    EXPECT_EQ(notices.size(), 1u);
    // The focusing click acted, and the owner heard of the click before the change.
    EXPECT_EQ(dialog->current, bar);
    const int clicked = dialog->IndexOf(evBroadcast, cmScrollBarClicked);
    const int changed = dialog->IndexOf(evBroadcast, cmScrollBarChanged);
    // Checked first because a missing broadcast, with a negative index, would pass the comparison
    // below.
    ASSERT_GE(clicked, 0);
    EXPECT_LT(clicked, changed);
  }
}

TEST_F(ScrollBarTest, AHeldArrowRepeatsOnAutoEventsWhileThePointerStaysOnIt) {
  const TPoint arrow = Cell(kWidth - 1);
  const TPoint track = Cell(50);
  PushDown(arrow);
  PushAuto(arrow);
  PushAuto(arrow);
  PushMove(track);
  PushAuto(track);  // off the arrow: no step
  PushMove(arrow);
  PushAuto(arrow);
  PushUp(arrow);
  Run(dialog);
  // Four steps from 10: the press, two auto events on the arrow, and one more after the pointer
  // came back.
  EXPECT_EQ(bar->value, 14);
  ASSERT_EQ(notices.size(), 4u);
  for (std::size_t i = 0; i < notices.size(); ++i) EXPECT_EQ(notices[i].value, 11 + static_cast<int>(i));
}

TEST_F(ScrollBarTest, AHeldPageAreaStopsOnceTheIndicatorReachesThePointer) {
  const TPoint target = Cell(20);                // the cell of value 19
  PushDown(target);                              // 18
  for (int i = 0; i < 4; ++i) PushAuto(target);  // 26, then the pointer is left of the indicator
  PushUp(target);
  Run(dialog);
  // At 18 the indicator is on column 19, still left of the pointer at column 20, so one more full
  // page is taken to 26. That puts it on column 27, past the pointer, and the other auto events do
  // nothing. The last step is not shortened to land on the pointer.
  EXPECT_EQ(bar->value, 26);
  EXPECT_EQ(notices.size(), 2u);
}

TEST_F(ScrollBarTest, DraggingTheIndicatorSetsTheValueOnceAtTheRelease) {
  struct Snapshot {
    int value, drawn;
    std::size_t notices;
  };
  std::vector<Snapshot> seen;
  // Takes a snapshot at each wait, so that the states in the middle of the drag can be checked
  // after Run() has finished.
  terminal.OnWait([&](term::HeadlessTerminal&) { seen.push_back({bar->value, DrawnIndicator(), notices.size()}); });
  PushDown(Cell(11));  // the indicator of value 10
  PushMove(Cell(41));
  PushMove(Cell(51));
  PushUp(Cell(41));
  Run(dialog);
  // Waits: before the press, before each move, before the release, after it.
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[1].drawn, 11);
  EXPECT_EQ(seen[2].drawn, 41);
  EXPECT_EQ(seen[3].drawn, 51);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(seen[i].value, 10) << i;
    EXPECT_EQ(seen[i].notices, 0u) << i;
  }
  // The release at column 41 decides, not the furthest point of the drag at column 51: 41 - 1 =
  // 40.
  EXPECT_EQ(bar->value, 40);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].value, 40);
  EXPECT_EQ(DrawnIndicator(), 41);
}

TEST_F(ScrollBarTest, AReleaseCountsOnlyWithinTheOneCellMarginAroundTheBar) {
  struct Case {
    const char* name;
    int column, row, expected;
  };
  // An expected value of 10 means the drag was dropped. Within the margin a column beyond the
  // arrows is clamped to the range, so column 66 gives 63 and column -1 gives 0.
  const Case cases[] = {
      {"on the bar", 41, 0, 40},
      {"one row below", 41, 1, 40},
      {"one row above", 41, -1, 40},
      {"two rows below", 41, 2, 10},
      {"two rows above", 41, -2, 10},
      {"one column past the right arrow", kWidth, 0, 63},
      {"one column before the left arrow", -1, 0, 0},
      {"two columns past the right arrow", kWidth + 1, 0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bar->SetValue(10);
    notices.clear();
    PushDown(Cell(11));
    PushMove(Cell(c.column, c.row));
    PushUp(Cell(c.column, c.row));
    Run(dialog);
    EXPECT_EQ(bar->value, c.expected);
    EXPECT_EQ(notices.size(), c.expected == 10 ? 0u : 1u);
    // After a dropped drag the indicator must jump back to column 11, where value 10 belongs.
    EXPECT_EQ(DrawnIndicator(), c.expected + 1);
  }
}

TEST_F(ScrollBarTest, TheWheelMovesByThreeArrowSteps) {
  terminal.PushMouse(term::MouseEvent::What::WheelDown, Cell(30).x, Cell(30).y);
  terminal.PushMouse(term::MouseEvent::What::WheelDown, Cell(30).x, Cell(30).y);
  terminal.PushMouse(term::MouseEvent::What::WheelUp, Cell(30).x, Cell(30).y);
  Run(dialog);
  // 10 goes to 13, to 16 and back to 13. Each turn of the wheel is a single change of three, so
  // there are three notices and not nine.
  EXPECT_EQ(bar->value, 13);
  EXPECT_EQ(notices.size(), 3u);
}

}  // namespace
}  // namespace controls_test
