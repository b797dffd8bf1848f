// A solid bar in the current colour.
#pragma once

#include "framework/view.h"
#include "palette/palette_state.h"

class TColorSample : public TView {
 public:
  TColorSample(const TRect& bounds, const TPaletteState& palette);
  void Draw() override;

 private:
  const TPaletteState& Palette;
};
