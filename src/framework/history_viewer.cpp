/*
 * Shows one history list, reading each text from the store on demand; the entry count is taken
 * once, at construction.
 */
#include "framework/history_viewer.h"

#include "framework/history_store.h"

THistoryViewer::THistoryViewer(const TRect& bounds, TScrollBar* aScrollBar, const THistoryStore& aHistory,
                               uint16_t aHistoryId)
    : TListViewer(bounds, 1, aScrollBar), history(aHistory), historyId(aHistoryId) {
  SetRange(history.Count(historyId));
  if (range > 0) FocusItem(0);
}

const TPalette& THistoryViewer::GetPalette() const {
  static const TPalette palette = {6, 6, 7, 6, 6};
  return palette;
}

std::string THistoryViewer::GetText(int item, int maxLen) {
  std::string text = history.Str(historyId, item);
  // A negative maxLen means no limit. The length test matters because resize would pad a shorter
  // text with null characters.
  if (maxLen >= 0 && static_cast<int>(text.size()) > maxLen) text.resize(maxLen);
  return text;
}
