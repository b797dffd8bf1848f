// Every feature of the editor in tmux, each test with a fresh program in a
// fresh tmux server and fresh drive folders: the grid, the bars, the restores,
// the about box, the colours the terminal shows, the file dialog, the
// directory dialog, the menus and the two quit choices.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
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
using testing_support::tmux_colours::Cell;
using testing_support::tmux_colours::ColourScreen;
using testing_support::tmux_colours::ParseColours;

// Where things stand on the 80 × 25 screen. The editor's dialog is centred
// with its top-left corner at column 3, row 2.
constexpr int kGridX = 8, kGridY = 5;       // colour k: columns 8 + 3(k mod 4) .. +2, row 5 + k div 4
constexpr int kSampleX = 27, kSampleY = 5;  // 45 columns by 3 rows
constexpr int kLeftArrowX = 7, kRightArrowX = 72;
constexpr int kTrackX = 8;  // the indicator of value v stands in column 8 + v
constexpr int kRedRow = 12, kGreenRow = 15, kBlueRow = 18;
// The file dialog (49 × 19) centred: its list and information pane.
constexpr int kFileListX = 18, kFileListRight = 49, kFileListY = 9, kFileListBottom = 17;
constexpr int kFileInfoRow = 19;
// The directory dialog (48 × 18) centred: its tree, text from column 20.
constexpr int kTreeTextX = 20, kTreeRight = 48, kTreeY = 9, kTreeBottom = 19;

// The sixteen colours a terminal that reports none starts with: the VGA's.
struct Rgb6 {
  int r, g, b;
};
constexpr Rgb6 kStandard[16] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
                                {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
const char* const kNames[16] = {"Black",     "Blue",          "Green",     "Cyan",       "Red",         "Magenta",
                                "Brown",     "Light Gray",    "Dark Gray", "Light Blue", "Light Green", "Light Cyan",
                                "Light Red", "Light Magenta", "Yellow",    "White"};

// A 24-bit colour as the capture writes it, from six-bit intensities.
std::string Rgb(int r, int g, int b) {
  auto eight = [](int v) { return std::to_string((v * 255 + 31) / 63); };
  return eight(r) + "," + eight(g) + "," + eight(b);
}
std::string Rgb(Rgb6 c) { return Rgb(c.r, c.g, c.b); }

// The text of columns [from, to) of a captured line (columns count code points).
std::string Columns(const std::string& line, int from, int to) {
  std::string out;
  int column = -1;
  for (size_t i = 0; i < line.size(); ++i) {
    if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++column;
    if (column >= to) break;
    if (column >= from) out += line[i];
  }
  return out;
}
std::string Glyph(const std::vector<std::string>& lines, int x, int y) {
  return y < static_cast<int>(lines.size()) ? Columns(lines[y], x, x + 1) : std::string();
}
std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}
std::string Line(const std::vector<std::string>& lines, int y) {
  return y < static_cast<int>(lines.size()) ? lines[y] : std::string();
}
// The rows [top, bottom) of columns [left, right), each trimmed at the right.
std::vector<std::string> Region(const std::vector<std::string>& lines, int left, int top, int right, int bottom) {
  std::vector<std::string> rows;
  for (int y = top; y < bottom; ++y) rows.push_back(TrimRight(Columns(Line(lines, y), left, right)));
  return rows;
}
bool Holds(const std::vector<std::string>& rows, const std::string& text) {
  return std::any_of(rows.begin(), rows.end(),
                     [&](const std::string& row) { return row.find(text) != std::string::npos; });
}

// Waits until the condition holds; false after the timeout.
bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 5s) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(30ms);
  }
  return condition();
}

// The number a value label shows after its text, or -1.
int LabelValue(const std::vector<std::string>& lines, int row, const std::string& text) {
  const std::string line = Line(lines, row);
  const auto at = line.find(text);
  if (at == std::string::npos) return -1;
  return std::atoi(line.c_str() + at + text.size());
}

struct Options {
  bool trueColour = false;  // COLORTERM=truecolor: cells carry 24-bit colours
  bool driveD = false;      // a second drive D: beside C:
};

class TmuxFeaturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_support::HaveTmux()) GTEST_SKIP() << "tmux is not installed: the feature walk in tmux is skipped";
  }

  // The editor on C: (and D:), and after it a shell that asks tmux for the
  // pane's palette entries of VGA colours 1 and 4 (ANSI 4 and 1).
  std::string Command(const Options& options) const {
    std::string drives = "C=" + c_.Str();
    if (options.driveD) drives += ";D=" + d_.Str();
    const std::string colour = options.trueColour ? "COLORTERM=truecolor" : "-u COLORTERM";
    const std::string run = "cd " + TmuxSession::Quote(c_.Str()) + " && env -u KELVARO_DISPLAY " + colour +
                            " KELVARO_DRIVES=" + TmuxSession::Quote(drives) + " " + KELVARO_BINARY +
                            "; echo EXIT=$?; stty -echo; printf '\\033]4;4;?\\007'; read -t 1 -rsd $'\\a' a; "
                            "printf '\\033]4;1;?\\007'; read -t 1 -rsd $'\\a' b; "
                            "echo \"ANSWER=${a#*rgb:} ${b#*rgb:}.\"; exec sleep 60";
    return "bash -c " + TmuxSession::Quote(run);
  }
  bool Start(const Options& options = {}) {
    tmux_ = std::make_unique<TmuxSession>(Command(options));
    return tmux_->WaitFor(" Kelvaro ", 15s);
  }

  const TmuxSession& T() const { return *tmux_; }
  std::string Screen() const { return tmux_->Capture(); }
  std::vector<std::string> Lines() const { return tmux_->Lines(); }
  ColourScreen Colours() const { return ParseColours(tmux_->Capture(true)); }
  bool WaitFor(const std::string& text) const { return tmux_->WaitFor(text); }
  bool WaitGone(const std::string& text) const { return tmux_->WaitGone(text); }
  void Keys(const std::string& keys) const { tmux_->Keys(keys); }
  void Type(const std::string& text) const { tmux_->Literal(text); }

  // Mouse reports as the terminal sends them with button-event tracking.
  static std::string MouseAt(int x, int y) { return std::to_string(x + 1) + ";" + std::to_string(y + 1); }
  void Press(int x, int y) const { tmux_->Literal("\x1b[<0;" + MouseAt(x, y) + "M"); }
  void Drag(int x, int y) const { tmux_->Literal("\x1b[<32;" + MouseAt(x, y) + "M"); }
  void Release(int x, int y) const { tmux_->Literal("\x1b[<0;" + MouseAt(x, y) + "m"); }
  void Click(int x, int y, bool twice = false) const { tmux_->Click(x, y, twice); }
  void ClickColour(int k) const { Click(kGridX + 3 * (k % 4) + 1, kGridY + k / 4); }

  // Alt+X ends the program normally (a sanitizer report would change the code).
  void QuitCleanly() const {
    Keys("M-x");
    EXPECT_TRUE(tmux_->WaitFor("EXIT=0", 10s)) << Screen();
  }

  // The value the red label shows.
  int Red() const { return LabelValue(Lines(), kRedRow - 1, "Red   = "); }

  TempDir c_, d_;
  std::unique_ptr<TmuxSession> tmux_;
};

