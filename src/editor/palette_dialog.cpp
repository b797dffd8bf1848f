#include "editor/palette_dialog.h"

#include <string>

#include "editor/select_color.h"
#include "framework/button.h"
#include "framework/label.h"
#include "palette/commands.h"
#include "palette/palette_commands.h"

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

namespace {

// Text followed by a number; appending keeps GCC's -Wrestrict quiet, which
// misfires on "literal" + std::string in optimised builds.
std::string WithNumber(const char* text, int n) {
  std::string s(text);
  s += std::to_string(n);
  return s;
}

TScrollBar* MakeBar(int top, uint8_t value, uint16_t options) {
  auto* bar = new TScrollBar(TRect(4, top, 70, top + 1));
  bar->SetParams(value, 0, 63, 1, 1);
  bar->options = options;
  return bar;
}

}  // namespace

TPaletteDialog* CreatePaletteDialog() {
  auto* d = new TPaletteDialog(TRect(0, 0, 74, 20), "Kelvaro");
  d->options |= ofCentered;
  d->flags &= static_cast<uint8_t>(~(wfMove | wfZoom | wfClose));
  d->dialogPalette = dpGrayDialog;

  const int n = CurrentColor;
  const TRgb& start = StartPalette[n];

  ColorGrid = new TColorGrid(TRect(5, 3, 17, 7));
  d->Insert(ColorGrid);
  d->Insert(new TLabel(TRect(4, 1, 17, 2), "Choose Color", ColorGrid));
  ColorSample = new TColorSample(TRect(24, 3, 69, 6));
  d->Insert(ColorSample);
  ColorNameLabel = new TValueLabel(TRect(24, 1, 45, 2),
                                   WithNumber("#", n) + "  " + ColorNames[n], ColorSample);
  d->Insert(ColorNameLabel);
  d->Insert(new TButton(TRect(23, 7, 38, 9), "Restore ~R~GB", cmRestoreRgb, bfNormal));
  d->Insert(new TButton(TRect(53, 7, 68, 9), "Restore ~P~al", cmRestorePal, bfNormal));

  RedBar = new TScrollBar(TRect(4, 10, 70, 11));
  RedBar->SetParams(start.red, 0, 63, 1, 1);
  RedBar->options |= ofSelectable | ofFirstClick | ofPostProcess;
  const uint16_t barOptions = RedBar->options;
  d->Insert(RedBar);
  RedLabel = new TValueLabel(TRect(4, 9, 24, 10), WithNumber("~R~ed   = ", RedBar->value), RedBar);
  d->Insert(RedLabel);
  GreenBar = MakeBar(13, start.green, barOptions);
  d->Insert(GreenBar);
  GreenLabel =
      new TValueLabel(TRect(4, 12, 24, 13), WithNumber("~G~reen = ", GreenBar->value), GreenBar);
  d->Insert(GreenLabel);
  BlueBar = MakeBar(16, start.blue, barOptions);
  d->Insert(BlueBar);
  BlueLabel =
      new TValueLabel(TRect(4, 15, 24, 16), WithNumber("~B~lue  = ", BlueBar->value), BlueBar);
  d->Insert(BlueLabel);
  d->Insert(new TLabel(TRect(4, 17, 70, 18),
                       "0         1         2         3         4         5         6   ", nullptr));
  d->Insert(new TLabel(TRect(4, 18, 70, 19),
                       "0123456789012345678901234567890123456789012345678901234567890123", nullptr));

  TrackedRgb = start;
  // The grid, first inserted, is the view after the blue bar in the
  // selection order, past the labels that cannot take the focus.
  d->SelectNext(true);
  return d;
}

void TPaletteDialog::SetBarValues(const TRgb& color) {
  RedBar->SetValue(color.red);
  GreenBar->SetValue(color.green);
  BlueBar->SetValue(color.blue);
}

void TPaletteDialog::HandleEvent(TEvent& event) {
  TDialog::HandleEvent(event);
  bool changed = false;
  if (event.what == evCommand) {
    switch (event.message.command) {
      case cmRestorePal:
        RestoreStartPalette();
        WorkPalette = StartPalette;
        break;
      case cmRestoreRgb:
        WorkPalette[CurrentColor] = StartPalette[CurrentColor];
        break;
      case cmSavePal:
        SavePaletteCommand();
        ClearEvent(event);
        break;
      case cmLoadPal:
        LoadPaletteCommand(*this);
        ClearEvent(event);
        break;
      case cmNewDir:
        ChangeDirectoryCommand();
        ClearEvent(event);
        break;
      default:
        break;
    }
    if (event.message.command == cmRestorePal || event.message.command == cmRestoreRgb) {
      changed = true;
      ClearEvent(event);
      const TRgb& c = WorkPalette[CurrentColor];
      RedBar->SetValue(c.red);
      GreenBar->SetValue(c.green);
      BlueBar->SetValue(c.blue);
    }
  }

  if (RedBar->value != TrackedRgb.red) {
    TrackedRgb.red = static_cast<uint8_t>(RedBar->value);
    changed = true;
    RedLabel->SetText(WithNumber("Red   = ", RedBar->value));
  }
  if (GreenBar->value != TrackedRgb.green) {
    TrackedRgb.green = static_cast<uint8_t>(GreenBar->value);
    changed = true;
    GreenLabel->SetText(WithNumber("Green  = ", GreenBar->value));
  }
  if (BlueBar->value != TrackedRgb.blue) {
    TrackedRgb.blue = static_cast<uint8_t>(BlueBar->value);
    changed = true;
    BlueLabel->SetText(WithNumber("Blue = ", BlueBar->value));
  }

  // Bars that a grid selection loaded hold what the VGA has already; every
  // other change goes to the colour register, so the screen always shows
  // what the bars show (also for a restore or Home/End while the grid has
  // the focus).
  if (changed && !LoadingBarsFromVga) SetColor(static_cast<uint8_t>(CurrentColor), TrackedRgb);
}
