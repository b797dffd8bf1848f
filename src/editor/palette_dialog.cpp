/*
 * Builds the palette dialog and keeps its bars, labels, palette state and VGA colour registers in
 * step. Choosing a colour in the grid reads the registers into WorkPalette and loads the bars from
 * there. The other way, HandleEvent compares the bars with TrackedRgb after each event and writes
 * a difference to the current colour's register. Restores take the same way back: they set
 * WorkPalette, then the bars, then the register.
 */
#include "editor/palette_dialog.h"

#include <string>

#include "framework/button.h"
#include "framework/label.h"
#include "palette/commands.h"
#include "palette/palette_commands.h"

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

// The view pointers are still null here. HandleEvent uses the bars unchecked, so the dialog can
// take events only after CreatePaletteDialog has filled them in.
TPaletteDialog::TPaletteDialog(const TRect& bounds, const std::string& aTitle, TPaletteState& palette)
    : TDialog(bounds, aTitle), Palette(palette) {}

TPaletteDialog* CreatePaletteDialog(TPaletteState& palette) {
  auto* d = new TPaletteDialog(TRect(0, 0, 74, 20), "Kelvaro", palette);
  d->options |= ofCentered;
  d->flags &= static_cast<uint8_t>(~(wfMove | wfZoom | wfClose));
  d->dialogPalette = dpGrayDialog;

  const int n = palette.CurrentColor;
  const TRgb& start = palette.StartPalette[n];

  d->ColorGrid = new TColorGrid(TRect(5, 3, 17, 7), static_cast<uint8_t>(n), *d);
  d->Insert(d->ColorGrid);
  d->Insert(new TLabel(TRect(4, 1, 17, 2), "Choose Color", d->ColorGrid));
  d->ColorSample = new TColorSample(TRect(24, 3, 69, 6), palette);
  d->Insert(d->ColorSample);
  d->ColorNameLabel = new TValueLabel(TRect(24, 1, 45, 2), WithNumber("#", n) + "  " + ColorNames[n], d->ColorSample);
  d->Insert(d->ColorNameLabel);
  d->Insert(new TButton(TRect(23, 7, 38, 9), "Restore ~R~GB", cmRestoreRgb, bfNormal));
  d->Insert(new TButton(TRect(53, 7, 68, 9), "Restore ~P~al", cmRestorePal, bfNormal));

  // Built without MakeBar, because the options it ends up with are the pattern handed to the green
  // and blue bars.
  d->RedBar = new TScrollBar(TRect(4, 10, 70, 11));
  d->RedBar->SetParams(start.red, 0, 63, 1, 1);
  d->RedBar->options |= ofSelectable | ofFirstClick | ofPostProcess;
  const uint16_t barOptions = d->RedBar->options;
  d->Insert(d->RedBar);
  d->RedLabel = new TValueLabel(TRect(4, 9, 24, 10), WithNumber("~R~ed   = ", d->RedBar->value), d->RedBar);
  d->Insert(d->RedLabel);
  d->GreenBar = MakeBar(13, start.green, barOptions);
  d->Insert(d->GreenBar);
  d->GreenLabel = new TValueLabel(TRect(4, 12, 24, 13), WithNumber("~G~reen = ", d->GreenBar->value), d->GreenBar);
  d->Insert(d->GreenLabel);
  d->BlueBar = MakeBar(16, start.blue, barOptions);
  d->Insert(d->BlueBar);
  d->BlueLabel = new TValueLabel(TRect(4, 15, 24, 16), WithNumber("~B~lue  = ", d->BlueBar->value), d->BlueBar);
  d->Insert(d->BlueLabel);
  // A ruler for the bars, tens above units: 64 digits for the values 0 to 63. It belongs to no
  // view, hence the null link.
  d->Insert(
      new TLabel(TRect(4, 17, 70, 18), "0         1         2         3         4         5         6   ", nullptr));
  d->Insert(
      new TLabel(TRect(4, 18, 70, 19), "0123456789012345678901234567890123456789012345678901234567890123", nullptr));

  // The values the bars were just given, so the first event finds no difference to write.
  d->TrackedRgb = start;
  // The grid, first inserted, is the view after the blue bar in the
  // selection order, past the labels that cannot take the focus.
  d->SelectNext(true);
  return d;
}