// ---------------------------------------------------------------- the grid

TEST_F(TmuxFeaturesTest, TheGridFollowsTheArrowsAndTheControlKeys) {
  ASSERT_TRUE(Start({.trueColour = true})) << Screen();
  struct Step {
    const char* key;
    int colour;
  };
  const Step steps[] = {
      {"Left", 0}, {"Left", 15}, {"Right", 0}, {"Up", 15},  {"Down", 0},  {"Down", 4},
      {"C-e", 0},  {"C-d", 1},   {"C-x", 5},   {"C-s", 4},  {"Left", 3},  {"Right", 4},
      {"Left", 3}, {"Left", 2},  {"Up", 13},   {"Down", 2}, {"Right", 3}, {"Down", 7},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.key) + " to colour " + std::to_string(step.colour));
    Keys(step.key);
    std::string name = "#";
    name += std::to_string(step.colour);
    name += ' ';
    name += kNames[step.colour];
    name += ' ';
    ASSERT_TRUE(WaitFor(name)) << Screen();
    const auto lines = Lines();
    // The mark, a light shade, stands in the middle of the colour's cell only.
    for (int k = 0; k < 16; ++k) {
      const int x = kGridX + 3 * (k % 4), y = kGridY + k / 4;
      EXPECT_EQ(Glyph(lines, x, y), "\xe2\x96\x88") << "colour " << k;
      EXPECT_EQ(Glyph(lines, x + 1, y), k == step.colour ? "\xe2\x96\x91" : "\xe2\x96\x88") << "colour " << k;
      EXPECT_EQ(Glyph(lines, x + 2, y), "\xe2\x96\x88") << "colour " << k;
    }
    // In the colour's own tone on black; on the black cell red on light gray.
    const auto colours = Colours();
    const Cell mark = At(colours, kGridX + 3 * (step.colour % 4) + 1, kGridY + step.colour / 4);
    EXPECT_EQ(mark.fg, step.colour == 0 ? Rgb(kStandard[4]) : Rgb(kStandard[step.colour]));
    EXPECT_EQ(mark.bg, step.colour == 0 ? Rgb(kStandard[7]) : Rgb(kStandard[0]));
    // The sample shows the colour, and the bars its values.
    EXPECT_EQ(At(colours, kSampleX + 20, kSampleY + 1).fg, Rgb(kStandard[step.colour]));
    EXPECT_EQ(Red(), kStandard[step.colour].r);
  }
  QuitCleanly();
}

TEST_F(TmuxFeaturesTest, TheGridFollowsClicksAndDrags) {
  ASSERT_TRUE(Start()) << Screen();
  // The middle column of the third cell of the second row, then the last cell.
  Click(kGridX + 7, kGridY + 1);
  ASSERT_TRUE(WaitFor("#6 Brown ")) << Screen();
  EXPECT_TRUE(WaitFor("Red   = 42 ")) << Screen();
  Click(kGridX + 11, kGridY + 3);
  ASSERT_TRUE(WaitFor("#15 White ")) << Screen();

  // Pressed on colour 1, dragged over 6 to 10 and released there: 10.
  Press(kGridX + 4, kGridY);
  ASSERT_TRUE(WaitFor("#1 Blue ")) << Screen();
  Drag(kGridX + 7, kGridY + 1);
  ASSERT_TRUE(WaitFor("#6 Brown ")) << Screen();
  Drag(kGridX + 7, kGridY + 2);
  ASSERT_TRUE(WaitFor("#10 Light Green ")) << Screen();
  Release(kGridX + 7, kGridY + 2);
  EXPECT_TRUE(WaitFor("Red   = 21 ")) << Screen();

  // Pressed on colour 5, dragged out of the grid and released outside: the
  // colour before the press comes back, mark and all.
  Press(kGridX + 4, kGridY + 1);
  ASSERT_TRUE(WaitFor("#5 Magenta ")) << Screen();
  Drag(40, kRedRow);
  ASSERT_TRUE(WaitFor("#10 Light Green ")) << Screen();
  Release(40, kRedRow);
  // The drag is over: a key reaches the grid again, from colour 10.
  Keys("Right");
  ASSERT_TRUE(WaitFor("#11 Light Cyan ")) << Screen();
  const auto lines = Lines();
  EXPECT_EQ(Glyph(lines, kGridX + 3 * 3 + 1, kGridY + 2), "\xe2\x96\x91") << Screen();
  EXPECT_EQ(Glyph(lines, kGridX + 3 * 1 + 1, kGridY + 1), "\xe2\x96\x88") << Screen();
  QuitCleanly();
}

// ---------------------------------------------------------------- the bars

TEST_F(TmuxFeaturesTest, TheBarsFollowTheKeys) {
  ASSERT_TRUE(Start()) << Screen();
  Keys("Tab Tab Tab");  // grid, Restore RGB, Restore Pal, red bar
  struct Step {
    const char* key;
    int value;
  };
  const Step steps[] = {{"Right", 1},   {"End", 63},    {"Left", 62},  {"Home", 0},
                        {"C-Right", 1}, {"C-Right", 2}, {"C-Left", 1}, {"Right", 2}};
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.key) + " to " + std::to_string(step.value));
    Keys(step.key);
    ASSERT_TRUE(WaitFor("Red   = " + std::to_string(step.value) + " ")) << Screen();
    const auto lines = Lines();
    EXPECT_EQ(Glyph(lines, kTrackX + step.value, kRedRow), "\xe2\x96\xa0") << Line(lines, kRedRow);
    // The other labels keep their first form until their own values change.
    EXPECT_NE(Line(lines, kGreenRow - 1).find("Green = 0 "), std::string::npos);
    EXPECT_NE(Line(lines, kBlueRow - 1).find("Blue  = 42 "), std::string::npos);
  }
  // A label's shortcut focuses its bar while the label still has one.
  Keys("M-g Right");
  ASSERT_TRUE(WaitFor("Green  = 1 ")) << Screen();
  Keys("M-b Left");
  ASSERT_TRUE(WaitFor("Blue = 41 ")) << Screen();
  const auto lines = Lines();
  EXPECT_EQ(Glyph(lines, kTrackX + 1, kGreenRow), "\xe2\x96\xa0");
  EXPECT_EQ(Glyph(lines, kTrackX + 41, kBlueRow), "\xe2\x96\xa0");
  EXPECT_EQ(Red(), 2);

  // With the grid focused, End is the grid's to leave: the blue bar takes it.
  Keys("Tab End");
  ASSERT_TRUE(WaitFor("Blue = 63 ")) << Screen();
  EXPECT_NE(Screen().find("#1  Blue "), std::string::npos) << "the grid moved";
  // The updated blue label has no shortcut any more: Alt+B leaves the focus
  // on the grid, which takes the Right.
  Keys("M-b Right");
  ASSERT_TRUE(WaitFor("#2 Green ")) << Screen();
  QuitCleanly();
}

