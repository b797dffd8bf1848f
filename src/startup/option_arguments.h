// The arguments of one option command, GNU style: options with a value
// ("--from kitty", "--from=kitty", "-o OUT"), flags ("--force"), operands,
// and "--" ending the options.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

struct OptionDefinition {
  const char* name;  // "--from", "-o"
  bool takesValue;
};

struct OptionArguments {
  std::vector<std::string> operands;
  std::map<std::string, std::string> values;  // the last one given wins
  std::set<std::string> flags;

  bool Has(const std::string& name) const { return flags.count(name) || values.count(name); }
  std::string Value(const std::string& name) const {
    const auto found = values.find(name);
    return found == values.end() ? std::string() : found->second;
  }
};

// False after writing the usage error (an unknown option, a value missing,
// a flag given a value); *exitCode is then the usage-error code.
bool ParseOptionArguments(const char* command, const std::vector<std::string>& arguments,
                          const std::vector<OptionDefinition>& known, OptionArguments& parsed, int* exitCode);
