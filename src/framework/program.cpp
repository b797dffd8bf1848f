/*
 * Owns the outermost event loop and the screen layout: it turns terminal input into framework
 * events, lets the status line see them early and re-lays the parts on a resize. GetEvent is the
 * single source of events, serving those put back before it waits for the terminal. Once the
 * terminal closes, InputClosed makes each further request yield cmQuit when nothing is pending, so
 * nested loops unwind one after another until the program's own loop ends.
 */
#include "framework/program.h"

#include <algorithm>
#include <vector>

#include "framework/colors.h"
#include "framework/desktop.h"
#include "framework/menu_bar.h"
#include "framework/status_line.h"

TProgram::TProgram(term::Terminal& aTerminal, const TProgInit& init)
    : TGroup(TRect(0, 0, aTerminal.Screen().Columns(), aTerminal.Screen().Rows())), terminal(aTerminal) {
  state = sfVisible | sfSelected | sfFocused | sfModal;
  options = 0;
  // A creator may be null or return null; the part is then simply absent, and the rest of the code
  // checks for that.
  if (init.createDeskTop && (deskTop = init.createDeskTop(GetExtent()))) Insert(deskTop);
  if (init.createStatusLine && (statusLine = init.createStatusLine(GetExtent()))) Insert(statusLine);
  if (init.createMenuBar && (menuBar = init.createMenuBar(GetExtent()))) Insert(menuBar);
}

TProgram::~TProgram() {
  // Subviews go first, while the fields still name them for their handlers.
  while (!Subviews().empty()) Destroy(Subviews().back());
  statusLine = nullptr;
  menuBar = nullptr;
  deskTop = nullptr;
}

TStatusLine* TProgram::InitStatusLine(TRect) { return nullptr; }
TMenuBar* TProgram::InitMenuBar(TRect) { return nullptr; }
// Leaves the first and last rows free: an extent of 25 rows gives the desktop rows 1 to 23.
TDeskTop* TProgram::InitDeskTop(TRect r) {
  r.a.y += 1;
  r.b.y -= 1;
  return new TDeskTop(r);
}

const TPalette& TProgram::GetPalette() const { return ApplicationPalette(); }

// Events are added at the back and taken from the front, so several put back in a row are read in
// the same order.
void TProgram::PutEvent(const TEvent& event) { pending_.push_back(event); }

void TProgram::UpdateCursor() {
  // The focused view at the end of the chain of current views shows its cursor.
  TView* v = this;
  while (auto* g = dynamic_cast<TGroup*>(v)) {
    if (!g->current) break;
    v = g->current;
  }
  // Both flags must be set, hence the comparison with the whole mask; a cursor cell that isn't
  // visible hides the cursor as well.
  if (v != this && (v->state & (sfCursorVis | sfFocused)) == (sfCursorVis | sfFocused) && v->IsCellVisible(v->cursor)) {
    const TPoint g = v->MakeGlobal(v->cursor);
    terminal.SetCursor(g.x, g.y, true);
  } else {
    terminal.SetCursor(0, 0, false);
  }
}

void TProgram::GetEvent(TEvent& event) {
  // The reset matters for a resize, which fills in nothing: the caller then gets an empty event
  // and simply asks again.
  event = TEvent{};
  if (!pending_.empty()) {
    event = pending_.front();
    pending_.pop_front();
  } else if (!InputClosed) {
    // The cursor is placed just before the wait, when the events handled so far have had their
    // effect on focus and position.
    UpdateCursor();
    const term::TerminalEvent te = terminal.WaitEvent();
    switch (te.kind) {
      case term::TerminalEvent::Kind::Key:
        event.what = evKeyDown;
        event.keyDown.keyCode = te.key.code;
        event.keyDown.controlKeyState = te.key.shiftState;
        event.keyDown.pasted = te.pasted;
        event.keyDown.eightBitAlt = te.eightBitAlt;
        break;
      case term::TerminalEvent::Kind::Mouse: {
        using W = term::MouseEvent::What;
        const term::MouseEvent& m = te.mouse;
        event.mouse.where = {m.x, m.y};
        event.mouse.buttons = m.buttons;
        event.mouse.doubleClick = m.doubleClick;
        event.mouse.controlKeyState = m.shiftState;
        switch (m.what) {
          case W::Down: event.what = evMouseDown; break;
          case W::Up: event.what = evMouseUp; break;
          case W::Move: event.what = evMouseMove; break;
          case W::Auto: event.what = evMouseAuto; break;
          case W::WheelUp: event.what = evMouseWheel, event.mouse.wheel = -1; break;
          case W::WheelDown: event.what = evMouseWheel, event.mouse.wheel = 1; break;
        }
        break;
      }
      case term::TerminalEvent::Kind::Resize: Resize(terminal.Screen().Columns(), terminal.Screen().Rows()); break;
      case term::TerminalEvent::Kind::Closed:
        // The terminal is gone: every loop ends, the program quits.
        InputClosed = true;
        event.what = evCommand;
        event.message.command = cmQuit;
        break;
    }
  } else {
    // Closed before: every loop that asks again ends too.
    event.what = evCommand;
    event.message.command = cmQuit;
  }

  // This runs for events put back too, not just fresh ones. A key is offered at once, but a press
  // only if the status line is the first view found under the mouse, so a view covering it keeps
  // its clicks. The handler may change the event in place, and the caller sees the result.
  TView* status = statusLine;
  if (status && ((event.what & evKeyDown) || ((event.what & evMouseDown) &&
                                              FirstThat([&](TView* p) { return p->ContainsMouse(event); }) == status)))
    status->HandleEvent(event);
}

void TProgram::HandleEvent(TEvent& event) {
  // The subviews go first and can clear a cmQuit to keep the program running; only one left over
  // ends the loop.
  TGroup::HandleEvent(event);
  if (event.what == evCommand && event.message.command == cmQuit) {
    EndModal(cmQuit);
    ClearEvent(event);
  }
}

void TProgram::Run() { Execute(); }

void TProgram::Resize(int columns, int rows) {
  // The change must be taken before Locate overwrites size.
  const TPoint delta{columns - size.x, rows - size.y};
  Locate(TRect(0, 0, columns, rows));
  // The parts are laid out from the new size itself, not from the change:
  // after a screen squeezed to a row or two they would keep what the
  // squeeze clipped off. Anything else follows its grow mode.
  for (TView* p : std::vector<TView*>(Subviews())) {
    if (p == menuBar || p == statusLine || p == deskTop) continue;
    TRect r;
    p->CalcBounds(r, delta);
    p->ChangeBounds(r);
  }
  const int top = menuBar ? std::min(1, rows) : 0;
  const int bottom = statusLine ? std::max(top, rows - 1) : rows;
  if (menuBar) menuBar->ChangeBounds(TRect(0, 0, columns, top));
  if (statusLine) statusLine->ChangeBounds(TRect(0, bottom, columns, rows));
  if (deskTop) deskTop->ChangeBounds(TRect(0, top, columns, bottom));
  DrawView();
}
