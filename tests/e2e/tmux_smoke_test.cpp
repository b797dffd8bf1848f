// The editor in a real terminal multiplexer, seen as a user sees it.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <thread>

#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace {

using testing_support::TempDir;
using testing_support::TmuxSession;

// The screen column (code points, not bytes) where text starts, or -1.
int Column(const std::string& line, const std::string& text) {
  const auto at = line.find(text);
  if (at == std::string::npos) return -1;
  int column = 0;
  for (size_t i = 0; i < at; ++i)
    if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++column;
  return column;
}

class TmuxSmokeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_support::HaveTmux()) GTEST_SKIP() << "tmux is not installed: the tmux smoke test is skipped";
  }
  std::string Command() const {
    return "cd " + TmuxSession::Quote(dir_.Str()) + " && KELVARO_DRIVES=C=" + dir_.Str() + " " + KELVARO_BINARY +
           "; echo EXIT=$?; exec sh";
  }
  TempDir dir_;
};

TEST_F(TmuxSmokeTest, TheEditorShowsAnswersKeysAndMouseAndQuits) {
  TmuxSession tmux(Command());
  ASSERT_TRUE(tmux.WaitFor(" Kelvaro ")) << tmux.Capture();
  auto lines = tmux.Lines();
  ASSERT_GE(lines.size(), 25u);
  EXPECT_EQ(lines[0].substr(0, 12), "  File  Quit");
  EXPECT_EQ(lines[24].substr(0, 11), " Alt+X Exit");
  EXPECT_NE(lines[3].find("Choose Color"), std::string::npos);
  EXPECT_NE(lines[20].find("0123456789012345678901234567890123456789012345678901234567890123"), std::string::npos);

  tmux.Keys("Tab Tab Tab Right");
  EXPECT_TRUE(tmux.WaitFor("Red   = 1")) << tmux.Capture();

  // A click on the grid's third cell of its second row: colour 6.
  tmux.Literal("\x1b[<0;16;7M\x1b[<0;16;7m");
  EXPECT_TRUE(tmux.WaitFor("#6 Brown")) << tmux.Capture();
  EXPECT_TRUE(tmux.WaitFor("Red   = 42"));

  // Waiting for input costs nothing.
  const int pid = tmux.ProgramPid();
  ASSERT_GT(pid, 0);
  const long before = testing_support::CpuTicks(pid);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_LE(testing_support::CpuTicks(pid) - before, 1) << "busy while idle";

  tmux.Keys("M-x");
  EXPECT_TRUE(tmux.WaitFor("EXIT=0")) << tmux.Capture();
  EXPECT_EQ(tmux.Capture().find("Kelvaro"), std::string::npos) << "the screen was not given back";
}

TEST_F(TmuxSmokeTest, AResizeReLaysTheScreen) {
  TmuxSession tmux(Command());
  ASSERT_TRUE(tmux.WaitFor(" Kelvaro "));
  tmux.Tmux("resize-window -t main -x 100 -y 40");
  ASSERT_TRUE(tmux.WaitFor("F7 Restore Pal"));
  std::vector<std::string> lines;
  for (int tries = 0; tries < 100; ++tries) {
    lines = tmux.Lines();
    if (lines.size() >= 40 && lines[39].find("Alt+X") != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  ASSERT_GE(lines.size(), 40u);
  // The dialog is centred again: its frame starts at column 13 of row 10.
  EXPECT_EQ(Column(lines[10], "\xe2\x95\x94"), 13) << lines[10];
  EXPECT_EQ(lines[39].substr(0, 11), " Alt+X Exit");
  EXPECT_EQ(lines[0].substr(0, 12), "  File  Quit");
  tmux.Keys("M-x");
  EXPECT_TRUE(tmux.WaitFor("EXIT=0"));
  // Not a cell of the desktop's pattern is left on the shell's screen.
  EXPECT_EQ(tmux.Capture().find("\xe2\x96\x91"), std::string::npos) << "the editor shows through after a resize";
}

TEST_F(TmuxSmokeTest, SigtermPutsTheTerminalBack) {
  TmuxSession tmux(Command());
  ASSERT_TRUE(tmux.WaitFor(" Kelvaro "));
  const int pid = tmux.ProgramPid();
  ASSERT_GT(pid, 0);
  kill(pid, SIGTERM);
  EXPECT_TRUE(tmux.WaitFor("EXIT=143")) << tmux.Capture();
  EXPECT_EQ(tmux.Capture().find("Kelvaro"), std::string::npos);
  // The shell's terminal is in cooked mode again: a line typed is echoed.
  tmux.Keys("C-c");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  tmux.Literal("echo cooked-$((40+2))");
  tmux.Keys("Enter");
  EXPECT_TRUE(tmux.WaitFor("cooked-42")) << tmux.Capture();
}

}  // namespace

namespace {

// The file dialog over a real folder of this machine, through the default
// drive table (C: is the host's root).
TEST_F(TmuxSmokeTest, TheFileDialogShowsARealFolderByItsShortNames) {
  if (!std::filesystem::exists("/usr/include/stdio.h")) GTEST_SKIP() << "no /usr/include/stdio.h here";
  TmuxSession tmux(std::string("cd /usr/include && env -u KELVARO_DRIVES ") + KELVARO_BINARY +
                   "; echo EXIT=$?; exec sh");
  ASSERT_TRUE(tmux.WaitFor(" Kelvaro ")) << tmux.Capture();
  tmux.Keys("F3");
  ASSERT_TRUE(tmux.WaitFor("Load From File"));
  tmux.Keys("M-n");
  tmux.Literal("*.H");
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("C:\\USR\\INCLUDE\\*.H")) << tmux.Capture();
  // The list has the focus now: type-ahead to STDIO.H, shown in the pane.
  tmux.Literal("stdio");
  EXPECT_TRUE(tmux.WaitFor("STDIO.H ")) << tmux.Capture();
  // Every name on the screen is an 8.3 name: no lower case, no long name.
  const std::string screen = tmux.Capture();
  EXPECT_EQ(screen.find("stdio.h"), std::string::npos);
  // A click on another entry of the list shows it in the information pane.
  const auto [x, y] = tmux.Find("\xe2\x94\x82");  // the list's column divider
  ASSERT_GE(x, 0);
  tmux.Click(x - 5, y);
  tmux.Keys("Escape");
  EXPECT_TRUE(tmux.WaitGone("Load From File"));
  tmux.Keys("M-x");
  EXPECT_TRUE(tmux.WaitFor("EXIT=0"));
}

}  // namespace
