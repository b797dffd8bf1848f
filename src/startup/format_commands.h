// The option commands that bring other programs' palettes in and out:
// --apply, --convert, --export and --formats.
#pragma once
#include "startup/option_syntax.h"
#include "startup/program_entry.h"

int RunApplyCommand(const OptionArguments& arguments, ProgramHost& host);
int RunConvertCommand(const OptionArguments& arguments, ProgramHost& host);
int RunExportCommand(const OptionArguments& arguments, ProgramHost& host);
int RunFormatsCommand(const OptionArguments& arguments, ProgramHost& host);
