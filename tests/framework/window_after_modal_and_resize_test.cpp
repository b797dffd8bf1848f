// A window on the desktop after the two things that shake it the most: a
// modal dialog run in front of it, and a screen too small for it.
#include <gtest/gtest.h>

#include "framework/dialog.h"
#include "framework/headless_app.h"

namespace {

using headless_app::HeadlessApp;

// Counts the presses that reach it; acts on the click that focuses it.
class ClickCounter : public TView {
 public:
  explicit ClickCounter(const TRect& r) : TView(r) { options |= ofSelectable | ofFirstClick; }
  void HandleEvent(TEvent& event) override {
    TView::HandleEvent(event);
    if (event.what == evMouseDown) {
      ++presses;
      ClearEvent(event);
    }
  }
  int presses = 0;
};

TEST(WindowAfterModal, IsSelectedAgainAndTakesTheVeryNextClick) {
  HeadlessApp h;
  auto* window = new TDialog(TRect(0, 0, 30, 10), "Behind");
  auto* counter = new ClickCounter(TRect(2, 2, 12, 4));
  window->Insert(counter);
  h.app->deskTop->Insert(window);
  ASSERT_TRUE(window->GetState(sfSelected | sfActive));

  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "the first modal run" : "a second one");
    h.terminal.PushKey(kbEsc);
    TDialog modal(TRect(0, 0, 20, 6), "Modal");
    EXPECT_EQ(h.RunModal(&modal), cmCancel);
    EXPECT_TRUE(window->GetState(sfSelected)) << "the window behind was left unselected";
    EXPECT_TRUE(window->GetState(sfActive)) << "the window behind is drawn inactive";
    EXPECT_TRUE(counter->GetState(sfFocused));

    // The counter is at desktop row 2, screen row 3.
    const int before = counter->presses;
    h.PushDown(4, 3);
    h.PushUp(4, 3);
    h.RunScript();
    EXPECT_EQ(counter->presses, before + 1) << "the first click after the modal run was eaten";
  }
}

TEST(WindowAndScreenSize, ADialogKeepsItsSizeOnAScreenTooSmallForItAndIsCentredWhenItFitsAgain) {
  HeadlessApp h;
  auto* dialog = new TDialog(TRect(0, 0, 74, 20), "Big");
  dialog->options |= ofCentered;
  h.app->deskTop->Insert(dialog);
  ASSERT_EQ(dialog->origin.x, 3);

  struct Step {
    int columns, rows;
    int x, y;  // where the dialog is on the desktop afterwards
  } steps[] = {{60, 18, 0, 0}, {40, 10, 0, 0}, {80, 25, 3, 1}, {100, 40, 13, 9}};
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.columns) + " x " + std::to_string(s.rows));
    h.terminal.PushResize(s.columns, s.rows);
    h.RunScript();
    EXPECT_EQ(dialog->size.x, 74);
    EXPECT_EQ(dialog->size.y, 20);
    EXPECT_EQ(dialog->origin.x, s.x);
    EXPECT_EQ(dialog->origin.y, s.y);
  }
}

}  // namespace
