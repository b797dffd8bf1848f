// kelvaro --browse [DIR|FILE ...] [--to FORMAT -o OUT [--force]]: the theme
// browser. Enter keeps the highlighted theme (written to OUT with --to) and
// prints its path on standard output, exit code 0; Esc puts every colour
// back, exit code 3.
#pragma once
#include <string>
#include <vector>

#include "startup/option_syntax.h"
#include "startup/program_entry.h"

int RunBrowseCommand(const OptionArguments& parsed, ProgramHost& host);
