/*
 * Turns a text and a kind into the indices of matching entries. Apply folds the text, asks Admits
 * about each candidate and keeps the result with its text and kind for the next call. The entries
 * are held by reference: they must outlive the filter and stay unchanged between calls.
 */
#include "browser/theme_filter.h"

std::string FoldCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

TThemeFilter::TThemeFilter(const std::vector<TThemeEntry>& entries) : entries_(entries) {}

bool TThemeFilter::Admits(const TThemeEntry& entry, const std::string& folded, TKindChoice kind) const {
  // A file that could not be read has no kind: it shows among all only.
  if (kind == TKindChoice::Dark && entry.kind != TThemeKind::Dark) return false;
  if (kind == TKindChoice::Light && entry.kind != TThemeKind::Light) return false;
  return folded.empty() || entry.foldedName.find(folded) != std::string::npos;
}

const std::vector<int>& TThemeFilter::Apply(const std::string& text, TKindChoice kind) {
  const std::string folded = FoldCase(text);
  // A name that holds "sol" also holds "so", so after "so" only the indices in shown_ can match.
  // Going back to "s" scans everything again. Without applied_, the first call would search an
  // empty shown_.
  const bool narrower = applied_ && kind == kind_ && folded.compare(0, text_.size(), text_) == 0;
  next_.clear();
  if (narrower) {
    for (int i : shown_)
      if (Admits(entries_[static_cast<size_t>(i)], folded, kind)) next_.push_back(i);
  } else {
    for (size_t i = 0; i < entries_.size(); ++i)
      if (Admits(entries_[i], folded, kind)) next_.push_back(static_cast<int>(i));
  }
  shown_.swap(next_);
  text_ = folded;
  kind_ = kind;
  applied_ = true;
  return shown_;
}

TKindChoice NextKindChoice(TKindChoice kind) {
  switch (kind) {
    case TKindChoice::All: return TKindChoice::Dark;
    case TKindChoice::Dark: return TKindChoice::Light;
    case TKindChoice::Light: break;
  }
  return TKindChoice::All;
}
