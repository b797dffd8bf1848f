// The option commands: an invocation whose first argument starts with "--"
// ("kelvaro --help", "kelvaro --version", ...). Each is one row of a table;
// an option not in it, or arguments a command does not take, are a usage
// error (a message on standard error, exit code 2), never the editor.
#pragma once
#include <string>
#include <vector>

#include "startup/program_entry.h"

struct OptionCommand {
  const char* name;       // "--version"
  const char* arguments;  // what follows the name in the usage: "" or "FILE [-o OUT]"
  const char* summary;    // one line of the usage
  // Runs with the arguments after the name; returns the exit code.
  int (*run)(const std::vector<std::string>& arguments, ProgramHost& host);
};

const std::vector<OptionCommand>& OptionCommands();

// True when the first argument starts with "--".
bool IsOptionCommand(const std::vector<std::string>& args);

// args excludes the program name; args[0] is the option.
int RunOptionCommand(const std::vector<std::string>& args, ProgramHost& host);

// Writes "kelvaro: MESSAGE" and a pointer to --help on standard error and
// returns the usage-error exit code. The message must already show outside
// text through term::VisibleText.
int UsageError(const std::string& message);

// For a command that takes no arguments: a usage error naming the first
// extra one, or -1 when there is none.
int RefuseArguments(const char* option, const std::vector<std::string>& arguments);
