// The list inside a history drop-down: the entries of one history list, newest first.
#pragma once
#include <cstdint>

#include "framework/list_viewer.h"

class THistoryStore;

class THistoryViewer : public TListViewer {
 public:
  THistoryViewer(const TRect& bounds, TScrollBar* aScrollBar, const THistoryStore& aHistory, uint16_t aHistoryId);
  std::string GetText(int item, int maxLen) override;
  // Colours 1..5 in the history window's palette: normal, normal, focused, normal, normal.
  const TPalette& GetPalette() const override;

  const THistoryStore& history;
  uint16_t historyId;
};
