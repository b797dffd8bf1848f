// The views of the palette editor and the program-wide references to them.
#pragma once
#include <string>

#include "framework/dialog.h"
#include "framework/label.h"
#include "framework/scroll_bar.h"
#include "framework/view.h"
#include "palette/palette.h"

class TPaletteDialog : public TDialog {
 public:
  using TDialog::TDialog;
  void HandleEvent(TEvent& event) override;
};

// The 4 x 4 grid of the sixteen colours, the current one marked.
class TColorGrid : public TView {
 public:
  explicit TColorGrid(const TRect& bounds);
  void Draw() override;
  void HandleEvent(TEvent& event) override;
  uint8_t Selected;
};

// A solid bar in the current colour.
class TColorSample : public TView {
 public:
  explicit TColorSample(const TRect& bounds);
  void Draw() override;
};

// A label whose text changes while the program runs.
class TValueLabel : public TLabel {
 public:
  using TLabel::TLabel;
  void SetText(const std::string& newText);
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
void SelectColor(uint8_t colorIndex);
void LoadScrollBars(uint8_t colorIndex);

// True while SelectColor moves the bars to values just read from the VGA:
// those need no write back.
extern bool LoadingBarsFromVga;
