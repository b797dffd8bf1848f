/*
 * Builds a window on a group by adding a frame, a choice of three palettes and handling of the
 * close command and the Tab keys. The group sees each event first, so the window acts only on what
 * is left.
 */
#include "framework/window.h"

#include "framework/frame.h"

TWindow::TWindow(const TRect& bounds, const std::string& aTitle, int aNumber)
    : TGroup(bounds), title(aTitle), number(aNumber) {
  options |= ofSelectable | ofTopSelect;
  growMode = gfGrowAll;
  frame = new TFrame(GetExtent());
  Insert(frame);
}

const TPalette& TWindow::GetPalette() const {
  static const TPalette blue = {8, 9, 10, 11, 12, 13, 14, 15};
  static const TPalette cyan = {16, 17, 18, 19, 20, 21, 22, 23};
  static const TPalette gray = {24, 25, 26, 27, 28, 29, 30, 31};
  return palette == 1 ? cyan : palette == 2 ? gray : blue;
}

void TWindow::Close() {
  if (Valid(cmClose)) {
    if (owner) owner->Remove(this);
    delete this;
  }
}

void TWindow::HandleEvent(TEvent& event) {
  TGroup::HandleEvent(event);
  if (event.what == evCommand && event.message.command == cmClose) {
    // A null infoPtr means whichever window receives the command; otherwise only the window named
    // closes.
    if ((flags & wfClose) && (!event.message.infoPtr || event.message.infoPtr == this)) {
      ClearEvent(event);
      // A modal window is ended through its loop with cmCancel instead of being deleted here.
      if (state & sfModal) {
        PutCommand(cmCancel);
      } else {
        // Close may delete this object, so no member may be touched afterwards.
        Close();
      }
    }
  } else if (event.what == evKeyDown) {
    if (event.keyDown.keyCode == kbTab) {
      FocusNext(true);
      ClearEvent(event);
    } else if (event.keyDown.keyCode == kbShiftTab) {
      FocusNext(false);
      ClearEvent(event);
    }
  }
}

void TWindow::SetState(uint16_t aState, bool enable) {
  TGroup::SetState(aState, enable);
  // The active state follows selection through a second, nested call.
  if (aState & sfSelected) SetState(sfActive, enable);
}

void TWindow::SizeLimits(TPoint& min, TPoint& max) {
  TGroup::SizeLimits(min, max);
  min = {16, 6};
}
