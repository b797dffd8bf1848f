// The screen, keyboard and mouse as the framework sees them. The real
// driver talks to a tty; the headless one serves tests.
#pragma once
#include "terminal/input_decoder.h"
#include "terminal/mouse_tracker.h"
#include "terminal/screen_buffer.h"

namespace term {

struct TerminalEvent {
  enum class Kind { Key, Mouse, Resize, Closed };
  Kind kind = Kind::Closed;
  KeyPress key{};
  bool pasted = false;       // a key that came from a paste
  bool eightBitAlt = false;  // an Alt+letter sent with the eighth bit set (InputItem)
  MouseEvent mouse{};
};

class Terminal {
 public:
  virtual ~Terminal() = default;
  // The cells the framework draws into; its size is the screen's.
  virtual ScreenBuffer& Screen() = 0;
  virtual void SetCursor(int x, int y, bool visible) = 0;
  // Sends what changed since the last flush.
  virtual void Flush() = 0;
  // Flushes, then blocks until the next event. Closed means the terminal
  // went away (or, headless, the script ran out): callers must end.
  virtual TerminalEvent WaitEvent() = 0;
};

}  // namespace term
