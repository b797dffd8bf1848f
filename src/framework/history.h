// The small button beside an input line that drops down the earlier
// entries of its history list. The line's text is recorded in the list when
// any button of the dialog is pressed (the cmRecordHistory broadcast) and
// when the line loses the focus. A click on the button, or Down while the
// line has the focus, opens the list; the entry chosen there becomes the
// line's text, all of it selected.
#pragma once
#include <cstdint>
#include <string>

#include "framework/view.h"

class TInputLine;
class THistoryWindow;

class THistory : public TView {
 public:
  THistory(const TRect& bounds, TInputLine* aLink, uint16_t aHistoryId);

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  // Colours 1..2: arrow, sides.
  const TPalette& GetPalette() const override;

  // The drop-down, in the owner's coordinates.
  virtual THistoryWindow* InitHistoryWindow(const TRect& bounds);
  virtual void RecordHistory(const std::string& s);

  TInputLine* link;
  uint16_t historyId;

  static constexpr int kListRows = 6;  // entries the drop-down shows at most

 private:
  void Open();
};
