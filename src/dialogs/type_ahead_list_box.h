// A list box over a sorted collection that jumps to an entry as the user
// types the first characters of its text. The typed prefix is found by the
// collection's bisection, so a key costs the same in a long list as in a
// short one. Backspace takes a character back, "." jumps to the dot of the
// focused text, and the BIOS Shift flags at the first character are kept
// for the derived list's search key.
#pragma once
#include <cstdint>
#include <string>

#include "framework/list_box.h"

class TTypeAheadListBox : public TListBox {
 public:
  TTypeAheadListBox(const TRect& bounds, int aNumCols, TScrollBar* aScrollBar);

  void HandleEvent(TEvent& event) override;
  // The list box's new list, and a fresh search.
  void NewList(TCollection* aList) override;
  // A key the collection's Search can compare with its items, for the typed
  // text. It must stay valid until the next call.
  virtual const void* MakeSearchKey(const std::string& text) = 0;

  int16_t TypedCount = 0;  // leading characters of the focused text typed so far
  // The keyboard's shift state when the search began. A terminal has no
  // flag byte to read; the key that starts the search carries the state
  // the flags would hold then (kbRightShift and kbLeftShift are their bits).
  uint8_t ShiftAtStart = 0;

 protected:
  // Where the focused item's text starts in the view (the cell after its margin).
  TPoint FocusedTextStart() const;
};
