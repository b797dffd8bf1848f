// kelvaro --browse in tmux, as a user runs it from a shell: the swatches
// show each highlighted theme's colours, Enter leaves the kept theme in
// the pane's palette and its path in a shell variable, Esc gives every
// palette answer back byte for byte.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"
#include "support/tmux_colours.h"
#include "support/tmux_session.h"

namespace {

using namespace std::chrono_literals;
using testing_support::TempDir;
using testing_support::TmuxSession;
using testing_support::tmux_colours::At;
using testing_support::tmux_colours::ParseColours;

// The preview's swatch of VGA colour k on the 80 x 25 screen.
int SwatchX(int k) { return 43 + 4 * (k % 8); }
int SwatchY(int k) { return 4 + 2 * (k / 8); }
int Ansi(int vga) { return (vga & 0x0A) | ((vga & 1) << 2) | ((vga >> 2) & 1); }

struct Rgb {
  int r, g, b;
};
// Sixteen colours of a theme, ANSI order.
std::vector<Rgb> Theme(int seed) {
  std::vector<Rgb> colours;
  for (int n = 0; n < 16; ++n) colours.push_back({seed * 40 + n * 9 + 3, n * 15 + 1, 255 - seed * 30 - n * 7});
  return colours;
}
std::string KittyFile(int seed) {
  std::string text;
  const auto colours = Theme(seed);
  for (int n = 0; n < 16; ++n) {
    char line[32];
    std::snprintf(line, sizeof line, "color%d #%02x%02x%02x\n", n, colours[n].r, colours[n].g, colours[n].b);
    text += line;
  }
  return text;
}
// As tmux answers a palette query: 16 bits a channel.
std::string Answer(Rgb c) {
  char text[32];
  std::snprintf(text, sizeof text, "%02x%02x/%02x%02x/%02x%02x", c.r, c.r, c.g, c.g, c.b, c.b);
  return text;
}

bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 5s) {
  for (const auto end = std::chrono::steady_clock::now() + timeout; std::chrono::steady_clock::now() < end;) {
    if (condition()) return true;
    std::this_thread::sleep_for(30ms);
  }
  return condition();
}

class TmuxBrowseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_support::HaveTmux()) GTEST_SKIP() << "tmux is not installed: the browser in tmux is skipped";
    dir_.Write("themes/first.conf", KittyFile(1));
    dir_.Write("themes/second.conf", KittyFile(2));
  }
  std::string Themes() const { return dir_.Str() + "/themes"; }

  // The pane's entries 1 and 4 as "ANSWER<tag>=<1> <4>." once asked.
  static std::string Ask(const std::string& tag) {
    return "stty -echo; printf '\\033]4;1;?\\007'; read -t 1 -rsd $'\\a' a; printf '\\033]4;4;?\\007'; "
           "read -t 1 -rsd $'\\a' b; echo \"ANSWER" +
           tag + "=${a#*rgb:} ${b#*rgb:}.\"; stty echo; ";
  }
  // The browser run as a script runs it, its choice in a variable; before
  // it the pane's palette as `setup` leaves it.
  void Start(bool trueColour, const std::string& setup = "") {
    const std::string colour = trueColour ? "COLORTERM=truecolor" : "-u COLORTERM";
    const std::string run = setup + Ask("BEFORE") + "theme=$(env -u KELVARO_DISPLAY " + colour + " " + KELVARO_BINARY +
                            " --browse " + TmuxSession::Quote(Themes()) + "); echo \"EXIT=$? THEME=$theme.\"; " +
                            Ask("AFTER") + "exec sleep 60";
    tmux_ = std::make_unique<TmuxSession>("bash -c " + TmuxSession::Quote(run));
  }
  // Whether every swatch shows the theme's colour of its VGA colour.
  bool SwatchesShow(int seed) const {
    const auto screen = ParseColours(tmux_->Capture(true));
    const auto colours = Theme(seed);
    for (int k = 0; k < 16; ++k) {
      const Rgb c = colours[static_cast<size_t>(Ansi(k))];
      const std::string want = std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
      if (At(screen, SwatchX(k), SwatchY(k)).bg != want || At(screen, SwatchX(k) + 2, SwatchY(k)).bg != want)
        return false;
    }
    return true;
  }

  TempDir dir_;
  std::unique_ptr<TmuxSession> tmux_;
};

TEST_F(TmuxBrowseTest, EachHighlightedThemeShowsAndEnterKeepsIt) {
  Start(true);
  ASSERT_TRUE(tmux_->WaitFor(" Put back ", 15s)) << tmux_->Capture();
  ASSERT_TRUE(tmux_->WaitFor("first")) << tmux_->Capture();
  EXPECT_TRUE(Eventually([&] { return SwatchesShow(1); })) << tmux_->Capture(true);
  tmux_->Keys("Down");
  EXPECT_TRUE(Eventually([&] { return SwatchesShow(2); })) << tmux_->Capture(true);
  tmux_->Keys("Up");
  EXPECT_TRUE(Eventually([&] { return SwatchesShow(1); }));
  // Typed letters find a theme without a focus change.
  tmux_->Literal("sec");
  EXPECT_TRUE(Eventually([&] { return SwatchesShow(2); })) << tmux_->Capture();
  tmux_->Keys("Enter");
  ASSERT_TRUE(tmux_->WaitFor("EXIT=0 THEME=" + Themes() + "/second.conf.", 10s)) << tmux_->Capture();
  const auto kept = Theme(2);
  EXPECT_TRUE(tmux_->WaitFor("ANSWERAFTER=" + Answer(kept[1]) + " " + Answer(kept[4]) + ".")) << tmux_->Capture();
  EXPECT_EQ(tmux_->Capture().find("Themes"), std::string::npos) << "the screen was not given back";
}

TEST_F(TmuxBrowseTest, EscGivesEveryAnswerBackByteForByte) {
  // The pane has a colour of its own for entry 1 and none for entry 4.
  Start(false, "printf '\\033]4;1;rgb:12/34/56\\007'; ");
  ASSERT_TRUE(tmux_->WaitFor(" Put back ", 15s)) << tmux_->Capture();
  tmux_->Keys("Down");
  ASSERT_TRUE(tmux_->WaitFor("/second.conf ")) << tmux_->Capture();  // the information line names it
  tmux_->Keys("Escape");
  ASSERT_TRUE(tmux_->WaitFor("EXIT=3 THEME=.", 10s)) << tmux_->Capture();
  ASSERT_TRUE(tmux_->WaitFor("ANSWERAFTER=")) << tmux_->Capture();
  const std::string screen = tmux_->JoinedCapture();
  const auto value = [&](const std::string& tag) {
    const size_t at = screen.find("ANSWER" + tag + "=");
    if (at == std::string::npos) return std::string("none");
    const size_t from = at + tag.size() + 7, dot = screen.find('.', from);
    return screen.substr(from, dot == std::string::npos ? std::string::npos : dot - from + 1);
  };
  EXPECT_EQ(value("BEFORE"), "1212/3434/5656 .") << screen;
  EXPECT_EQ(value("AFTER"), value("BEFORE")) << screen;
}

}  // namespace
