// What the option commands accept, as plain data: every option once, each
// command with its operands and the options it takes. The tables are in
// option_commands.cpp; the parser (option_arguments.h), the usage and the
// messages are made from them, so a new option of a command is one entry.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

class ProgramHost;

// One option of the program, whichever commands take it.
struct OptionDefinition {
  const char* name;     // "--from", or a short option: "-o"
  const char* value;    // what it takes, as the usage names it ("FORMAT"); null for a flag
  const char* summary;  // its line in the usage
};

// The operands a command takes, after its name and among its options.
constexpr int kNoLimit = -1;
struct Operands {
  const char* usage;  // "FILE", "[FILE]", "[DIR|FILE ...]"; "" for none
  const char* noun;   // one of them, in messages: "FILE"
  const char* hint;   // after "needs a FILE" in the message: " ('-' for standard input)"
  int least = 0;
  int most = 0;  // kNoLimit for as many as given
};

enum class OptionNeed { Optional, Required };

// An option as one command takes it.
struct CommandOption {
  const char* name;  // an OptionDefinition's
  OptionNeed need = OptionNeed::Optional;
  const char* value = nullptr;  // this command's name for its value ("dark|light"); null: the option's own
};

// The arguments of one command, parsed: its operands in order, the value of
// each option given (each at most once), the flags given.
struct OptionArguments {
  std::vector<std::string> operands;
  std::map<std::string, std::string> values;
  std::set<std::string> flags;

  bool Has(const std::string& name) const { return flags.count(name) || values.count(name); }
  // Empty when the option was not given.
  std::string Value(const std::string& name) const {
    const auto found = values.find(name);
    return found == values.end() ? std::string() : found->second;
  }
};

// A command: "kelvaro --convert FILE --to FORMAT ...".
struct OptionCommand {
  const char* name;  // "--convert"
  Operands operands;
  std::vector<CommandOption> options;
  const char* summary;  // what it does, in the usage
  // Runs with the parsed arguments, which the table's rules already hold
  // to (operand count, options it takes, required options); returns the
  // exit code. Values are checked by the command (a format, a number).
  int (*run)(const OptionArguments& arguments, ProgramHost& host);
};