// Moves the bars only; the labels, TrackedRgb and the register follow when HandleEvent compares.
void TPaletteDialog::SetBarValues(const TRgb& color) {
  RedBar->SetValue(color.red);
  GreenBar->SetValue(color.green);
  BlueBar->SetValue(color.blue);
}

void TPaletteDialog::HandleEvent(TEvent& event) {
  // The base class goes first, so that a bar the event moves has its new value before the
  // comparisons below.
  TDialog::HandleEvent(event);
  bool changed = false, restored = false;
  if (event.what == evCommand) {
    switch (event.message.command) {
      case cmRestorePal:
        RestoreStartPalette(Palette);
        // The bars are reloaded from WorkPalette below, so it has to hold the start colours by
        // then.
        Palette.WorkPalette = Palette.StartPalette;
        break;
      case cmRestoreRgb: Palette.WorkPalette[Palette.CurrentColor] = Palette.StartPalette[Palette.CurrentColor]; break;
      case cmSavePal:
        // With no desktop the command does nothing, but the event is still used up.
        if (TDeskTop* deskTop = DeskTop()) SavePaletteCommand(*deskTop, Palette);
        ClearEvent(event);
        break;
      case cmLoadPal:
        if (TDeskTop* deskTop = DeskTop()) LoadPaletteCommand(*deskTop, Palette, *this);
        ClearEvent(event);
        break;
      case cmNewDir:
        if (TDeskTop* deskTop = DeskTop()) ChangeDirectoryCommand(*deskTop, Palette.Dos);
        ClearEvent(event);
        break;
      default: break;
    }
    if (event.message.command == cmRestorePal || event.message.command == cmRestoreRgb) {
      // Set by hand: if the bars already stand at the start colour, the comparisons below find
      // nothing, and the register would not be written.
      changed = restored = true;
      ClearEvent(event);
      const TRgb& c = Palette.WorkPalette[Palette.CurrentColor];
      RedBar->SetValue(c.red);
      GreenBar->SetValue(c.green);
      BlueBar->SetValue(c.blue);
    }
  }

  // Runs for every kind of event, not only commands. A red bar moved from 20 to 21 sets
  // TrackedRgb.red to 21 and renews its label; however many bars moved, one SetColor follows.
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
  if (changed && !LoadingBarsFromVga) SetColor(Palette.Vga, static_cast<uint8_t>(Palette.CurrentColor), TrackedRgb);
  // The bars write six bits, and a loaded theme's colour with the start's
  // six bits would stay: the start colour is back with all its bits.
  if (restored) {
    // Has to come after SetColor, since the register is read back here to go with the start's
    // exact colour.
    const uint8_t current = static_cast<uint8_t>(Palette.CurrentColor);
    Palette.Vga.KeepExact(Palette.Vga.ReadPaletteRegister(current), Palette.StartExact[current]);
  }
}

void TPaletteDialog::SelectColor(uint8_t colorIndex) {
  // Set before anything else: the sample draws from it, and HandleEvent picks the register to
  // write by it. colorIndex must be a valid index into ColorNames.
  Palette.CurrentColor = colorIndex;
  ColorSample->DrawView();
  std::string text = "#";
  text += std::to_string(colorIndex);
  text += ' ';
  text += ColorNames[colorIndex];
  ColorNameLabel->SetText(text);
  // Refreshes WorkPalette first, because LoadScrollBars takes the colour from there and not from
  // the VGA.
  ReadPalette(Palette.Vga, Palette.WorkPalette);
  // Matters to a HandleEvent that runs while the bars are being set: it still updates the labels
  // and TrackedRgb but skips SetColor.
  LoadingBarsFromVga = true;
  LoadScrollBars(colorIndex);
  LoadingBarsFromVga = false;
}

void TPaletteDialog::LoadScrollBars(uint8_t colorIndex) {
  const TRgb& c = Palette.WorkPalette[colorIndex];
  RedBar->SetParams(c.red, 0, 63, 1, 1);
  GreenBar->SetParams(c.green, 0, 63, 1, 1);
  BlueBar->SetParams(c.blue, 0, 63, 1, 1);
}
