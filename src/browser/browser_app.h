// The theme browser as a program: the window on the desktop, the status
// line with its keys, and the two ways to end: Enter keeps the highlighted
// theme, Esc (or Alt+X, or the terminal going away) puts every colour back
// as it was at the start.
#pragma once
#include "browser/browser_window.h"
#include "browser/theme_catalog.h"
#include "browser/theme_on_screen.h"
#include "framework/program.h"
#include "machine/vga.h"

class TBrowserApp : public TApplication {
 public:
  // The VGA holds the terminal's colours at the start.
  TBrowserApp(term::Terminal& aTerminal, vga::Vga& vga, const TThemeCatalog& catalog);
  // Unless a theme was kept, every colour goes back as at the start.
  ~TBrowserApp() override;
  void HandleEvent(TEvent& event) override;

  static TStatusLine* InitStatusLine(TRect r);
  static TDeskTop* InitDeskTop(TRect r);

  vga::Vga& Vga;
  const TStartColours Start;
  TBrowserWindow* Window = nullptr;  // on the desktop, which owns it
  // The theme Enter kept; null when the colours are to go back.
  const TThemeEntry* Kept = nullptr;
};

// Shown when Enter is pressed on a file that could not be read.
extern const char* const kNothingToKeepHint;
