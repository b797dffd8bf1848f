/*
 * Keeps the last position, the shift state and the held buttons from one mouse report to the next,
 * and appends the resulting events to the caller's vector. OnReport updates that state before it
 * builds an event, so Event always describes the moment after the report. A press also arms a
 * timer: the owner waits until Deadline and then calls Expire, which repeats Auto until no button
 * is held.
 */
#include "terminal/mouse_tracker.h"

namespace term {
namespace {

// The masks are not 1 << button: middle is button 1 but bit 04h, and right is button 2 but bit
// 02h.
uint8_t ButtonBit(int button) {
  switch (button) {
    case 0: return kMouseLeft;
    case 1: return kMouseMiddle;
    case 2: return kMouseRight;
    default: return 0;
  }
}

}  // namespace

MouseEvent MouseTracker::Event(MouseEvent::What what) const {
  MouseEvent e;
  e.what = what;
  e.x = x_;
  e.y = y_;
  e.buttons = buttons_;
  e.shiftState = shiftState_;
  return e;
}

void MouseTracker::OnReport(const MouseReport& report, Clock::time_point now, std::vector<MouseEvent>& out) {
  // Has to be worked out before x_ and y_ are overwritten below.
  const bool moved = report.x != x_ || report.y != y_;
  x_ = report.x;
  y_ = report.y;
  shiftState_ = report.shiftState;
  switch (report.action) {
    case MouseAction::Press: {
      const uint8_t bit = ButtonBit(report.button);
      if (bit == 0) return;
      const bool isDouble = lastPress_ && lastPress_->button == report.button && lastPress_->x == x_ &&
                            lastPress_->y == y_ && now - lastPress_->when <= kDoubleClickTime;
      // After a double click the next press starts afresh.
      if (isDouble) {
        lastPress_.reset();
      } else {
        lastPress_ = Press{report.button, x_, y_, now};
      }
      buttons_ |= bit;
      // Pressing a second button restarts the delay for the buttons already held.
      nextAuto_ = now + kAutoDelay;
      MouseEvent e = Event(MouseEvent::What::Down);
      e.doubleClick = isDouble;
      out.push_back(e);
      return;
    }
    case MouseAction::Release: {
      if (buttons_ == 0) return;  // its press happened before we were watching
      // X10 reports do not say which button came up: take it as all of them.
      const uint8_t bit = ButtonBit(report.button);
      buttons_ = bit == 0 ? 0 : static_cast<uint8_t>(buttons_ & ~bit);
      out.push_back(Event(MouseEvent::What::Up));
      return;
    }
    case MouseAction::Move:
      if (moved) out.push_back(Event(MouseEvent::What::Move));
      return;
    case MouseAction::WheelUp: out.push_back(Event(MouseEvent::What::WheelUp)); return;
    case MouseAction::WheelDown: out.push_back(Event(MouseEvent::What::WheelDown)); return;
  }
}

std::optional<Clock::time_point> MouseTracker::Deadline() const {
  if (buttons_ == 0) return std::nullopt;
  return nextAuto_;
}

void MouseTracker::Expire(Clock::time_point now, std::vector<MouseEvent>& out) {
  if (buttons_ == 0 || now < nextAuto_) return;
  out.push_back(Event(MouseEvent::What::Auto));
  nextAuto_ = now + kAutoInterval;
}

}  // namespace term
