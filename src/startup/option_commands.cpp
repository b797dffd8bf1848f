/*
 * Holds the tables that describe the command line and runs the command named by the first
 * argument. RunOptionCommand splits off an attached operand, looks up the command, has
 * ParseOptionArguments hold the rest to the command's entry, and calls the handler only if that
 * succeeds. Option names tie the two tables together and are matched by their text, so a name in a
 * command's entry must be spelled exactly as in kOptions. A first argument that is no command is
 * looked up among the commands' options, for a more useful message.
 */
#include "startup/option_commands.h"

#include <cstdio>

#include "startup/browse_command.h"
#include "startup/format_commands.h"
#include "startup/option_arguments.h"
#include "startup/readability_commands.h"
#include "startup/standard_output.h"
#include "terminal/visible_text.h"

namespace {

constexpr Operands kNothing = {"", "", "", 0, 0};
// The noun and hint complete the parser's message: "--convert needs a FILE ('-' for standard
// input)". The two numbers are the least and the most operands.
constexpr Operands kOneFile = {"FILE", "FILE", " ('-' for standard input)", 1, 1};
constexpr Operands kOneFormat = {"FORMAT", "FORMAT", " (see --formats)", 1, 1};
// From 0 to kNoLimit, so no count of operands is refused.
constexpr Operands kThemePlaces = {"[DIR|FILE ...]", "DIR or FILE", "", 0, kNoLimit};
// The operand may be left out, so the handler must be ready for an empty operands list.
constexpr Operands kFileOrTerminal = {"[FILE]", "FILE", " ('-' for standard input)", 0, 1};
constexpr Operands kOneKind = {"KIND", "KIND", " (protan, deutan, tritan or achromat)", 1, 1};

constexpr OptionNeed kRequired = OptionNeed::Required;

// Every option, once; each command names those it takes.
constexpr OptionDefinition kOptions[] = {
    {"--from", "FORMAT", "the format of FILE; without it, found from the content"},
    {"--to", "FORMAT", "the format to write"},
    {"--scheme", "NAME", "the scheme to take from a file that holds several: a name, or foot's dark or light"},
    {"--name", "NAME", "the name to write, instead of the theme's own"},
    {"--all-terminals", nullptr, "also to each other terminal a session of yours runs on, saying what it reached"},
    {"-o", "OUT", "write to the file OUT instead of standard output (- is standard output)"},
    {"--force", nullptr, "let -o replace an existing file"},
    {"--fix", nullptr,
     "first bring each text colour below the minimum contrast up to it, changing its lightness alone"},
    {"--min", "RATIO", "the lowest contrast ratio that passes, 1 to 21 (4.5, the level for body text, without it)"},
    {"--cvd", "KIND", "also the colours a protan, deutan or tritan viewer (or all three) cannot tell apart"},
    {"--for", "SECONDS", "put the colours back after this long (up to 86400) if no key came first"},
};

int RunHelp(const OptionArguments&, ProgramHost&) {
  std::fputs(UsageText().c_str(), stdout);
  return kExitOk;
}

int RunVersion(const OptionArguments&, ProgramHost&) {
  std::printf("kelvaro %s\n", KELVARO_VERSION);
  return kExitOk;
}

// Whole names only: "--conv" finds nothing. The pointer stays good because the table is static.
const OptionCommand* FindCommand(const std::string& name) {
  for (const OptionCommand& command : OptionCommands())
    if (name == command.name) return &command;
  return nullptr;
}

// "--to kitty --convert F": an option of a command, in the command's place.
int MisplacedOption(const std::string& name) {
  // Collects the commands in table order: "--to" gives "--to is an option of --convert or
  // --browse, which comes first".
  std::string commands;
  for (const OptionCommand& command : OptionCommands())
    for (const CommandOption& option : command.options)
      if (name == option.name) commands += std::string(commands.empty() ? "" : " or ") + command.name;
  // Only here can the name hold outside text; past this line it equals a name from the table.
  if (commands.empty()) return UsageError("unrecognized option '" + term::VisibleText(name) + "'");
  return UsageError(name + " is an option of " + commands + ", which comes first");
}

}  // namespace

const std::vector<OptionCommand>& OptionCommands() {
  // Built on the first call and kept for the rest of the run, so references and pointers into it
  // stay valid.
  static const std::vector<OptionCommand> commands = {
      {"--help", kNothing, {}, "show this text", RunHelp},
      {"--version", kNothing, {}, "show the version", RunVersion},
      {"--apply",
       kOneFile,
       {{"--from"}, {"--scheme"}, {"--all-terminals"}, {"--fix"}, {"--min"}},
       "apply a theme of any format to this terminal",
       RunApplyCommand},
      {"--convert",
       kOneFile,
       {{"--to", kRequired}, {"--from"}, {"--scheme"}, {"--name"}, {"-o"}, {"--force"}, {"--fix"}, {"--min"}},
       "convert a theme between formats; no terminal needed",
       RunConvertCommand},
      {"--export",
       kOneFormat,
       {{"-o"}, {"--force"}},
       "write this terminal's current sixteen colours",
       RunExportCommand},
      {"--formats", kNothing, {}, "the formats, and what each reads and writes", RunFormatsCommand},
      {"--browse",
       kThemePlaces,
       {{"--to"}, {"-o"}, {"--force"}},
       "look through themes, each shown on the whole terminal",
       RunBrowseCommand},
      {"--check",
       kFileOrTerminal,
       {{"--from"}, {"--scheme"}, {"--min"}, {"--cvd", OptionNeed::Optional, "protan|deutan|tritan|all"}},
       "the contrast of a theme's text colours, or this terminal's",
       RunCheckCommand},
      {"--simulate",
       kOneKind,
       {{"--for"}},
       "this terminal's colours as a colour-blind viewer sees them",
       RunSimulateCommand},
  };
  return commands;
}

std::span<const OptionDefinition> AllOptions() { return kOptions; }

// A lone "--" also gives true, so RunProgram tests for it beforehand. "-h" and an empty argument
// give false, as compare stops at the end of a short string.
bool IsOptionCommand(const std::vector<std::string>& args) { return !args.empty() && args[0].compare(0, 2, "--") == 0; }

// args must not be empty, since args[0] is read unchecked; IsOptionCommand answers false for an
// empty list.
int RunOptionCommand(const std::vector<std::string>& args, ProgramHost& host) {
  // "--convert=FILE" is "--convert FILE", as for any option with a value.
  const size_t equals = args[0].find('=');
  // Without '=' equals is npos, and substr then takes the whole argument.
  const std::string name = args[0].substr(0, equals);
  const OptionCommand* command = FindCommand(name);
  if (!command) return MisplacedOption(name);
  OptionArguments parsed;
  // Put in before parsing, so it counts as the first operand: "--convert=a=b" passes "a=b",
  // "--convert=" passes an empty operand, and "--help=x" is refused because --help takes none.
  if (equals != std::string::npos) parsed.operands.push_back(args[0].substr(equals + 1));
  int code = kExitOk;
  // code is set by the parser when it fails, with the message already written.
  if (!ParseOptionArguments(*command, AllOptions(), {args.begin() + 1, args.end()}, parsed, &code)) return code;
  // The handler has finished by then, so the check covers all it wrote, and its exit code goes in
  // to become part of the answer.
  return FinishStandardOutput(command->run(parsed, host));
}

int UsageError(const std::string& message) {
  // The message is an argument, not the format, so a '%' in a file name prints as it is.
  std::fprintf(stderr, "kelvaro: %s\nTry 'kelvaro --help' for more information.\n", message.c_str());
  return kExitFailed;
}
