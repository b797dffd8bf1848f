/*
 * Connects an owned collection to the list viewer: NewList sets the range from its count, and
 * GetText fetches an item and has ItemText turn it into text.
 */
#include "framework/list_box.h"

TListBox::TListBox(const TRect& bounds, int aNumCols, TScrollBar* aScrollBar)
    : TListViewer(bounds, aNumCols, aScrollBar) {}

TListBox::~TListBox() = default;

uint16_t TListBox::DataSize() { return sizeof(TListBoxRec); }

void TListBox::GetData(void* rec) {
  auto* out = static_cast<TListBoxRec*>(rec);
  out->items = list_.get();
  out->selection = focused;
}

void TListBox::SetData(const void* rec) {
  const auto* in = static_cast<const TListBoxRec*>(rec);
  NewList(in->items);
  // Must follow NewList, which resets the focus to 0. The index is clamped: 12 in a list of 5
  // focuses item 4.
  FocusItemNum(in->selection);
  DrawView();
}

std::string TListBox::ItemText(const void*) { return std::string(); }

std::string TListBox::GetText(int item, int maxLen) {
  if (!list_ || item < 0 || item >= list_->Count() || maxLen <= 0) return std::string();
  std::string text = ItemText(list_->At(item));
  if (static_cast<int>(text.size()) > maxLen) text.resize(maxLen);
  return text;
}

void TListBox::NewList(TCollection* aList) {
  // GetData lends out this same pointer, so a record handed straight back must not destroy the
  // list.
  if (aList != list_.get()) list_.reset(aList);
  focused = 0;
  topItem = 0;
  SetRange(list_ ? list_->Count() : 0);
  if (range > 0) FocusItem(0);
  DrawView();
}