TEST_F(TmuxFeaturesTest, AClickOnAnArrowOrThePageAreaMovesABarByOne) {
  ASSERT_TRUE(Start()) << Screen();
  struct Step {
    int x, row;
    const char* label;
  };
  const Step steps[] = {
      {kRightArrowX, kRedRow, "Red   = 1 "},  // the first click focuses the bar and acts
      {kRightArrowX, kRedRow, "Red   = 2 "},  {kLeftArrowX, kRedRow, "Red   = 1 "},
      {kTrackX + 40, kRedRow, "Red   = 2 "},                                     // page area right of the indicator
      {kTrackX + 60, kRedRow, "Red   = 3 "},  {kTrackX, kRedRow, "Red   = 2 "},  // left of it
      {kTrackX + 10, kBlueRow, "Blue = 41 "}, {kRightArrowX, kGreenRow, "Green  = 1 "},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string("click at ") + std::to_string(step.x) + "," + std::to_string(step.row));
    Click(step.x, step.row);
    ASSERT_TRUE(WaitFor(step.label)) << Screen();
  }
  // Past the auto-repeat delay nothing moves on: every click was one step.
  std::this_thread::sleep_for(600ms);
  const auto lines = Lines();
  EXPECT_EQ(LabelValue(lines, kRedRow - 1, "Red   = "), 2);
  EXPECT_EQ(LabelValue(lines, kGreenRow - 1, "Green  = "), 1);
  EXPECT_EQ(LabelValue(lines, kBlueRow - 1, "Blue = "), 41);
  QuitCleanly();
}

TEST_F(TmuxFeaturesTest, DraggingTheIndicatorSetsTheValueAtTheRelease) {
  ASSERT_TRUE(Start({.trueColour = true})) << Screen();
  Keys("Tab Tab Tab Right Right Right Right Right Right Right Right Right Right");
  ASSERT_TRUE(WaitFor("Red   = 10 ")) << Screen();
  const std::string before = Rgb(10, 0, 42);
  ASSERT_EQ(At(Colours(), kSampleX, kSampleY).fg, before);

  Press(kTrackX + 10, kRedRow);
  Drag(kTrackX + 25, kRedRow);
  Drag(kTrackX + 40, kRedRow);
  // Held: only the drawn indicator moves; value, label and colour stay.
  ASSERT_TRUE(Eventually([&] { return Glyph(Lines(), kTrackX + 40, kRedRow) == "\xe2\x96\xa0"; })) << Screen();
  auto lines = Lines();
  EXPECT_EQ(LabelValue(lines, kRedRow - 1, "Red   = "), 10) << Screen();
  EXPECT_EQ(At(Colours(), kSampleX, kSampleY).fg, before);
  Release(kTrackX + 40, kRedRow);
  ASSERT_TRUE(WaitFor("Red   = 40 ")) << Screen();
  EXPECT_TRUE(Eventually([&] { return At(Colours(), kSampleX, kSampleY).fg == Rgb(40, 0, 42); }))
      << At(Colours(), kSampleX, kSampleY).fg;

  // Released two rows away from the bar: the value stays.
  Press(kTrackX + 40, kRedRow);
  Drag(kTrackX + 20, kRedRow);
  ASSERT_TRUE(Eventually([&] { return Glyph(Lines(), kTrackX + 20, kRedRow) == "\xe2\x96\xa0"; })) << Screen();
  Drag(kTrackX + 20, kRedRow + 2);
  Release(kTrackX + 20, kRedRow + 2);
  Keys("Right");  // handled once the drag has ended
  ASSERT_TRUE(WaitFor("Red   = 41 ")) << Screen();
  EXPECT_EQ(Glyph(Lines(), kTrackX + 41, kRedRow), "\xe2\x96\xa0");
  QuitCleanly();
}

TEST_F(TmuxFeaturesTest, AHeldArrowRepeats) {
  ASSERT_TRUE(Start()) << Screen();
  Press(kRightArrowX, kRedRow);
  // While the button is down every repeated step already shows.
  EXPECT_TRUE(Eventually([&] { return Red() >= 3; }, 3s)) << Screen();
  std::this_thread::sleep_for(500ms);
  Release(kRightArrowX, kRedRow);
  std::this_thread::sleep_for(200ms);
  const int held = Red();
  EXPECT_GT(held, 3);
  EXPECT_LT(held, 63) << "the repeat ran away";
  // After the release it stops.
  std::this_thread::sleep_for(400ms);
  EXPECT_EQ(Red(), held);
  EXPECT_EQ(Glyph(Lines(), kTrackX + held, kRedRow), "\xe2\x96\xa0");
  QuitCleanly();
}

// ---------------------------------------------------------------- restores

