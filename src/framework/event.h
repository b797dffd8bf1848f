// One event of the framework: mouse, key, command or broadcast.
#pragma once
#include <cstdint>

#include "framework/constants.h"
#include "framework/point_rect.h"

struct MouseEventType {
  TPoint where;              // screen coordinates
  uint8_t buttons = 0;       // mbLeftButton, mbRightButton, mbMiddleButton
  bool doubleClick = false;  // second press at the same place, soon after
  uint8_t controlKeyState = 0;
  int wheel = 0;  // evMouseWheel: -1 up, +1 down
};

struct KeyDownEvent {
  uint16_t keyCode = 0;  // scan code high, character low
  uint8_t controlKeyState = 0;
  bool pasted = false;  // text from a paste: it types, it presses no shortcut
  // Alt+letter from a terminal whose Alt sets the eighth bit: it arrived
  // as a character (see term::InputItem), so no Alt shortcut sees it.
  bool eightBitAlt = false;
  uint8_t CharCode() const { return keyCode & 0xFF; }
  uint8_t ScanCode() const { return keyCode >> 8; }
};

struct MessageEvent {
  uint16_t command = 0;
  void* infoPtr = nullptr;
};

struct TEvent {
  uint16_t what = evNothing;
  MouseEventType mouse;
  KeyDownEvent keyDown;
  MessageEvent message;
};

// The control-key mapping: Ctrl+S/D/E/X and friends as cursor keys.
uint16_t CtrlToArrow(uint16_t keyCode);
// The letter of an Alt+letter code, or 0.
char GetAltChar(uint16_t keyCode);
// The Alt+letter code of a letter, or 0.
uint16_t GetAltCode(char c);
