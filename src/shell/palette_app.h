// The application: menu bar, status line, the editor on the desktop, the
// quit choices and the palette put back at the end.
#pragma once
#include <optional>

#include "framework/program.h"

class TPaletteApp : public TApplication {
 public:
  TPaletteApp();             // Init
  ~TPaletteApp() override;   // Done
  void HandleEvent(TEvent& event) override;
  // An Alt+letter that came as an eight-bit character did nothing: the
  // status line says how to reach the menus anyway.
  void EventError(TEvent& event) override;
  static TMenuBar* InitMenuBar(TRect r);
  static TStatusLine* InitStatusLine(TRect r);
  void ShowAboutBox();

  bool RetainChanges = false;
};

// The one application object: built, run and destroyed once by the
// interactive run, held in place rather than on the heap.
extern std::optional<TPaletteApp> PaletteApp;

// Shown when Alt+letter arrives as a character with the eighth bit set.
extern const char* const kEightBitAltHint;
