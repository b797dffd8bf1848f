#include "editor/editor_views.h"

bool LoadingBarsFromVga = false;

void SelectColor(uint8_t colorIndex) {
  CurrentColor = colorIndex;
  ColorSample->DrawView();
  ColorNameLabel->SetText("#" + std::to_string(colorIndex) + " " + ColorNames[colorIndex]);
  ReadPalette(WorkPalette);
  LoadingBarsFromVga = true;
  LoadScrollBars(colorIndex);
  LoadingBarsFromVga = false;
}

void LoadScrollBars(uint8_t colorIndex) {
  const TRgb& c = WorkPalette[colorIndex];
  RedBar->SetParams(c.red, 0, 63, 1, 1);
  GreenBar->SetParams(c.green, 0, 63, 1, 1);
  BlueBar->SetParams(c.blue, 0, 63, 1, 1);
}
