// Alt+X as a terminal whose Alt sets the eighth bit sends it (xterm by
// default, seen through tmux or screen): the built editor says on its
// status line how to reach the menus, and F10 does.
#include <gtest/gtest.h>

#include "support/program_in_pty.h"
#include "support/temp_dir.h"
#include "support/terminal_model.h"
#include "support/terminal_put_back.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ProgramExit;
using testing_support::ProgramInPty;
using testing_support::ProgramOptions;
using testing_support::TempDir;
using testing_support::TerminalModel;

TEST(EightBitAlt, TheStatusLinePointsToF10AndF10LeadsOut) {
  TempDir dir;
  ProgramOptions options;
  options.drive = dir.Path();
  options.reports = testing_support::XtermPalette();
  ProgramInPty program(options);
  ASSERT_TRUE(program.WaitForOutput({" Kelvaro ", " Restore Pal      "}, 3s)) << "no first frame";

  program.SendKeys("\xc3\xb8");  // Alt+x with the eighth bit set
  const auto hint = program.WaitUntil(
      [](const std::string& out) {
        TerminalModel screen(80, 25);
        screen.Feed(out);
        return screen.Row(24).rfind(" Alt sends 8-bit: use F10 for the menus ", 0) == 0;
      },
      3s);
  ASSERT_TRUE(hint) << "no hint on the status line";

  // F10, Right to Quit, Enter drops it down, Enter takes "Discard changes".
  const size_t from = program.OutputSize();
  program.SendKeys("\x1b[21~\x1b[C\r");
  ASSERT_TRUE(program.WaitForOutput({"etain changes"}, 3s, from)) << "no Quit menu";
  program.SendKeys("\r");
  const ProgramExit end = program.WaitForExit();
  EXPECT_TRUE(end.exited);
  EXPECT_EQ(end.code, 0);
  testing_support::ExpectTerminalPutBack(program);
}

}  // namespace
