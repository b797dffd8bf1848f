// The editor's save, load and directory commands, each one modal dialog on
// the desktop given.
#pragma once

#include "framework/desktop.h"
#include "palette/palette.h"
#include "palette/palette_state.h"

// What the load command moves in the editor: the red, green and blue bars,
// in that order, to the loaded value of the current colour.
class TColorBars {
 public:
  virtual void SetBarValues(const TRgb& color) = 0;

 protected:
  ~TColorBars() = default;
};

void SavePaletteCommand(TDeskTop& deskTop, TPaletteState& state);
void LoadPaletteCommand(TDeskTop& deskTop, TPaletteState& state, TColorBars& bars);
void ChangeDirectoryCommand(TDeskTop& deskTop, dos::Dos& dos);
