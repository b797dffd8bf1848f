// The 4 x 4 grid of the sixteen colours, the current one marked.
#pragma once
#include <cstdint>

#include "framework/view.h"

// Told each colour the user moves the grid to.
class TColorChooser {
 public:
  virtual void SelectColor(uint8_t colorIndex) = 0;

 protected:
  ~TColorChooser() = default;
};

class TColorGrid : public TView {
 public:
  TColorGrid(const TRect& bounds, uint8_t selected, TColorChooser& chooser);
  void Draw() override;
  void HandleEvent(TEvent& event) override;
  uint8_t Selected;

 private:
  TColorChooser& Chooser;
};
