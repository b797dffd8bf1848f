// Groups: the three phases, broadcasts, focus order, the modal loop and
// the event queue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/button.h"
#include "framework/dialog.h"
#include "framework/headless_app.h"

namespace {

using headless_app::HeadlessApp;

// Records the events it sees under a name; clears them when told to.
class Recorder : public TView {
 public:
  // Adds evBroadcast to the event mask, since the broadcast test relies on these views being
  // offered broadcasts. The log is held by reference and shared, so the order of its entries is
  // the order in which the recorders were called.
  Recorder(const TRect& r, std::string name, std::vector<std::string>& log, uint16_t extraOptions = 0)
      : TView(r), name_(std::move(name)), log_(log) {
    options |= extraOptions;
    eventMask |= evBroadcast;
  }
  // The base class goes first and may clear the event, as with a click that only selects the view;
  // such an event is not logged. Broadcasts other than 900 are dropped so that the framework's own
  // ones do not mix into the expected order.
  void HandleEvent(TEvent& event) override {
    TView::HandleEvent(event);
    if (event.what == evNothing) return;
    if (event.what == evBroadcast && event.message.command != 900) return;
    log_.push_back(name_);
    if (clears) ClearEvent(event);
  }
  bool clears = false;

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

class GroupTest : public ::testing::Test {
 protected:
  HeadlessApp h;
  std::vector<std::string> log;
};

// Each inserted view goes in front of the earlier ones, so postC is frontmost and the post-process
// views answer in the reverse of their insertion order.
TEST_F(GroupTest, KeysGoPreProcessThenFocusedThenPostProcessFrontToBack) {
  auto* d = new TDialog(TRect(0, 0, 40, 12), "Phases");
  auto* pre = new Recorder(TRect(1, 1, 2, 2), "pre", log, ofPreProcess);
  auto* a = new Recorder(TRect(2, 1, 3, 2), "postA", log, ofPostProcess);
  auto* focused = new Recorder(TRect(3, 1, 4, 2), "focused", log, ofSelectable);
  auto* b = new Recorder(TRect(4, 1, 5, 2), "postB", log, ofPostProcess);
  auto* c = new Recorder(TRect(5, 1, 6, 2), "postC", log, ofPostProcess);
  for (TView* v : std::initializer_list<TView*>{pre, a, focused, b, c}) d->Insert(v);
  TEvent e;
  e.what = evKeyDown;
  e.keyDown.keyCode = 'z';
  d->HandleEvent(e);
  EXPECT_EQ(log, (std::vector<std::string>{"pre", "focused", "postC", "postB", "postA"}));

  log.clear();
  b->clears = true;
  // Only the event type is set again; the key code is still 'z' from the first pass. postB now
  // clears the event, so postA, the last in line, is not reached.
  e.what = evKeyDown;
  d->HandleEvent(e);
  EXPECT_EQ(log, (std::vector<std::string>{"pre", "focused", "postC", "postB"})) << "stops once cleared";
  // The dialog was never inserted into the desktop, so the test has to delete it.
  delete d;
}

TEST_F(GroupTest, BroadcastsVisitEverySubviewFrontToBack) {
  auto* d = new TDialog(TRect(0, 0, 40, 12), "Broadcast");
  d->Insert(new Recorder(TRect(1, 1, 2, 2), "first", log));
  d->Insert(new Recorder(TRect(2, 1, 3, 2), "second", log));
  d->Insert(new Recorder(TRect(3, 1, 4, 2), "third", log));
  Message(d, evBroadcast, 900, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"third", "second", "first"}));
  delete d;
}

