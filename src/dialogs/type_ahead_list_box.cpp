/*
 * Turns keystrokes into focus moves by treating the first TypedCount characters of the focused
 * item's text as what has been typed. The base list box sees each event first; a remaining
 * character key then edits that prefix, the derived list makes a key from it, and the sorted
 * collection's Search proposes an index. The count, focus and cursor change together only when the
 * item there really starts with the prefix.
 */
#include "dialogs/type_ahead_list_box.h"

#include <algorithm>

#include "terminal/ascii_case.h"

namespace {

// Long enough for any item text the search compares.
constexpr int kMaxItemText = 255;

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The first count characters of both texts agree, letters in either case.
// A text shorter than count never agrees.
bool PrefixMatches(const std::string& text, const std::string& typed, int count) {
  if (static_cast<int>(text.size()) < count || static_cast<int>(typed.size()) < count) return false;
  for (int i = 0; i < count; ++i)
    if (term::AsciiUpper(text[i]) != term::AsciiUpper(typed[i])) return false;
  return true;
}

}  // namespace

TTypeAheadListBox::TTypeAheadListBox(const TRect& bounds, int aNumCols, TScrollBar* aScrollBar)
    : TListBox(bounds, aNumCols, aScrollBar) {
  ShowCursor();
  SetCursor(1, 0);
}

void TTypeAheadListBox::NewList(TCollection* aList) {
  TListBox::NewList(aList);
  TypedCount = 0;
}

TPoint TTypeAheadListBox::FocusedTextStart() const {
  const int rows = size.y > 0 ? size.y : 1;
  const int shown = focused - topItem;
  // Items run down each column first: with 10 rows, the 13th visible item (shown 12) is in column
  // 1, row 2.
  return TPoint{(shown / rows) * ColumnWidth() + 1, shown % rows};
}

void TTypeAheadListBox::HandleEvent(TEvent& event) {
  const int oldFocus = focused;
  TListBox::HandleEvent(event);
  // The count describes the old item's text, so a focus move by the base class ends the search.
  if (focused != oldFocus) TypedCount = 0;
  if (event.what != evKeyDown || event.keyDown.CharCode() == 0) return;

  const char typed = static_cast<char>(event.keyDown.CharCode());
  int value = focused;
  std::string current = value < range ? GetText(value, kMaxItemText) : std::string();
  const int16_t oldCount = TypedCount;

  if (event.keyDown.keyCode == kbBack) {
    if (TypedCount == 0) return;
    --TypedCount;
    if (TypedCount == 0) ShiftAtStart = event.keyDown.controlKeyState;
    current.resize(std::min<std::size_t>(current.size(), TypedCount));
  } else if (typed == '.') {
    const std::size_t dot = current.find('.');
    // With "READ.ME" focused the dot is at 4, so five characters count as typed.
    TypedCount = static_cast<int16_t>(dot == std::string::npos ? 0 : dot + 1);
  } else {
    ++TypedCount;
    if (TypedCount == 1) ShiftAtStart = event.keyDown.controlKeyState;
    current.resize(std::min<std::size_t>(current.size(), TypedCount - 1));
    current += term::AsciiUpper(typed);
  }

  const auto* sorted = dynamic_cast<const TSortedCollection*>(List());
  if (sorted) sorted->Search(MakeSearchKey(current), value);

  // Search may leave only a nearby index, possibly past the end, hence both checks.
  if (sorted && value < range && PrefixMatches(GetText(value, kMaxItemText), current, TypedCount)) {
    if (value != oldFocus) {
      FocusItem(value);
      const TPoint start = FocusedTextStart();
      SetCursor(start.x + TypedCount, start.y);
    } else {
      SetCursor(cursor.x + (TypedCount - oldCount), cursor.y);
    }
  } else {
    TypedCount = oldCount;
  }

  // Letters are consumed even when nothing matches; other rejected keys stay available to later
  // handlers.
  if (TypedCount != oldCount || IsLetter(typed)) ClearEvent(event);
}
