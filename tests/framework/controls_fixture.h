// A headless application for the control tests: an 80x25 screen, a
// desktop on rows 1..23, no menu bar or status line, and a dialog that
// logs every event it handles with its nesting depth.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "framework/desktop.h"
#include "framework/dialog.h"
#include "framework/program.h"
#include "terminal/headless_terminal.h"

namespace controls_test {

struct LoggedEvent {
  uint16_t what;
  uint16_t command;
  void* info;
  int depth;  // 1 for an event of the loop, more for one sent from inside a handler
};

class RecordingDialog : public TDialog {
 public:
  using TDialog::TDialog;
  void HandleEvent(TEvent& event) override {
    ++depth_;
    if (event.what & (evCommand | evBroadcast))
      log.push_back({event.what, event.message.command, event.message.infoPtr, depth_});
    if (onEvent) onEvent(event);
    TDialog::HandleEvent(event);
    --depth_;
  }
  // The logged commands or broadcasts with this number.
  std::vector<LoggedEvent> Find(uint16_t what, uint16_t command) const {
    std::vector<LoggedEvent> found;
    for (const LoggedEvent& e : log)
      if (e.what == what && e.command == command) found.push_back(e);
    return found;
  }
  int IndexOf(uint16_t what, uint16_t command) const {
    for (std::size_t i = 0; i < log.size(); ++i)
      if (log[i].what == what && log[i].command == command) return static_cast<int>(i);
    return -1;
  }
  std::vector<LoggedEvent> log;
  std::function<void(const TEvent&)> onEvent;

 private:
  int depth_ = 0;
};

// A selectable view that leaves every key alone, so keys reach the
// post-process pass.
class IdleView : public TView {
 public:
  explicit IdleView(const TRect& r) : TView(r) { options |= ofSelectable; }
};

// A selectable view that takes every typed character, like an input line.
class TypingView : public IdleView {
 public:
  using IdleView::IdleView;
  void HandleEvent(TEvent& event) override {
    IdleView::HandleEvent(event);
    if (event.what == evKeyDown && event.keyDown.CharCode() >= ' ') ClearEvent(event);
  }
};

inline TDeskTop* NoDeskTop(TRect) { return nullptr; }

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override { StartApp(&TProgram::InitDeskTop); }
  void TearDown() override {
    terminal.OnWait(nullptr);
    app.reset();
  }
  void StartApp(TDeskTop* (*createDeskTop)(TRect)) {
    app = std::make_unique<TApplication>(terminal,
                                         TProgInit{&TProgram::InitStatusLine, &TProgram::InitMenuBar, createDeskTop});
    app->Redraw();
  }
  // A dialog on the desktop, drawn and focused.
  RecordingDialog* OpenDialog(const TRect& bounds) {
    auto* d = new RecordingDialog(bounds, "Test");
    app->deskTop->Insert(d);
    return d;
  }
  // Runs the dialog modally until it ends or the script runs out; then the
  // input is open again for the next script.
  uint16_t Run(TDialog* d) {
    const uint16_t result = app->deskTop->ExecView(d);
    app->InputClosed = false;
    return result;
  }

  void PushDown(TPoint p) { terminal.PushMouse(term::MouseEvent::What::Down, p.x, p.y); }
  void PushMove(TPoint p) { terminal.PushMouse(term::MouseEvent::What::Move, p.x, p.y); }
  void PushAuto(TPoint p) { terminal.PushMouse(term::MouseEvent::What::Auto, p.x, p.y); }
  void PushUp(TPoint p) { terminal.PushMouse(term::MouseEvent::What::Up, p.x, p.y); }

  term::HeadlessTerminal terminal{80, 25};
  std::unique_ptr<TApplication> app;
};

inline TEvent MakeKey(uint16_t code) {
  TEvent e;
  e.what = evKeyDown;
  e.keyDown.keyCode = code;
  return e;
}

}  // namespace controls_test
