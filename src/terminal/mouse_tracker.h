// Turns the terminal's mouse reports into the framework's mouse events: the
// button state, the double-click flag and the auto-repeat a held button gives.
#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "terminal/input_decoder.h"

namespace term {

constexpr uint8_t kMouseLeft = 0x01, kMouseRight = 0x02, kMouseMiddle = 0x04;

struct MouseEvent {
  enum class What { Down, Up, Move, Auto, WheelUp, WheelDown };
  What what = What::Move;
  int x = 0, y = 0;     // 0-based cells
  uint8_t buttons = 0;  // the buttons held after this event: kMouseLeft | kMouseRight | kMouseMiddle
  bool doubleClick = false;
  uint8_t shiftState = 0;
  friend bool operator==(const MouseEvent&, const MouseEvent&) = default;
};

class MouseTracker {
 public:
  static constexpr auto kDoubleClickTime = std::chrono::milliseconds(500);
  static constexpr auto kAutoDelay = std::chrono::milliseconds(400);
  static constexpr auto kAutoInterval = std::chrono::milliseconds(55);

  // Down for a press (doubleClick on the second press of the same button at
  // the same cell within kDoubleClickTime of the first; a third is a plain
  // press again), Up for a release of a held button, Move when the cell
  // changes, WheelUp / WheelDown for the wheel.
  void OnReport(const MouseReport& report, Clock::time_point now, std::vector<MouseEvent>& out);
  // When the next Auto is due; nothing while no button is held.
  std::optional<Clock::time_point> Deadline() const;
  // While a button is held: one Auto at the last position once it is due,
  // kAutoDelay after the press and kAutoInterval after each Auto. A late
  // call gives one Auto, not a burst to catch up.
  void Expire(Clock::time_point now, std::vector<MouseEvent>& out);

 private:
  MouseEvent Event(MouseEvent::What what) const;

  uint8_t buttons_ = 0;
  int x_ = -1, y_ = -1;
  uint8_t shiftState_ = 0;
  Clock::time_point nextAuto_{};
  // The press a next press may pair with into a double click.
  struct Press {
    int button;
    int x, y;
    Clock::time_point when;
  };
  std::optional<Press> lastPress_;
};

}  // namespace term