TEST_F(TmuxFeaturesTest, TheRestoresPutTheColourOrThePaletteBack) {
  ASSERT_TRUE(Start({.trueColour = true})) << Screen();
  const auto colourOf = [&](int k) { return At(Colours(), kGridX + 3 * (k % 4), kGridY + k / 4).fg; };
  const auto desktop = [&] { return At(Colours(), 0, 1).bg; };  // the desktop's blue is colour 1
  // Colour 1's red and then colour 4's red to 63; colour 4 stays current.
  const auto edit = [&] {
    ClickColour(1);
    ASSERT_TRUE(WaitFor("#1 Blue ")) << Screen();
    Keys("Tab Tab Tab End");
    ASSERT_TRUE(WaitFor("Red   = 63 ")) << Screen();
    ClickColour(4);
    ASSERT_TRUE(WaitFor("#4 Red ")) << Screen();
    Keys("Tab Tab Tab End");
    ASSERT_TRUE(WaitFor("Red   = 63 ")) << Screen();
    ASSERT_TRUE(Eventually([&] { return colourOf(4) == Rgb(63, 0, 0); })) << colourOf(4);
    ASSERT_EQ(colourOf(1), Rgb(63, 0, 42));
    ASSERT_EQ(desktop(), Rgb(63, 0, 42));
  };
  const auto byClick = [&](const char* button) { return [=, this] { ASSERT_TRUE(T().ClickOn(button)); }; };
  const auto byKey = [&](const char* key) { return [=, this] { Keys(key); }; };
  struct Way {
    const char* name;
    std::function<void()> restore;
    bool wholePalette;
  };
  const Way ways[] = {{"Restore RGB button", byClick("Restore RGB"), false},
                      {"Alt+R", byKey("M-r"), false},
                      {"Restore Pal button", byClick("Restore Pal"), true},
                      {"Alt+V", byKey("M-v"), true},
                      {"F7", byKey("F7"), true}};
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    ASSERT_NO_FATAL_FAILURE(edit());
    way.restore();
    ASSERT_TRUE(WaitFor("Red   = 42 ")) << Screen();
    EXPECT_TRUE(Eventually([&] { return colourOf(4) == Rgb(kStandard[4]); })) << colourOf(4);
    EXPECT_EQ(At(Colours(), kSampleX, kSampleY).fg, Rgb(kStandard[4]));
    // One colour, or all sixteen: colour 1 and the desktop with it.
    const std::string one = way.wholePalette ? Rgb(kStandard[1]) : Rgb(63, 0, 42);
    EXPECT_EQ(colourOf(1), one);
    EXPECT_EQ(desktop(), one);
  }
  QuitCleanly();
}

// ---------------------------------------------------------------- about box

TEST_F(TmuxFeaturesTest, TheAboutBoxShowsItsFourLinesAndClosesEveryWay) {
  ASSERT_TRUE(Start({.trueColour = true})) << Screen();
  const auto before = Lines();
  const auto cyanCell = [&] { return At(Colours(), kGridX + 9, kGridY).fg; };  // colour 3
  ASSERT_EQ(cyanCell(), Rgb(kStandard[3]));
  const auto byKey = [&](const char* key) { return [=, this] { Keys(key); }; };
  struct Way {
    const char* name;
    std::function<void()> close;
  };
  const Way ways[] = {{"Esc", byKey("Escape")},
                      {"Enter", byKey("Enter")},
                      {"Space", byKey("Space")},
                      {"the Ok button", [this] { ASSERT_TRUE(T().ClickOn(" Ok ", 1)) << Screen(); }}};
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    Keys("M-f");
    ASSERT_TRUE(WaitFor("About...")) << Screen();
    Keys("a");
    ASSERT_TRUE(WaitFor(" Tintora ")) << Screen();
    const auto lines = Lines();
    // The 40 × 10 box centred on the desktop: frame at column 20, row 7.
    EXPECT_EQ(T().Find(" Tintora ").second, 7);
    EXPECT_EQ(Glyph(lines, 20, 7), "\xe2\x95\x94");
    EXPECT_EQ(Glyph(lines, 59, 16), "\xe2\x95\x9d");
    // Four lines of text in rows 2 to 5 of the box, each centred; none else.
    for (int row = 8; row <= 15; ++row) {
      const std::string text = Columns(Line(lines, row), 21, 59);
      const auto first = text.find_first_not_of(' ');
      const bool isText = row >= 9 && row <= 12;
      if (!isText) {
        if (row < 14) {
          EXPECT_EQ(first, std::string::npos) << "row " << row << ": " << text;
        }
        continue;
      }
      ASSERT_NE(first, std::string::npos) << "row " << row << " is empty";
      const auto last = text.find_last_not_of(' ');
      const int left = static_cast<int>(first), right = static_cast<int>(text.size() - 1 - last);
      EXPECT_LE(std::abs(left - right), 1) << "not centred: '" << text << "'";
    }
    EXPECT_NE(Columns(Line(lines, 14), 21, 59).find("Ok"), std::string::npos);
    // Colour 3 has the amber tone while the box is open, the box with it.
    const std::string amber = Rgb(48, 32, 0);
    EXPECT_TRUE(Eventually([&] { return cyanCell() == amber; })) << cyanCell();
    EXPECT_EQ(At(Colours(), 22, 8).bg, amber);

    way.close();
    ASSERT_TRUE(WaitGone(" Tintora ")) << Screen();
    EXPECT_TRUE(Eventually([&] { return Lines() == before; })) << Screen();
    EXPECT_TRUE(Eventually([&] { return cyanCell() == Rgb(kStandard[3]); })) << cyanCell();
  }
  QuitCleanly();
}

// ---------------------------------------------------------------- colours

TEST_F(TmuxFeaturesTest, AnEditedColourChangesEveryCellOfThatColourOnTheTerminal) {
  ASSERT_TRUE(Start({.trueColour = true})) << Screen();
  // Where colour 1 shows: the sample, its grid cell and the desktop's background.
  const auto colourOne = [&](const ColourScreen& s) {
    return std::vector<std::string>{At(s, kSampleX, kSampleY).fg,
                                    At(s, kSampleX + 44, kSampleY + 2).fg,
                                    At(s, kGridX + 3, kGridY).fg,
                                    At(s, kGridX + 5, kGridY).fg,
                                    At(s, 0, 1).bg,
                                    At(s, 79, 23).bg};
  };
  const auto others = [&](const ColourScreen& s) {
    return std::vector<std::string>{At(s, kGridX + 6, kGridY).fg, At(s, kGridX + 3, kGridY + 3).fg,
                                    At(s, 5, 4).bg};  // green, light magenta, the gray dialog
  };
  const auto start = Colours();
  EXPECT_EQ(colourOne(start), std::vector<std::string>(6, Rgb(kStandard[1])));
  const auto othersBefore = others(start);
  EXPECT_EQ(othersBefore, (std::vector<std::string>{Rgb(kStandard[2]), Rgb(kStandard[13]), Rgb(kStandard[7])}));

  struct Step {
    const char* keys;
    const char* label;
    Rgb6 colour;
  };
  const Step steps[] = {
      {"Tab Tab Tab End", "Red   = 63 ", {63, 0, 42}},
      {"Tab Right Right Right Right Right Right Right Right Right Right Right Right Right Right Right Right "
       "Right Right Right Right Right",
       "Green  = 21 ",
       {63, 21, 42}},
      {"Tab Home", "Blue = 0 ", {63, 21, 0}},
      {"Left", "Blue = 0 ", {63, 21, 0}},  // at 0 already: nothing changes
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.label);
    Keys(step.keys);
    ASSERT_TRUE(WaitFor(step.label)) << Screen();
    const std::string want = Rgb(step.colour);
    EXPECT_TRUE(Eventually([&] { return colourOne(Colours()) == std::vector<std::string>(6, want); }))
        << testing::PrintToString(colourOne(Colours()));
    EXPECT_EQ(others(Colours()), othersBefore);
  }
  // Choosing another colour writes none: colour 1 keeps its edit.
  ClickColour(12);
  ASSERT_TRUE(WaitFor("#12 Light Red ")) << Screen();
  const auto after = Colours();
  EXPECT_EQ(At(after, kSampleX, kSampleY).fg, Rgb(kStandard[12]));
  EXPECT_EQ(At(after, kGridX + 3, kGridY).fg, Rgb(63, 21, 0));
  EXPECT_EQ(At(after, 0, 1).bg, Rgb(63, 21, 0));
  QuitCleanly();
}

