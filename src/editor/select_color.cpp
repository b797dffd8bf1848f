/*
 * Makes a colour current in the global state, redraws the sample and its name, and loads the three
 * bars from the palette just read.
 */
#include "editor/select_color.h"

#include <string>

#include "editor/palette_dialog.h"
#include "palette/palette.h"

bool LoadingBarsFromVga = false;

void SelectColor(uint8_t colorIndex) {
  CurrentColor = colorIndex;
  ColorSample->DrawView();
  std::string text = "#";
  text += std::to_string(colorIndex);
  text += ' ';
  text += ColorNames[colorIndex];
  ColorNameLabel->SetText(text);
  // Must come before LoadScrollBars, which takes the bars' values from WorkPalette.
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
