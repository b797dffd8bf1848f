// How much the screen renderer sends and how long it takes for the two
// changes the system makes all the time: a DAC write, and a cell or two.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "terminal/cp437.h"
#include "terminal/screen_renderer.h"

namespace {

using term::Cell;
using term::ScreenBuffer;

// A colour as its bytes go out.
struct Rgb8 {
  unsigned r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

class BenchColors : public term::ColorResolver {
 public:
  color::Rgb Resolve(int vgaColor) const override {
    const Rgb8& c = rgb[static_cast<size_t>(vgaColor)];
    return color::FromChannels(c.r, c.g, c.b, 8);
  }
  Rgb8 Eight(int vgaColor) const { return rgb[static_cast<size_t>(vgaColor)]; }
  std::array<Rgb8, 16> rgb = {{{0, 0, 0},
                               {0, 0, 170},
                               {0, 170, 0},
                               {0, 170, 170},
                               {170, 0, 0},
                               {170, 0, 170},
                               {170, 85, 0},
                               {170, 170, 170},
                               {85, 85, 85},
                               {85, 85, 255},
                               {85, 255, 85},
                               {85, 255, 255},
                               {255, 85, 85},
                               {255, 85, 255},
                               {255, 255, 85},
                               {255, 255, 255}}};
};

// The editor's screen: menu bar and status line, blue desktop, a gray dialog
// with a frame, the 16x16 colour grid and some text.
void DrawEditorScreen(ScreenBuffer& screen) {
  const int cols = screen.Columns(), rows = screen.Rows();
  screen.Fill(Cell{0xB0, 0x17});
  for (int x = 0; x < cols; ++x) {
    screen.At(x, 0) = Cell{' ', 0x70};
    screen.At(x, rows - 1) = Cell{' ', 0x70};
  }
  const std::string menu = " Palette  View  Help";
  for (size_t i = 0; i < menu.size(); ++i) screen.At(static_cast<int>(i), 0).ch = static_cast<uint8_t>(menu[i]);
  const int left = 8, top = 3, width = 60, height = 20;
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x) {
      const bool edge = y == top || y == top + height - 1 || x == left || x == left + width - 1;
      screen.At(x, y) = Cell{static_cast<uint8_t>(edge ? 0xCD : ' '), static_cast<uint8_t>(edge ? 0x7F : 0x70)};
    }
  for (int a = 0; a < 256; ++a) {
    const int x = left + 2 + (a % 16) * 2, y = top + 2 + a / 16;
    screen.At(x, y) = screen.At(x + 1, y) = Cell{0xDB, static_cast<uint8_t>(a)};
  }
  const std::string label = "Red 42  Green 42  Blue 42";
  for (size_t i = 0; i < label.size(); ++i)
    screen.At(left + 38 + static_cast<int>(i % 20), top + 4 + static_cast<int>(i / 20)) =
        Cell{static_cast<uint8_t>(label[i]), 0x70};
}

bool Uses(uint8_t attr, int k) { return term::ForegroundOf(attr) == k || term::BackgroundOf(attr) == k; }

size_t DecimalLength(unsigned v) { return v >= 100 ? 3 : v >= 10 ? 2 : 1; }

size_t TrueColorParamsLength(Rgb8 c) {
  return 5 + DecimalLength(c.r) + 1 + DecimalLength(c.g) + 1 + DecimalLength(c.b);  // 38;2;r;g;b
}

// The fewest bytes that re-send the cells using colour k: their glyphs, one
// CUP per run of neighbouring cells and, between cells, an SGR with only the
// colours that change. The first cell's SGR is not counted, which makes this
// a lower bound.
size_t MinimumBytesForDacWrite(const ScreenBuffer& screen, const BenchColors& colors, int k) {
  size_t bytes = 0;
  bool havePen = false;
  Rgb8 fg, bg;
  for (int y = 0; y < screen.Rows(); ++y) {
    bool inRun = false;
    for (int x = 0; x < screen.Columns(); ++x) {
      const Cell cell = screen.At(x, y);
      if (!Uses(cell.attr, k)) {
        inRun = false;
        continue;
      }
      if (!inRun) bytes += 2 + DecimalLength(y + 1) + 1 + DecimalLength(x + 1) + 1;  // ESC[r;cH
      inRun = true;
      const Rgb8 cellFg = colors.Eight(term::ForegroundOf(cell.attr));
      const Rgb8 cellBg = colors.Eight(term::BackgroundOf(cell.attr));
      if (havePen && (cellFg != fg || cellBg != bg)) {
        bytes += 3;  // ESC [ ... m
        if (cellFg != fg) bytes += TrueColorParamsLength(cellFg);
        if (cellBg != bg) bytes += TrueColorParamsLength(cellBg);
        if (cellFg != fg && cellBg != bg) bytes += 1;
      }
      havePen = true;
      fg = cellFg;
      bg = cellBg;
      std::string glyph;
      term::AppendUtf8(glyph, term::Cp437ToUnicode(cell.ch));
      bytes += glyph.size();
    }
  }
  return bytes;
}

// (a) A DAC write in truecolor: bytes sent against the minimum.
void BM_TrueColorDacWrite(benchmark::State& state) {
  const int k = static_cast<int>(state.range(0));
  BenchColors colors;
  ScreenBuffer screen(80, 25);
  DrawEditorScreen(screen);
  term::ScreenRenderer renderer(term::ColorMode::TrueColor, term::PaletteProtocol::Osc4, colors);
  renderer.Render(screen);

  const Rgb8 original = colors.rgb[static_cast<size_t>(k)];
  const Rgb8 edited{original.r ^ 0x14, original.g ^ 0x28, 40};
  size_t sent = 0, minimum = 0, cells = 0;
  bool toEdited = true;
  for (auto _ : state) {
    colors.rgb[static_cast<size_t>(k)] = toEdited ? edited : original;
    const std::string out = renderer.Render(screen);
    benchmark::DoNotOptimize(out.data());
    state.PauseTiming();
    sent = out.size();
    minimum = MinimumBytesForDacWrite(screen, colors, k);
    toEdited = !toEdited;
    state.ResumeTiming();
  }
  for (int y = 0; y < screen.Rows(); ++y)
    for (int x = 0; x < screen.Columns(); ++x) cells += Uses(screen.At(x, y).attr, k);
  state.counters["cells"] = static_cast<double>(cells);
  state.counters["bytes"] = static_cast<double>(sent);
  state.counters["minimum"] = static_cast<double>(minimum);
  state.counters["ratio"] = minimum ? static_cast<double>(sent) / static_cast<double>(minimum) : 0.0;
}
// Colour 7 (dialogs and desktop text), 1 (desktop), 12 (grid only).
BENCHMARK(BM_TrueColorDacWrite)->Arg(7)->Arg(1)->Arg(12);

// (b) One changed cell and a Render, on a small and a large screen.
void BM_OneCellChange(benchmark::State& state) {
  const int cols = static_cast<int>(state.range(0)), rows = static_cast<int>(state.range(1));
  BenchColors colors;
  ScreenBuffer screen(cols, rows);
  DrawEditorScreen(screen);
  term::ScreenRenderer renderer(term::ColorMode::TrueColor, term::PaletteProtocol::Osc4, colors);
  renderer.Render(screen);
  uint8_t glyph = 'a';
  size_t bytes = 0;
  for (auto _ : state) {
    screen.At(cols / 2, rows / 2).ch = glyph;
    glyph = glyph == 'z' ? 'a' : static_cast<uint8_t>(glyph + 1);
    const std::string out = renderer.Render(screen);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_OneCellChange)->Args({80, 25})->Args({250, 80});

}  // namespace
