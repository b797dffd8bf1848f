// The drop-down of a history list: a small framed window with the entries
// of one id, run modally over the dialog. Enter, Space or a double click on
// an entry ends it with cmOK; Esc, the close icon or a click outside with cmCancel.
#pragma once
#include <cstdint>
#include <string>

#include "framework/window.h"

class THistoryStore;
class THistoryViewer;

class THistoryWindow : public TWindow {
 public:
  THistoryWindow(const TRect& bounds, const THistoryStore& history, uint16_t historyId);
  void HandleEvent(TEvent& event) override;
  // Colours 1..7 in the dialog's palette: frame passive, active, icon,
  // scroll bar page, controls, list normal, list focused.
  const TPalette& GetPalette() const override;
  // The entry chosen: the focused one, or empty when the list is empty.
  std::string GetSelection() const;

  THistoryViewer* viewer;
};
