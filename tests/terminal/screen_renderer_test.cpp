#include "terminal/screen_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/terminal_model.h"
#include "terminal/cp437.h"
#include "terminal/fake_colors.h"

namespace term {
namespace {

using testing::FakeColors;
using testing_support::PaletteChange;
using testing_support::Rgb8;
using testing_support::RgbOf;
using testing_support::Taken;
using testing_support::TerminalModel;
using CellSet = std::set<std::pair<int, int>>;

// A screen like the application's: a blue desktop of shade characters, a gray
// dialog with a frame, a row of all 256 attributes (bright backgrounds too)
// and a row of text.
void DrawSampleScreen(ScreenBuffer& screen) {
  screen.Fill(Cell{0xB0, 0x17});
  for (int y = 4; y < 16; ++y)
    for (int x = 10; x < 60; ++x) screen.At(x, y) = Cell{' ', 0x70};
  for (int x = 10; x < 60; ++x) screen.At(x, 4) = screen.At(x, 15) = Cell{0xCD, 0x7F};
  for (int a = 0; a < 256; ++a) screen.At(a % 64, 18 + a / 64) = Cell{0xDB, static_cast<uint8_t>(a)};
  const std::string text = "Palette: 16 colours";
  for (size_t i = 0; i < text.size(); ++i)
    screen.At(12 + static_cast<int>(i), 6) = Cell{static_cast<uint8_t>(text[i]), 0x70};
}

struct Config {
  const char* name;
  ColorMode mode;
  PaletteProtocol protocol;
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Config& c, std::ostream* os) { *os << c.name; }

// A renderer wired to a screen, fake VGA colours and a model of a terminal.
struct Rig {
  explicit Rig(Config config, int cols = 80, int rows = 25)
      : config(config), screen(cols, rows), renderer(config.mode, config.protocol, colors), terminal(cols, rows) {
    // A terminal palette unlike the VGA's, so an entry never sent shows wrong.
    terminal.palette.fill(Rgb8{7, 7, 7});
    terminal.linuxConsole = config.protocol == PaletteProtocol::LinuxConsole;
  }

  // Renders, feeds the bytes to the terminal and returns them.
  std::string Flush() {
    std::string out = renderer.Render(screen);
    Show(out);
    return out;
  }

  // Feeds a frame to the terminal, noting what a frame may not hold: control
  // bytes, malformed UTF-8, an unfinished sequence, and any sequence but
  // cursor moves, colours, the cursor shown or hidden and palette sets of
  // two hex digits a channel ("rgb:RR/GG/BB").
  void Show(const std::string& out) {
    terminal.ClearCounts();
    terminal.Feed(out);
    for (Taken kind : {Taken::OtherMode, Taken::Erase, Taken::DeviceQuery, Taken::PaletteQuery, Taken::PaletteReset,
                       Taken::DynamicQuery, Taken::Passthrough, Taken::ControlByte, Taken::MalformedText})
      if (terminal.Count(kind) > 0) outsideTheFrame.push_back(NameOf(kind));
    for (size_t n = paletteChangesSeen; n < terminal.paletteChanges.size(); ++n) {
      const PaletteChange& c = terminal.paletteChanges[n];
      const bool twoDigits = c.text.size() == 12 && c.text[6] == '/' && c.text[9] == '/';
      if (c.kind != PaletteChange::Kind::Set || !twoDigits) outsideTheFrame.push_back("palette change " + c.text);
    }
    paletteChangesSeen = terminal.paletteChanges.size();
    if (!terminal.Unfinished().empty()) outsideTheFrame.push_back("unfinished sequence at the end of a frame");
  }

  // Everything wrong the terminal was sent so far.
  std::vector<std::string> Faults() const {
    std::vector<std::string> faults = terminal.errors;
    faults.insert(faults.end(), outsideTheFrame.begin(), outsideTheFrame.end());
    return faults;
  }

  // Background colour a cell can show: the Linux console has no bright ones.
  int ShowableBackground(uint8_t attr) const {
    const bool dark = config.mode == ColorMode::Palette && config.protocol == PaletteProtocol::LinuxConsole;
    return dark ? color::AnsiToVga(color::VgaToAnsi(BackgroundOf(attr)) & 7) : BackgroundOf(attr);
  }

