// A user's whole session in tmux: edit, save, restore, load, change the
// directory, save there, quit — with keys only, then with the mouse only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace {

using testing_support::TempDir;
using testing_support::TmuxSession;

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class TmuxWalkthroughTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_support::HaveTmux()) GTEST_SKIP() << "tmux is not installed: the walkthrough is skipped";
    std::filesystem::create_directory(dir_.Path() / "WORK");
  }
  // The editor, and after it a shell in the same pane to ask tmux for the
  // pane's palette entry of VGA colour 1 (ANSI 4).
  std::string Command() const {
    return "cd " + TmuxSession::Quote(dir_.Str()) + " && KELVARO_DRIVES=C=" + dir_.Str() + " " + KELVARO_BINARY +
           "; echo EXIT=$?; printf '\\033]4;4;?\\007'; read -t 1 -rsd $'\\a' a; "
           "echo \"ANSWER=${a#*rgb:}\"; exec sleep 30";
  }
  static std::string Shell(const std::string& command) { return "bash -c " + TmuxSession::Quote(command); }
  TempDir dir_;
};

TEST_F(TmuxWalkthroughTest, WithKeysOnlyAndRetain) {
  TmuxSession tmux(Shell(Command()));
  ASSERT_TRUE(tmux.WaitFor(" Kelvaro ")) << tmux.Capture();
  tmux.Keys("Tab Tab Tab Right Right Right Right Right");  // red of colour 1 to 5
  ASSERT_TRUE(tmux.WaitFor("Red   = 5"));

  tmux.Keys("F2");
  ASSERT_TRUE(tmux.WaitFor("Save to File"));
  tmux.Keys("M Y P A L Enter");
  ASSERT_TRUE(tmux.WaitGone("Save to File"));
  EXPECT_EQ(ReadFile(dir_.Path() / "MYPAL.PAL").size(), 48u);

  tmux.Keys("F7");
  ASSERT_TRUE(tmux.WaitFor("Red   = 0"));

  tmux.Keys("F3");
  ASSERT_TRUE(tmux.WaitFor("Load From File"));
  tmux.Keys("M");  // the list has the focus: type-ahead to MYPAL.PAL
  ASSERT_TRUE(tmux.WaitFor("MYPAL.PAL"));
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Red   = 5")) << tmux.Capture();

  tmux.Keys("F5");
  ASSERT_TRUE(tmux.WaitFor("Quick Directory Change"));
  tmux.Keys("M-n W O R K Enter");
  ASSERT_TRUE(tmux.WaitGone("Quick Directory Change")) << tmux.Capture();

  tmux.Keys("F2");
  ASSERT_TRUE(tmux.WaitFor("Save to File"));
  tmux.Keys("T H E R E Enter");
  ASSERT_TRUE(tmux.WaitGone("Save to File"));
  EXPECT_EQ(ReadFile(dir_.Path() / "WORK" / "THERE.PAL"), ReadFile(dir_.Path() / "MYPAL.PAL"));

  tmux.Keys("M-q");
  ASSERT_TRUE(tmux.WaitFor("Retain changes"));
  tmux.Keys("Down Enter");
  ASSERT_TRUE(tmux.WaitFor("EXIT=0")) << tmux.Capture();
  // Red 5 of 63 is 20 (14h) of 255; blue 42 is AAh: the pane keeps them.
  EXPECT_TRUE(tmux.WaitFor("ANSWER=1414/0000/aaaa")) << tmux.Capture();
}

TEST_F(TmuxWalkthroughTest, WithTheMouseOnlyAndDiscard) {
  // What the keys made before: a palette to load and a file to save over.
  std::string palette(48, '\0');
  palette[3] = 9, palette[5] = 42;
  std::ofstream(dir_.Path() / "MYPAL.PAL", std::ios::binary) << palette;
  std::ofstream(dir_.Path() / "WORK" / "THERE.PAL", std::ios::binary) << std::string(48, '\0');

  TmuxSession tmux(Shell(Command()));
  ASSERT_TRUE(tmux.WaitFor(" Kelvaro ")) << tmux.Capture();
  // The red bar's right arrow: dialog column 69 of row 10, screen 72, 12.
  for (int i = 0; i < 3; ++i) tmux.Click(72, 12);
  ASSERT_TRUE(tmux.WaitFor("Red   = 3")) << tmux.Capture();

  ASSERT_TRUE(tmux.ClickOn("Restore Pal"));
  ASSERT_TRUE(tmux.WaitFor("Red   = 0"));

  ASSERT_TRUE(tmux.ClickOn("F3 Load Pal"));
  ASSERT_TRUE(tmux.WaitFor("Load From File")) << tmux.Capture();
  ASSERT_TRUE(tmux.ClickOn("MYPAL.PAL     \xe2\x94\x82", 0, true))
      << tmux.Capture();  // a double click in the list opens it
  ASSERT_TRUE(tmux.WaitGone("Load From File")) << tmux.Capture();
  ASSERT_TRUE(tmux.WaitFor("Red   = 9")) << tmux.Capture();

  ASSERT_TRUE(tmux.ClickOn("F5 New Dir"));
  ASSERT_TRUE(tmux.WaitFor("Quick Directory Change"));
  ASSERT_TRUE(tmux.ClickOn("WORK", 0, true)) << tmux.Capture();  // Chdir into it
  ASSERT_TRUE(tmux.WaitFor("C:\\WORK")) << tmux.Capture();
  ASSERT_TRUE(tmux.ClickOn("oKay"));
  ASSERT_TRUE(tmux.WaitGone("Quick Directory Change")) << tmux.Capture();

  ASSERT_TRUE(tmux.ClickOn("F2 Save Pal"));
  ASSERT_TRUE(tmux.WaitFor("Save to File"));
  ASSERT_TRUE(tmux.ClickOn("THERE.PAL ", 0, true)) << tmux.Capture();  // saves over it
  ASSERT_TRUE(tmux.WaitGone("Save to File")) << tmux.Capture();
  EXPECT_EQ(ReadFile(dir_.Path() / "WORK" / "THERE.PAL"), palette);

  ASSERT_TRUE(tmux.ClickOn("Quit"));
  ASSERT_TRUE(tmux.WaitFor("Discard changes"));
  ASSERT_TRUE(tmux.ClickOn("Discard changes"));
  ASSERT_TRUE(tmux.WaitFor("EXIT=0")) << tmux.Capture();
  // The pane's own palette entry was put back: tmux has nothing to answer.
  EXPECT_TRUE(tmux.WaitFor("ANSWER=\n")) << tmux.Capture();
}

}  // namespace
