// The palette editor's dialog and the program-wide references to its parts.
#pragma once

#include "editor/color_grid.h"
#include "editor/color_sample.h"
#include "editor/value_label.h"
#include "framework/dialog.h"
#include "framework/scroll_bar.h"
#include "palette/palette.h"
#include "palette/palette_commands.h"

class TPaletteDialog : public TDialog, public TColorBars {
 public:
  using TDialog::TDialog;
  void HandleEvent(TEvent& event) override;
  void SetBarValues(const TRgb& color) override;
};

extern TColorGrid* ColorGrid;
extern TColorSample* ColorSample;
extern TValueLabel* ColorNameLabel;
extern TScrollBar* RedBar;
extern TScrollBar* GreenBar;
extern TScrollBar* BlueBar;
extern TValueLabel* RedLabel;
extern TValueLabel* GreenLabel;
extern TValueLabel* BlueLabel;
extern TRgb TrackedRgb;

TPaletteDialog* CreatePaletteDialog();