  // Every cell of the terminal shows what the screen buffer holds, in the
  // colours the VGA gives now.
  void ExpectTerminalShowsScreen() const {
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    int wrong = 0;
    for (int y = 0; y < screen.Rows(); ++y) {
      for (int x = 0; x < screen.Columns(); ++x) {
        const Cell cell = screen.At(x, y);
        const bool ok = terminal.At(x, y).ch == Cp437ToUnicode(cell.ch) &&
                        terminal.ShownFg(x, y) == colors.Eight(ForegroundOf(cell.attr)) &&
                        terminal.ShownBg(x, y) == colors.Eight(ShowableBackground(cell.attr));
        if (!ok && ++wrong <= 3) ADD_FAILURE() << "cell (" << x << "," << y << ") shows wrong";
      }
    }
    EXPECT_EQ(wrong, 0);
  }

  CellSet Written() const {
    auto cells = terminal.WrittenCells();
    return CellSet(cells.begin(), cells.end());
  }

  Config config;
  FakeColors colors;
  ScreenBuffer screen;
  ScreenRenderer renderer;
  TerminalModel terminal;
  std::vector<std::string> outsideTheFrame;
  size_t paletteChangesSeen = 0;
};

CellSet AllCells(const ScreenBuffer& screen) {
  CellSet cells;
  for (int y = 0; y < screen.Rows(); ++y)
    for (int x = 0; x < screen.Columns(); ++x) cells.insert({x, y});
  return cells;
}

class EveryMode : public ::testing::TestWithParam<Config> {};

INSTANTIATE_TEST_SUITE_P(Renderer, EveryMode,
                         ::testing::Values(Config{"TrueColor", ColorMode::TrueColor, PaletteProtocol::Osc4},
                                           Config{"PaletteOsc4", ColorMode::Palette, PaletteProtocol::Osc4},
                                           Config{"PaletteLinux", ColorMode::Palette, PaletteProtocol::LinuxConsole}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(EveryMode, FirstFramePaintsEveryCellOnce) {
  Rig rig(GetParam());
  DrawSampleScreen(rig.screen);
  rig.Flush();
  rig.ExpectTerminalShowsScreen();
  EXPECT_EQ(rig.Written(), AllCells(rig.screen));
  for (auto [x, y] : rig.Written()) EXPECT_EQ(rig.terminal.At(x, y).writes, 1);
  EXPECT_FALSE(rig.terminal.cursorVisible);
}

TEST_P(EveryMode, UnchangedScreenSendsNothing) {
  Rig rig(GetParam());
  DrawSampleScreen(rig.screen);
  rig.Flush();
  EXPECT_EQ(rig.renderer.Render(rig.screen), "");
  // Rewriting cells with what they already hold changes nothing either.
  rig.screen.At(12, 6) = rig.screen.At(12, 6);
  EXPECT_EQ(rig.renderer.Render(rig.screen), "");

  rig.renderer.SetCursor(3, 3, true);
  rig.Flush();
  EXPECT_EQ(rig.renderer.Render(rig.screen), "");
}

TEST_P(EveryMode, OneChangedCellSendsOnlyThatCell) {
  struct Case {
    int x, y;
    Cell cell;
  };
  const Case cases[] = {
      {0, 0, {'A', 0x17}},     // glyph only
      {37, 12, {' ', 0x4E}},   // colours only
      {79, 0, {0xB3, 0x1F}},   // last column
      {0, 24, {'z', 0x07}},    // first cell of the last row
      {79, 24, {0xD9, 0xF0}},  // bottom-right, bright background
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("cell (" + std::to_string(c.x) + "," + std::to_string(c.y) + ")");
    Rig rig(GetParam());
    DrawSampleScreen(rig.screen);
    rig.Flush();
    rig.screen.At(c.x, c.y) = c.cell;
    rig.Flush();
    EXPECT_EQ(rig.Written(), (CellSet{{c.x, c.y}}));
    EXPECT_EQ(rig.terminal.Count(Taken::CursorPosition), 1);
    rig.ExpectTerminalShowsScreen();
  }
}

TEST_P(EveryMode, AdjacentChangesShareOneCupAndOneSgr) {
  Rig rig(GetParam());
  DrawSampleScreen(rig.screen);
  rig.Flush();
  for (int x = 20; x < 30; ++x) rig.screen.At(x, 2) = Cell{static_cast<uint8_t>('0' + x - 20), 0x4E};
  rig.Flush();
  EXPECT_EQ(rig.Written().size(), 10u);
  EXPECT_EQ(rig.terminal.Count(Taken::CursorPosition), 1);
  EXPECT_EQ(rig.terminal.Count(Taken::Sgr), 1);
  rig.ExpectTerminalShowsScreen();
}

TEST_P(EveryMode, UniformScreenNeedsOneSgr) {
  Rig rig(GetParam());
  rig.screen.Fill(Cell{'x', 0x1E});
  rig.Flush();
  EXPECT_EQ(rig.terminal.Count(Taken::Sgr), 1);
  // One CUP per row: a row's cells follow each other.
  EXPECT_EQ(rig.terminal.Count(Taken::CursorPosition), rig.screen.Rows());
  rig.ExpectTerminalShowsScreen();
}

TEST_P(EveryMode, InvalidateRepaintsEverything) {
  Rig rig(GetParam());
  DrawSampleScreen(rig.screen);
  rig.Flush();
  rig.terminal.Scramble();  // as after the terminal was handed to a shell and back
  rig.renderer.Invalidate();
  rig.Flush();
  EXPECT_EQ(rig.Written(), AllCells(rig.screen));
  rig.ExpectTerminalShowsScreen();
}

TEST_P(EveryMode, ResizeRepaintsAtTheNewSize) {
  Rig rig(GetParam());
  DrawSampleScreen(rig.screen);
  rig.Flush();
  rig.screen.Resize(100, 30);
  rig.terminal.Resize(100, 30);
  DrawSampleScreen(rig.screen);
  rig.Flush();
  EXPECT_EQ(rig.Written(), AllCells(rig.screen));
  rig.ExpectTerminalShowsScreen();
}

TEST_P(EveryMode, ControlBytesGoOutAsGlyphs) {
  Rig rig(GetParam());
  const uint8_t bytes[] = {0x1B, 0x07, 0x00, 0x0D, 0x0A, 0x08, 0x7F, 0x9B, 0x9D, 0xFF};
  for (int round = 0; round < 2; ++round) {  // as a first frame and as a change
    int x = 0;
    for (uint8_t b : bytes) rig.screen.At(x++, 1 + round) = Cell{b, 0x07};
    const std::string out = rig.Flush();
    EXPECT_EQ(rig.terminal.Count(Taken::ControlByte), 0);
    for (char ch : out) EXPECT_NE(static_cast<uint8_t>(ch), 0x7F);
    rig.ExpectTerminalShowsScreen();
  }
  EXPECT_EQ(rig.terminal.At(0, 1).ch, U'\u2190');
  EXPECT_EQ(rig.terminal.At(1, 1).ch, U'\u2022');
  EXPECT_EQ(rig.terminal.At(2, 1).ch, U' ');
  EXPECT_EQ(rig.terminal.At(3, 1).ch, U'\u266A');
  EXPECT_EQ(rig.terminal.At(7, 1).ch, U'\u00A2');
}

TEST_P(EveryMode, CursorShowsWhereSetAndOnlyThen) {
  Rig rig(GetParam());
  DrawSampleScreen(rig.screen);
  rig.renderer.SetCursor(5, 3, true);
  rig.Flush();
  EXPECT_TRUE(rig.terminal.cursorVisible);
  EXPECT_EQ(rig.terminal.cursorX, 5);
  EXPECT_EQ(rig.terminal.cursorY, 3);

  // Drawing elsewhere puts it back where it belongs.
  rig.screen.At(40, 20) = Cell{'#', 0x0C};
  rig.Flush();
  EXPECT_TRUE(rig.terminal.cursorVisible);
  EXPECT_EQ(rig.terminal.cursorX, 5);
  EXPECT_EQ(rig.terminal.cursorY, 3);

  rig.renderer.SetCursor(5, 3, false);
  rig.Flush();
  EXPECT_FALSE(rig.terminal.cursorVisible);

  rig.renderer.SetCursor(80, 3, true);  // off the screen
  rig.Flush();
  EXPECT_FALSE(rig.terminal.cursorVisible);
  EXPECT_EQ(rig.Faults(), std::vector<std::string>{});
}

// Another buffer object (one drawn the same way, or a copy) is compared with
// what the terminal shows, never taken for unchanged.
TEST_P(EveryMode, AnotherBufferSendsOnlyItsDifferences) {
  Rig rig(GetParam());
  ScreenBuffer twin(80, 25);  // same writes in the same order, one cell apart
  DrawSampleScreen(rig.screen);
  DrawSampleScreen(twin);
  rig.screen.At(33, 9) = Cell{'!', 0x2F};
  twin.At(33, 9) = Cell{'?', 0x2F};
  rig.Flush();

  for (int round = 0; round < 2; ++round) {
    ScreenBuffer next = round == 0 ? twin : ScreenBuffer(twin);
    next.At(34, 9) = Cell{static_cast<uint8_t>('a' + round), 0x2F};
    const std::string out = rig.renderer.Render(next);
    rig.Show(out);
    EXPECT_EQ(rig.Written(), (round == 0 ? CellSet{{33, 9}, {34, 9}} : CellSet{{34, 9}}));
    rig.screen = next;
    rig.ExpectTerminalShowsScreen();
  }
}

// --- truecolor ---------------------------------------------------------------

Config TrueColor() { return {"TrueColor", ColorMode::TrueColor, PaletteProtocol::Osc4}; }

CellSet CellsUsing(const ScreenBuffer& screen, int vgaColor) {
  CellSet cells;
  for (int y = 0; y < screen.Rows(); ++y)
    for (int x = 0; x < screen.Columns(); ++x) {
      const uint8_t attr = screen.At(x, y).attr;
      if (ForegroundOf(attr) == vgaColor || BackgroundOf(attr) == vgaColor) cells.insert({x, y});
    }
  return cells;
}

// The CUPs and SGRs the fewest bytes need to write `cells`: one CUP per run
// of neighbouring cells, one SGR per colour change, in the order a terminal
// is written (row by row).
struct NeededSequences {
  int runs = 0;
  int colourChanges = 0;
};
NeededSequences Needed(const ScreenBuffer& screen, const CellSet& cells, const FakeColors& colors) {
  std::vector<std::pair<int, int>> rowMajor;
  for (auto [x, y] : cells) rowMajor.push_back({y, x});
  std::sort(rowMajor.begin(), rowMajor.end());
  NeededSequences needed;
  std::pair<int, int> previous{-2, -2};
  std::pair<Rgb8, Rgb8> pen{TerminalModel::kDefaultColorMarker, {}};
  for (auto [y, x] : rowMajor) {
    const uint8_t attr = screen.At(x, y).attr;
    const std::pair<Rgb8, Rgb8> cellPen{colors.Eight(ForegroundOf(attr)), colors.Eight(BackgroundOf(attr))};
    if (previous != std::pair{y, x - 1}) ++needed.runs;
    if (cellPen != pen) ++needed.colourChanges;
    previous = {y, x};
    pen = cellPen;
  }
  return needed;
}

TEST(TrueColorRenderer, DacChangeResendsExactlyTheCellsUsingThatColour) {
  const int colours[] = {7, 1, 0, 15, 12};  // dialog/desktop, desktop bg, text, frame, grid only
  for (int k : colours) {
    SCOPED_TRACE("colour " + std::to_string(k));
    Rig rig(TrueColor());
    DrawSampleScreen(rig.screen);
    rig.Flush();
    rig.colors.Set(k, Rgb8{0x12, 0x34, 0x56});
    rig.Flush();
    const CellSet expected = CellsUsing(rig.screen, k);
    EXPECT_EQ(rig.Written(), expected);
    rig.ExpectTerminalShowsScreen();

    const NeededSequences needed = Needed(rig.screen, expected, rig.colors);
    EXPECT_EQ(rig.terminal.Count(Taken::CursorPosition), needed.runs);
    EXPECT_LE(rig.terminal.Count(Taken::Sgr), needed.colourChanges);
  }
}

// One renderer, one colour after another: each change resends the cells of
// that colour only, whatever changed the frame before.
TEST(TrueColorRenderer, SuccessiveDacChangesEachResendTheirOwnCells) {
  Rig rig(TrueColor());
  DrawSampleScreen(rig.screen);
  rig.Flush();
  const std::vector<std::vector<int>> changes = {{12}, {7}, {12}, {1, 15}, {15}};
  for (size_t step = 0; step < changes.size(); ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    CellSet expected;
    for (int k : changes[step]) {
      rig.colors.Set(k, Rgb8{static_cast<int>(0x10 + step), 0x20, static_cast<int>(0x30 + k)});
      const CellSet cells = CellsUsing(rig.screen, k);
      expected.insert(cells.begin(), cells.end());
    }
    rig.Flush();
    EXPECT_EQ(rig.Written(), expected);
    rig.ExpectTerminalShowsScreen();
  }
}

TEST(TrueColorRenderer, DacChangeThatShowsNoDifferenceSendsNothing) {
  Rig rig(TrueColor());
  DrawSampleScreen(rig.screen);
  for (int y = 18; y < 22; ++y)
    for (int x = 0; x < 64; ++x) rig.screen.At(x, y) = Cell{' ', 0x17};  // drop the grid
  rig.Flush();
  rig.colors.Set(13, Rgb8{1, 2, 3});  // no cell uses colour 13
  EXPECT_EQ(rig.renderer.Render(rig.screen), "");
  rig.colors.rgb[7] = rig.colors.rgb[7];  // written back unchanged
  EXPECT_EQ(rig.renderer.Render(rig.screen), "");
}

// A colour finer than 8 bits goes out as its nearest bytes; a change the
// bytes cannot show sends nothing.
TEST(TrueColorRenderer, ExactColoursGoOutAsTheirNearestBytes) {
  Rig rig(TrueColor());
  DrawSampleScreen(rig.screen);
  rig.Flush();
  rig.colors.rgb[1] = {0x1234 / 65535.0, 0x8080 / 65535.0, 0xfe80 / 65535.0};
  rig.Flush();
  EXPECT_EQ(rig.colors.Eight(1), (Rgb8{0x12, 0x80, 0xfe}));
  rig.ExpectTerminalShowsScreen();
  EXPECT_FALSE(rig.Written().empty());
  rig.colors.rgb[1].green += 1 / 65535.0;
  EXPECT_EQ(rig.renderer.Render(rig.screen), "");
}

TEST(TrueColorRenderer, NeverTouchesTheTerminalPalette) {
  Rig rig(TrueColor());
  DrawSampleScreen(rig.screen);
  rig.Flush();
  rig.colors.Set(7, Rgb8{9, 9, 9});
  const std::string out = rig.Flush();
  EXPECT_EQ(out.find("\x1b]"), std::string::npos);
}

// --- palette -----------------------------------------------------------------

class PaletteMode : public ::testing::TestWithParam<Config> {};

INSTANTIATE_TEST_SUITE_P(Renderer, PaletteMode,
                         ::testing::Values(Config{"Osc4", ColorMode::Palette, PaletteProtocol::Osc4},
                                           Config{"Linux", ColorMode::Palette, PaletteProtocol::LinuxConsole}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(PaletteMode, DacChangeSendsOnePaletteEntryAndNoCells) {
  for (int k : {7, 1, 6, 9, 14}) {
    SCOPED_TRACE("colour " + std::to_string(k));
    Rig rig(GetParam());
    DrawSampleScreen(rig.screen);
    rig.Flush();
    const Rgb8 rgb{0xC0, 0x10, 0x8F};
    rig.colors.Set(k, rgb);
    const std::string out = rig.Flush();
    EXPECT_EQ(out, EncodePaletteSet(GetParam().protocol, color::VgaToAnsi(k), testing_support::RgbOf(rgb)));
    EXPECT_EQ(rig.terminal.Count(Taken::PaletteSet) + rig.terminal.Count(Taken::ConsolePaletteSet), 1);
    EXPECT_EQ(rig.terminal.palette[static_cast<size_t>(color::VgaToAnsi(k))], rgb);
    EXPECT_TRUE(rig.Written().empty());
    rig.ExpectTerminalShowsScreen();
  }
}

TEST_P(PaletteMode, ExactColoursGoOutAsTheirNearestBytes) {
  Rig rig(GetParam());
  DrawSampleScreen(rig.screen);
  rig.Flush();
  rig.colors.rgb[6] = {0xfe80 / 65535.0, 0x0080 / 65535.0, 0x00ff / 65535.0};
  EXPECT_EQ(rig.Flush(),
            EncodePaletteSet(GetParam().protocol, color::VgaToAnsi(6), testing_support::RgbOf(Rgb8{0xfe, 0x00, 0x01})));
  rig.ExpectTerminalShowsScreen();
  rig.colors.rgb[6].red -= 1 / 65535.0;
  EXPECT_EQ(rig.renderer.Render(rig.screen), "");
}

TEST_P(PaletteMode, UsesOnlyItsOwnPaletteEscape) {
  Rig rig(GetParam());
  DrawSampleScreen(rig.screen);
  std::string out = rig.Flush();
  rig.colors.Set(3, Rgb8{1, 2, 3});
  out += rig.Flush();
  const bool linux = GetParam().protocol == PaletteProtocol::LinuxConsole;
  EXPECT_EQ(out.find("\x1b]P") != std::string::npos, linux);
  EXPECT_EQ(out.find("\x1b]4;") != std::string::npos, !linux);
  // The console has no bright backgrounds; 100-107 there mean the dark ones.
  bool brightBackground = false;
  for (int p : rig.terminal.sgrParams) brightBackground |= p >= 100 && p <= 107;
  EXPECT_EQ(brightBackground, !linux);
}

// The console keeps the intensity that 90..97 turn on, so a dark
// foreground right after a bright one must turn it off again.
TEST_P(PaletteMode, EveryForegroundShowsItsOwnColourWhateverCameBefore) {
  Rig rig(GetParam());
  rig.screen.Fill(Cell{' ', 0x07});
  // Each foreground after each other one: bright to dark, dark to bright.
  int x = 0, y = 0;
  for (int before = 0; before < 16; ++before) {
    for (int after = 0; after < 16; ++after) {
      for (int fg : {before, after}) {
        rig.screen.At(x, y) = Cell{'#', static_cast<uint8_t>(0x10 | fg)};
        if (++x == rig.screen.Columns()) x = 0, ++y;
      }
    }
  }
  rig.Flush();
  rig.ExpectTerminalShowsScreen();
  if (GetParam().protocol == PaletteProtocol::LinuxConsole) {
    for (int p : rig.terminal.sgrParams) EXPECT_FALSE(p >= 90 && p <= 107) << "SGR " << p << " on the console";
  }
}

TEST_P(PaletteMode, FirstRenderSendsTheColoursNotAlreadyShown) {
  Rig rig(GetParam());
  // The terminal reported colours 0..7 as the VGA has them, and 8 otherwise.
  for (int k = 0; k < 8; ++k) {
    const size_t ansi = static_cast<size_t>(color::VgaToAnsi(k));
    rig.terminal.palette[ansi] = rig.colors.Eight(k);
    rig.renderer.AssumeTerminalShows(k, rig.colors.rgb[static_cast<size_t>(k)]);
  }
  rig.renderer.AssumeTerminalShows(8, testing_support::RgbOf(Rgb8{0x40, 0x40, 0x40}));
  DrawSampleScreen(rig.screen);
  rig.Flush();
  EXPECT_EQ(rig.terminal.Count(Taken::PaletteSet) + rig.terminal.Count(Taken::ConsolePaletteSet), 8);
  rig.ExpectTerminalShowsScreen();
}

TEST_P(PaletteMode, ForgottenPaletteIsSentAgain) {
  Rig rig(GetParam());
  DrawSampleScreen(rig.screen);
  rig.Flush();
  rig.terminal.palette.fill(Rgb8{7, 7, 7});  // put back by someone else
  rig.renderer.ForgetTerminalPalette();
  rig.Flush();
  EXPECT_EQ(rig.terminal.Count(Taken::PaletteSet) + rig.terminal.Count(Taken::ConsolePaletteSet), 16);
  EXPECT_TRUE(rig.Written().empty());
  rig.ExpectTerminalShowsScreen();
}

TEST_P(PaletteMode, OnlyTheColoursItSetAreSentAgainAfterForgetting) {
  Rig rig(GetParam());
  for (int k = 0; k < 16; ++k) rig.renderer.AssumeTerminalShows(k, rig.colors.rgb[static_cast<size_t>(k)]);
  DrawSampleScreen(rig.screen);
  rig.Flush();
  EXPECT_EQ(rig.terminal.Count(Taken::PaletteSet) + rig.terminal.Count(Taken::ConsolePaletteSet), 0);
  EXPECT_EQ(rig.renderer.PaletteWritten(), 0);
  rig.colors.Set(3, Rgb8{1, 2, 3});
  rig.Flush();
  EXPECT_EQ(rig.renderer.PaletteWritten(), 1 << 3);
  // Put back by someone else: colour 3 is sent again, the colours never
  // set still show the terminal's own and are left alone.
  rig.renderer.ForgetTerminalPalette();
  rig.Flush();
  EXPECT_EQ(rig.terminal.Count(Taken::PaletteSet) + rig.terminal.Count(Taken::ConsolePaletteSet), 1);
  EXPECT_EQ(rig.terminal.palette[static_cast<size_t>(color::VgaToAnsi(3))], (Rgb8{1, 2, 3}));
  EXPECT_EQ(rig.renderer.PaletteWritten(), 1 << 3);
}

TEST(ConsoleColorMapRenderer, ChangesGoToTheMapInAnsiOrderAndNotAsEscapes) {
  Rig rig(Config{"Linux", ColorMode::Palette, PaletteProtocol::LinuxConsole});
  std::vector<ConsoleColorMap> maps;
  rig.renderer.WriteColorMapThrough([&](const ConsoleColorMap& map) {
    maps.push_back(map);
    return true;
  });
  for (int k = 0; k < 16; ++k) rig.renderer.AssumeTerminalShows(k, rig.colors.rgb[static_cast<size_t>(k)]);
  DrawSampleScreen(rig.screen);
  rig.Flush();
  EXPECT_TRUE(maps.empty()) << "nothing changed, nothing written";
  rig.colors.Set(1, Rgb8{1, 2, 3});  // VGA blue, ANSI 4
  const std::string out = rig.Flush();
  EXPECT_EQ(out.find("\x1b]P"), std::string::npos);
  ASSERT_EQ(maps.size(), 1u);
  for (int n = 0; n < 16; ++n) {
    const Rgb8 expected = rig.colors.Eight(color::AnsiToVga(n));
    EXPECT_EQ((Rgb8{maps[0][3 * n], maps[0][3 * n + 1], maps[0][3 * n + 2]}), expected) << "ANSI " << n;
  }
  EXPECT_EQ(maps[0][12], 1);
  EXPECT_TRUE(rig.renderer.ColorMapWritten());
  EXPECT_EQ(rig.renderer.PaletteWritten(), 0);
  // Put back on a suspend: the whole map goes again.
  rig.renderer.ForgetTerminalPalette();
  rig.Flush();
  EXPECT_EQ(maps.size(), 2u);
}

TEST(ConsoleColorMapRenderer, ARefusedMapFallsBackToTheEscapeForGood) {
  Rig rig(Config{"Linux", ColorMode::Palette, PaletteProtocol::LinuxConsole});
  int attempts = 0;
  rig.renderer.WriteColorMapThrough([&](const ConsoleColorMap&) {
    ++attempts;
    return false;
  });
  for (int k = 0; k < 16; ++k) {
    rig.terminal.palette[static_cast<size_t>(color::VgaToAnsi(k))] = rig.colors.Eight(k);
    rig.renderer.AssumeTerminalShows(k, rig.colors.rgb[static_cast<size_t>(k)]);
  }
  DrawSampleScreen(rig.screen);
  rig.Flush();
  rig.colors.Set(1, Rgb8{1, 2, 3});
  EXPECT_NE(rig.Flush().find("\x1b]P4010203"), std::string::npos);
  rig.colors.Set(2, Rgb8{4, 5, 6});
  EXPECT_NE(rig.Flush().find("\x1b]P2040506"), std::string::npos);
  EXPECT_EQ(attempts, 1);
  EXPECT_FALSE(rig.renderer.WritesColorMap());
  EXPECT_FALSE(rig.renderer.ColorMapWritten());
  EXPECT_EQ(rig.renderer.PaletteWritten(), (1 << 1) | (1 << 2));
  rig.ExpectTerminalShowsScreen();
}

// --- dynamic colours ------------------------------------------------------------

class DynamicColours : public ::testing::TestWithParam<Config> {};

INSTANTIATE_TEST_SUITE_P(Renderer, DynamicColours,
                         ::testing::Values(Config{"TrueColor", ColorMode::TrueColor, PaletteProtocol::Osc4},
                                           Config{"Palette", ColorMode::Palette, PaletteProtocol::Osc4},
                                           Config{"ThroughScreen", ColorMode::Palette,
                                                  PaletteProtocol::Osc4ThroughScreen}),
                         [](const auto& info) { return std::string(info.param.name); });

// In either mode a dynamic colour goes out when the resolver changes it,
// and costs no cell; one the resolver gives up goes back as the terminal
// had it; one it never named is never touched.
TEST_P(DynamicColours, FollowTheResolverAndCostNoCell) {
  using color::Special;
  Rig rig(GetParam());
  for (int k = 0; k < 16; ++k) rig.renderer.AssumeTerminalShows(k, rig.colors.rgb[static_cast<size_t>(k)]);
  DrawSampleScreen(rig.screen);
  rig.Flush();
  EXPECT_EQ(rig.renderer.SpecialsWritten(), 0);
  EXPECT_TRUE(rig.terminal.dynamicChanges.empty()) << "nothing named, nothing sent";

  std::array<std::string, color::kSpecialCount> parts{};
  parts[static_cast<size_t>(Special::Background)] = "<background back>";
  rig.renderer.SetSpecialRestoreParts(parts);
  rig.colors.specials[static_cast<size_t>(Special::Background)] = RgbOf(Rgb8{0x28, 0x2a, 0x36});
  rig.colors.specials[static_cast<size_t>(Special::CursorText)] = RgbOf(Rgb8{1, 2, 3});  // no escape sets it
  const std::string out = rig.Flush();
  EXPECT_EQ(out, term::EncodeDynamicColorSet(GetParam().protocol, Special::Background, RgbOf(Rgb8{0x28, 0x2a, 0x36})));
  EXPECT_TRUE(rig.Written().empty());
  EXPECT_EQ(rig.renderer.SpecialsWritten(), term::SpecialBit(Special::Background));
  EXPECT_EQ(rig.renderer.Render(rig.screen), "") << "told once";
  // The same 8 bits: nothing new to tell.
  rig.colors.specials[static_cast<size_t>(Special::Background)]->red += 1 / 65535.0;
  EXPECT_EQ(rig.renderer.Render(rig.screen), "");

  rig.colors.specials[static_cast<size_t>(Special::Background)].reset();
  EXPECT_EQ(rig.renderer.Render(rig.screen), "<background back>");
  EXPECT_EQ(rig.renderer.Render(rig.screen), "");
  EXPECT_EQ(rig.renderer.SpecialsWritten(), term::SpecialBit(Special::Background));
}

TEST_P(DynamicColours, AreSentAgainAfterTheTerminalWasGivenBack) {
  Rig rig(GetParam());
  DrawSampleScreen(rig.screen);
  rig.colors.specials[static_cast<size_t>(color::Special::Foreground)] = RgbOf(Rgb8{0xf8, 0xf8, 0xf2});
  rig.Flush();
  rig.renderer.ForgetTerminalPalette();  // the guard put it back on a stop
  EXPECT_NE(rig.renderer.Render(rig.screen)
                .find(term::EncodeDynamicColorSet(GetParam().protocol, color::Special::Foreground,
                                                  RgbOf(Rgb8{0xf8, 0xf8, 0xf2}))),
            std::string::npos);
}

TEST(DynamicColoursOnTheConsole, AreNeverSent) {
  Rig rig(Config{"Linux", ColorMode::Palette, PaletteProtocol::LinuxConsole});
  DrawSampleScreen(rig.screen);
  rig.Flush();
  for (color::Special s : color::kAllSpecials) rig.colors.specials[static_cast<size_t>(s)] = RgbOf(Rgb8{1, 2, 3});
  EXPECT_EQ(rig.renderer.Render(rig.screen), "");
  EXPECT_EQ(rig.renderer.SpecialsWritten(), 0);
}

TEST(PaletteRenderer, AssumeTerminalShowsRejectsAColourOutsideTheSixteen) {
  FakeColors colors;
  ScreenRenderer renderer(ColorMode::Palette, PaletteProtocol::Osc4, colors);
  EXPECT_THROW(renderer.AssumeTerminalShows(16, {}), std::out_of_range);
  EXPECT_THROW(renderer.AssumeTerminalShows(-1, {}), std::out_of_range);
}

}  // namespace
}  // namespace term
