/*
 * Runs a whole application on a headless terminal and checks that its status line turns keys and
 * clicks into commands, draws its items and hints, and follows the help context. Most tests queue
 * input, call RunScript() or RunModal(), and compare the commands that reached a probe view with
 * the expected list. Table tests build a fresh HeadlessApp for each case, so no screen or command
 * state leaks from one to the next. Colours are compared through the application palette rather
 * than as fixed attributes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/colors.h"
#include "headless_app.h"

namespace {

using namespace headless_app;
using Commands = std::vector<uint16_t>;

// The sample line: each item with a blank either side, from column 0.
const std::string kSampleLine =
    " Alt+X Exit  \xB3  F2 Save Pal \xB3  F3 Load Pal \xB3  F5 New Dir \xB3  F7 Restore Pal ";
constexpr int kF2X = 16;  // "F2" on columns 16..17; its item spans 15..29

// Looks the colour up by palette entry, so the tests keep working when the palette's actual
// colours change.
uint8_t AppColor(int entry) { return ApplicationPalette()[entry]; }

struct KeyCase {
  uint16_t key;
  uint16_t command;
};
const KeyCase kKeys[] = {{kbF2, kSavePal}, {kbF3, kLoadPal}, {kbF5, kNewDir}, {kbF7, kRestorePal}, {kbAltX, cmQuit}};

TEST(StatusLine, KeysGiveTheirCommands) {
  for (const KeyCase& c : kKeys) {
    HeadlessApp h;
    h.terminal.PushKey(c.key);
    EXPECT_EQ(h.RunScript(), Commands{c.command}) << std::hex << c.key;
  }
}

TEST(StatusLine, KeysReachAModalDialog) {
  for (const KeyCase& c : kKeys) {
    HeadlessApp h;
    auto* dialog = new ProbeDialog(TRect(10, 5, 50, 15));
    h.terminal.PushKey(c.key);
    // Ends the modal loop; the dialog would otherwise still be waiting when the script runs out.
    h.terminal.PushKey(kbEsc);
    EXPECT_EQ(h.RunModal(dialog), cmCancel) << std::hex << c.key;
    // The probe belongs to the dialog, so its commands have to be read before the delete below.
    EXPECT_EQ(dialog->probe->commands, (Commands{c.command, cmCancel})) << std::hex << c.key;
    delete dialog;
    EXPECT_EQ(h.probe->commands, Commands{}) << "the desktop below saw it too";
  }
}

TEST(StatusLine, OtherKeysPassUnchanged) {
  HeadlessApp h;
  TEvent event;
  event.what = evKeyDown;
  event.keyDown.keyCode = kbF4;
  // Handed to the line directly, so that no other view can be the one that consumed or changed the
  // event.
  h.app->statusLine->HandleEvent(event);
  EXPECT_EQ(event.what, evKeyDown);
  EXPECT_EQ(event.keyDown.keyCode, kbF4);
}

TEST(StatusLine, MouseChoosesTheItemReleasedOn) {
  using W = term::MouseEvent::What;
  struct Step {
    W what;
    int x, y;
  };
  // The item under the pointer at release counts, not the one pressed: column 65 lies in the F7
  // item, while column 78 is past the end of the 75-character sample line and gives nothing.
  struct Case {
    const char* what;
    std::vector<Step> steps;
    Commands expected;
  } cases[] = {
      {"click on F2", {{W::Down, kF2X, 24}, {W::Up, kF2X, 24}}, {kSavePal}},
      {"click on the blank after the F2 item's bar", {{W::Down, 29, 24}, {W::Up, 29, 24}}, {kSavePal}},
      {"press on F2, release on the desktop", {{W::Down, kF2X, 24}, {W::Move, kF2X, 20}, {W::Up, kF2X, 20}}, {}},
      {"press on F2, release past the last item", {{W::Down, kF2X, 24}, {W::Up, 78, 24}}, {}},
      {"press on F2, drag back and release on it",
       {{W::Down, kF2X, 24}, {W::Move, kF2X, 10}, {W::Move, kF2X + 3, 24}, {W::Up, kF2X + 3, 24}},
       {kSavePal}},
      {"press on F2, release on F7", {{W::Down, kF2X, 24}, {W::Up, 65, 24}}, {kRestorePal}},
  };
  for (const Case& c : cases) {
    HeadlessApp h;
    for (const Step& s : c.steps) h.terminal.PushMouse(s.what, s.x, s.y);
    EXPECT_EQ(h.RunScript(), c.expected) << c.what;
    // Column 19 is the first letter of "Save". It must be back in the normal colour whichever way
    // the mouse action ended.
    EXPECT_EQ(h.terminal.Attr(kF2X + 3, 24), AppColor(2)) << c.what << ": highlight left behind";
  }
}

TEST(StatusLine, MouseClickReachesAModalDialog) {
  HeadlessApp h;
  auto* dialog = new ProbeDialog(TRect(10, 5, 50, 15));
  // The press is on the bottom row, outside the dialog's bounds, yet the command must arrive in
  // the dialog and not be lost to the modal loop.
  h.terminal.PushClick(kF2X, 24);
  h.terminal.PushKey(kbEsc);
  EXPECT_EQ(h.RunModal(dialog), cmCancel);
  EXPECT_EQ(dialog->probe->commands, (Commands{kSavePal, cmCancel}));
  delete dialog;
}

// A hint covers the items until the next key or click on the line: the key
// still does what it does, the click only takes the hint away.
TEST(StatusLine, AHintCoversTheItemsUntilTheNextKeyOrClick) {
  const std::string hint = "Try F10";
  // One leading blank, the 7 characters of the hint and 72 blanks fill the 80 columns, so
  // leftovers of the items would show up.
  const std::string hintLine = " " + hint + std::string(80 - 1 - hint.size(), ' ');
  struct Case {
    const char* what;
    std::function<void(HeadlessApp&)> push;
    Commands expected;
  } cases[] = {
      {"F2", [](HeadlessApp& h) { h.terminal.PushKey(kbF2); }, {kSavePal}},
      {"a click where F2 was", [](HeadlessApp& h) { h.terminal.PushClick(kF2X, 24); }, {}},
      {"a key no item has", [](HeadlessApp& h) { h.terminal.PushKey(kbF4); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessApp h;
    h.app->statusLine->ShowHint(hint);
    EXPECT_EQ(h.terminal.Text(24), hintLine);
    // Hit testing has to agree with what is drawn, otherwise a click on the hint would fire a
    // command the user cannot see.
    EXPECT_EQ(h.app->statusLine->ItemAt({kF2X, 24}), nullptr) << "a hidden item under the pointer";
    c.push(h);
    EXPECT_EQ(h.RunScript(), c.expected);
    // The items must be back after each of the three inputs, including the key that belongs to no
    // item.
    EXPECT_EQ(h.terminal.Text(24), kSampleLine + std::string(80 - kSampleLine.size(), ' '));
    EXPECT_EQ(h.app->statusLine->Hint(), "");
  }
}

TEST(StatusLine, HeldItemIsHighlighted) {
  HeadlessApp h;
  h.PushDown(kF2X, 24);  // the script ends with the button still held
  h.RunScript();
  ASSERT_TRUE(h.atScriptEnd.has_value());
  // The snapshot shows the screen as the script ended, with the button still down; reading the
  // terminal after RunScript() could show a later state.
  const ScreenShot& s = *h.atScriptEnd;
  EXPECT_EQ(s.Attr(15, 24), AppColor(5));
  EXPECT_EQ(s.Attr(kF2X, 24), AppColor(7));
  EXPECT_EQ(s.Attr(kF2X + 1, 24), AppColor(7));
  EXPECT_EQ(s.Attr(kF2X + 3, 24), AppColor(5));
  EXPECT_EQ(s.Attr(29, 24), AppColor(5));
  EXPECT_EQ(s.Attr(30, 24), AppColor(2));  // the F3 item is not
  EXPECT_EQ(s.Attr(14, 24), AppColor(2));
}

TEST(StatusLine, OccupiesExactlyTheBottomRowWithMarkedKeys) {
  struct Case {
    int columns, rows;
    int resizeColumns, resizeRows;  // 0: no resize
  } cases[] = {{80, 25, 0, 0}, {100, 40, 0, 0}, {80, 25, 90, 30}};
  for (const Case& c : cases) {
    HeadlessApp h(c.columns, c.rows);
    int width = c.columns, bottom = c.rows - 1;
    // For the resize case the application starts at the first size and the expected width and
    // bottom row are switched only after the resize event has been handled.
    if (c.resizeColumns) {
      h.terminal.PushResize(c.resizeColumns, c.resizeRows);
      h.RunScript();
      width = c.resizeColumns, bottom = c.resizeRows - 1;
    }
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(bottom + 1));
    // The padding is an unsigned subtraction, so sizes added to the table must be at least as wide
    // as the 75-character sample line.
    EXPECT_EQ(h.terminal.Text(bottom), kSampleLine + std::string(width - kSampleLine.size(), ' '));
    for (int x = 0; x < width; ++x) {
      // Columns of the key names, which are drawn in their own colour: Alt+X, then two columns
      // each for F2, F3, F5 and F7.
      const bool marked = x == 1 || x == 2 || x == 3 || x == 4 || x == 5 ||  // Alt+X
                          x == kF2X || x == kF2X + 1 || x == 31 || x == 32 || x == 46 || x == 47 || x == 60 || x == 61;
      EXPECT_EQ(h.terminal.Attr(x, bottom), marked ? AppColor(4) : AppColor(2)) << "column " << x;
      // The row above must not carry the line's colour, or the line would be taller than one row.
      EXPECT_NE(h.terminal.Attr(x, bottom - 1), AppColor(2)) << "row above, column " << x;
    }
  }
}

// Two definitions: which one applies follows the focused view's help context.
TStatusLine* TwoContextLine(TRect r) {
  // Keeps only the bottom row of the rectangle passed in; r is a copy, so the caller's rectangle
  // is not touched.
  r.a.y = r.b.y - 1;
  // Each item joins the definition added last before it, so the order of this chain matters: F9
  // belongs to 0..9 only, and does nothing in contexts 10..20.
  return new TStatusLine(r, TStatusDef(0, 9) + TStatusItem("~F2~ Low", kbF2, 300) +
                                TStatusItem({}, kbF9, 302) +  // a key without a text
                                TStatusDef(10, 20) + TStatusItem("~F2~ High", kbF2, 301));
}

TEST(StatusLine, DefinitionFollowsTheHelpContext) {
  // Both ends of a range belong to it, which is why 9 and 10 are tested as neighbours. Context 21
  // fits neither definition, so the line is blank and its keys give nothing.
  struct Case {
    uint16_t helpCtx;
    const char* text;
    Commands f2, f9;
  } cases[] = {{0, " F2 Low ", {300}, {302}},
               {9, " F2 Low ", {300}, {302}},
               {10, " F2 High ", {301}, {}},
               {20, " F2 High ", {301}, {}},
               {21, "        ", {}, {}}};
  for (const Case& c : cases) {
    HeadlessApp h(80, 25, TProgInit{&TwoContextLine, &SampleMenuBar, &TProgram::InitDeskTop});
    h.probe->helpCtx = c.helpCtx;
    // Setting helpCtx is a plain assignment that draws nothing, so the line is redrawn by hand
    // before it is read.
    h.app->statusLine->DrawView();
    EXPECT_EQ(h.terminal.Text(0, 24, 9).substr(0, std::string(c.text).size()), c.text) << "context " << c.helpCtx;
    h.terminal.PushKey(kbF2);
    EXPECT_EQ(h.RunScript(), c.f2) << "context " << c.helpCtx;
    h.terminal.PushKey(kbF9);
    // Each RunScript() result holds only the commands of its own run; the F2 command from the call
    // before is not repeated here.
    EXPECT_EQ(h.RunScript(), c.f9) << "context " << c.helpCtx;
  }
}

TEST(StatusLine, RedrawsWhenTheHelpContextChanges) {
  HeadlessApp h(80, 25, TProgInit{&TwoContextLine, &SampleMenuBar, &TProgram::InitDeskTop});
  EXPECT_EQ(h.terminal.Text(0, 24, 8), " F2 Low ");
  // 15 lies in the second definition's range. Unlike the test above, nothing draws the line here:
  // it has to notice the change while the next key is handled.
  h.probe->helpCtx = 15;
  h.terminal.PushKey(kbF4);  // any key lets the line look again
  h.RunScript();
  EXPECT_EQ(h.terminal.Text(0, 24, 9), " F2 High ");
}

}  // namespace
