// A terminal in memory for tests: a screen of cells and a script of events.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "terminal/terminal.h"

namespace term {

class HeadlessTerminal : public Terminal {
 public:
  explicit HeadlessTerminal(int columns = 80, int rows = 25);

  ScreenBuffer& Screen() override { return screen_; }
  void SetCursor(int x, int y, bool visible) override;
  void Flush() override { ++flushes_; }
  // The next scripted event; Closed once the script has run out.
  TerminalEvent WaitEvent() override;

  // Script.
  void PushKey(uint16_t code, uint8_t shiftState = 0);
  void PushPaste(const std::string& text);  // characters as a paste brings them
  // The keys `bytes` make when a terminal sends them, all in one read.
  void PushTyped(std::string_view bytes);
  void PushMouse(MouseEvent::What what, int x, int y, uint8_t buttons = 1, bool doubleClick = false);
  void PushClick(int x, int y, uint8_t buttons = 1);  // press and release
  void PushResize(int columns, int rows);             // the screen changes when the event is taken
  bool ScriptEmpty() const { return script_.empty(); }
  // Called at every wait, after the flush: a test looks at the screen as the
  // user would see it between two events.
  void OnWait(std::function<void(HeadlessTerminal&)> probe) { probe_ = std::move(probe); }

  // What is on the screen.
  std::string Text(int y) const;  // the row's CP437 bytes
  std::string Text(int x, int y, int count) const;
  uint8_t Attr(int x, int y) const { return screen_.At(x, y).attr; }
  uint8_t Char(int x, int y) const { return screen_.At(x, y).ch; }
  int Flushes() const { return flushes_; }
  int Waits() const { return waits_; }
  int CursorX() const { return cursorX_; }
  int CursorY() const { return cursorY_; }
  bool CursorVisible() const { return cursorVisible_; }

 private:
  struct Scripted {
    TerminalEvent event;
    int columns = 0, rows = 0;
  };
  ScreenBuffer screen_;
  std::function<void(HeadlessTerminal&)> probe_;
  std::deque<Scripted> script_;
  int flushes_ = 0, waits_ = 0;
  int cursorX_ = 0, cursorY_ = 0;
  bool cursorVisible_ = false;
};

}  // namespace term
