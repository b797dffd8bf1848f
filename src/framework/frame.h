// A window's frame: border, title, close icon, and the single-line boxes
// around the window's framed views. It also moves the window by its title.
#pragma once
#include "framework/view.h"

class TFrame : public TView {
 public:
  explicit TFrame(const TRect& bounds);
  void Draw() override;
  void HandleEvent(TEvent& event) override;
  void SetState(uint16_t aState, bool enable) override;
  const TPalette& GetPalette() const override;
};
