/*
 * Commands from the status line or the list reach HandleEvent, which settles Kept and turns them
 * into cmQuit. The destructor then reads Kept to decide whether the colours in Start are shown
 * again.
 */
#include "browser/browser_app.h"

#include "browser/browser_commands.h"
#include "framework/desktop.h"
#include "framework/status_line.h"

const char* const kNothingToKeepHint = "This file cannot be read: there is no theme to keep";

TBrowserApp::TBrowserApp(term::Terminal& aTerminal, vga::Vga& vga, const TThemeCatalog& catalog)
    : TApplication(aTerminal, TProgInit{&TBrowserApp::InitStatusLine, nullptr, &TBrowserApp::InitDeskTop}),
      Vga(vga),
      Start(CaptureStartColours(vga)) {
  // Start must be captured by now: the window's constructor already puts the highlighted theme's
  // colours on the screen.
  Window = new TBrowserWindow(deskTop->GetExtent(), catalog, vga, Start);
  deskTop->Insert(Window);
}

TBrowserApp::~TBrowserApp() {
  if (!Kept) ShowThemeColours(Vga, Start, nullptr);
}

void TBrowserApp::HandleEvent(TEvent& event) {
  if (event.what == evCommand) {
    switch (event.message.command) {
      case cmKeepTheme: {
        const TThemeEntry* entry = Window->Highlighted();
        if (entry && entry->IsTheme()) {
          Kept = entry;
          event.message.command = cmQuit;
        } else {
          // With no match in the list there is no entry, so no hint either; in both cases the
          // program goes on.
          if (entry && statusLine) statusLine->ShowHint(kNothingToKeepHint);
          ClearEvent(event);
        }
        break;
      }
      case cmPutBack:
      case cmQuit:
        // A cmQuit made from cmKeepTheme above does not pass through here, so its Kept survives.
        Kept = nullptr;
        event.message.command = cmQuit;
        break;
      default: break;
    }
  }
  TApplication::HandleEvent(event);
}

TStatusLine* TBrowserApp::InitStatusLine(TRect r) {
  // The bottom row only: with 25 rows, row 24, which InitDeskTop leaves free.
  r.a.y = r.b.y - 1;
  return new TStatusLine(r, TStatusDef(0, 0xFFFF) + TStatusItem("~Enter~ Keep \xB3", kbEnter, cmKeepTheme) +
                                TStatusItem("~Esc~ Put back \xB3", kbEsc, cmPutBack) +
                                TStatusItem("~F2~ All/Dark/Light \xB3", kbF2, cmNextKind) +
                                TStatusItem("~\x18\x19~ Preview  Type to find", kbNoKey, 0) +
                                TStatusItem("", kbAltX, cmQuit));
}

TDeskTop* TBrowserApp::InitDeskTop(TRect r) {
  // No menu bar: the desktop starts at the top row.
  r.b.y -= 1;
  return new TDeskTop(r);
}
