/*
 * Maps a value range onto the cells of a bar and turns mouse, wheel and key input into value
 * changes. The handlers end in SetParams, which clamps, stores, redraws and then notifies the
 * owner. Drawing and hit testing both rely on GetPos, so a click is judged against the indicator
 * as the current value places it. The two Track methods run their own event loops inside
 * HandleEvent until the mouse gesture ends.
 */
#include "framework/scroll_bar.h"

#include <algorithm>

#include "framework/group.h"

namespace {

// Code page 437: arrows, the track shade and the indicator block.
constexpr uint8_t kLeftArrow = 0x11, kRightArrow = 0x10, kUpArrow = 0x1E, kDownArrow = 0x1F;
constexpr uint8_t kTrack = 0xB1, kIndicator = 0xFE;

enum BarColor : uint8_t { kPageColor = 1, kArrowColor = 2, kIndicatorColor = 3 };

}  // namespace

// The orientation is read from size, so TView has to be constructed first. A square bar counts as
// vertical.
TScrollBar::TScrollBar(const TRect& bounds) : TView(bounds), horizontal(size.x > size.y) {
  eventMask |= evMouseWheel;
  growMode = horizontal ? (gfGrowLoY | gfGrowHiX | gfGrowHiY) : (gfGrowLoX | gfGrowHiX | gfGrowHiY);
}

const TPalette& TScrollBar::GetPalette() const {
  static const TPalette palette = {4, 5, 5};
  return palette;
}

int TScrollBar::GetSize() const { return horizontal ? size.x : size.y; }

int TScrollBar::GetPos() const {
  const int range = maxVal - minVal;
  const int track = GetSize() - 3;  // indicator cells beyond the first
  if (range <= 0 || track <= 0) return 1;
  // Adding range / 2 rounds to the nearest cell. With 13 cells and a range of 0..100, track is 10,
  // and value 47 gives 1 + (470 + 50) / 100 = 6.
  return 1 + ((value - minVal) * track + range / 2) / range;
}

int TScrollBar::ValueAtPos(int pos) const {
  const int range = maxVal - minVal;
  const int track = GetSize() - 3;
  if (range <= 0 || track <= 0) return minVal;
  pos = std::clamp(pos, 1, track + 1);
  // The reverse of GetPos, also rounded. Cell 6 of a 13-cell bar over 0..100 gives (500 + 5) / 10
  // = 50, so several values can share a cell and only one comes back from it.
  return minVal + ((pos - 1) * range + track / 2) / track;
}

void TScrollBar::Draw() { DrawPos(GetPos()); }

void TScrollBar::DrawPos(int pos) {
  const int length = GetSize();
  if (length <= 0) return;
  TDrawBuffer cells;
  cells.MoveChar(0, kTrack, MapColor(kPageColor), length);
  // The ends overwrite the track laid before them. A one-cell bar shows just the first arrow, and
  // the indicator needs at least three cells.
  cells.MoveChar(0, horizontal ? kLeftArrow : kUpArrow, MapColor(kArrowColor), 1);
  if (length > 1) cells.MoveChar(length - 1, horizontal ? kRightArrow : kDownArrow, MapColor(kArrowColor), 1);
  if (length > 2) cells.MoveChar(std::clamp(pos, 1, length - 2), kIndicator, MapColor(kIndicatorColor), 1);
  if (horizontal)
    WriteLine(0, 0, size.x, size.y, cells);
  else
    for (int x = 0; x < size.x; ++x) WriteBuf(x, 0, 1, size.y, cells);
}

void TScrollBar::SetParams(int aValue, int aMin, int aMax, int aPgStep, int aArStep) {
  // An inverted range shrinks to the single value aMin. This must come before the clamp, because
  // std::clamp requires its lower bound not to exceed the upper.
  aMax = std::max(aMax, aMin);
  aValue = std::clamp(aValue, aMin, aMax);
  const int before = value;
  const bool changed = aValue != value || aMin != minVal || aMax != maxVal;
  value = aValue;
  minVal = aMin;
  maxVal = aMax;
  pgStep = aPgStep;
  arStep = aArStep;
  if (changed) DrawView();
  // The owner is told last, when all fields hold their new state, so a handler can read the bar at
  // once. A change of the steps alone neither redraws nor notifies.
  if (before != value) ScrollDraw();
}

void TScrollBar::SetValue(int aValue) { SetParams(aValue, minVal, maxVal, pgStep, arStep); }
void TScrollBar::SetRange(int aMin, int aMax) { SetParams(value, aMin, aMax, pgStep, arStep); }
void TScrollBar::SetStep(int aPgStep, int aArStep) { SetParams(value, minVal, maxVal, aPgStep, aArStep); }

void TScrollBar::ScrollDraw() { Message(owner, evBroadcast, cmScrollBarChanged, this); }

