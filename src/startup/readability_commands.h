// The option commands about whether a theme can be read: --check, the
// contrast table of a theme or of this terminal; --simulate, this
// terminal's colours as a viewer with a colour-vision deficiency sees
// them; and --fix, which --convert and --apply take.
#pragma once
#include <string>

#include "color/theme.h"
#include "startup/option_syntax.h"
#include "startup/program_entry.h"

int RunCheckCommand(const OptionArguments& arguments, ProgramHost& host);
int RunSimulateCommand(const OptionArguments& arguments, ProgramHost& host);

// --fix and --min of a command that writes or applies a theme, checked
// before anything is read: --min is a ratio from 1 to 21 and only goes with
// --fix. False after a usage error.
bool ContrastMinimum(const char* command, const OptionArguments& arguments, double& minimum, int* exitCode);

// The theme's text colours brought to the minimum contrast on its ground
// (readability::FixContrast). With sayChanges, a line on standard error for
// each colour changed. False, having said why, for a theme with neither a
// background nor colour 0 to measure on.
bool FixThemeContrast(const std::string& operand, double minimum, bool sayChanges, color::Theme& theme, int* exitCode);
