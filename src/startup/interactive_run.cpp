#include "startup/interactive_run.h"

#include "palette/palette_state.h"
#include "shell/palette_app.h"
#include "startup/start_directory.h"

int RunInteractiveSession(vga::Vga& vga, dos::Dos& dos, term::Terminal& terminal, const ProgramRun& run) {
  TPaletteState palette(vga, dos);
  CaptureStartPalette(palette);
  ReadPalette(vga, palette.WorkPalette);
  {
    // Gone before the directory goes back: its end may put the palette back.
    TPaletteApp app(terminal, palette);
    app.Run();
  }
  RestoreStartDirectory(dos, run.StartDirectory);
  return kExitOk;
}
