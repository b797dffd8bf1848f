// A whole application on a headless terminal: menu bar, status line and
// desktop made by TProgInit creators, and a probe on the desktop that
// records the commands reaching the desktop's focused view.
//
//   HeadlessApp h;                      // 80x25, the sample menus
//   h.terminal.PushKey(kbAltR);
//   EXPECT_EQ(h.RunScript(), (std::vector<uint16_t>{102}));
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/desktop.h"
#include "framework/dialog.h"
#include "framework/menu_bar.h"
#include "framework/program.h"
#include "framework/status_line.h"
#include "terminal/headless_terminal.h"

namespace headless_app {

// Commands of the sample menus.
constexpr uint16_t kRestorePal = 100, kSavePal = 101, kRestoreRgb = 102, kLoadPal = 103, kNewDir = 104, kDiscard = 105,
                   kRetain = 106, kAbout = 249;

// A headless terminal that calls a hook before each wait for input, so a
// test can look at the screen while a menu or a mouse drag is in progress.
class WatchedTerminal : public term::HeadlessTerminal {
 public:
  using HeadlessTerminal::HeadlessTerminal;
  term::TerminalEvent WaitEvent() override {
    if (beforeWait) beforeWait();
    return HeadlessTerminal::WaitEvent();
  }
  std::function<void()> beforeWait;
};

// A selectable view that records every command it is given. Commands made up
// by the framework after the script ran out (the closing cmQuit) are left out.
class CommandProbe : public TView {
 public:
  explicit CommandProbe(const TRect& bounds) : TView(bounds) { options |= ofSelectable; }
  void HandleEvent(TEvent& event) override {
    TView::HandleEvent(event);
    if (event.what == evCommand && !IsInputClosed()) commands.push_back(event.message.command);
  }
  std::vector<uint16_t> Take() { return std::exchange(commands, {}); }
  std::vector<uint16_t> commands;
};

// A dialog whose focused view is a probe.
class ProbeDialog : public TDialog {
 public:
  explicit ProbeDialog(const TRect& bounds) : TDialog(bounds, "Probe") {
    probe = new CommandProbe(TRect(1, 1, size.x - 1, size.y - 1));
    Insert(probe);
  }
  CommandProbe* probe;
};

// The menus of a palette editor: two submenus, hot keys on two items, a
// separator, right-hand texts.
inline TMenuBar* SampleMenuBar(TRect r) {
  r.b.y = r.a.y + 1;
  return new TMenuBar(
      r, TSubMenu("~F~ile", hcNoContext) + TMenuItem("~R~estore RGB", kRestoreRgb, kbAltR, hcNoContext, "Alt+R") +
             TMenuItem("re~V~ert to Start Pal", kRestorePal, kbAltV, hcNoContext, "Alt+V") +
             TMenuItem("~S~ave Pal to File", kSavePal, kbNoKey) + TMenuItem("~L~oad Pal from File", kLoadPal, kbNoKey) +
             TMenuItem("~D~irectory Change", kNewDir, kbNoKey) + newLine() + TMenuItem("~A~bout...", kAbout, kbNoKey) +
             TSubMenu("~Q~uit", hcNoContext) + TMenuItem("~D~iscard changes", kDiscard, kbNoKey) +
             TMenuItem("~R~etain changes", kRetain, kbNoKey));
}

inline TStatusLine* SampleStatusLine(TRect r) {
  r.a.y = r.b.y - 1;
  return new TStatusLine(
      r, TStatusDef(0, 0xFFFF) + TStatusItem("~Alt+X~ Exit  \xB3", kbAltX, cmQuit) +
             TStatusItem("~F2~ Save Pal \xB3", kbF2, kSavePal) + TStatusItem("~F3~ Load Pal \xB3", kbF3, kLoadPal) +
             TStatusItem("~F5~ New Dir \xB3", kbF5, kNewDir) + TStatusItem("~F7~ Restore Pal", kbF7, kRestorePal));
}

inline TProgInit SampleInit() { return TProgInit{&SampleStatusLine, &SampleMenuBar, &TProgram::InitDeskTop}; }

// The screen's characters and attributes at one moment.
struct ScreenShot {
  std::vector<std::string> rows;
  std::vector<std::vector<uint8_t>> attrs;
  std::string Text(int x, int y, int count) const { return rows[y].substr(x, count); }
  uint8_t Attr(int x, int y) const { return attrs[y][x]; }
};

class HeadlessApp {
 public:
  explicit HeadlessApp(int columns = 80, int rows = 25, TProgInit init = SampleInit()) : terminal(columns, rows) {
    terminal.beforeWait = [this] {
      if (!atScriptEnd && terminal.ScriptEmpty()) atScriptEnd = Shoot();
    };
    app = std::make_unique<TApplication>(terminal, init);
    if (app->deskTop) {
      probe = new CommandProbe(app->deskTop->GetExtent());
      app->deskTop->Insert(probe);
    }
  }
  HeadlessApp(const HeadlessApp&) = delete;
  HeadlessApp& operator=(const HeadlessApp&) = delete;

  // Runs the application's loop over everything scripted so far, then over
  // what the event queue still holds; the commands the desktop probe saw.
  std::vector<uint16_t> RunScript() {
    atScriptEnd.reset();
    for (;;) {
      TEvent event;
      app->GetEvent(event);
      if (app->InputClosed) break;
      app->HandleEvent(event);
    }
    app->InputClosed = false;  // ready for the next script
    return probe ? probe->Take() : std::vector<uint16_t>{};
  }

  // Runs a dialog modally on the desktop over the script; its result.
  uint16_t RunModal(TDialog* dialog) {
    atScriptEnd.reset();
    const uint16_t result = app->deskTop->ExecView(dialog);
    app->InputClosed = false;
    return result;
  }

  ScreenShot Shoot() {
    ScreenShot shot;
    for (int y = 0; y < terminal.Screen().Rows(); ++y) {
      shot.rows.push_back(terminal.Text(y));
      std::vector<uint8_t> line;
      for (int x = 0; x < terminal.Screen().Columns(); ++x) line.push_back(terminal.Attr(x, y));
      shot.attrs.push_back(std::move(line));
    }
    return shot;
  }

  void PushDown(int x, int y) { terminal.PushMouse(term::MouseEvent::What::Down, x, y); }
  void PushMove(int x, int y) { terminal.PushMouse(term::MouseEvent::What::Move, x, y); }
  void PushUp(int x, int y) { terminal.PushMouse(term::MouseEvent::What::Up, x, y); }

  WatchedTerminal terminal;
  std::unique_ptr<TApplication> app;
  CommandProbe* probe = nullptr;  // owned by the desktop
  // The screen when the loop first waited with the script used up, during
  // the last RunScript or RunModal: menus and drags are still in progress then.
  std::optional<ScreenShot> atScriptEnd;
};

}  // namespace headless_app
