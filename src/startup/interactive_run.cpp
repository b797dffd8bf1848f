#include "startup/interactive_run.h"

#include "palette/palette.h"
#include "shell/palette_app.h"
#include "startup/program_entry.h"
#include "startup/start_directory.h"

int RunInteractiveSession() {
  ReadPalette(StartPalette);
  ReadPalette(WorkPalette);
  PaletteApp.emplace();
  PaletteApp->Run();
  PaletteApp.reset();
  RestoreStartDirectory(StartDirectory);
  return kExitOk;
}
