/*
 * Feeds mouse reports with made-up times into a MouseTracker and compares the events it gives
 * back: presses, releases, drags, wheel steps, double clicks and auto-repeat. Every time is an
 * offset from one fixed start, so nothing waits or reads a real clock. Reports go in through
 * OnReport; Deadline tells when the next repeat is due, and Expire, called with a time, produces
 * it. The tracker remembers held buttons, position and the last press between calls, so the steps
 * inside a test depend on their order.
 */
#include "terminal/mouse_tracker.h"

#include <gtest/gtest.h>

#include <vector>

#include "terminal/key_codes.h"

namespace term {

// Found by gtest through the argument's namespace.
static void PrintTo(const MouseEvent& e, std::ostream* os) {
  // Indexed by the enum value, so the names must stay in the order of the What enumerators.
  static const char* const kWhat[] = {"Down", "Up", "Move", "Auto", "WheelUp", "WheelDown"};
  *os << kWhat[static_cast<int>(e.what)] << " (" << e.x << "," << e.y << ") buttons " << int(e.buttons)
      << (e.doubleClick ? " double" : "") << " shift " << int(e.shiftState);
}

namespace {

using std::chrono::milliseconds;
using What = MouseEvent::What;

// An hour past the epoch, so a default-constructed time_point lies well before the first report.
const Clock::time_point kT0 = Clock::time_point{} + std::chrono::hours(1);

MouseEvent Ev(What what, int x, int y, uint8_t buttons, bool doubleClick = false, uint8_t shift = 0) {
  MouseEvent e;
  e.what = what;
  e.x = x;
  e.y = y;
  e.buttons = buttons;
  e.doubleClick = doubleClick;
  e.shiftState = shift;
  return e;
}

class MouseTrackerTest : public ::testing::Test {
 protected:
  // The vector is new on each call, so the result holds only what this one report caused.
  std::vector<MouseEvent> Report(MouseAction action, int button, int x, int y, milliseconds at, uint8_t shift = 0) {
    MouseReport r;
    r.action = action;
    r.button = button;
    r.x = x;
    r.y = y;
    r.shiftState = shift;
    std::vector<MouseEvent> out;
    tracker.OnReport(r, kT0 + at, out);
    return out;
  }
  std::vector<MouseEvent> ExpireAt(milliseconds at) {
    std::vector<MouseEvent> out;
    tracker.Expire(kT0 + at, out);
    return out;
  }
  // Press and release of `button` at (x, y); returns the Down event.
  MouseEvent Click(int button, int x, int y, milliseconds at) {
    // The check below is EXPECT and not ASSERT because ASSERT returns without a value, which a
    // function returning an event can't do.
    const auto down = Report(MouseAction::Press, button, x, y, at);
    Report(MouseAction::Release, button, x, y, at + milliseconds(50));
    EXPECT_EQ(down.size(), 1u);
    return down.empty() ? MouseEvent{} : down[0];
  }

