// The arguments after a command's name, parsed by the C library's
// getopt_long as GNU programs parse theirs: "--from kitty" and
// "--from=kitty", "-o OUT" and "-oOUT", options and operands in any order,
// "--" ending the options ("-" alone is an operand: standard input).
// Option names are written out in full: getopt_long's abbreviations
// ("--fr" for "--from") are refused, so that a new option never changes
// what a script's abbreviation meant.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "startup/option_syntax.h"

// Parses arguments for command, knowing every option of the program
// (options), and holds them to the command's rules: an option it does not
// take, one given twice, a value missing or given to a flag, too few or too
// many operands and a required option missing are usage errors. False after
// writing the usage error; *exitCode is then its code. Operands already in
// parsed (a value attached to the command's name: "--convert=FILE") stay
// first.
//
// getopt_long keeps its state in globals; each call starts it afresh and
// runs it to the end, so calls are independent of one another (but not
// safe from two threads at once).
bool ParseOptionArguments(const OptionCommand& command, std::span<const OptionDefinition> options,
                          const std::vector<std::string>& arguments, OptionArguments& parsed, int* exitCode);
