/*
 * Turns the words after a command into OptionArguments by driving getopt_long with tables of every
 * option in the program, so that an option of another command can be told from an unknown one.
 * Parse's constructor builds the tables; Run collects options and operands, and checks operand
 * counts and required options last, when all are known. Refusals end in Refuse, which writes the
 * message, stores the exit code and returns false, so the first error stops the parse. Between
 * calls the state is in getopt_long's globals optind, optarg and optopt, which must be read before
 * the next call.
 */
#include "startup/option_arguments.h"

#include <getopt.h>

#include <cstring>
#include <string_view>

#include "startup/option_commands.h"
#include "terminal/visible_text.h"

namespace {

// getopt_long's code for the long option of definition n.
constexpr int kLongCode = 0x100;

bool IsLong(const OptionDefinition& option) { return option.name[1] == '-'; }

const CommandOption* TakenBy(const OptionCommand& command, std::string_view name) {
  for (const CommandOption& option : command.options)
    if (name == option.name) return &option;
  return nullptr;
}

// "--from" of "--from=kitty".
std::string_view NameWritten(const char* argument) {
  // Cut at the first '=', so "--name=a=b" gives "--name". The view points into argument and must
  // not outlive it.
  const char* equals = std::strchr(argument, '=');
  return equals ? std::string_view(argument, static_cast<size_t>(equals - argument)) : std::string_view(argument);
}

// Count(1, "FILE") is "a FILE", Count(2, "FILE") is "2 FILEs".
std::string Count(int n, const char* noun) {
  return n == 1 ? std::string("a ") + noun : std::to_string(n) + " " + noun + "s";
}

// Good for one Run. It keeps references to the command, the options and the result, so these must
// outlive it, and argv_ points into its own storage_, so a copy would still point at the first
// object's strings.
class Parse {
 public:
  Parse(const OptionCommand& command, std::span<const OptionDefinition> options,
        const std::vector<std::string>& arguments, OptionArguments& parsed, int* exitCode)
      : command_(command), options_(options), parsed_(parsed), exitCode_(exitCode) {
    // Operands come back in order as code 1 ("-"), a missing value as ':'.
    shortOptions_ = "-:";
    for (size_t n = 0; n < options.size(); ++n) {
      const OptionDefinition& option = options[n];
      if (IsLong(option)) {
        // getopt_long wants the name without its "--". The code 0x100 + n lies above every
        // character, so it cannot be mistaken for a short option's letter: the entry at index 2
        // returns 0x102.
        longOptions_.push_back({option.name + 2, option.value ? required_argument : no_argument, nullptr,
                                kLongCode + static_cast<int>(n)});
      } else {
        shortOptions_ += option.name[1];
        if (option.value) shortOptions_ += ':';
      }
    }
    // getopt_long finds the end of the table by this all-zero entry.
    longOptions_.push_back({nullptr, 0, nullptr, 0});
    // getopt_long wants writable strings; argv[0] is the command.
    storage_.push_back(command.name);
    storage_.insert(storage_.end(), arguments.begin(), arguments.end());
    // Only now that storage_ has its final size: growing it could move the strings and leave these
    // pointers dangling.
    for (std::string& argument : storage_) argv_.push_back(argument.data());
    argv_.push_back(nullptr);
  }

  bool Run() {
    const int argc = static_cast<int>(storage_.size());
    // 0 rather than POSIX's 1: glibc and musl then reset everything,
    // also a place left inside a cluster of short options ("-ab").
    optind = 0;
    // Keeps getopt_long from printing its own messages; TakeOption words them instead.
    opterr = 0;
    for (;;) {
      const int code = getopt_long(argc, argv_.data(), shortOptions_.c_str(), longOptions_.data(), nullptr);
      if (code == -1) break;
      if (code == 1) {
        parsed_.operands.push_back(optarg);
        continue;
      }
      if (!TakeOption(code)) return false;
    }
    // After "--".
    for (int i = optind; i < argc; ++i) parsed_.operands.push_back(argv_[static_cast<size_t>(i)]);
    // Operands are checked first: a bare "--convert" is told of the missing FILE, not of the
    // missing --to.
    return CheckOperands() && CheckRequired();
  }

 private:
  bool Refuse(const std::string& message) {
    *exitCode_ = UsageError(message);
    return false;
  }
  bool RefuseHere(const std::string& message) { return Refuse(std::string(command_.name) + ": " + message); }

  const OptionDefinition* ShortOption(int letter) const {
    for (const OptionDefinition& option : options_)
      if (!IsLong(option) && option.name[1] == letter) return &option;
    return nullptr;
  }
  // Codes from 0x100 up are indexes into options_; the rest are taken as letters. The optopt of 0
  // for an unknown long option matches no letter and gives null.
  const OptionDefinition* ByCode(int code) const {
    if (code >= kLongCode && code - kLongCode < static_cast<int>(options_.size()))
      return &options_[static_cast<size_t>(code - kLongCode)];
    return ShortOption(code);
  }

