/*
 * Fills the desktop with a pattern and manages the views on it. The background is inserted in the
 * constructor, and both it and the desktop grow with their owner's bottom-right corner. A cmNext
 * command moves the selection on.
 */
#include "framework/desktop.h"

#include <algorithm>

TBackground::TBackground(const TRect& bounds, uint8_t aPattern) : TView(bounds), pattern(aPattern) {
  growMode = gfGrowHiX | gfGrowHiY;
}

const TPalette& TBackground::GetPalette() const {
  static const TPalette palette = {1};
  return palette;
}

void TBackground::Draw() {
  TDrawBuffer b;
  b.MoveChar(0, pattern, static_cast<uint8_t>(GetColor(1)), size.x);
  WriteLine(0, 0, size.x, size.y, b);
}

TDeskTop::TDeskTop(const TRect& bounds) : TGroup(bounds) {
  growMode = gfGrowHiX | gfGrowHiY;
  background = new TBackground(GetExtent(), kDefaultPattern);
  Insert(background);
}

void TDeskTop::HandleEvent(TEvent& event) {
  TGroup::HandleEvent(event);
  // Runs after the group, so a cmNext that a subview has cleared does not also change the
  // selection.
  if (event.what == evCommand && event.message.command == cmNext) {
    SelectNext(true);
    ClearEvent(event);
  }
}

void TDeskTop::ChangeBounds(const TRect& bounds) {
  TGroup::ChangeBounds(bounds);
  for (TView* p : Subviews()) {
    // The base class has set the new size by now: on a width of 80, a centred view 30 wide goes to
    // column 25.
    TPoint o = p->origin;
    // As on insertion: centred, or from the top-left corner when too large.
    if (p->options & ofCenterX) o.x = std::max(0, (size.x - p->size.x) / 2);
    if (p->options & ofCenterY) o.y = std::max(0, (size.y - p->size.y) / 2);
    p->Locate(TRect(o, o + p->size));
  }
  DrawView();
}
