// The terminal the framework draws on and reads events from.
#pragma once
#include "terminal/terminal.h"

term::Terminal* TheTerminal();
void InstallTerminal(term::Terminal* terminal);