// ---------------------------------------------------------------- file dialog

TEST_F(TmuxFeaturesTest, TheSaveDialogSavesATypedNameAndRemembersIt) {
  ASSERT_TRUE(Start()) << Screen();
  Keys("Tab Tab Tab Right Right Right Right Right");
  ASSERT_TRUE(WaitFor("Red   = 5 ")) << Screen();
  Keys("F2");
  ASSERT_TRUE(WaitFor("Save to File")) << Screen();
  EXPECT_NE(Line(Lines(), kFileInfoRow).find(" C:\\*.PAL "), std::string::npos) << Screen();
  Type("MYPAL");
  Keys("Enter");
  ASSERT_TRUE(WaitGone("Save to File")) << Screen();
  std::string expected;
  for (const Rgb6& c : kStandard) expected += {char(c.r), char(c.g), char(c.b)};
  expected[3] = 5;
  EXPECT_EQ(c_.Read("MYPAL.PAL"), expected);

  // The next dialog's history (Down on the name input) offers the name. Its
  // window opens below the input, its frame on the dialog's row 2.
  const auto historyShown = [&] { return Line(Lines(), 5).find("\xe2\x95\x94") != std::string::npos; };
  const auto historyOffers = [&] { return historyShown() && Holds(Region(Lines(), 16, 6, 46, 12), " MYPAL"); };
  Keys("F2");
  ASSERT_TRUE(WaitFor("MYPAL.PAL")) << Screen();
  Keys("Down");
  ASSERT_TRUE(Eventually(historyOffers)) << Screen();
  std::filesystem::remove(c_.Path() / "MYPAL.PAL");
  ASSERT_TRUE(T().ClickOn("MYPAL   ")) << Screen();  // the history entry, not the file
  Keys("Enter");
  ASSERT_TRUE(Eventually([&] { return !historyShown(); })) << Screen();
  EXPECT_NE(Line(Lines(), 6).find(" MYPAL "), std::string::npos) << Screen();
  Keys("Enter");
  ASSERT_TRUE(WaitGone("Save to File")) << Screen();
  EXPECT_TRUE(Eventually([&] { return c_.Read("MYPAL.PAL") == expected; }));

  // And the history button shows it too; Esc closes the list, then the dialog.
  Keys("F2");
  ASSERT_TRUE(WaitFor("Save to File")) << Screen();
  ASSERT_TRUE(T().ClickOn("\xe2\x96\x90\xe2\x86\x93\xe2\x96\x8c", 1)) << Screen();
  ASSERT_TRUE(Eventually(historyOffers)) << Screen();
  Keys("Escape");
  ASSERT_TRUE(Eventually([&] { return !historyShown(); })) << Screen();
  EXPECT_TRUE(WaitFor("Save to File"));
  Keys("Escape");
  ASSERT_TRUE(WaitGone("Save to File")) << Screen();
  QuitCleanly();
}

TEST_F(TmuxFeaturesTest, TheFileDialogFollowsPatternsFoldersAndDrives) {
  for (const char* name : {"ONE.PAL", "A.TXT", "B.TXT", "SUB/INSUB.PAL", "SUB/S.TXT"})
    c_.Write(name, std::string(48, '\0'));
  d_.Write("OND.PAL", std::string(48, '\0'));
  d_.MakeDir("DDIR");
  ASSERT_TRUE(Start({.driveD = true})) << Screen();
  Keys("F2");
  ASSERT_TRUE(WaitFor("Save to File")) << Screen();

  struct Step {
    const char* typed;  // into the name input, or nullptr: End and Enter in the list
    const char* info;   // the information pane's first line
    std::vector<const char*> listed, notListed;
  };
  const Step steps[] = {
      {"*.TXT", "C:\\*.TXT", {"A.TXT", "B.TXT", "SUB\\"}, {"ONE.PAL"}},
      {"SUB", "C:\\SUB\\*.TXT", {"S.TXT", "..\\"}, {"INSUB.PAL", "A.TXT"}},
      {nullptr, "C:\\*.TXT", {"A.TXT", "SUB\\"}, {"S.TXT"}},  // the ..\ entry, last in the list
      {"SUB", "C:\\SUB\\*.TXT", {"S.TXT"}, {"A.TXT"}},
      {"..", "C:\\*.TXT", {"A.TXT"}, {"S.TXT"}},
      {"*.PAL", "C:\\*.PAL", {"ONE.PAL", "SUB\\"}, {"A.TXT"}},
      {"D:", "D:\\*.PAL", {"OND.PAL", "DDIR\\"}, {"ONE.PAL"}},
      {"C:", "C:\\*.PAL", {"ONE.PAL"}, {"OND.PAL"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.typed ? step.typed : "..\\ in the list");
    if (step.typed) {
      Keys("M-n C-y");
      Type(step.typed);
    } else {
      Keys("End");
      ASSERT_TRUE(WaitFor("..\\*.TXT")) << Screen();  // the input follows the list
    }
    Keys("Enter");
    const std::string info = std::string(" ") + step.info + " ";
    ASSERT_TRUE(Eventually([&] { return Line(Lines(), kFileInfoRow).find(info) != std::string::npos; })) << Screen();
    const auto lines = Lines();
    const auto list = Region(lines, kFileListX, kFileListY, kFileListRight, kFileListBottom);
    for (const char* name : step.listed) EXPECT_TRUE(Holds(list, name)) << name << " missing\n" << Screen();
    for (const char* name : step.notListed) EXPECT_FALSE(Holds(list, name)) << name << " listed\n" << Screen();
    // The list took the focus, and the name input follows it: its first entry.
    const std::string first = TrimRight(Columns(list[0], 1, 15));
    EXPECT_NE(Line(lines, 6).find(" " + first), std::string::npos) << Screen();
    EXPECT_TRUE(WaitFor("Save to File"));
  }
  Keys("Escape");
  ASSERT_TRUE(WaitGone("Save to File")) << Screen();
  // The dialog never changed the current directory.
  Keys("F2");
  ASSERT_TRUE(Eventually([&] { return Line(Lines(), kFileInfoRow).find(" C:\\*.PAL ") != std::string::npos; }))
      << Screen();
  Keys("Escape");
  ASSERT_TRUE(WaitGone("Save to File")) << Screen();
  QuitCleanly();
}

TEST_F(TmuxFeaturesTest, TheFileDialogRefusesBadNamesWithItsBoxes) {
  c_.Write("ONE.PAL", std::string(48, '\0'));
  const auto countFiles = [&] {
    return std::distance(std::filesystem::directory_iterator(c_.Path()), std::filesystem::directory_iterator{});
  };
  const auto filesBefore = countFiles();
  ASSERT_TRUE(Start()) << Screen();
  Keys("F2");
  ASSERT_TRUE(WaitFor("Save to File")) << Screen();
  struct Case {
    const char* typed;
    const char* message;
  };
  const Case cases[] = {{"Q:\\*.PAL", "Invalid drive or directory."},
                        {"MY PAL", "Invalid file name."},
                        {"A;B", "Invalid file name."},
                        {"NOPE\\X", "Invalid file name."}};  // no such folder, no wildcard
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Keys("C-y");
    Type(c.typed);
    Keys("Enter");
    ASSERT_TRUE(WaitFor(c.message)) << Screen();
    EXPECT_NE(Screen().find(" Error "), std::string::npos) << Screen();
    Keys("Enter");
    ASSERT_TRUE(WaitGone(c.message)) << Screen();
    // The dialog stays open on the same folder and pattern, the input keeps the text.
    const auto lines = Lines();
    EXPECT_NE(Screen().find("Save to File"), std::string::npos);
    EXPECT_NE(Line(lines, kFileInfoRow).find(" C:\\*.PAL "), std::string::npos) << Screen();
    EXPECT_NE(Line(lines, 6).find(std::string(" ") + c.typed + " "), std::string::npos) << Screen();
  }
  Keys("Escape");
  ASSERT_TRUE(WaitGone("Save to File")) << Screen();
  EXPECT_EQ(countFiles(), filesBefore) << "a refused name was saved";
  QuitCleanly();
}

