// The editor in a real xterm on a virtual X display: after each way out the
// xterm itself is asked what its palette holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "support/rgb_text.h"
#include "support/temp_dir.h"
#include "support/terminal_model.h"
#include "support/terminal_on_xvfb.h"

namespace {

using namespace std::chrono_literals;
using testing_support::TempDir;
using testing_support::XtermOnXvfb;

// The editor starts on VGA colour 1 (blue), ANSI index 4 in the xterm.
constexpr int kEditedAnsi = 4;
// Right presses on the red bar.
constexpr int kRedSteps = 5;

enum class Display { Palette, TrueColor };
enum class Quit { Retain, Discard, AltX };

void PrintTo(Display d, std::ostream* os) { *os << (d == Display::TrueColor ? "truecolor" : "palette"); }
void PrintTo(Quit q, std::ostream* os) {
  *os << (q == Quit::Retain ? "retain" : q == Quit::Discard ? "discard" : "Alt+X");
}

struct Rgb8 {
  int r, g, b;
  bool operator==(const Rgb8&) const = default;
};

// The VGA's DAC holds 6 bits a component; these are the two scalings the
// editor uses between it and a terminal's 8 bits.
int SixBits(int eight) { return (eight * 63 + 127) / 255; }
int EightBits(int six) { return (six * 255 + 31) / 63; }

// rgb:h/h/h with 1 to 4 hex digits a component, scaled to 8 bits.
std::optional<Rgb8> ParseRgbAnswer(std::string_view text) {
  const auto c = testing_support::ParseRgbText(text);
  if (!c) return std::nullopt;
  return Rgb8{c->r, c->g, c->b};
}

// The colour of a palette answer, ESC ] 4 ; n ; rgb:...
std::optional<Rgb8> Colour(const std::string& answer) {
  const size_t at = answer.find("rgb:");
  return at == std::string::npos ? std::nullopt : ParseRgbAnswer(std::string_view(answer).substr(at));
}

// xterm's answer for an entry set to an 8-bit colour: each byte doubled.
std::string Answer(int index, Rgb8 c) {
  char text[48];
  std::snprintf(text, sizeof text, "\x1b]4;%d;rgb:%02x%02x/%02x%02x/%02x%02x", index, c.r, c.r, c.g, c.g, c.b, c.b);
  return text;
}

// What the edit makes of the colour the xterm had: each component through
// the DAC's 6 bits, the red raised by the steps.
Rgb8 Edited(Rgb8 start) {
  return {EightBits(SixBits(start.r) + kRedSteps), EightBits(SixBits(start.g)), EightBits(SixBits(start.b))};
}

std::string Printable(const std::string& bytes) {
  std::string out;
  for (char c : bytes) out += c == '\x1b' ? std::string("ESC") : c == '\x07' ? std::string("BEL") : std::string(1, c);
  return out;
}

// The probe's answers, one a line, each checked to be the answer for its
// entry in xterm's form.
std::vector<std::string> Answers(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const std::string head = "\x1b]4;" + std::to_string(lines.size()) + ";";
    const auto colour = line.rfind(head, 0) == 0 ? Colour(line) : std::nullopt;
    EXPECT_TRUE(colour && line == Answer(static_cast<int>(lines.size()), *colour))
        << "not an answer in xterm's form: " << Printable(line);
    lines.push_back(line);
  }
  return lines;
}

// Whether the xterm has taken the colour for the edited entry: as a palette
// change in palette mode, as a 24-bit SGR colour of a cell it shows in
// truecolor mode.
bool SentColour(const std::string& out, Display display, Rgb8 c) {
  testing_support::TerminalModel terminal(80, 25);
  terminal.Feed(out);
  if (display == Display::Palette) {
    return std::any_of(terminal.paletteChanges.begin(), terminal.paletteChanges.end(),
                       [&](const testing_support::PaletteChange& change) {
                         return change.kind == testing_support::PaletteChange::Kind::Set &&
                                change.index == kEditedAnsi && ParseRgbAnswer(change.text) == c;
                       });
  }
  const auto isEdited = [&](const testing_support::HeldColor& held) {
    return held.kind == testing_support::HeldColor::Kind::Direct && Rgb8{held.rgb.r, held.rgb.g, held.rgb.b} == c;
  };
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 80; ++x)
      if (isEdited(terminal.At(x, y).fg) || isEdited(terminal.At(x, y).bg)) return true;
  return false;
}

using Case = std::tuple<Display, Quit>;

