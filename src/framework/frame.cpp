/*
 * Paints a window's border and turns presses on its top row into closing or moving the window.
 * Draw builds a grid of characters for the whole frame, lays the boxes of framed sibling views
 * over it, then writes it row by row, adding title and close icon on row 0. Line style and colours
 * follow the owner's active and dragging state, so SetState redraws when either changes.
 * HandleEvent tracks the mouse in loops of its own and returns only when the press or drag is
 * over.
 */
#include "framework/frame.h"

#include <vector>

#include "framework/group.h"
#include "framework/window.h"

namespace {

// Box-drawing characters of code page 437.
constexpr uint8_t kH1 = 0xC4, kV1 = 0xB3, kTL1 = 0xDA, kTR1 = 0xBF, kBL1 = 0xC0, kBR1 = 0xD9;
constexpr uint8_t kH2 = 0xCD, kV2 = 0xBA, kTL2 = 0xC9, kTR2 = 0xBB, kBL2 = 0xC8, kBR2 = 0xBC;

}  // namespace

TFrame::TFrame(const TRect& bounds) : TView(bounds) {
  growMode = gfGrowHiX | gfGrowHiY;
  eventMask |= evBroadcast;
}

const TPalette& TFrame::GetPalette() const {
  static const TPalette palette = {1, 1, 2, 2, 3};
  return palette;
}

void TFrame::Draw() {
  auto* window = dynamic_cast<TWindow*>(owner);
  const bool active = owner && (owner->state & sfActive);
  const bool dragging = owner && (owner->state & sfDragging);
  const uint8_t frameAttr = static_cast<uint8_t>(GetColor(active && !dragging ? 3 : 1));
  const uint8_t iconAttr = static_cast<uint8_t>(GetColor(5));
  const uint8_t h = active ? kH2 : kH1, v = active ? kV2 : kV1;

  // The single-line boxes around framed views, as cell overlays.
  std::vector<std::vector<uint8_t>> grid(size.y, std::vector<uint8_t>(size.x, ' '));
  for (int x = 1; x + 1 < size.x; ++x) grid[0][x] = grid[size.y - 1][x] = h;
  for (int y = 1; y + 1 < size.y; ++y) grid[y][0] = grid[y][size.x - 1] = v;
  if (size.x > 1 && size.y > 1) {
    grid[0][0] = active ? kTL2 : kTL1;
    grid[0][size.x - 1] = active ? kTR2 : kTR1;
    grid[size.y - 1][0] = active ? kBL2 : kBL1;
    grid[size.y - 1][size.x - 1] = active ? kBR2 : kBR1;
  }
  if (owner) {
    for (TView* p : owner->Subviews()) {
      if (!(p->options & ofFramed) || !(p->state & sfVisible)) continue;
      const TRect r = p->GetBounds();
      // The box lies one cell outside the view. The b corner is exclusive and so already just past
      // it: a view over columns 3 to 7 gets its sides at 2 and 8.
      const int l = r.a.x - 1, t = r.a.y - 1, rr = r.b.x, b = r.b.y;
      auto put = [&](int x, int y, uint8_t c) {
        // Clipped to the inside so that a box never overwrites the border: with size.x 20, only
        // columns 1 to 18 are written.
        if (x > 0 && y > 0 && x < size.x - 1 && y < size.y - 1) grid[y][x] = c;
      };
      for (int x = l + 1; x < rr; ++x) put(x, t, kH1), put(x, b, kH1);
      for (int y = t + 1; y < b; ++y) put(l, y, kV1), put(rr, y, kV1);
      put(l, t, kTL1), put(rr, t, kTR1), put(l, b, kBL1), put(rr, b, kBR1);
    }
  }

  TDrawBuffer line;
  for (int y = 0; y < size.y; ++y) {
    for (int x = 0; x < size.x; ++x) {
      line[x].ch = grid[y][x];
      line[x].attr = frameAttr;
    }
    if (y == 0 && window) {
      const std::string& title = window->title;
      const int width = static_cast<int>(title.size());
      // Centres the title between two blanks: 6 characters in a width of 20 start at column 7,
      // with blanks at 6 and 13.
      int start = (size.x - width) / 2;
      if (start < 1) start = 1;
      if (width > 0 && size.x > 4) {
        line[start - 1].ch = ' ';
        const int n = line.MoveStr(start, title.substr(0, std::max(0, size.x - start - 2)), frameAttr);
        line[start + n].ch = ' ';
      }
      if (active && (window->flags & wfClose) && size.x > 6) {
        line.MoveStr(2, "[\xFE]", frameAttr);
        line[3].attr = iconAttr;
      }
    }
    WriteBuf(0, y, size.x, 1, line);
  }
}

void TFrame::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  auto* window = dynamic_cast<TWindow*>(owner);
  if (event.what != evMouseDown || !window) return;
  const TPoint m = MakeLocal(event.mouse.where);
  if (m.y != 0) return;
  if ((window->flags & wfClose) && (owner->state & sfActive) && m.x >= 2 && m.x <= 4) {
    // The close icon acts on release inside it.
    do {
      if (!MouseEvent(event, evMouseMove | evMouseAuto)) break;
    } while (true);
    const TPoint up = MakeLocal(event.mouse.where);
    if (up.y == 0 && up.x >= 2 && up.x <= 4) PutCommand(cmClose, owner);
    ClearEvent(event);
    return;
  }
  if (window->flags & wfMove) {
    // Drag by the title: the window follows the pointer, kept on the desktop.
    TGroup* desk = owner->owner;
    // The grab offset stays fixed, so the cell first pressed stays under the pointer: a press at x
    // 15 with the origin at 10 gives 5, and moving to 18 puts the origin at 13.
    const TPoint grab = event.mouse.where - owner->origin;
    owner->SetState(sfDragging, true);
    while (MouseEvent(event, evMouseMove | evMouseAuto)) {
      if (!desk) continue;
      TPoint o = event.mouse.where - grab;
      // At least one column of the window stays within the desktop's width: a window 30 wide may
      // go left as far as -29.
      o.x = std::clamp(o.x, -owner->size.x + 1, desk->size.x - 1);
      o.y = std::clamp(o.y, 0, std::max(0, desk->size.y - 1));
      if (o == owner->origin) continue;
      owner->MoveTo(o.x, o.y);
    }
    owner->SetState(sfDragging, false);
    ClearEvent(event);
  }
}

void TFrame::SetState(uint16_t aState, bool enable) {
  TView::SetState(aState, enable);
  if (aState & (sfActive | sfDragging)) DrawView();
}