TEST_F(TmuxFeaturesTest, LoadAppliesAFileAndRefusesAShortOne) {
  c_.Write("BAD.PAL", std::string(47, '\x3f'));
  std::string good(48, '\0');
  good[3] = 10, good[4] = 20, good[5] = 30;
  c_.Write("GOOD.PAL", good);
  ASSERT_TRUE(Start()) << Screen();
  const auto before = Lines();

  Keys("F3");
  ASSERT_TRUE(WaitFor("Load From File")) << Screen();
  // The list has the focus: type-ahead (lower case: a shifted first letter
  // searches the folders) to the short file.
  Type("bad");
  ASSERT_TRUE(WaitFor(" BAD.PAL      47 ")) << Screen();
  Keys("Enter");
  ASSERT_TRUE(WaitFor("Error loading file!")) << Screen();
  EXPECT_EQ(Screen().find("Load From File"), std::string::npos) << "the dialog was closed first";
  Keys("Enter");
  ASSERT_TRUE(WaitGone("Error loading file!")) << Screen();
  EXPECT_TRUE(Eventually([&] { return Lines() == before; })) << Screen();

  Keys("F3");
  ASSERT_TRUE(WaitFor("Load From File")) << Screen();
  Type("g");
  ASSERT_TRUE(WaitFor(" GOOD.PAL     48 ")) << Screen();
  Keys("Enter");
  ASSERT_TRUE(WaitGone("Load From File")) << Screen();
  EXPECT_TRUE(WaitFor("Red   = 10 ")) << Screen();
  EXPECT_TRUE(WaitFor("Green  = 20 ")) << Screen();
  EXPECT_TRUE(WaitFor("Blue = 30 ")) << Screen();
  EXPECT_TRUE(WaitFor("#1  Blue ")) << "the current colour changed";
  QuitCleanly();
}

// ---------------------------------------------------------------- directory dialog

class TmuxDirectoryDialogTest : public TmuxFeaturesTest {
 protected:
  std::vector<std::string> Tree() const { return Region(Lines(), kTreeTextX, kTreeY, kTreeRight, kTreeBottom); }
  std::string PathInput() const { return TrimRight(Columns(Line(Lines(), 6), 20, 45)); }
  // The tree shows exactly these lines, nothing below them.
  bool WaitForTree(const std::vector<std::string>& want) const {
    return Eventually([&] {
      const auto tree = Tree();
      if (tree.size() < want.size()) return false;
      for (size_t i = 0; i < want.size(); ++i)
        if (tree[i] != want[i]) return false;
      return tree.size() == want.size() || tree[want.size()].empty();
    });
  }
  std::string ShowTree() const {
    std::string out;
    for (const auto& row : Tree()) out += "|" + row + "|\n";
    return out + "input: |" + PathInput() + "|\n" + Screen();
  }
  // The row of the tree that ends with the name.
  int TreeRow(const std::string& name) const {
    const auto tree = Tree();
    for (size_t i = 0; i < tree.size(); ++i)
      if (tree[i].size() >= name.size() && tree[i].compare(tree[i].size() - name.size(), name.size(), name) == 0)
        return static_cast<int>(i);
    return -1;
  }
  void Down(int times) const {
    for (int i = 0; i < times; ++i) Keys("Down");
  }
  bool CurrentFolderIs(const std::string& pattern) const {
    Keys("F2");
    const bool ok =
        Eventually([&] { return Line(Lines(), kFileInfoRow).find(" " + pattern + " ") != std::string::npos; });
    Keys("Escape");
    return WaitGone("Save to File") && ok;
  }
};