class XtermPalette : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    const std::string missing = testing_support::MissingXtermTools();
    if (!missing.empty())
      GTEST_SKIP() << "xterm/Xvfb not installed: " << missing
                   << " missing (scripts/ensure-deps test installs xterm, xvfb and xdotool)";
  }

  // Asks the xterm for its 16 entries before and after the program, in
  // raw mode, each answer awaited for a bounded time.
  std::string Script(Display display) const {
    const auto q = [&](const std::string& name) { return XtermOnXvfb::Quote((dir_.Path() / name).string()); };
    const std::string colorterm = display == Display::TrueColor ? "COLORTERM=truecolor " : "";
    return "probe() {\n"
           "  stty raw -echo\n"
           "  : > \"$1\"\n"
           "  for n in {0..15}; do\n"
           "    printf '\\033]4;%d;?\\007' \"$n\"\n"
           "    IFS= read -r -d $'\\a' -t 3 answer || break\n"
           "    printf '%s\\n' \"$answer\" >> \"$1\"\n"
           "  done\n"
           "  stty sane\n"
           "}\n"
           "probe " +
           q("before.txt") + "\n" + "cd " + XtermOnXvfb::Quote(dir_.Str()) +
           " && env -u COLORTERM -u KELVARO_DISPLAY " + colorterm +
           XtermOnXvfb::Quote("KELVARO_DRIVES=C=" + dir_.Str()) + " " + XtermOnXvfb::Quote(KELVARO_BINARY) + " 2>" +
           q("stderr.txt") + "\n" + "echo $? > " + q("exit.txt") + "\n" + "probe " + q("after.txt") + "\n";
  }

  TempDir dir_;
};

TEST_P(XtermPalette, HoldsWhatTheQuitChoiceLeaves) {
  const auto [display, quit] = GetParam();
  XtermOnXvfb xterm(dir_.Path());
  // Alt as an ESC prefix, and palette queries and changes allowed whatever
  // the user's resources say.
  const std::string started =
      xterm.Start(Script(display), {"XTerm*metaSendsEscape: true", "XTerm*allowColorOps: true"});
  ASSERT_EQ(started, "");
  ASSERT_TRUE(xterm.WaitForOutput("Restore Pal", 10s)) << "no first frame: " << Printable(xterm.Output());

  const std::vector<std::string> before = Answers(dir_.Read("before.txt"));
  ASSERT_EQ(before.size(), 16u) << "the xterm did not answer every palette query before the run";
  const auto start = Colour(before[kEditedAnsi]);
  ASSERT_TRUE(start);
  ASSERT_LE(SixBits(start->r) + kRedSteps, 63) << "the start colour leaves the red no room";

  std::string error;
  ASSERT_TRUE(xterm.Keys("Tab Tab Tab Right Right Right Right Right", &error)) << error;
  const Rgb8 edited = Edited(*start);
  ASSERT_TRUE(
      xterm.WaitUntil([&, display = display](const std::string& out) { return SentColour(out, display, edited); }, 5s))
      << "the edit never reached the xterm";

  if (quit == Quit::AltX) {
    ASSERT_TRUE(xterm.Keys("alt+x", &error)) << error;
  } else {
    const size_t from = xterm.Output().size();
    ASSERT_TRUE(xterm.Keys("alt+q", &error)) << error;
    ASSERT_TRUE(xterm.WaitForOutput("etain changes", 5s, from)) << "the Quit menu did not open";
    ASSERT_TRUE(xterm.Keys(quit == Quit::Retain ? "Down Return" : "Return", &error)) << error;
  }
  ASSERT_TRUE(xterm.WaitForExit(10s)) << "the program or the probe after it never ended";
  EXPECT_EQ(dir_.Read("exit.txt"), "0\n");
  EXPECT_EQ(dir_.Read("stderr.txt"), "");

  const std::vector<std::string> after = Answers(dir_.Read("after.txt"));
  ASSERT_EQ(after.size(), 16u) << "the xterm did not answer every palette query after the run";
  for (int n = 0; n < 16; ++n) {
    const std::string expected = quit == Quit::Retain && n == kEditedAnsi ? Answer(n, edited) : before[n];
    EXPECT_EQ(Printable(after[n]), Printable(expected)) << "ANSI " << n;
  }
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  const char* quits[] = {"Retain", "Discard", "AltX"};
  return std::string(std::get<0>(info.param) == Display::TrueColor ? "TrueColor" : "Palette") +
         quits[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Quits, XtermPalette,
                         ::testing::Combine(::testing::Values(Display::Palette, Display::TrueColor),
                                            ::testing::Values(Quit::Retain, Quit::Discard, Quit::AltX)),
                         CaseName);

}  // namespace
