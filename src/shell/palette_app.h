// The application: menu bar, status line, the editor on the desktop, the
// quit choices and the palette put back at the end.
#pragma once

#include "framework/program.h"
#include "palette/palette_state.h"

class TPaletteDialog;

class TPaletteApp : public TApplication {
 public:
  TPaletteApp(term::Terminal& aTerminal, TPaletteState& palette);  // Init
  ~TPaletteApp() override;                                         // Done
  void HandleEvent(TEvent& event) override;
  // An Alt+letter that came as an eight-bit character did nothing: the
  // status line says how to reach the menus anyway.
  void EventError(TEvent& event) override;
  static TMenuBar* InitMenuBar(TRect r);
  static TStatusLine* InitStatusLine(TRect r);
  void ShowAboutBox();

  TPaletteState& Palette;
  TPaletteDialog* PaletteDialog = nullptr;  // on the desktop, which owns it
  bool RetainChanges = false;
};

// Shown when Alt+letter arrives as a character with the eighth bit set.
extern const char* const kEightBitAltHint;