TEST_F(TmuxDirectoryDialogTest, TheTreeShowsTheFoldersAndChdirOpensThem) {
  for (const char* folder : {"ALPHA", "BETA/INNER/LEAF", "GAMMA"}) c_.MakeDir(folder);
  c_.Write("FILE.PAL", std::string(48, '\0'));  // files never show in the tree
  ASSERT_TRUE(Start()) << Screen();
  Keys("F5");
  ASSERT_TRUE(WaitFor("Quick Directory Change")) << Screen();
  ASSERT_TRUE(Eventually([&] { return PathInput() == "C:\\"; })) << ShowTree();
  // The drive root with its three folders in the order DOS finds them.
  auto tree = Tree();
  ASSERT_GE(tree.size(), 6u);
  EXPECT_EQ(tree[0], "Drives");
  EXPECT_EQ(tree[1], "\xe2\x94\x94\xe2\x94\x80\xe2\x94\xac"
                     "C:\\");
  const std::string first = "  \xe2\x94\x94\xe2\x94\xac\xe2\x94\x80", middle = "   \xe2\x94\x9c\xe2\x94\x80",
                    last = "   \xe2\x94\x94\xe2\x94\x80";
  std::set<std::string> names;
  for (int i = 2; i <= 4; ++i) {
    const std::string& connector = i == 2 ? first : i == 3 ? middle : last;
    ASSERT_EQ(tree[i].compare(0, connector.size(), connector), 0) << ShowTree();
    names.insert(tree[i].substr(connector.size()));
  }
  EXPECT_EQ(names, (std::set<std::string>{"ALPHA", "BETA", "GAMMA"}));
  EXPECT_EQ(tree[5], "");

  // Chdir by Enter on BETA (the cursor starts on the marked C:\ line).
  Down(TreeRow("BETA") - 1);
  Keys("Enter");
  ASSERT_TRUE(WaitForTree({"Drives",
                           "\xe2\x94\x94\xe2\x94\x80\xe2\x94\xac"
                           "C:\\",
                           "  \xe2\x94\x94\xe2\x94\x80\xe2\x94\xac"
                           "BETA",
                           "    \xe2\x94\x94\xe2\x94\x80\xe2\x94\x80"
                           "INNER"}))
      << ShowTree();
  EXPECT_EQ(PathInput(), "C:\\BETA");

  // Chdir by a double click on INNER.
  const int row = TreeRow("INNER");
  ASSERT_GE(row, 0);
  Click(kTreeTextX + 6, kTreeY + row, true);
  ASSERT_TRUE(WaitForTree({"Drives",
                           "\xe2\x94\x94\xe2\x94\x80\xe2\x94\xac"
                           "C:\\",
                           "  \xe2\x94\x94\xe2\x94\x80\xe2\x94\xac"
                           "BETA",
                           "    \xe2\x94\x94\xe2\x94\x80\xe2\x94\xac"
                           "INNER",
                           "      \xe2\x94\x94\xe2\x94\x80\xe2\x94\x80"
                           "LEAF"}))
      << ShowTree();
  ASSERT_TRUE(Eventually([&] { return PathInput() == "C:\\BETA\\INNER"; })) << ShowTree();

  // Chdir on the marked line is OK: the dialog closes in that folder.
  Keys("Enter");
  ASSERT_TRUE(WaitGone("Quick Directory Change")) << Screen();
  EXPECT_TRUE(CurrentFolderIs("C:\\BETA\\INNER\\*.PAL")) << Screen();
  QuitCleanly();
}

TEST_F(TmuxDirectoryDialogTest, TheDriveListLeadsToAnotherDriveAndRevertComesBack) {
  c_.MakeDir("WORK");
  d_.MakeDir("DDIR");
  d_.Write("OND.PAL", std::string(48, '\0'));
  ASSERT_TRUE(Start({.driveD = true})) << Screen();
  Keys("F5");
  ASSERT_TRUE(WaitFor("Quick Directory Change")) << Screen();
  ASSERT_TRUE(Eventually([&] { return PathInput() == "C:\\"; })) << ShowTree();

  const std::vector<std::string> drives = {"Drives",
                                           "\xe2\x94\x94\xe2\x94\xac\xe2\x94\x80"
                                           "A",
                                           " \xe2\x94\x9c\xe2\x94\x80"
                                           "B",
                                           " \xe2\x94\x9c\xe2\x94\x80"
                                           "C",
                                           " \xe2\x94\x94\xe2\x94\x80"
                                           "D"};
  const std::vector<std::string> driveD = {"Drives",
                                           "\xe2\x94\x94\xe2\x94\x80\xe2\x94\xac"
                                           "D:\\",
                                           "  \xe2\x94\x94\xe2\x94\x80\xe2\x94\x80"
                                           "DDIR"};
  const std::vector<std::string> driveC = {"Drives",
                                           "\xe2\x94\x94\xe2\x94\x80\xe2\x94\xac"
                                           "C:\\",
                                           "  \xe2\x94\x94\xe2\x94\x80\xe2\x94\x80"
                                           "WORK"};
  ASSERT_TRUE(WaitForTree(driveC)) << ShowTree();
  const auto toDriveD = [&] {
    Keys("Up Enter");  // Chdir on "Drives": the drive list, C: marked and focused
    ASSERT_TRUE(WaitForTree(drives)) << ShowTree();
    EXPECT_EQ(PathInput(), "Drives");
    Keys("Down Enter");  // Chdir on D
    ASSERT_TRUE(WaitForTree(driveD)) << ShowTree();
    EXPECT_TRUE(Eventually([&] { return PathInput() == "D:\\"; })) << ShowTree();
  };
  ASSERT_NO_FATAL_FAILURE(toDriveD());

  // Revert, with the cursor off the marked line: the tree of the DOS current directory.
  Keys("Up M-r");
  ASSERT_TRUE(WaitForTree(driveC)) << ShowTree();
  EXPECT_TRUE(Eventually([&] { return PathInput() == "C:\\"; })) << ShowTree();

  // Once more to D:, and OK there by a second Chdir.
  ASSERT_NO_FATAL_FAILURE(toDriveD());
  Keys("Enter");
  ASSERT_TRUE(WaitGone("Quick Directory Change")) << Screen();
  Keys("F2");
  ASSERT_TRUE(Eventually([&] { return Line(Lines(), kFileInfoRow).find(" D:\\*.PAL ") != std::string::npos; }))
      << Screen();
  EXPECT_TRUE(Holds(Region(Lines(), kFileListX, kFileListY, kFileListRight, kFileListBottom), "OND.PAL")) << Screen();
  Keys("Escape");
  ASSERT_TRUE(WaitGone("Save to File")) << Screen();
  QuitCleanly();
}

TEST_F(TmuxDirectoryDialogTest, AMissingPathIsRefusedAndQuitChangesNothing) {
  c_.MakeDir("ALPHA");
  ASSERT_TRUE(Start()) << Screen();
  Keys("F5");
  ASSERT_TRUE(WaitFor("Quick Directory Change")) << Screen();
  Keys("M-n");
  Type("c:\\nope");  // letters typed at the end of the line turn upper case
  ASSERT_TRUE(Eventually([&] { return PathInput() == "C:\\NOPE"; })) << ShowTree();
  Keys("Enter");  // the tree has no focus: Enter is oKay
  ASSERT_TRUE(WaitFor("Invalid directory.")) << Screen();
  EXPECT_NE(Screen().find(" Error "), std::string::npos);
  Keys("Enter");
  ASSERT_TRUE(WaitGone("Invalid directory.")) << Screen();
  EXPECT_TRUE(WaitFor("Quick Directory Change")) << "the dialog closed";
  EXPECT_EQ(PathInput(), "C:\\NOPE");

  const auto byKey = [&](const char* key) { return [=, this] { Keys(key); }; };
  struct Way {
    const char* name;
    std::function<void()> leave;
  };
  const Way ways[] = {{"Alt+Q", byKey("M-q")},
                      {"Esc", byKey("Escape")},
                      {"the Quit button", [this] { ASSERT_TRUE(T().ClickOn("Quit   \xe2\x96\x84")) << Screen(); }}};
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    if (Screen().find("Quick Directory Change") == std::string::npos) {
      Keys("F5");
      ASSERT_TRUE(WaitFor("Quick Directory Change")) << Screen();
    }
    // Walk into ALPHA first: leaving must not take it over.
    Keys("M-t");
    const int row = TreeRow("ALPHA");
    ASSERT_GE(row, 0) << ShowTree();
    Click(kTreeTextX + 6, kTreeY + row, true);
    ASSERT_TRUE(Eventually([&] { return PathInput() == "C:\\ALPHA"; })) << ShowTree();
    way.leave();
    ASSERT_TRUE(WaitGone("Quick Directory Change")) << Screen();
    EXPECT_TRUE(CurrentFolderIs("C:\\*.PAL")) << Screen();
  }
  QuitCleanly();
}

