// The option commands that bring other programs' palettes in and out:
// --apply, --convert, --export and --formats.
#pragma once
#include <string>
#include <vector>

#include "startup/program_entry.h"

int RunApplyCommand(const std::vector<std::string>& arguments, ProgramHost& host);
int RunConvertCommand(const std::vector<std::string>& arguments, ProgramHost& host);
int RunExportCommand(const std::vector<std::string>& arguments, ProgramHost& host);
int RunFormatsCommand(const std::vector<std::string>& arguments, ProgramHost& host);
