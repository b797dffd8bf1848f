// The framework on a terminal that renders for real: the bytes of a first
// frame, and one key through a dialog to the flushed bytes at two sizes.
#include <benchmark/benchmark.h>

#include <string>

#include "framework/button.h"
#include "framework/desktop.h"
#include "framework/dialog.h"
#include "framework/label.h"
#include "framework/menu_bar.h"
#include "framework/program.h"
#include "framework/scroll_bar.h"
#include "framework/status_line.h"
#include "machine/vga.h"
#include "terminal/screen_renderer.h"

namespace {

// A terminal whose flushes go through the real renderer into a byte count.
class RenderingTerminal : public term::Terminal {
 public:
  RenderingTerminal(int cols, int rows, const term::ColorResolver& colors)
      : screen_(cols, rows), renderer_(term::ColorMode::TrueColor, term::PaletteProtocol::Osc4, colors) {}
  term::ScreenBuffer& Screen() override { return screen_; }
  void SetCursor(int x, int y, bool visible) override { renderer_.SetCursor(x, y, visible); }
  // The rendered bytes are counted and dropped, so the timings include building them but no
  // terminal I/O.
  void Flush() override { lastBytes = renderer_.Render(screen_).size(); }
  // Returns an empty event at once; the benchmarks pass their keys straight to HandleEvent instead
  // of waiting here.
  term::TerminalEvent WaitEvent() override { return term::TerminalEvent{}; }
  std::size_t lastBytes = 0;

 private:
  term::ScreenBuffer screen_;
  term::ScreenRenderer renderer_;
};

TStatusLine* MakeStatus(TRect r) {
  // Keeps only the bottom row of r: with b.y at 25, a.y becomes 24.
  r.a.y = r.b.y - 1;
  return new TStatusLine(
      r, TStatusDef(0, 0xFFFF) + TStatusItem("~Alt+X~ Exit", kbAltX, cmQuit) + TStatusItem("~F2~ Save", kbF2, 101));
}
TMenuBar* MakeMenu(TRect r) {
  r.b.y = r.a.y + 1;
  return new TMenuBar(r, TSubMenu("~F~ile", hcNoContext) + TMenuItem("~O~pen", 102, kbNoKey) +
                             TSubMenu("~Q~uit", hcNoContext) + TMenuItem("~D~one", 105, kbNoKey));
}

// An application with one dialog whose scroll bar is selected, so that arrow keys have something
// to change.
struct Scene {
  Scene(int cols, int rows) : terminal(cols, rows, vga) {
    app = new TApplication(terminal, TProgInit{&MakeStatus, &MakeMenu, &TProgram::InitDeskTop});
    auto* d = new TDialog(TRect(0, 0, 74, 20), "Dialog");
    d->options |= ofCentered;
    bar = new TScrollBar(TRect(4, 10, 70, 11));
    // Starts at 10 within 0 to 63, away from both ends, so a step either way has room to move.
    bar->SetParams(10, 0, 63, 1, 1);
    bar->options |= ofSelectable;
    d->Insert(new TButton(TRect(23, 7, 38, 9), "~O~K", cmOK, bfDefault));
    d->Insert(bar);
    d->Insert(new TLabel(TRect(4, 9, 24, 10), "~V~alue", bar));
    app->deskTop->Insert(d);
    // Selected last, once the bar is in its dialog and the dialog is on the desktop.
    bar->Select();
    dialog = d;
  }
  // Runs before the members are destroyed, so terminal and vga still exist while app is torn down.
  ~Scene() { delete app; }
  // Declared before terminal, whose constructor is handed vga; members are built in this order and
  // destroyed in reverse.
  vga::Vga vga;
  RenderingTerminal terminal;
  TApplication* app;
  TDialog* dialog;
  TScrollBar* bar;
};

void BM_FirstFrameBytes(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    // A new scene each pass gives the renderer no earlier frame to build on; constructing it is
    // part of the time.
    Scene scene(80, 25);
    scene.terminal.Flush();
    bytes = scene.terminal.lastBytes;
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FirstFrameBytes)->Unit(benchmark::kMicrosecond);

void BM_KeyThroughDialog(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  // Sends the first frame before timing starts, so the loop measures only what follows a key.
  scene.terminal.Flush();
  bool right = true;
  std::size_t bytes = 0;
  for (auto _ : state) {
    TEvent e;
    e.what = evKeyDown;
    e.keyDown.keyCode = right ? kbRight : kbLeft;
    // Right and Left alternate, so the bar goes back and forth instead of running to its end and
    // no longer changing.
    right = !right;
    scene.app->HandleEvent(e);
    scene.terminal.Flush();
    // Overwritten each pass: the counter reports the last key's bytes, not an average.
    bytes = scene.terminal.lastBytes;
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_KeyThroughDialog)->Args({80, 25})->Args({250, 80})->Unit(benchmark::kMicrosecond);

}  // namespace
