/*
 * Shows the filtered themes as rows and reports each move of the highlight to the owner. SetShown
 * takes a copy of the filter's indices; item numbers count within that copy, and shown_ maps them
 * to entries_, which is a reference and must outlive the list. Heading and Row both go through
 * Columns, which keeps the titles above their columns.
 */
#include "browser/theme_list_box.h"

#include <algorithm>

#include "browser/browser_commands.h"
#include "browser/theme_kind.h"
#include "framework/group.h"

namespace {

constexpr int kFormatWidth = 12;  // "windows-terminal" is cut
constexpr int kKindWidth = 5;     // "light"

// text in a column of the given width, cut or padded.
void Column(std::string& row, const std::string& text, int width) {
  if (width <= 0) return;
  std::string cell = text.substr(0, static_cast<size_t>(width));
  cell.resize(static_cast<size_t>(width), ' ');
  row += cell;
}

std::string Columns(const std::string& name, const std::string& format, const std::string& kind, int width) {
  // The name gives way first; at the narrowest only the name is left.
  const int rest = kFormatWidth + kKindWidth + 2;
  std::string row;
  // The two fixed columns and their blanks take 19 cells, so from a width of 27 the name still
  // gets 8; below that it takes the whole row.
  if (width < rest + 8) {
    Column(row, name, width);
    return row;
  }
  Column(row, name, width - rest);
  row += ' ';
  Column(row, format, kFormatWidth);
  row += ' ';
  Column(row, kind, kKindWidth);
  return row;
}

}  // namespace

TThemeListBox::TThemeListBox(const TRect& bounds, TScrollBar* aScrollBar, const std::vector<TThemeEntry>& entries)
    : TListViewer(bounds, 1, aScrollBar), entries_(entries) {}

std::string TThemeListBox::Heading(int width) { return Columns("Name", "Format", "Kind", width); }

std::string TThemeListBox::Row(const TThemeEntry& entry, int width) {
  return Columns(entry.name, entry.format, entry.IsTheme() ? KindName(entry.kind) : "", width);
}

std::string TThemeListBox::GetText(int item, int maxLen) {
  if (item < 0 || item >= static_cast<int>(shown_.size())) return std::string();
  return Row(entries_[static_cast<size_t>(shown_[static_cast<size_t>(item)])], maxLen);
}

void TThemeListBox::FocusItem(int item) {
  // The highlight moves before the broadcast, so that a receiver asking Highlighted() gets the new
  // entry.
  TListViewer::FocusItem(item);
  Message(owner, evBroadcast, cmThemeFocused, this);
}

void TThemeListBox::HandleEvent(TEvent& event) {
  if (event.what == evKeyDown && (event.keyDown.keyCode == kbHome || event.keyDown.keyCode == kbEnd)) {
    FocusItemNum(event.keyDown.keyCode == kbHome ? 0 : range - 1);
    ClearEvent(event);
    return;
  }
  TListViewer::HandleEvent(event);
}

void TThemeListBox::SetShown(const std::vector<int>& shown) {
  // This must be read before shown_ is replaced. It is an index into entries_, not a row; -1
  // stands for no highlight and matches no entry.
  const int before = focused < static_cast<int>(shown_.size()) ? shown_[static_cast<size_t>(focused)] : -1;
  shown_ = shown;
  // The binary search needs the indices in ascending order. With entry 5 highlighted, a new list
  // {2, 5, 9} gives row 1, while {2, 9} stops at 9, which is not 5, and gives row 0.
  const auto still = std::lower_bound(shown_.begin(), shown_.end(), before);
  const int item = still != shown_.end() && *still == before ? static_cast<int>(still - shown_.begin()) : 0;
  focused = 0;
  topItem = 0;
  SetRange(static_cast<int>(shown_.size()));
  // FocusItem sends the broadcast itself. An empty list has no row to focus, so the owner is told
  // here and finds Highlighted() null.
  if (range > 0)
    FocusItem(item);
  else
    Message(owner, evBroadcast, cmThemeFocused, this);
  DrawView();
}

const TThemeEntry* TThemeListBox::Highlighted() const {
  if (focused < 0 || focused >= static_cast<int>(shown_.size())) return nullptr;
  return &entries_[static_cast<size_t>(shown_[static_cast<size_t>(focused)])];
}