// ---------------------------------------------------------------- menus

TEST_F(TmuxFeaturesTest, TheMenusOpenByKeysAndByTheMouse) {
  ASSERT_TRUE(Start()) << Screen();
  const auto highlighted = [&](int x) { return At(Colours(), x, 0).bg; };
  const std::string plain = highlighted(2);
  // F10 opens the bar on File; Right moves to Quit.
  Keys("F10");
  ASSERT_TRUE(Eventually([&] { return highlighted(2) != plain; })) << "File not highlighted";
  EXPECT_EQ(highlighted(8), plain);
  Keys("Right");
  ASSERT_TRUE(Eventually([&] { return highlighted(8) != plain && highlighted(2) == plain; }));
  // Left and Enter open the File menu with all its items.
  Keys("Left Enter");
  ASSERT_TRUE(WaitFor("Directory Change")) << Screen();
  for (const char* item : {"Restore RGB          Alt+R", "reVert to Start Pal  Alt+V", "Save Pal to File",
                           "Load Pal from File", "About..."})
    EXPECT_NE(Screen().find(item), std::string::npos) << item;
  Keys("Down Down Down Down Enter");  // to Directory Change
  ASSERT_TRUE(WaitFor("Quick Directory Change")) << Screen();
  EXPECT_EQ(Screen().find("About..."), std::string::npos) << "the menu stayed open";
  Keys("Escape");
  ASSERT_TRUE(WaitGone("Quick Directory Change")) << Screen();

  // Alt+F and a hot letter; Alt+Q shows the two quit choices, Esc closes it.
  Keys("M-f");
  ASSERT_TRUE(WaitFor("Load Pal from File")) << Screen();
  Keys("l");
  ASSERT_TRUE(WaitFor("Load From File")) << Screen();
  Keys("Escape");
  ASSERT_TRUE(WaitGone("Load From File")) << Screen();
  Keys("M-q");
  ASSERT_TRUE(WaitFor("Discard changes")) << Screen();
  EXPECT_NE(Screen().find("Retain changes"), std::string::npos);
  Keys("Escape");
  ASSERT_TRUE(WaitGone("Discard changes")) << Screen();

  // The mouse: File, then an item; Quit, then a click elsewhere closes it.
  Click(2, 0);
  ASSERT_TRUE(WaitFor("Save Pal to File")) << Screen();
  ASSERT_TRUE(T().ClickOn("Save Pal to File"));
  ASSERT_TRUE(WaitFor("Save to File")) << Screen();
  Keys("Escape");
  ASSERT_TRUE(WaitGone("Save to File")) << Screen();
  Click(8, 0);
  ASSERT_TRUE(WaitFor("Retain changes")) << Screen();
  Click(60, 22);
  ASSERT_TRUE(WaitGone("Retain changes")) << Screen();
  // Esc closes no menu now, and never the editor, which has no close icon.
  const auto editor = Lines();
  EXPECT_EQ(Line(editor, 2).find("[\xe2\x96\xa0]"), std::string::npos);
  Keys("Escape");
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(Lines(), editor);
  QuitCleanly();
}

// ---------------------------------------------------------------- quitting

struct QuitWay {
  const char* name;
  std::vector<std::string> keys;  // a key string, or "click:<text>" for a click on it
  const char* answer;             // the pane's palette entries for VGA colours 1 and 4 afterwards
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const QuitWay& c, std::ostream* os) { *os << c.name; }

class TmuxQuitTest : public TmuxFeaturesTest, public ::testing::WithParamInterface<QuitWay> {};

TEST_P(TmuxQuitTest, LeavesTheTerminalPaletteAsChosen) {
  ASSERT_TRUE(Start()) << Screen();
  // Colour 1 to 63, 21, 42 and colour 4 to black.
  std::string keys = "Tab Tab Tab End Tab";
  for (int i = 0; i < 21; ++i) keys += " Right";
  Keys(keys);
  ASSERT_TRUE(WaitFor("Green  = 21 ")) << Screen();
  ClickColour(4);
  ASSERT_TRUE(WaitFor("#4 Red ")) << Screen();
  Keys("Tab Tab Tab Home");
  ASSERT_TRUE(WaitFor("Red   = 0 ")) << Screen();

  for (const std::string& step : GetParam().keys) {
    if (step.rfind("click:", 0) == 0) {
      const std::string text = step.substr(6);
      ASSERT_TRUE(Eventually([&] { return T().ClickOn(text); })) << text << "\n" << Screen();
    } else {
      Keys(step);
    }
  }
  ASSERT_TRUE(T().WaitFor("EXIT=0", 10s)) << Screen();
  EXPECT_EQ(Screen().find("Kelvaro"), std::string::npos) << "the screen was not given back";
  EXPECT_TRUE(T().WaitFor(std::string("ANSWER=") + GetParam().answer + ".", 10s)) << Screen();
}

// Retained: red 63 is ffh, green 21 55h, blue 42 aah; colour 4 black. Put
// back: the pane had no palette entries of its own, so tmux answers nothing.
INSTANTIATE_TEST_SUITE_P(
    Ways, TmuxQuitTest,
    ::testing::Values(QuitWay{"RetainByMenuKeys", {"M-q", "Down", "Enter"}, "ffff/5555/aaaa 0000/0000/0000"},
                      QuitWay{"RetainByMouse", {"click:Quit", "click:Retain changes"}, "ffff/5555/aaaa 0000/0000/0000"},
                      QuitWay{"DiscardByMenuKeys", {"M-q", "Enter"}, " "}, QuitWay{"AltX", {"M-x"}, " "}),
    [](const ::testing::TestParamInfo<QuitWay>& info) { return info.param.name; });

}  // namespace
