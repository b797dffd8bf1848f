// The palette editor's dialog: the grid, the sample, the three bars and
// their labels, all owned by the dialog and kept in step with the run's
// palette state.
#pragma once
#include <cstdint>

#include "editor/color_grid.h"
#include "editor/color_sample.h"
#include "editor/value_label.h"
#include "framework/dialog.h"
#include "framework/scroll_bar.h"
#include "palette/palette.h"
#include "palette/palette_commands.h"
#include "palette/palette_state.h"

class TPaletteDialog : public TDialog, public TColorBars, public TColorChooser {
 public:
  TPaletteDialog(const TRect& bounds, const std::string& aTitle, TPaletteState& palette);
  void HandleEvent(TEvent& event) override;
  void SetBarValues(const TRgb& color) override;

  // Making a colour the current one: the sample, the name and the bars follow.
  void SelectColor(uint8_t colorIndex) override;
  void LoadScrollBars(uint8_t colorIndex);

  TPaletteState& Palette;
  TColorGrid* ColorGrid = nullptr;
  TColorSample* ColorSample = nullptr;
  TValueLabel* ColorNameLabel = nullptr;
  TScrollBar* RedBar = nullptr;
  TScrollBar* GreenBar = nullptr;
  TScrollBar* BlueBar = nullptr;
  TValueLabel* RedLabel = nullptr;
  TValueLabel* GreenLabel = nullptr;
  TValueLabel* BlueLabel = nullptr;
  TRgb TrackedRgb{};
  // True while SelectColor moves the bars to values just read from the VGA:
  // those need no write back.
  bool LoadingBarsFromVga = false;
};

// The dialog with its views, for the palette's current colour.
TPaletteDialog* CreatePaletteDialog(TPaletteState& palette);
