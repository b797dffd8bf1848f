#pragma once

#include "startup/program_entry.h"
#include "terminal/terminal.h"

// The editor's run on the host's VGA and DOS and the given terminal:
// the run's palette state built and the palette captured, the application
// built, run and destroyed, the start directory back. Returns the exit code.
int RunInteractiveSession(vga::Vga& vga, dos::Dos& dos, term::Terminal& terminal, const ProgramRun& run);