  // The argument that held the option getopt_long has just returned: the
  // one before its value when the value came separately.
  const char* OptionArgument(const OptionDefinition& option) const {
    // Pointers are compared, not text: in "--from kitty" optarg is the last argument itself, in
    // "--from=kitty" it points inside it. Meant for long options only, as within a cluster like
    // "-ab" optind has not yet moved on.
    const char* last = argv_[static_cast<size_t>(optind - 1)];
    return option.value && optarg == last ? argv_[static_cast<size_t>(optind - 2)] : last;
  }

  bool Unrecognized(const std::string& written, const OptionDefinition* meant) {
    // A command that takes nothing refuses anything that follows it alike.
    if (command_.options.empty() && command_.operands.most == 0)
      return Refuse(std::string(command_.name) + " takes no arguments, but was given '" + term::VisibleText(written) +
                    "'");
    std::string message = "unrecognized option '" + term::VisibleText(written) + "'";
    // The full name is suggested only if this command takes it; otherwise following the advice
    // would lead to a second error.
    if (meant && TakenBy(command_, meant->name))
      message += std::string(" (options are written out in full: ") + meant->name + ")";
    return RefuseHere(message);
  }

  bool TakeOption(int code) {
    if (code == '?' || code == ':') {
      // optopt: the option's code, or 0 for a long option unknown or
      // ambiguous; a long option's argument was the last one read.
      const OptionDefinition* option = ByCode(optopt);
      const bool isLong = optopt == 0 || (option && IsLong(*option));
      const std::string written =
          isLong ? std::string(NameWritten(argv_[static_cast<size_t>(optind - 1)])) : std::string("-") + char(optopt);
      // The abbreviation is refused before any complaint about a value: "--al=x" is unrecognized,
      // with --all-terminals suggested, while "--force=x" gets "takes no value".
      if (!option || written != option->name) return Unrecognized(written, option);
      return RefuseHere("option '" + written + (code == ':' ? "' needs a value" : "' takes no value"));
    }
    const OptionDefinition* option = ByCode(code);
    if (!option) return RefuseHere("unexpected answer " + std::to_string(code) + " from getopt_long");
    // getopt_long accepts unique abbreviations, so the spelling is compared here; a short option
    // has nothing to abbreviate.
    if (IsLong(*option)) {
      const std::string_view written = NameWritten(OptionArgument(*option));
      if (written != option->name) return Unrecognized(std::string(written), option);
    }
    if (!TakenBy(command_, option->name))
      return Refuse(std::string(option->name) + " is not an option of " + command_.name);
    // Tested before storing, or a second value would silently replace the first.
    if (parsed_.Has(option->name)) return RefuseHere(std::string(option->name) + " is given more than once");
    if (option->value)
      parsed_.values[option->name] = optarg;
    else
      parsed_.flags.insert(option->name);
    return true;
  }

  bool CheckOperands() {
    const Operands& rule = command_.operands;
    const int given = static_cast<int>(parsed_.operands.size());
    const std::string name = command_.name;
    if (given < rule.least) return Refuse(name + " needs " + Count(rule.least, rule.noun) + rule.hint);
    // kNoLimit is -1, which every count exceeds, so it needs a test of its own.
    if (rule.most == kNoLimit || given <= rule.most) return true;
    // The first operand too many: with most 1 and operands "a" and "b", index 1 is "b".
    const std::string extra = term::VisibleText(parsed_.operands[static_cast<size_t>(rule.most)]);
    if (rule.most == 0) return Refuse(name + " takes no arguments, but was given '" + extra + "'");
    const std::string most = rule.most == 1 ? std::string("one ") + rule.noun : Count(rule.most, rule.noun);
    return Refuse(name + " takes " + most + ", but was also given '" + extra + "'");
  }

  bool CheckRequired() {
    for (const CommandOption& option : command_.options) {
      // Stops at the first one missing, in the order of the command's table.
      if (option.need != OptionNeed::Required || parsed_.Has(option.name)) continue;
      std::string message = std::string(command_.name) + " needs " + option.name;
      // Adds what the option takes, the command's own word before the general one: "--convert
      // needs --to FORMAT".
      for (const OptionDefinition& known : options_)
        if (option.name == std::string_view(known.name) && (option.value || known.value))
          message += std::string(" ") + (option.value ? option.value : known.value);
      return Refuse(message);
    }
    return true;
  }

  const OptionCommand& command_;
  std::span<const OptionDefinition> options_;
  OptionArguments& parsed_;
  int* exitCode_;
  std::string shortOptions_;
  std::vector<option> longOptions_;
  std::vector<std::string> storage_;
  // Pointers into storage_ with a null at the end, which argc leaves out.
  std::vector<char*> argv_;
};

}  // namespace

bool ParseOptionArguments(const OptionCommand& command, std::span<const OptionDefinition> options,
                          const std::vector<std::string>& arguments, OptionArguments& parsed, int* exitCode) {
  return Parse(command, options, arguments, parsed, exitCode).Run();
}
