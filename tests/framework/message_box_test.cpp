/*
 * Runs the modal message box against a headless terminal and checks its look, its results and its
 * cleanup. MessageBox does not return until the box is closed, so the tests have to queue their
 * work beforehand: Watch() installs a wait handler, the handler copies the box's state into the
 * shared member seen, and the script it then calls supplies the input that ends the box.
 * Assertions on that copy follow once the call has returned. Tests that open several boxes must
 * reset seen between them.
 */
#include "framework/message_box.h"

#include <string>

#include "controls_fixture.h"
#include "framework/button.h"
#include "framework/static_text.h"

namespace controls_test {
namespace {

constexpr uint16_t kbSpace = 0x3920, kbLowerN = 0x316E;

// A button of the box as it was while the box ran.
struct SeenButton {
  std::string title;
  uint16_t command;
  TRect bounds;   // in the box
  TPoint screen;  // a cell of its face
  bool isDefault, focused;
};

// What the modal message box looks like, taken at its first wait for input
// (the box itself is gone when the call returns).
struct Seen {
  TDialog* dialog = nullptr;  // valid only inside the script
  TRect bounds;
  std::string title;
  std::vector<SeenButton> buttons;  // in insertion order
  std::string text;
};

class MessageBoxTest : public ControlsTest {
 protected:
  // Looks at the box when it first waits, then lets script() add the input.
  void Watch(std::function<void(const Seen&)> script) {
    // The handler runs later, from inside MessageBox, so script is captured by value; a reference
    // to the parameter would dangle by then.
    terminal.OnWait([this, script](term::HeadlessTerminal&) {
      auto* d = dynamic_cast<TDialog*>(app->TheTopView);
      // Only the first wait with a dialog on top is recorded. Once seen.dialog is set, later waits
      // return here, so the script adds its input once per box.
      if (!d || seen.dialog) return;
      seen.dialog = d;
      seen.bounds = d->GetBounds();
      seen.title = d->title;
      for (TView* v : d->Subviews()) {
        if (auto* b = dynamic_cast<TButton*>(v))
          seen.buttons.push_back(
              {b->title, b->command, b->GetBounds(), b->MakeGlobal({2, 0}), b->amDefault, d->current == b});
        if (auto* t = dynamic_cast<TStaticText*>(v)) seen.text = t->text;
      }
      if (script) script(seen);
    });
  }
  Seen seen;
};

TEST_F(MessageBoxTest, IsAFortyByNineDialogCentredOnTheDesktopWithOneOkButton) {
  Watch([this](const Seen&) { terminal.PushKey(kbEsc); });
  // Counted before the call, so the last check can show that the desktop holds as many views as it
  // did before.
  const std::size_t views = app->deskTop->Subviews().size();
  MessageBox(app->deskTop, "Disk full.", mfError | mfOKButton);

  ASSERT_NE(seen.dialog, nullptr);
  EXPECT_EQ(app->deskTop->size, (TPoint{80, 23}));
  // The desktop is 80 x 23 and the box 40 x 9, so the left edge is (80 - 40) / 2 = 20 and the top
  // (23 - 9) / 2 = 7. The right and bottom edges are exclusive: 60 and 16.
  EXPECT_EQ(seen.bounds, TRect(20, 7, 60, 16));
  EXPECT_EQ(seen.title, "Error");
  EXPECT_EQ(seen.text, "Disk full.");
  ASSERT_EQ(seen.buttons.size(), 1u);
  EXPECT_EQ(seen.buttons[0].title, "O~K~");
  EXPECT_EQ(seen.buttons[0].command, cmOK);
  EXPECT_TRUE(seen.buttons[0].isDefault);
  EXPECT_TRUE(seen.buttons[0].focused);
  // The box is gone from the desktop afterwards.
  EXPECT_EQ(app->deskTop->Subviews().size(), views);
}

TEST_F(MessageBoxTest, TheTitleFollowsTheLowestThreeBits) {
  struct Case {
    uint16_t options;
    const char* title;
  };
  for (const Case c :
       {Case{mfWarning | mfOKButton, "Warning"}, Case{mfError | mfOKButton, "Error"},
        Case{mfInformation | mfOKButton, "Information"}, Case{mfConfirmation | mfYesButton | mfNoButton, "Confirm"}}) {
    SCOPED_TRACE(c.title);
    // Without this reset seen.dialog would still be set from the previous turn, the handler would
    // return early and the new box would get no key.
    seen = Seen{};
    Watch([this](const Seen&) { terminal.PushKey(kbEsc); });
    MessageBox(app->deskTop, "text", c.options);
    // Cleared after each box so that the state left by one script does not carry over into the
    // next turn.
    app->InputClosed = false;
    EXPECT_EQ(seen.title, c.title);
  }
}

TEST_F(MessageBoxTest, TheWaysOutGiveTheirCommands) {
  struct Case {
    const char* name;
    std::function<void(term::HeadlessTerminal&, const Seen&)> input;
    uint16_t result;
  };
  const Case cases[] = {
      {"Enter", [](term::HeadlessTerminal& t, const Seen&) { t.PushKey(kbEnter); }, cmOK},
      {"Space", [](term::HeadlessTerminal& t, const Seen&) { t.PushKey(kbSpace); }, cmOK},
      {"Alt+K", [](term::HeadlessTerminal& t, const Seen&) { t.PushKey(kbAltK); }, cmOK},
      {"click on OK",
       [](term::HeadlessTerminal& t, const Seen& s) {
         // The position comes from the live box, so the click follows the button if the layout
         // moves; at(0) throws if no button was found.
         t.PushClick(s.buttons.at(0).screen.x, s.buttons.at(0).screen.y);
       },
       cmOK},
      {"Esc", [](term::HeadlessTerminal& t, const Seen&) { t.PushKey(kbEsc); }, cmCancel},
      {"close icon",
       [](term::HeadlessTerminal& t, const Seen& s) {
         const TPoint p = s.dialog->MakeGlobal({3, 0});
         t.PushClick(p.x, p.y);
       },
       cmCancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seen = Seen{};
    // Capturing c by reference is fine here: the handler acts during the MessageBox call below,
    // and cases outlives the loop.
    Watch([this, &c](const Seen& s) { c.input(terminal, s); });
    EXPECT_EQ(MessageBox(app->deskTop, "Really?", mfWarning | mfOKButton), c.result);
    app->InputClosed = false;
    // cmCancel is also the answer when no box can be shown, so the result alone does not prove
    // that the Esc and close icon cases went through a dialog.
    EXPECT_NE(seen.dialog, nullptr);
  }
}

TEST_F(MessageBoxTest, SeveralButtonsStandInOrderCentredWithTheFirstAsDefault) {
  // A plain letter without Alt is enough to choose a button, although the focus is on Yes.
  Watch([this](const Seen&) { terminal.PushKey(kbLowerN); });
  const uint16_t result = MessageBox(app->deskTop, "Save?", mfConfirmation | mfYesButton | mfNoButton | mfCancelButton);
  EXPECT_EQ(result, cmNo);
  ASSERT_EQ(seen.buttons.size(), 3u);
  const uint16_t commands[] = {cmYes, cmNo, cmCancel};
  // Starts at 0 so that the first button must lie right of the box's first column. After that it
  // holds the exclusive right edge of the previous button, and the strict comparison demands at
  // least one free column between neighbours.
  int right = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(seen.buttons[i].command, commands[i]);
    EXPECT_EQ(seen.buttons[i].bounds.a.y, 6);
    EXPECT_GT(seen.buttons[i].bounds.a.x, right);
    right = seen.buttons[i].bounds.b.x;
    EXPECT_EQ(seen.buttons[i].isDefault, i == 0);
    EXPECT_EQ(seen.buttons[i].focused, i == 0);
  }
  // Centred: as much room left of the first as right of the last.
  const int before = seen.buttons[0].bounds.a.x;
  const int after = 40 - seen.buttons[2].bounds.b.x;
  // An odd number of spare columns cannot be split evenly: 7 would become 3 and 4, hence the
  // tolerance of one.
  EXPECT_LE(std::abs(before - after), 1);
}

TEST_F(MessageBoxTest, TheTextIsShownInsideTheBox) {
  std::string row;
  Watch([this, &row](const Seen& s) {
    const TPoint p = s.dialog->MakeGlobal({3, 2});
    // Read during the wait, while the box is still on screen. Twelve cells are taken for ten
    // characters, so the two blanks also show that nothing follows the text.
    row = terminal.Text(p.x, p.y, 12);
    terminal.PushKey(kbEsc);
  });
  MessageBox(app->deskTop, "Disk full.", mfError | mfOKButton);
  EXPECT_EQ(row, "Disk full.  ");
}

TEST_F(MessageBoxTest, WithoutADesktopTheAnswerIsCancel) {
  // The fixture's application has to go before another one is started on the same terminal, this
  // time with a factory that yields no desktop.
  app.reset();
  StartApp(&NoDeskTop);
  ASSERT_EQ(app->deskTop, nullptr);
  EXPECT_EQ(MessageBox(app->deskTop, "nobody sees this", mfError | mfOKButton), cmCancel);
  // No wait means the call returned at once instead of blocking for input that nobody could give.
  EXPECT_EQ(terminal.Waits(), 0);
}

}  // namespace
}  // namespace controls_test
