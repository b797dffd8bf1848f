/*
 * Holds the table of option commands and runs the row whose name equals the first argument,
 * passing on only the arguments after it. Bad usage ends in UsageError, which writes the message
 * and returns the exit code, so a caller can report and return in one statement.
 */
#include "startup/option_commands.h"

#include <cstdio>

#include "startup/format_commands.h"
#include "terminal/visible_text.h"

namespace {

int RunHelp(const std::vector<std::string>& arguments, ProgramHost&) {
  // Exit codes start at 0 and "nothing to refuse" is -1, hence the test for >= 0.
  if (const int refused = RefuseArguments("--help", arguments); refused >= 0) return refused;
  std::fputs(UsageText().c_str(), stdout);
  return kExitOk;
}

int RunVersion(const std::vector<std::string>& arguments, ProgramHost&) {
  if (const int refused = RefuseArguments("--version", arguments); refused >= 0) return refused;
  std::printf("kelvaro %s\n", KELVARO_VERSION);
  return kExitOk;
}

}  // namespace

// Built on the first call and kept until the program ends, so the reference stays valid.
const std::vector<OptionCommand>& OptionCommands() {
  static const std::vector<OptionCommand> commands = {
      {"--help", "", "show this text", RunHelp},
      {"--version", "", "show the version", RunVersion},
      {"--apply", "FILE [--from FORMAT] [--scheme NAME] [--all-terminals]",
       "apply a palette of any format to this terminal (and all of yours)", RunApplyCommand},
      {"--convert", "FILE --to FORMAT [--from FORMAT] [--scheme NAME] [-o OUT] [--force]",
       "convert a palette between formats; no terminal needed", RunConvertCommand},
      {"--export", "FORMAT [-o OUT] [--force]", "this terminal's current sixteen colours", RunExportCommand},
      {"--formats", "", "the formats, and what each reads and writes", RunFormatsCommand},
  };
  return commands;
}

// A bare "--" counts too, and is then refused as unrecognized instead of starting the editor.
bool IsOptionCommand(const std::vector<std::string>& args) { return !args.empty() && args[0].compare(0, 2, "--") == 0; }

// args must not be empty: args[0] and begin() + 1 are used unchecked.
int RunOptionCommand(const std::vector<std::string>& args, ProgramHost& host) {
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  // Names match whole: "--help=x" finds no row.
  for (const OptionCommand& command : OptionCommands())
    if (args[0] == command.name) return command.run(rest, host);
  return UsageError("unrecognized option '" + term::VisibleText(args[0]) + "'");
}

int UsageError(const std::string& message) {
  std::fprintf(stderr, "kelvaro: %s\nTry 'kelvaro --help' for more information.\n", message.c_str());
  return kExitFailed;
}

int RefuseArguments(const char* option, const std::vector<std::string>& arguments) {
  if (arguments.empty()) return -1;
  return UsageError(std::string(option) + " takes no arguments, but was given '" + term::VisibleText(arguments[0]) +
                    "'");
}
