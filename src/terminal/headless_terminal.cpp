/*
 * Plays a terminal from a queue: the Push methods append events, and WaitEvent hands them out in
 * order, one per call. Each wait first flushes and runs the probe, so a test sees what was drawn
 * before the next event is taken. Text reads the cells back as raw bytes.
 */
#include "terminal/headless_terminal.h"

namespace term {

HeadlessTerminal::HeadlessTerminal(int columns, int rows) : screen_(columns, rows) {}

void HeadlessTerminal::SetCursor(int x, int y, bool visible) { cursorX_ = x, cursorY_ = y, cursorVisible_ = visible; }

TerminalEvent HeadlessTerminal::WaitEvent() {
  Flush();
  ++waits_;
  // The probe runs before the script is checked, so an event it pushes onto an empty script is
  // returned by this same wait.
  if (probe_) probe_(*this);
  if (script_.empty()) return TerminalEvent{};
  Scripted s = script_.front();
  script_.pop_front();
  if (s.event.kind == TerminalEvent::Kind::Resize) screen_.Resize(s.columns, s.rows);
  return s.event;
}

void HeadlessTerminal::PushKey(uint16_t code, uint8_t shiftState) {
  Scripted s;
  s.event.kind = TerminalEvent::Kind::Key;
  s.event.key = KeyPress{code, shiftState};
  script_.push_back(s);
}

void HeadlessTerminal::PushPaste(const std::string& text) {
  for (char c : text) {
    Scripted s;
    s.event.kind = TerminalEvent::Kind::Key;
    // The cast keeps a byte such as E9h at 00E9h; a signed char would widen to FFE9h.
    s.event.key = KeyPress{static_cast<uint8_t>(c), 0};
    s.event.pasted = true;
    script_.push_back(s);
  }
}

void HeadlessTerminal::PushTyped(std::string_view bytes) {
  InputDecoder decoder;
  const auto now = Clock::now();
  decoder.Feed(bytes, now);
  // Moves time on to the decoder's escape deadline, which settles an unfinished prefix: a lone ESC
  // at the end becomes the Esc key instead of staying pending.
  decoder.Expire(now + InputDecoder::kEscTimeout);
  InputItem item;
  while (decoder.Next(item)) {
    if (item.kind != InputItem::Kind::Key) continue;
    Scripted s;
    s.event.kind = TerminalEvent::Kind::Key;
    s.event.key = item.key;
    s.event.pasted = item.pasted;
    s.event.eightBitAlt = item.eightBitAlt;
    script_.push_back(s);
  }
}

void HeadlessTerminal::PushMouse(MouseEvent::What what, int x, int y, uint8_t buttons, bool doubleClick) {
  Scripted s;
  s.event.kind = TerminalEvent::Kind::Mouse;
  s.event.mouse = MouseEvent{};
  s.event.mouse.what = what;
  s.event.mouse.x = x;
  s.event.mouse.y = y;
  // A release reports no buttons held, so PushClick can pass the same value to both calls.
  s.event.mouse.buttons = what == MouseEvent::What::Up ? 0 : buttons;
  s.event.mouse.doubleClick = doubleClick;
  script_.push_back(s);
}

void HeadlessTerminal::PushClick(int x, int y, uint8_t buttons) {
  PushMouse(MouseEvent::What::Down, x, y, buttons);
  PushMouse(MouseEvent::What::Up, x, y, buttons);
}

void HeadlessTerminal::PushResize(int columns, int rows) {
  Scripted s;
  s.event.kind = TerminalEvent::Kind::Resize;
  s.columns = columns;
  s.rows = rows;
  script_.push_back(s);
}

std::string HeadlessTerminal::Text(int y) const { return Text(0, y, screen_.Columns()); }

std::string HeadlessTerminal::Text(int x, int y, int count) const {
  std::string s;
  for (int i = x; i < x + count && i < screen_.Columns(); ++i) s += static_cast<char>(screen_.At(i, y).ch);
  return s;
}

}  // namespace term
