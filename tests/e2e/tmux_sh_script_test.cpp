// The sh script of a theme, run in a tmux pane with tmux's default settings
// (no passthrough since 3.3): the pane takes the theme's colours itself.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/run_command.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace {

using testing_support::TempDir;
using testing_support::TmuxSession;

TEST(TmuxShScript, SetsThePanesColoursWithDefaultSettings) {
  if (!testing_support::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  std::string theme = "background #102030\n";
  for (int n = 0; n < 16; ++n) theme += "color" + std::to_string(n) + (n == 1 ? " #a1b2c3\n" : " #000000\n");
  dir.Write("theme.conf", theme);
  const std::string script = (dir.Path() / "theme.sh").string();
  const auto made =
      testing_support::RunCommand({"--convert", (dir.Path() / "theme.conf").string(), "--to", "sh", "-o", script});
  ASSERT_EQ(made.code, 0) << made.err;

  // Asks the pane for colour 1 and its background once the script ran; the
  // answers land in a file (tmux answers what the pane itself set).
  const std::string answers = (dir.Path() / "answers").string();
  dir.Write("ask.sh", "sh " + TmuxSession::Quote(script) +
                          "\nstty raw -echo\nprintf '\\033]4;1;?\\033\\\\\\033]11;?\\033\\\\\\033[c'\nsleep 0.5\n"
                          "dd bs=1 count=400 iflag=nonblock 2>/dev/null > " +
                          TmuxSession::Quote(answers) + "\nstty sane\nsleep 30\n");
  TmuxSession tmux("sh " + TmuxSession::Quote((dir.Path() / "ask.sh").string()));
  std::string got;
  for (int i = 0; i < 50 && got.find("[?") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    got = dir.Read("answers");
  }
  // tmux 3.3 answers without the index.
  EXPECT_NE(got.find("4;rgb:a1a1/b2b2/c3c3"), std::string::npos) << testing::PrintToString(got);
  EXPECT_NE(got.find("11;rgb:1010/2020/3030"), std::string::npos) << testing::PrintToString(got);
}

}  // namespace
