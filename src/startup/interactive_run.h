#pragma once

// The editor's run on the installed VGA, DOS and terminal: the palette
// captured, the application built, run and destroyed, the start directory
// back. Returns the exit code.
int RunInteractiveSession();