TEST_F(GroupTest, TabAndShiftTabWalkSelectableViewsInInsertionOrderAndWrap) {
  auto* d = new TDialog(TRect(0, 0, 40, 12), "Tabs");
  auto* one = new Recorder(TRect(1, 1, 2, 2), "1", log, ofSelectable);
  auto* skipped = new Recorder(TRect(2, 1, 3, 2), "x", log);  // not selectable
  auto* two = new Recorder(TRect(3, 1, 4, 2), "2", log, ofSelectable);
  auto* disabled = new Recorder(TRect(4, 1, 5, 2), "d", log, ofSelectable);
  auto* three = new Recorder(TRect(5, 1, 6, 2), "3", log, ofSelectable);
  for (TView* v : std::initializer_list<TView*>{one, skipped, two, disabled, three}) d->Insert(v);
  // A disabled view keeps its ofSelectable option, yet Tab has to pass over it on the way from two
  // to three.
  disabled->SetState(sfDisabled, true);
  h.app->deskTop->Insert(d);
  ASSERT_EQ(d->current, three) << "the last selectable view inserted is current";
  // Starting from three, the first Tab already wraps to one, and the fourth wraps again. The walk
  // ends on one, so Shift+Tab then has to go back round to three.
  const std::vector<TView*> forwards = {one, two, three, one};
  for (TView* expected : forwards) {
    h.terminal.PushKey(kbTab);
    h.RunScript();
    EXPECT_EQ(d->current, expected);
    EXPECT_TRUE(expected->GetState(sfFocused));
  }
  h.terminal.PushKey(kbShiftTab, kbLeftShift);
  h.RunScript();
  EXPECT_EQ(d->current, three) << "Shift+Tab wraps backwards";
}

// A dialog that refuses to close a given number of times.
class StubbornDialog : public TDialog {
 public:
  StubbornDialog() : TDialog(TRect(0, 0, 30, 8), "Stubborn") {
    Insert(new TButton(TRect(10, 4, 20, 6), "O~K~", cmOK, bfDefault));
  }
  // Counts each question but spends a refusal only on cmOK. With two refusals the first two Enters
  // get false and the third reaches the base class.
  bool Valid(uint16_t command) override {
    ++asked;
    if (command == cmOK && refusals > 0) {
      --refusals;
      return false;
    }
    return TDialog::Valid(command);
  }
  int refusals = 2, asked = 0;
};

TEST_F(GroupTest, TheModalRunEndsOnlyWhenValidGrantsTheCommand) {
  StubbornDialog d;
  for (int i = 0; i < 3; ++i) h.terminal.PushKey(kbEnter);
  h.terminal.PushKey('x');  // still there after the run: the third Enter ended it
  EXPECT_EQ(h.RunModal(&d), cmOK);
  EXPECT_EQ(d.asked, 3);
  EXPECT_FALSE(h.terminal.ScriptEmpty());
  EXPECT_EQ(d.owner, nullptr) << "ExecView takes the dialog out again";
  EXPECT_TRUE(h.probe->GetState(sfFocused)) << "the focus is back where it was";
}

TEST_F(GroupTest, QueuedEventsComeBeforeNewInput) {
  h.terminal.PushKey(kbAltR);  // a menu hot key: command 102
  TEvent queued;
  queued.what = evCommand;
  queued.message.command = 777;
  h.app->PutEvent(queued);
  EXPECT_EQ(h.RunScript(), (std::vector<uint16_t>{777, 102}));
}

TEST_F(GroupTest, AClickSelectsFirstAndFirstClickDecidesWhetherItActs) {
  auto* d = new TDialog(TRect(0, 0, 40, 12), "Clicks");
  auto* plain = new Recorder(TRect(2, 2, 10, 3), "plain", log, ofSelectable);
  auto* eager = new Recorder(TRect(2, 4, 10, 5), "eager", log, ofSelectable | ofFirstClick);
  auto* front = new Recorder(TRect(2, 2, 4, 3), "front", log, ofSelectable | ofFirstClick);
  // eager goes in last and is current when the clicks begin, so the press on plain changes the
  // selection and is used up by that. The next press changes it back, but ofFirstClick lets eager
  // see it as well.
  d->Insert(plain);
  d->Insert(eager);
  h.app->deskTop->Insert(d);
  const TPoint p = plain->MakeGlobal({5, 0}), q = eager->MakeGlobal({5, 0});
  h.terminal.PushClick(p.x, p.y);
  h.terminal.PushClick(q.x, q.y);
  h.RunScript();
  EXPECT_EQ(log, (std::vector<std::string>{"eager"})) << "the first click only selected 'plain'";
  EXPECT_EQ(d->current, eager);
  // The frontmost view under the pointer gets the press.
  d->Insert(front);
  log.clear();
  // Column 1 of plain is dialog column 3, inside front's columns 2..3; column 5, used before, lies
  // outside them.
  const TPoint r = plain->MakeGlobal({1, 0});
  h.terminal.PushClick(r.x, r.y);
  h.RunScript();
  EXPECT_EQ(log, (std::vector<std::string>{"front"}));
}

}  // namespace
