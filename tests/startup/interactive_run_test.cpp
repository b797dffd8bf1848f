#include "startup/interactive_run.h"

#include <gtest/gtest.h>

#include <string>

#include "palette/palette.h"
#include "support/emulated_machine.h"
#include "terminal/headless_terminal.h"
#include "terminal/key_codes.h"

namespace {

bool ScreenShows(const term::HeadlessTerminal& t, const std::string& text) {
  for (int y = 0; y < 25; ++y)
    if (t.Text(y).find(text) != std::string::npos) return true;
  return false;
}

// Each run builds its own palette state: a second run in the same process
// starts at colour 1, whatever the first one chose, and takes the colours
// the first one retained as its start.
TEST(InteractiveRunTest, ASecondRunStartsFromAStateOfItsOwn) {
  testing_support::EmulatedMachine machine;
  term::HeadlessTerminal terminal;
  const ProgramRun run;

  for (int i = 0; i < 4; ++i) terminal.PushKey(kbRight);  // the grid: colour 1 to 5
  for (int i = 0; i < 3; ++i) terminal.PushKey(kbTab);    // to the red bar
  terminal.PushKey(kbRight);
  terminal.PushKey(kbAltQ);
  terminal.PushKey(kbDown);  // "~R~etain changes"
  terminal.PushKey(kbEnter);
  bool firstChoseFive = false;
  terminal.OnWait([&](term::HeadlessTerminal& t) { firstChoseFive |= ScreenShows(t, "#5 Magenta"); });
  ASSERT_EQ(RunInteractiveSession(machine.vga, machine.dos, terminal, run), 0);
  ASSERT_TRUE(firstChoseFive) << "the first run never made colour 5 current";
  TRgb five;
  GetColor(machine.vga, 5, five);
  ASSERT_EQ(five, (TRgb{43, 0, 42})) << "the first run's change was not retained";

  bool secondStartedAtOne = false, secondShowedFive = false;
  terminal.OnWait([&](term::HeadlessTerminal& t) {
    secondStartedAtOne |= ScreenShows(t, "#1  Blue");
    secondShowedFive |= ScreenShows(t, "#5");
  });
  terminal.PushKey(kbAltX);  // discards: back to the second run's start
  EXPECT_EQ(RunInteractiveSession(machine.vga, machine.dos, terminal, run), 0);
  terminal.OnWait(nullptr);
  EXPECT_TRUE(secondStartedAtOne);
  EXPECT_FALSE(secondShowedFive) << "the second run took the first run's current colour";
  GetColor(machine.vga, 5, five);
  EXPECT_EQ(five, (TRgb{43, 0, 42})) << "the second run's start is what the first one left";
}

}  // namespace