  // gtest builds a new fixture for each test, so no held button or earlier press leaks from one
  // test into the next.
  MouseTracker tracker;
};

using Events = std::vector<MouseEvent>;

TEST_F(MouseTrackerTest, PressDragRelease) {
  EXPECT_EQ(Report(MouseAction::Press, 0, 9, 4, milliseconds(0)), Events{Ev(What::Down, 9, 4, kMouseLeft)});
  EXPECT_EQ(Report(MouseAction::Move, 0, 11, 4, milliseconds(10)), Events{Ev(What::Move, 11, 4, kMouseLeft)});
  EXPECT_TRUE(Report(MouseAction::Move, 0, 11, 4, milliseconds(20)).empty()) << "same cell, no move";
  EXPECT_EQ(Report(MouseAction::Move, 0, 14, 5, milliseconds(30)), Events{Ev(What::Move, 14, 5, kMouseLeft)});
  // An Up event carries the buttons still held after the release, here none.
  EXPECT_EQ(Report(MouseAction::Release, 0, 14, 5, milliseconds(40)), Events{Ev(What::Up, 14, 5, 0)});
  EXPECT_FALSE(tracker.Deadline().has_value());
}

TEST_F(MouseTrackerTest, ButtonsAndModifiersAreReported) {
  EXPECT_EQ(Report(MouseAction::Press, 2, 1, 1, milliseconds(0), kbAltShift),
            Events{Ev(What::Down, 1, 1, kMouseRight, false, kbAltShift)});
  // Buttons add up while held: right is still down, so this Down reports both. The shift state is
  // that of this report alone.
  EXPECT_EQ(Report(MouseAction::Press, 1, 1, 1, milliseconds(10)),
            Events{Ev(What::Down, 1, 1, kMouseRight | kMouseMiddle)});
  EXPECT_EQ(Report(MouseAction::Release, 2, 1, 1, milliseconds(20)), Events{Ev(What::Up, 1, 1, kMouseMiddle)});
  // An X10 release does not say which button: every held one is up.
  Report(MouseAction::Press, 0, 1, 1, milliseconds(30));
  // Left and middle are held here. The single Up clears both and takes its position from the
  // release, not from the press.
  EXPECT_EQ(Report(MouseAction::Release, -1, 2, 2, milliseconds(40)), Events{Ev(What::Up, 2, 2, 0)});
  EXPECT_TRUE(Report(MouseAction::Release, 0, 2, 2, milliseconds(50)).empty()) << "nothing held";
}

TEST_F(MouseTrackerTest, WheelGivesWheelEventsAndNoAutoRepeat) {
  EXPECT_EQ(Report(MouseAction::WheelUp, -1, 3, 4, milliseconds(0)), Events{Ev(What::WheelUp, 3, 4, 0)});
  EXPECT_EQ(Report(MouseAction::WheelDown, -1, 3, 5, milliseconds(10)), Events{Ev(What::WheelDown, 3, 5, 0)});
  EXPECT_FALSE(tracker.Deadline().has_value());
  EXPECT_TRUE(ExpireAt(milliseconds(1000)).empty());
}

// The gap runs from press to press, not from the release 50 ms after the first one: 500 ms still
// counts, 501 does not.
TEST_F(MouseTrackerTest, DoubleClickNeedsSameButtonSameCellWithinHalfASecond) {
  struct Case {
    const char* what;
    int firstButton;
    milliseconds gap;
    int button, x, y;
    bool doubleClick;
  };
  const Case cases[] = {
      {"quick second press", 0, milliseconds(200), 0, 5, 5, true},
      {"at the limit", 0, milliseconds(500), 0, 5, 5, true},
      {"too late", 0, milliseconds(501), 0, 5, 5, false},
      {"another cell", 0, milliseconds(200), 0, 6, 5, false},
      {"another row", 0, milliseconds(200), 0, 5, 6, false},
      {"another button", 0, milliseconds(200), 2, 5, 5, false},
      {"right button twice", 2, milliseconds(200), 2, 5, 5, true},
  };
  for (const Case& c : cases) {
    // Each case starts again at 0 ms, so a press left over from the previous case must not pair
    // with its first click.
    tracker = MouseTracker{};
    EXPECT_FALSE(Click(c.firstButton, 5, 5, milliseconds(0)).doubleClick) << c.what;
    EXPECT_EQ(Click(c.button, c.x, c.y, c.gap).doubleClick, c.doubleClick) << c.what;
  }
}

// A double click uses up both presses. The press at 300 ms comes only 150 ms after the second, yet
// starts a new pair that the one at 450 ms completes.
TEST_F(MouseTrackerTest, AThirdQuickPressIsNoDoubleClickButAFourthIs) {
  EXPECT_FALSE(Click(0, 5, 5, milliseconds(0)).doubleClick);
  EXPECT_TRUE(Click(0, 5, 5, milliseconds(150)).doubleClick);
  EXPECT_FALSE(Click(0, 5, 5, milliseconds(300)).doubleClick);
  EXPECT_TRUE(Click(0, 5, 5, milliseconds(450)).doubleClick);
}

TEST_F(MouseTrackerTest, AutoRepeatWhileHeld) {
  Report(MouseAction::Press, 0, 2, 3, milliseconds(0));
  ASSERT_TRUE(tracker.Deadline().has_value());
  // The first repeat comes 400 ms after the press, later ones 55 ms apart, hence 455 below.
  EXPECT_EQ(*tracker.Deadline(), kT0 + milliseconds(400));
  EXPECT_TRUE(ExpireAt(milliseconds(399)).empty());
  EXPECT_EQ(ExpireAt(milliseconds(400)), Events{Ev(What::Auto, 2, 3, kMouseLeft)});
  EXPECT_EQ(*tracker.Deadline(), kT0 + milliseconds(455));
  EXPECT_TRUE(ExpireAt(milliseconds(454)).empty());
  EXPECT_EQ(ExpireAt(milliseconds(455)), Events{Ev(What::Auto, 2, 3, kMouseLeft)});
  // At the last position after a drag.
  Report(MouseAction::Move, 0, 7, 8, milliseconds(470));
  // The move at 470 ms changes the position but does not put off the repeat due at 455 + 55 = 510.
  EXPECT_EQ(ExpireAt(milliseconds(510)), Events{Ev(What::Auto, 7, 8, kMouseLeft)});
  // A late call gives one Auto, and the next one an interval after it.
  EXPECT_EQ(ExpireAt(milliseconds(900)).size(), 1u);
  // Counted from the late call, 900 + 55, and not from the missed 565, so a stall causes no burst
  // of repeats.
  EXPECT_EQ(*tracker.Deadline(), kT0 + milliseconds(955));
  Report(MouseAction::Release, 0, 7, 8, milliseconds(920));
  EXPECT_FALSE(tracker.Deadline().has_value());
  EXPECT_TRUE(ExpireAt(milliseconds(2000)).empty());
}

TEST_F(MouseTrackerTest, ANewPressRestartsTheAutoDelay) {
  Report(MouseAction::Press, 0, 1, 1, milliseconds(0));
  Report(MouseAction::Release, 0, 1, 1, milliseconds(100));
  Report(MouseAction::Press, 0, 1, 1, milliseconds(300));
  // A delay still running from the first press would have ended at 400 ms; the second press moves
  // it to 300 + 400 = 700.
  EXPECT_TRUE(ExpireAt(milliseconds(600)).empty());
  EXPECT_EQ(ExpireAt(milliseconds(700)).size(), 1u);
}

}  // namespace
}  // namespace term
