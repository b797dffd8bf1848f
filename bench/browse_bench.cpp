// The theme browser over 1,000 theme files of mixed formats, made from the
// themes Debian ships (foot-themes, tilix-common) with their colours
// changed:
//  (a) the first frame that lists them, against opening and reading the
//      files' bytes: within 3x;
//  (b) one arrow key to the flushed bytes of the next theme's preview,
//      against the fewest bytes that show it: within 1.1x (its time beside
//      one key through a dialog, framework_bench);
//  (c) one typed key of the filter over 1,000 entries, against the same
//      over 100: within 3x.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "browser/browser_app.h"
#include "browser/theme_catalog.h"
#include "color/color_index.h"
#include "debian_theme_fixture.h"
#include "dos/host_files.h"
#include "formats/format_table.h"
#include "machine/vga.h"
#include "terminal/cp437.h"
#include "terminal/palette_escapes.h"
#include "terminal/screen_renderer.h"

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

using Fixture = bench_support::DebianThemeFixture;

const Fixture& TheFixture() {
  static const Fixture fixture;
  return fixture;
}

// A terminal whose flushes go through the real renderer; the bytes of the
// last flush are kept.
class RenderingTerminal : public term::Terminal {
 public:
  RenderingTerminal(int cols, int rows, term::ColorMode mode, const vga::Vga& vga)
      : screen_(cols, rows), renderer_(mode, term::PaletteProtocol::Osc4, vga) {
    if (mode == term::ColorMode::Palette)
      for (int k = 0; k < 16; ++k) renderer_.AssumeTerminalShows(k, vga.Resolve(k));
  }
  term::ScreenBuffer& Screen() override { return screen_; }
  void SetCursor(int x, int y, bool visible) override { renderer_.SetCursor(x, y, visible); }
  void Flush() override { last = renderer_.Render(screen_); }
  term::TerminalEvent WaitEvent() override { return term::TerminalEvent{}; }
  std::string last;

 private:
  term::ScreenBuffer screen_;
  term::ScreenRenderer renderer_;
};

void Key(TBrowserApp& app, uint16_t code) {
  TEvent e;
  e.what = evKeyDown;
  e.keyDown.keyCode = code;
  app.HandleEvent(e);
}

std::size_t ReadBytes(const std::vector<std::string>& files) {
  std::size_t total = 0;
  std::string content, error;
  for (const std::string& file : files)
    if (dos::ReadRegularFile(file, 1 << 20, &content, &error)) total += content.size();
  return total;
}

// (a) Reading the bytes, and finding, reading and parsing them all into the
// first frame, in turn.
void BM_FirstFrameAgainstReading(benchmark::State& state) {
  const Fixture& fixture = TheFixture();
  if (!fixture.Ready()) return state.SkipWithError("no Debian themes: apt-get install foot-themes tilix-common");
  double reading = 0, frame = 0;
  std::size_t themes = 0, bytes = 0;
  for (auto _ : state) {
    const auto a = Clock::now();
    benchmark::DoNotOptimize(ReadBytes(fixture.Files()));
    const auto b = Clock::now();
    vga::Vga vga;
    RenderingTerminal terminal(80, 25, term::ColorMode::TrueColor, vga);
    const TThemeCatalog catalog = FindThemes(NamedThemePlaces({fixture.Str()}));
    TBrowserApp app(terminal, vga, catalog);
    terminal.Flush();
    const auto c = Clock::now();
    reading += Seconds(b - a);
    frame += Seconds(c - b);
    state.SetIterationTime(Seconds(c - b));
    themes = catalog.entries.size();
    bytes = terminal.last.size();
  }
  state.counters["themes"] = static_cast<double>(themes);
  state.counters["frame_bytes"] = static_cast<double>(bytes);
  state.counters["reading_us"] = reading / static_cast<double>(state.iterations()) * 1e6;
  state.counters["ratio"] = frame / reading;
}
BENCHMARK(BM_FirstFrameAgainstReading)->UseManualTime()->Unit(benchmark::kMillisecond);

