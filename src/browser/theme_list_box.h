// The list of themes: name, format and kind of each entry the filter
// shows. Moving the highlight tells the owner (cmThemeFocused), so the
// whole terminal can show the theme at once; Home and End go to the first
// and the last theme.
#pragma once
#include <string>
#include <vector>

#include "browser/theme_entry.h"
#include "framework/list_viewer.h"

class TThemeListBox : public TListViewer {
 public:
  TThemeListBox(const TRect& bounds, TScrollBar* aScrollBar, const std::vector<TThemeEntry>& entries);

  void HandleEvent(TEvent& event) override;
  std::string GetText(int item, int maxLen) override;
  void FocusItem(int item) override;

  // The entries to show, by index into the entries; the entry highlighted
  // before stays so where it is still shown, else the first is.
  void SetShown(const std::vector<int>& shown);
  // The highlighted entry; null for an empty list.
  const TThemeEntry* Highlighted() const;

  // The row of the column headings, laid out as the items are.
  static std::string Heading(int width);
  // One item's row at this width: name, format, kind.
  static std::string Row(const TThemeEntry& entry, int width);

 private:
  const std::vector<TThemeEntry>& entries_;
  std::vector<int> shown_;
};
