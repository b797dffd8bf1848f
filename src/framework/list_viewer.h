// A list of rows in one or more columns with a focused item (the cursor),
// items that may be marked selected, and a scroll bar (horizontal or
// vertical) whose value is the focused item. Keys, the mouse and the wheel
// move the focus; Space and a double click select the focused item, which
// broadcasts cmListItemSelected to the owner.
#pragma once
#include <string>

#include "framework/view.h"

class TScrollBar;

class TListViewer : public TView {
 public:
  // The scroll bar may be null. With one column its arrows step one item and
  // its page is a screenful less one; with more, an arrow steps a column.
  TListViewer(const TRect& bounds, int aNumCols, TScrollBar* aScrollBar);

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  // Selection and activity redraw; the scroll bar is shown only while active.
  void SetState(uint16_t aState, bool enable) override;
  // Colours 1..5: normal (active), normal (inactive), focused, selected, divider.
  const TPalette& GetPalette() const override;

  // The text of an item, at most maxLen characters; empty by default.
  virtual std::string GetText(int item, int maxLen);
  virtual bool IsSelected(int item);
  // Makes item the focused one (0..range-1, others are ignored), scrolls it
  // into view, moves the scroll bar and redraws.
  virtual void FocusItem(int item);
  // Tells the owner the item was chosen: broadcast cmListItemSelected, the viewer as info.
  virtual void SelectItem(int item);
  // Clamps item into the range, then FocusItem; nothing when the list is empty.
  void FocusItemNum(int item);
  // The number of items; the focus stays inside it.
  void SetRange(int aRange);
  // The item shown at a local point, or -1 outside the drawn columns.
  int ItemAt(TPoint local) const;

  int numCols;
  int topItem = 0;
  int focused = 0;
  int range = 0;
  TScrollBar* scrollBar;

 protected:
  int ColumnWidth() const { return size.x / numCols + 1; }
  int RowsPerPage() const { return size.y * numCols; }

 private:
  bool HandleKey(uint16_t keyCode);
  void TrackMouse(TEvent& event);
  void ShowScrollBar();
};