// The fewest bytes that bring a terminal from `before` (its cells and
// colours) to `after`: in palette mode an OSC 4 for each colour that
// changed and the cells whose glyph or attribute changed; in truecolor mode
// also every cell whose colours' RGB changed. Each run of changed cells
// costs one CUP, each cell its glyph, and an SGR where the colours change
// from the cell before (the first one's is not counted: a lower bound).
// A colour as its bytes go out.
struct Rgb8 {
  unsigned r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb8&, const Rgb8&) = default;
};
struct Shown {
  term::ScreenBuffer cells{0, 0};
  std::array<Rgb8, 16> rgb{};
};
Shown Snapshot(RenderingTerminal& terminal, const vga::Vga& vga) {
  Shown s;
  s.cells = terminal.Screen();
  for (int k = 0; k < 16; ++k) {
    const color::Rgb c = vga.Resolve(k);
    s.rgb[static_cast<size_t>(k)] = {color::ToEight(c.red), color::ToEight(c.green), color::ToEight(c.blue)};
  }
  return s;
}
std::size_t Digits(unsigned v) { return v >= 100 ? 3 : v >= 10 ? 2 : 1; }
std::size_t MinimumBytes(const Shown& before, const Shown& after, term::ColorMode mode) {
  const bool palette = mode == term::ColorMode::Palette;
  std::size_t bytes = 0;
  if (palette)
    for (int k = 0; k < 16; ++k)
      if (before.rgb[static_cast<size_t>(k)] != after.rgb[static_cast<size_t>(k)])
        bytes += term::EncodePaletteSet(
                     term::PaletteProtocol::Osc4, color::VgaToAnsi(k),
                     color::FromChannels(after.rgb[static_cast<size_t>(k)].r, after.rgb[static_cast<size_t>(k)].g,
                                         after.rgb[static_cast<size_t>(k)].b, 8))
                     .size();
  const auto rgbParams = [](Rgb8 c) { return 5 + Digits(c.r) + 1 + Digits(c.g) + 1 + Digits(c.b); };
  const auto indexParams = [](int k, bool fg) { return k < 8 ? std::size_t{2} : std::size_t{fg ? 2u : 3u}; };
  bool havePen = false;
  int penFg = -1, penBg = -1;
  Rgb8 rgbFg{}, rgbBg{};
  for (int y = 0; y < after.cells.Rows(); ++y) {
    bool inRun = false;
    for (int x = 0; x < after.cells.Columns(); ++x) {
      const term::Cell was = before.cells.At(x, y), now = after.cells.At(x, y);
      const int fg = term::ForegroundOf(now.attr), bg = term::BackgroundOf(now.attr);
      const Rgb8 f = after.rgb[static_cast<size_t>(fg)], b = after.rgb[static_cast<size_t>(bg)];
      bool changed = !(was == now);
      if (!palette)
        changed = changed || before.rgb[static_cast<size_t>(fg)] != f || before.rgb[static_cast<size_t>(bg)] != b;
      if (!changed) {
        inRun = false;
        continue;
      }
      if (!inRun) bytes += 2 + Digits(static_cast<unsigned>(y + 1)) + 1 + Digits(static_cast<unsigned>(x + 1)) + 1;
      inRun = true;
      const bool fgChanges = palette ? fg != penFg : !(f == rgbFg);
      const bool bgChanges = palette ? bg != penBg : !(b == rgbBg);
      if (havePen && (fgChanges || bgChanges)) {
        bytes += 3;
        if (fgChanges) bytes += palette ? indexParams(fg, true) : rgbParams(f);
        if (bgChanges) bytes += palette ? indexParams(bg, false) : rgbParams(b);
        if (fgChanges && bgChanges) bytes += 1;
      }
      havePen = true;
      penFg = fg, penBg = bg, rgbFg = f, rgbBg = b;
      std::string glyph;
      term::AppendUtf8(glyph, term::Cp437ToUnicode(now.ch));
      bytes += glyph.size();
    }
  }
  return bytes;
}

// (b) Down and Up in turn between two themes of the 1,000.
void BM_ArrowKeyPreview(benchmark::State& state) {
  const Fixture& fixture = TheFixture();
  if (!fixture.Ready()) return state.SkipWithError("no Debian themes: apt-get install foot-themes tilix-common");
  const auto mode = state.range(0) ? term::ColorMode::Palette : term::ColorMode::TrueColor;
  const TThemeCatalog catalog = FindThemes(NamedThemePlaces({fixture.Str()}));
  vga::Vga vga;
  RenderingTerminal terminal(80, 25, mode, vga);
  TBrowserApp app(terminal, vga, catalog);
  terminal.Flush();
  bool down = true;
  std::size_t sent = 0, minimum = 0, keys = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const Shown before = Snapshot(terminal, vga);
    state.ResumeTiming();
    Key(app, down ? kbDown : kbUp);
    terminal.Flush();
    state.PauseTiming();
    sent += terminal.last.size();
    minimum += MinimumBytes(before, Snapshot(terminal, vga), mode);
    ++keys;
    down = !down;
    state.ResumeTiming();
  }
  state.counters["bytes"] = static_cast<double>(sent) / static_cast<double>(keys);
  state.counters["minimum"] = static_cast<double>(minimum) / static_cast<double>(keys);
  state.counters["ratio"] = static_cast<double>(sent) / static_cast<double>(minimum);
}
BENCHMARK(BM_ArrowKeyPreview)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// (c) A word typed into the filter and taken back, key by key, over the
// first `entries` files; both sizes in turn, so the ratio is side by side.
struct FilterScene {
  explicit FilterScene(const std::vector<std::string>& files) : terminal(80, 25, term::ColorMode::TrueColor, vga) {
    catalog = FindThemes(NamedThemePlaces(files));
    app = std::make_unique<TBrowserApp>(terminal, vga, catalog);
    terminal.Flush();
  }
  double TypeAndTakeBack() {
    static const uint16_t keys[] = {'t',    'h',    'e',    'm',    'e',    '-',    '1',
                                    kbBack, kbBack, kbBack, kbBack, kbBack, kbBack, kbBack};
    const auto a = Clock::now();
    for (uint16_t k : keys) {
      Key(*app, k);
      terminal.Flush();
    }
    return Seconds(Clock::now() - a) / static_cast<double>(std::size(keys));
  }
  vga::Vga vga;
  RenderingTerminal terminal;
  TThemeCatalog catalog;
  std::unique_ptr<TBrowserApp> app;
};

void BM_FilterKeyThousandAgainstHundred(benchmark::State& state) {
  const Fixture& fixture = TheFixture();
  if (!fixture.Ready()) return state.SkipWithError("no Debian themes: apt-get install foot-themes tilix-common");
  const std::vector<std::string> hundred(fixture.Files().begin(), fixture.Files().begin() + 100);
  FilterScene small(hundred), large(fixture.Files());
  double smallTime = 0, largeTime = 0;
  for (auto _ : state) {
    smallTime += small.TypeAndTakeBack();
    const double one = large.TypeAndTakeBack();
    largeTime += one;
    state.SetIterationTime(one);
  }
  state.counters["hundred_us"] = smallTime / static_cast<double>(state.iterations()) * 1e6;
  state.counters["ratio"] = largeTime / smallTime;
}
BENCHMARK(BM_FilterKeyThousandAgainstHundred)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
