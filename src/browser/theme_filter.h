// Which entries the list shows: those whose name holds the typed text
// (ASCII letter case aside) and that are of the chosen kind.
#pragma once
#include <string>
#include <vector>

#include "browser/theme_entry.h"

enum class TKindChoice { All, Dark, Light };

class TThemeFilter {
 public:
  explicit TThemeFilter(const std::vector<TThemeEntry>& entries);

  // The indices of the entries shown, in the entries' order. A text that
  // only grew looks at the entries shown before, not at all of them.
  const std::vector<int>& Apply(const std::string& text, TKindChoice kind);
  const std::vector<int>& Shown() const { return shown_; }

 private:
  bool Admits(const TThemeEntry& entry, const std::string& folded, TKindChoice kind) const;

  const std::vector<TThemeEntry>& entries_;
  std::vector<int> shown_;
  std::vector<int> next_;
  std::string text_;  // folded, as last applied
  TKindChoice kind_ = TKindChoice::All;
  bool applied_ = false;
};

// ASCII letters in lower case, every other byte as it is: how names and
// the typed text compare.
std::string FoldCase(std::string text);

// The choice after this one, as F2 steps through them.
TKindChoice NextKindChoice(TKindChoice kind);
