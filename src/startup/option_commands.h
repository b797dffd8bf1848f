// The option commands: an invocation whose first argument starts with "--"
// ("kelvaro --help", "kelvaro --convert FILE --to kitty", ...). The command
// is the first argument; its operands and options follow it, as the tables
// of OptionCommands() and AllOptions() say. An unknown command, or
// arguments a command does not take, are a usage error (a message on
// standard error, exit code 2), never the editor.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "startup/option_syntax.h"
#include "startup/program_entry.h"

const std::vector<OptionCommand>& OptionCommands();
// Every option of every command, once.
std::span<const OptionDefinition> AllOptions();

// True when the first argument starts with "--".
bool IsOptionCommand(const std::vector<std::string>& args);

// args excludes the program name; args[0] is the command, alone or with an
// operand attached ("--convert=FILE"). Ends by checking what went to
// standard output (standard_output.h).
int RunOptionCommand(const std::vector<std::string>& args, ProgramHost& host);

// Writes "kelvaro: MESSAGE" and a pointer to --help on standard error and
// returns the usage-error exit code. The message must already show outside
// text through term::VisibleText.
int UsageError(const std::string& message);
