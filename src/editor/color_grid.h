// The 4 x 4 grid of the sixteen colours, the current one marked.
#pragma once
#include <cstdint>

#include "framework/view.h"

class TColorGrid : public TView {
 public:
  explicit TColorGrid(const TRect& bounds);
  void Draw() override;
  void HandleEvent(TEvent& event) override;
  uint8_t Selected;
};
