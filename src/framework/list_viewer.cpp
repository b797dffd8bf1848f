/*
 * Shows numbered items in columns filled from top to bottom, starting at topItem. Keys, the mouse,
 * the wheel and the scroll bar all lead to FocusItem, mostly through FocusItemNum, which clamps
 * the index first. FocusItem updates focused and topItem and then the bar, whose own notice is
 * ignored because its value already equals focused. Derived classes supply the text and the marks
 * through GetText and IsSelected, while SetRange tells the viewer how many items there are.
 */
#include "framework/list_viewer.h"

#include <algorithm>

#include "framework/group.h"
#include "framework/scroll_bar.h"

namespace {

constexpr uint8_t kDivider = 0xB3;  // code page 437 light vertical line
constexpr int kWheelItems = 3;

enum ListColor : uint8_t { kActive = 1, kInactive = 2, kFocused = 3, kSelected = 4, kDividerColor = 5 };

}  // namespace

TListViewer::TListViewer(const TRect& bounds, int aNumCols, TScrollBar* aScrollBar)
    : TView(bounds), numCols(std::max(aNumCols, 1)), scrollBar(aScrollBar) {
  options |= ofSelectable | ofFirstClick;
  eventMask |= evBroadcast | evMouseWheel;
  // The last two arguments are the page and arrow steps, kept at 1 or more. With 10 rows, one
  // column gives 9 and 1, three columns give 30 and 10.
  if (scrollBar) {
    if (numCols == 1)
      scrollBar->SetParams(0, 0, 0, std::max(size.y - 1, 1), 1);
    else
      scrollBar->SetParams(0, 0, 0, std::max(RowsPerPage(), 1), std::max(size.y, 1));
  }
}

const TPalette& TListViewer::GetPalette() const {
  static const TPalette palette = {26, 26, 27, 28, 29};
  return palette;
}

std::string TListViewer::GetText(int, int) { return std::string(); }
bool TListViewer::IsSelected(int) { return false; }

// Counts down the columns: with topItem 20, 10 rows and a point in column 1, row 4, the item is
// 34. The result may lie at or beyond range, so callers check or clamp it.
int TListViewer::ItemAt(TPoint local) const {
  if (!GetExtent().Contains(local)) return -1;
  const int column = local.x / ColumnWidth();
  if (column >= numCols) return -1;
  return topItem + column * size.y + local.y;
}

void TListViewer::Draw() {
  // The focused item gets its own colour only when the viewer is both selected and active;
  // otherwise it is drawn like the rest, marked or normal.
  const bool active = (state & (sfSelected | sfActive)) == (sfSelected | sfActive);
  const uint8_t normal = MapColor((state & sfActive) ? kActive : kInactive);
  const uint8_t focusedColor = MapColor(kFocused);
  const uint8_t selectedColor = MapColor(kSelected);
  const uint8_t dividerColor = MapColor(kDividerColor);
  // The width includes the divider cell: a view 30 wide with 3 columns gives 11, so columns start
  // at 0, 11 and 22 and hold 10, 10 and 8 cells.
  const int width = ColumnWidth();
  for (int row = 0; row < size.y; ++row) {
    TDrawBuffer line;
    line.MoveChar(0, ' ', normal, size.x);
    for (int column = 0; column < numCols; ++column) {
      const int item = topItem + column * size.y + row;
      const int left = column * width;
      // The last column ends at the view's edge; the others leave a cell for the divider.
      const int cells = std::min(width - 1, size.x - left);
      if (cells <= 0) break;
      uint8_t color = normal;
      if (active && item == focused && range > 0) {
        color = focusedColor;
        SetCursor(left + 1, row);
      } else if (item < range && IsSelected(item)) {
        color = selectedColor;
      }
      line.MoveChar(left, ' ', color, cells);
      if (item < range) {
        const std::string text = GetText(item, cells - 1);
        // An override of GetText may return more than it was asked for; cutting again keeps the
        // text inside its column.
        line.MoveStr(left + 1, std::string_view(text).substr(0, std::max(cells - 1, 0)), color);
      } else if (item == 0) {
        line.MoveStr(left + 1, std::string_view("<empty>").substr(0, std::max(cells - 1, 0)), color);
      }
      if (column + 1 < numCols && left + width - 1 < size.x) line.MoveChar(left + width - 1, kDivider, dividerColor, 1);
    }
    WriteLine(0, row, size.x, 1, line);
  }
}

void TListViewer::FocusItem(int item) {
  if (item < 0 || item >= range) return;
  const int rows = std::max(1, size.y);  // a list with no rows still has an item in focus
  focused = item;
  // Several columns scroll by whole columns. With 10 rows, 3 columns and topItem 0, focusing item
  // 34 gives 34 - 4 - 20 = 10, so items 10 to 39 show. A single column scrolls just far enough:
  // item 12 gives topItem 3.
  if (item < topItem) {
    topItem = numCols == 1 ? item : item - item % rows;
  } else if (item >= topItem + RowsPerPage()) {
    topItem = numCols == 1 ? item - rows + 1 : item - item % rows - rows * (numCols - 1);
  }
  // With no rows and three columns, item 0 would otherwise give a topItem of -2.
  topItem = std::max(topItem, 0);
  // The bar's notice comes back naming the focused item, and is then ignored.
  if (scrollBar) scrollBar->SetValue(item);
  DrawView();
}

