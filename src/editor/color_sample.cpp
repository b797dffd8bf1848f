#include "editor/color_sample.h"

TColorSample::TColorSample(const TRect& bounds, const TPaletteState& palette) : TView(bounds), Palette(palette) {
  options |= ofFramed;
}

void TColorSample::Draw() {
  TDrawBuffer line;
  // A raw attribute, so a change of the colour register shows without a redraw.
  for (int x = 0; x < size.x; ++x) line[x] = {219, static_cast<uint8_t>(Palette.CurrentColor)};
  WriteLine(0, 0, size.x, size.y, line);
}