int TScrollBar::GetPartCode(TPoint local) const {
  if (!GetExtent().Contains(local)) return -1;
  const int at = horizontal ? local.x : local.y;
  const int last = GetSize() - 1;
  const int pos = GetPos();
  if (horizontal) {
    // The ends are tested before the indicator: in a two-cell bar GetPos gives 1, which is also
    // the last cell, and that cell must act as an arrow.
    if (at == 0) return sbLeftArrow;
    if (at == last) return sbRightArrow;
    if (at == pos) return sbIndicator;
    return at < pos ? sbPageLeft : sbPageRight;
  }
  if (at == 0) return sbUpArrow;
  if (at == last) return sbDownArrow;
  if (at == pos) return sbIndicator;
  return at < pos ? sbPageUp : sbPageDown;
}

int TScrollBar::ScrollStep(int part) const {
  switch (part) {
    case sbLeftArrow:
    case sbUpArrow: return -arStep;
    case sbRightArrow:
    case sbDownArrow: return arStep;
    case sbPageLeft:
    case sbPageUp: return -pgStep;
    case sbPageRight:
    case sbPageDown: return pgStep;
    // The indicator has no step of its own; dragging it sets the value instead.
    default: return 0;
  }
}

void TScrollBar::TrackSteps(TEvent& event, int part) {
  // One step now, then one per auto-repeat while the pointer stays on that part.
  SetValue(value + ScrollStep(part));
  while (MouseEvent(event, evMouseAuto | evMouseMove)) {
    // The part is worked out anew at each repeat, so paging stops once the indicator has moved
    // under the pointer. Plain moves cause no step.
    if (event.what == evMouseAuto && GetPartCode(MakeLocal(event.mouse.where)) == part)
      SetValue(value + ScrollStep(part));
  }
}

void TScrollBar::TrackIndicator(TEvent& event) {
  // Only the drawn indicator follows the pointer; the value is set once, at the release.
  TRect margin = GetExtent();
  // The pointer may stray one cell off the bar on any side without losing the drag.
  margin.Grow(1, 1);
  // The indicator part is only reported for bars of three or more cells, so last is at least 1 and
  // the clamps below have a valid range.
  const int last = GetSize() - 2;
  int shown = GetPos();
  auto along = [this](TPoint p) { return horizontal ? p.x : p.y; };
  while (MouseEvent(event, evMouseMove | evMouseAuto)) {
    const TPoint at = MakeLocal(event.mouse.where);
    // Beyond the margin the indicator jumps back to the cell of the unchanged value, which shows
    // that a release there cancels the drag.
    const int pos = margin.Contains(at) ? std::clamp(along(at), 1, last) : GetPos();
    if (pos != shown) {
      shown = pos;
      DrawPos(pos);
    }
  }
  const TPoint at = MakeLocal(event.mouse.where);
  if (event.what == evMouseUp && margin.Contains(at)) SetValue(ValueAtPos(std::clamp(along(at), 1, last)));
  // Puts the indicator back where the value belongs if the drag was dropped or left it in another
  // cell.
  if (shown != GetPos()) DrawView();
}

// Returns true for a key the bar knows even when the value is already at its limit, so the caller
// still clears that event.
bool TScrollBar::HandleKey(uint16_t keyCode) {
  if (horizontal) {
    switch (keyCode) {
      case kbLeft: SetValue(value - arStep); return true;
      case kbRight: SetValue(value + arStep); return true;
      case kbCtrlLeft: SetValue(value - pgStep); return true;
      case kbCtrlRight: SetValue(value + pgStep); return true;
      case kbHome: SetValue(minVal); return true;
      case kbEnd: SetValue(maxVal); return true;
      default: return false;
    }
  }
  switch (keyCode) {
    case kbUp: SetValue(value - arStep); return true;
    case kbDown: SetValue(value + arStep); return true;
    case kbPgUp: SetValue(value - pgStep); return true;
    case kbPgDn: SetValue(value + pgStep); return true;
    case kbCtrlPgUp: SetValue(minVal); return true;
    case kbCtrlPgDn: SetValue(maxVal); return true;
    default: return false;
  }
}

void TScrollBar::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  switch (event.what) {
    case evMouseDown: {
      // Sent before any tracking, so the owner hears of the click before the value changes.
      Message(owner, evBroadcast, cmScrollBarClicked, this);
      const int part = GetPartCode(MakeLocal(event.mouse.where));
      if (part == sbIndicator)
        TrackIndicator(event);
      else if (part >= 0)
        TrackSteps(event, part);
      ClearEvent(event);
      break;
    }
    case evMouseWheel:
      // With arStep 2, a wheel count of 1 moves the value by 1 * 2 * 3 = 6; the clamp in SetParams
      // stops it at the ends.
      SetValue(value + event.mouse.wheel * arStep * kWheelLines);
      ClearEvent(event);
      break;
    case evKeyDown:
      if ((state & sfVisible) && HandleKey(CtrlToArrow(event.keyDown.keyCode))) ClearEvent(event);
      break;
    default: break;
  }
}