void TListViewer::FocusItemNum(int item) {
  // An empty range would give std::clamp an upper bound below its lower one, which is undefined.
  if (range <= 0) return;
  FocusItem(std::clamp(item, 0, range - 1));
}

void TListViewer::SelectItem(int) { Message(owner, evBroadcast, cmListItemSelected, this); }

// Shrinking from 20 items to 5 with item 12 focused moves the focus to 4, and topItem down to 4 if
// it was larger. The bar keeps its steps; the viewer is not redrawn here.
void TListViewer::SetRange(int aRange) {
  range = std::max(aRange, 0);
  focused = std::clamp(focused, 0, std::max(range - 1, 0));
  if (topItem > focused) topItem = focused;
  if (scrollBar) scrollBar->SetParams(focused, 0, std::max(range - 1, 0), scrollBar->pgStep, scrollBar->arStep);
}

bool TListViewer::HandleKey(uint16_t keyCode) {
  int item;
  switch (CtrlToArrow(keyCode)) {
    case kbUp: item = focused - 1; break;
    case kbDown: item = focused + 1; break;
    case kbLeft:
      // With a single column, Left and Right are reported as unused, so the event is not cleared.
      if (numCols == 1) return false;
      item = focused - size.y;
      break;
    case kbRight:
      if (numCols == 1) return false;
      item = focused + size.y;
      break;
    case kbPgUp: item = focused - RowsPerPage(); break;
    case kbPgDn: item = focused + RowsPerPage(); break;
    // Home and End stay on the visible page; Ctrl+PgUp and Ctrl+PgDn go to the ends of the list.
    // Targets out of range are clamped by FocusItemNum.
    case kbHome: item = topItem; break;
    case kbEnd: item = topItem + RowsPerPage() - 1; break;
    case kbCtrlPgUp: item = 0; break;
    case kbCtrlPgDn: item = range - 1; break;
    default: return false;
  }
  FocusItemNum(item);
  return true;
}

void TListViewer::TrackMouse(TEvent& event) {
  // Both values are kept from the press, because MouseEvent overwrites event during the drag.
  const bool doubleClick = event.mouse.doubleClick;
  const int first = ItemAt(MakeLocal(event.mouse.where));
  if (first >= 0 && first < range) FocusItemNum(first);
  // Dragging follows the pointer; outside the rows, every event steps one
  // item (one column beside a list of columns) towards it.
  while (MouseEvent(event, evMouseMove | evMouseAuto)) {
    const TPoint local = MakeLocal(event.mouse.where);
    if (GetExtent().Contains(local)) {
      const int item = ItemAt(local);
      // Dragging over the blank space after the last item focuses the last item, through the
      // clamp.
      if (item >= 0 && item != focused) FocusItemNum(item);
    } else if (numCols > 1 && local.x < 0) {
      FocusItemNum(focused - size.y);
    } else if (numCols > 1 && local.x >= size.x) {
      FocusItemNum(focused + size.y);
    } else if (local.y < 0) {
      FocusItemNum(focused - 1);
    } else if (local.y >= size.y) {
      FocusItemNum(focused + 1);
    }
  }
  // Runs once the drag is over, and selects the item that is focused by then.
  if (doubleClick && first >= 0 && first < range) SelectItem(focused);
}

void TListViewer::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  switch (event.what) {
    case evMouseDown:
      TrackMouse(event);
      ClearEvent(event);
      break;
    case evMouseWheel:
      FocusItemNum(focused + event.mouse.wheel * (numCols == 1 ? kWheelItems : size.y));
      ClearEvent(event);
      break;
    case evKeyDown:
      // The range test keeps Space from selecting anything in an empty list.
      if (event.keyDown.CharCode() == ' ' && focused < range) {
        SelectItem(focused);
        ClearEvent(event);
      } else if (HandleKey(event.keyDown.keyCode)) {
        ClearEvent(event);
      }
      break;
    case evBroadcast:
      if (!scrollBar || event.message.infoPtr != scrollBar) break;
      if (event.message.command == cmScrollBarClicked && (options & ofSelectable)) {
        Select();
      } else if (event.message.command == cmScrollBarChanged && scrollBar->value != focused) {
        FocusItemNum(scrollBar->value);
      }
      break;
    default: break;
  }
}

void TListViewer::ShowScrollBar() {
  if (!scrollBar) return;
  if ((state & sfActive) && (state & sfVisible))
    scrollBar->Show();
  else
    scrollBar->Hide();
}

void TListViewer::SetState(uint16_t aState, bool enable) {
  TView::SetState(aState, enable);
  // The base class has already updated state, which ShowScrollBar reads.
  if (aState & (sfSelected | sfActive | sfVisible)) {
    ShowScrollBar();
    DrawView();
  }
}
