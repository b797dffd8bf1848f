/*
 * Sets up the application's screen and decides what becomes of the palette when it ends. The
 * constructor puts the editor dialog on the desktop; HandleEvent turns both quit choices into an
 * ordinary quit and notes the choice in RetainChanges, which the destructor reads.
 */
#include "shell/palette_app.h"

#include "editor/palette_dialog.h"
#include "framework/desktop.h"
#include "framework/menu_bar.h"
#include "framework/status_line.h"
#include "palette/commands.h"

const char* const kEightBitAltHint = "Alt sends 8-bit: use F10 for the menus";

TPaletteApp::TPaletteApp(term::Terminal& aTerminal, TPaletteState& palette)
    : TApplication(aTerminal,
                   TProgInit{&TPaletteApp::InitStatusLine, &TPaletteApp::InitMenuBar, &TProgram::InitDeskTop}),
      Palette(palette) {
  RetainChanges = false;
  PaletteDialog = CreatePaletteDialog(Palette);
  deskTop->Insert(PaletteDialog);
}

TPaletteApp::~TPaletteApp() {
  // RetainChanges starts false, so leaving by any way other than the retain command, Alt+X
  // included, puts the start colours back.
  if (!RetainChanges) RestoreStartPalette(Palette);
}

void TPaletteApp::HandleEvent(TEvent& event) {
  if (event.what == evCommand) {
    switch (event.message.command) {
      case cmAbout: ShowAboutBox(); break;
      case cmDiscardChanges:
      case cmRetainChanges:
        RetainChanges = event.message.command == cmRetainChanges;
        // Rewritten before the base class sees the event, which then handles a plain quit. The
        // choice has to be stored first, since the command that carried it is gone afterwards.
        event.message.command = cmQuit;
        break;
      default: break;
    }
  }
  TApplication::HandleEvent(event);
}

void TPaletteApp::EventError(TEvent& event) {
  if (event.what == evKeyDown && event.keyDown.eightBitAlt && statusLine) statusLine->ShowHint(kEightBitAltHint);
}

TMenuBar* TPaletteApp::InitMenuBar(TRect r) {
  // The bottom edge is exclusive, so this leaves one row: top 0 gives bottom 1.
  r.b.y = r.a.y + 1;
  // Items join the submenu named last before them, so their order in this chain decides which menu
  // they appear in.
  return new TMenuBar(r, TSubMenu("~F~ile", hcNoContext) +
                             TMenuItem("~R~estore RGB", cmRestoreRgb, kbAltR, hcNoContext, "Alt+R") +
                             TMenuItem("re~V~ert to Start Pal", cmRestorePal, kbAltV, hcNoContext, "Alt+V") +
                             TMenuItem("~S~ave Pal to File", cmSavePal, kbNoKey, hcNoContext) +
                             TMenuItem("~L~oad Pal from File", cmLoadPal, kbNoKey, hcNoContext) +
                             TMenuItem("~D~irectory Change", cmNewDir, kbNoKey, hcNoContext) + newLine() +
                             TMenuItem("~A~bout...", cmAbout, kbNoKey, hcNoContext) + TSubMenu("~Q~uit", hcNoContext) +
                             TMenuItem("~D~iscard changes", cmDiscardChanges, kbNoKey, hcNoContext) +
                             TMenuItem("~R~etain changes", cmRetainChanges, kbNoKey, hcNoContext));
}

TStatusLine* TPaletteApp::InitStatusLine(TRect r) {
  // Keeps only the last row: with a bottom edge of 25, the top becomes 24.
  r.a.y = r.b.y - 1;
  // The range 0 to 0xFFFF makes this one definition serve every help context.
  return new TStatusLine(
      r, TStatusDef(0, 0xFFFF) + TStatusItem("~Alt+X~ Exit  \xB3", kbAltX, cmQuit) +
             TStatusItem("~F2~ Save Pal \xB3", kbF2, cmSavePal) + TStatusItem("~F3~ Load Pal \xB3", kbF3, cmLoadPal) +
             TStatusItem("~F5~ New Dir \xB3", kbF5, cmNewDir) + TStatusItem("~F7~ Restore Pal", kbF7, cmRestorePal));
}
