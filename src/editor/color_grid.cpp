/*
 * Shows the sixteen colours in cells three characters wide and lets the mouse or the arrow keys
 * pick one. Each pick, also during a mouse drag, is stored in Selected and passed to the chooser
 * at once, before the grid is redrawn.
 */
#include "editor/color_grid.h"

TColorGrid::TColorGrid(const TRect& bounds, uint8_t selected, TColorChooser& chooser)
    : TView(bounds), Selected(selected), Chooser(chooser) {
  options |= ofSelectable | ofFirstClick | ofFramed;
}

void TColorGrid::Draw() {
  TDrawBuffer line;
  for (int r = 0; r < 4; ++r) {
    line.MoveChar(0, ' ', 0x70, size.x);
    for (int j = 0; j < 4; ++j) {
      const int k = 4 * r + j;
      // Raw attributes: each cell shows its colour as the VGA shows it now.
      for (int i = 0; i < 3; ++i) line[3 * j + i] = {219, static_cast<uint8_t>(k)};
      if (k == Selected) {
        line.PutChar(3 * j + 1, 176);
        // A mark in attribute 0 would be black on black, so colour 0 needs another attribute.
        if (k == 0) line.PutAttribute(3 * j + 1, 0x74);
      }
    }
    WriteLine(0, r, size.x, 1, line);
  }
}

void TColorGrid::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (event.what == evMouseDown) {
    const uint8_t before = Selected;
    do {
      if (MouseInView(event.mouse.where)) {
        const TPoint p = MakeLocal(event.mouse.where);
        Selected = static_cast<uint8_t>(p.x / 3 + 4 * p.y);
      } else {
        // Dragging off the grid brings back the colour selected before the button went down.
        Selected = before;
      }
      Chooser.SelectColor(Selected);
      DrawView();
    } while (MouseEvent(event, evMouseMove));
    DrawView();
    ClearEvent(event);
  } else if (event.what == evKeyDown) {
    const int s = Selected;
    int next;
    switch (CtrlToArrow(event.keyDown.keyCode)) {
      case kbLeft: next = s > 0 ? s - 1 : 15; break;
      case kbRight: next = s < 15 ? s + 1 : 0; break;
      // Above the top row the move goes on at the foot of the column to the left: 2 becomes 13,
      // and 0 wraps to 15.
      case kbUp: next = s > 3 ? s - 4 : s == 0 ? 15 : s + 11; break;
      case kbDown: next = s < 12 ? s + 4 : s == 15 ? 0 : s - 11; break;
      default: return;
    }
    Selected = static_cast<uint8_t>(next);
    Chooser.SelectColor(Selected);
    DrawView();
    ClearEvent(event);
  }
}
