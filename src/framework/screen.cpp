/*
 * Holds the single terminal pointer, null until one is installed.
 */
#include "framework/screen.h"

namespace {
term::Terminal* installed = nullptr;
}

term::Terminal* TheTerminal() { return installed; }
void InstallTerminal(term::Terminal* terminal) { installed = terminal; }
