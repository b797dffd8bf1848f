/*
 * Sorts one command's arguments into operands, valued options and flags in a single pass from left
 * to right, checked against the table of options that command knows. The first argument that does
 * not fit ends the pass with a usage error, and what was sorted before it stays in parsed.
 */
#include "startup/option_arguments.h"

#include "startup/option_commands.h"
#include "terminal/visible_text.h"

bool ParseOptionArguments(const char* command, const std::vector<std::string>& arguments,
                          const std::vector<OptionDefinition>& known, OptionArguments& parsed, int* exitCode) {
  auto refuse = [&](const std::string& message) {
    *exitCode = UsageError(std::string(command) + ": " + message);
    return false;
  };
  bool optionsEnded = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    // "-" alone is standard input, an operand.
    if (optionsEnded || a.size() < 2 || a[0] != '-') {
      parsed.operands.push_back(a);
      continue;
    }
    if (a == "--") {
      optionsEnded = true;
      continue;
    }
    // Only a "--" option is split at '=': "--from=kitty" gives "--from" and "kitty", while "-o=x"
    // is looked up whole.
    const size_t equals = a.compare(0, 2, "--") == 0 ? a.find('=') : std::string::npos;
    const std::string name = a.substr(0, equals);
    const OptionDefinition* option = nullptr;
    for (const OptionDefinition& s : known)
      if (name == s.name) option = &s;
    if (!option) return refuse("unrecognized option '" + term::VisibleText(name) + "'");
    if (!option->takesValue) {
      if (equals != std::string::npos) return refuse("option '" + name + "' takes no value");
      parsed.flags.insert(name);
    } else if (equals != std::string::npos) {
      parsed.values[name] = a.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      // The next argument is taken whatever it looks like: "-o --force" makes "--force" the value
      // of -o.
      parsed.values[name] = arguments[++i];
    } else {
      return refuse("option '" + name + "' needs a value");
    }
  }
  return true;
}
