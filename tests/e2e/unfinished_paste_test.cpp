// A bracketed paste whose end marker never comes, sent to the built editor:
// once the bytes have stopped for a moment, keys are keys again.
#include <gtest/gtest.h>

#include <thread>

#include "support/program_in_pty.h"
#include "support/temp_dir.h"
#include "support/terminal_model.h"
#include "support/terminal_put_back.h"
#include "terminal/input_decoder.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ProgramExit;
using testing_support::ProgramInPty;
using testing_support::ProgramOptions;
using testing_support::TempDir;
using testing_support::TerminalModel;

TEST(UnfinishedPaste, KeysWorkAgainAfterTheSilence) {
  TempDir dir;
  ProgramOptions options;
  options.drive = dir.Path();
  options.reports = testing_support::XtermPalette();
  ProgramInPty program(options);
  ASSERT_TRUE(program.WaitForOutput({" Kelvaro ", " Restore Pal      "}, 3s)) << "no first frame";

  size_t from = program.OutputSize();
  program.SendKeys("\x1b[[C");  // F3, as the console sends it
  ASSERT_TRUE(program.WaitForOutput({" Load From File "}, 3s, from)) << "no load dialog";

  // The name line takes the paste (Alt+N, its label's key). The text
  // reaching the screen shows the program has read the start marker; Esc,
  // Alt+X and a click after it are text like the rest.
  program.SendKeys("\x1bn");
  program.SendKeys("\x1b[200~QZ\x1bX\x1b[<0;2;25M");
  const auto shown = program.WaitUntil(
      [](const std::string& out) {
        TerminalModel screen(80, 25);
        screen.Feed(out);
        return screen.Row(6).find("QZX[<0;2;25M") != std::string::npos;
      },
      3s);
  ASSERT_TRUE(shown) << "the pasted text never showed";

  // The silence itself is what ends the paste, so here the test has to
  // let that much time pass (the program measured from its read, which
  // came before the text showed).
  std::this_thread::sleep_for(term::InputDecoder::kPasteSilence + 200ms);
  program.SendKeys("\x1b\x1bx");  // Esc closes the dialog, Alt+X quits
  const ProgramExit end = program.WaitForExit(3s);
  EXPECT_TRUE(end.exited);
  EXPECT_EQ(end.code, 0);
  testing_support::ExpectTerminalPutBack(program);
}

}  // namespace
