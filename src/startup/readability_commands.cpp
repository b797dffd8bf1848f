/*
 * Carries out --check and --simulate, and prepares and applies --fix for the commands that take
 * it. Option values are parsed before the terminal is asked or changed, so a usage error leaves it
 * alone. A check turns a file or the terminal's answers into a theme, fills its gaps through
 * ReadableThemeOf and measures the result; the report goes to standard output, reasons for failing
 * to standard error. MinimumOption, TerminalColors and FixThemeContrast return false once the
 * reason has been printed.
 */
#include "startup/readability_commands.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "readability/confusion_check.h"
#include "readability/contrast_check.h"
#include "readability/contrast_fix.h"
#include "startup/option_commands.h"
#include "startup/readability_report.h"
#include "startup/readability_values.h"
#include "startup/readable_theme.h"
#include "startup/terminal_theme.h"
#include "startup/theme_files.h"
#include "terminal/visible_text.h"

namespace {

// --check's exit codes: a script tells a theme that fails from one that
// could not be checked.
constexpr int kCheckPassed = 0;
constexpr int kCheckFailed = 1;
constexpr int kCheckImpossible = 2;

// --min's value, or the level for body text without it.
bool MinimumOption(const char* command, const OptionArguments& parsed, double& minimum, int* exitCode) {
  // The default is stored first, so minimum holds a usable ratio on each path; *exitCode is
  // written just on failure.
  minimum = readability::kBodyTextContrast;
  if (!parsed.Has("--min")) return true;
  const std::optional<double> given = ParseContrastMinimum(parsed.Value("--min"));
  if (!given) {
    *exitCode = UsageError(std::string(command) + ": --min takes a contrast ratio from 1 to 21, such as 4.5, not '" +
                           term::VisibleText(parsed.Value("--min")) + "'");
    return false;
  }
  minimum = *given;
  return true;
}

// The terminal's colours as it reports them; false, having said why, where
// there is no terminal to ask.
bool TerminalColors(ProgramHost& host, color::Theme& theme) {
  // StartupRefusal puts its own lines on the console, so this path adds no message.
  if (StartupRefusal(host.Vga()) != kExitOk) return false;
  protocol::TerminalPaletteAnswer answer;
  std::string error;
  if (!host.ReadTerminalColors(answer, &error)) {
    std::fprintf(stderr, "kelvaro: cannot read the terminal's colours: %s\n", term::VisibleText(error).c_str());
    return false;
  }
  theme = TerminalTheme(answer);
  return true;
}

// Pairs of colours the theme sets, of the ones found.
std::vector<readability::ConfusedPair> SetPairs(std::vector<readability::ConfusedPair> pairs,
                                                const ReadableTheme& readable) {
  // A left-out slot holds the ground colour, so with colours 1 and 9 both left out the two are
  // identical and could be reported as confused. A pair counts only when the theme sets both of
  // its colours.
  std::erase_if(pairs, [&](const readability::ConfusedPair& pair) {
    return !readable.present[static_cast<size_t>(pair.first)] || !readable.present[static_cast<size_t>(pair.second)];
  });
  return pairs;
}

void SayNoGround(const std::string& source) {
  std::fprintf(stderr, "kelvaro: %s: neither a background nor colour 0 to measure the contrast on\n", source.c_str());
}

}  // namespace

int RunCheckCommand(const OptionArguments& parsed, ProgramHost& host) {
  const char* command = "--check";
  int code = kExitOk;
  double minimum = 0;
  if (!MinimumOption(command, parsed, minimum, &code)) return code;
  std::vector<readability::Deficiency> kinds;
  if (parsed.Has("--cvd")) {
    const auto given = ParseConfusionKinds(parsed.Value("--cvd"));
    if (!given)
      return UsageError(std::string(command) + ": --cvd takes protan, deutan, tritan or all, not '" +
                        term::VisibleText(parsed.Value("--cvd")) + "'");
    kinds = *given;
  }

  // Without an operand the terminal is checked, and options that describe a file are refused
  // rather than ignored.
  const bool ofTerminal = parsed.operands.empty();
  color::Theme theme;
  if (ofTerminal) {
    for (const char* option : {"--from", "--scheme"})
      if (parsed.Has(option))
        return UsageError(std::string(command) + ": " + option + " is for a FILE; without one the terminal is checked");
    // StartupRefusal's own code is replaced here: 1 would tell a script that the theme fails, 2
    // says that it was not measured.
    if (!TerminalColors(host, theme)) return kCheckImpossible;
  } else {
    if (parsed.Has("--from") && !ReadableFormat(command, parsed.Value("--from"), &code)) return code;
    if (!LoadTheme({parsed.operands[0], parsed.Value("--from"), parsed.Value("--scheme")}, theme, &code)) return code;
  }
  const std::optional<ReadableTheme> readable = ReadableThemeOf(theme);
  if (!readable) {
    if (ofTerminal)
      std::fputs("kelvaro: the terminal reported neither its background nor colour 0 to measure the contrast on\n",
                 stderr);
    else
      SayNoGround(OperandShown(parsed.operands[0]));
    return kCheckImpossible;
  }

  const readability::ContrastCheck check = readability::CheckContrast(readable->colors, minimum);
  bool passes = true;
  // A left-out colour is measured as the ground on itself, 1:1, and would miss any minimum above
  // 1. It must not fail a theme that does not set it.
  for (const readability::ContrastLine& line : check.lines)
    passes = passes && (line.passes || !readable->present[static_cast<size_t>(line.slot)]);
  std::string text = ContrastTable(theme, *readable, check, minimum, ofTerminal ? "not reported" : "not in the theme");
  for (const readability::Deficiency kind : kinds) {
    // Found before passes is updated, so the report lists the pairs of each kind asked for even
    // after the contrast has failed.
    const auto pairs = SetPairs(readability::FindConfusedPairs(readable->colors.palette, kind), *readable);
    passes = passes && pairs.empty();
    text += ConfusionText(kind, pairs);
  }
  std::fputs(text.c_str(), stdout);
  return passes ? kCheckPassed : kCheckFailed;
}

int RunSimulateCommand(const OptionArguments& parsed, ProgramHost& host) {
  const char* command = "--simulate";
  const std::optional<readability::Deficiency> kind = ParseDeficiency(parsed.operands[0]);
  if (!kind)
    return UsageError(std::string(command) + ": KIND is protan, deutan, tritan or achromat, not '" +
                      term::VisibleText(parsed.operands[0]) + "'");
  // Stays empty without --for, which means no time limit.
  std::optional<std::chrono::milliseconds> lasting;
  if (parsed.Has("--for")) {
    lasting = ParseSeconds(parsed.Value("--for"));
    if (!lasting)
      return UsageError(std::string(command) + ": --for takes a number of seconds above 0 and at most 86400, not '" +
                        term::VisibleText(parsed.Value("--for")) + "'");
  }
  // Comes after the values are parsed, so a bad KIND or --for is a usage error on any machine.
  if (const int refused = StartupRefusal(host.Vga()); refused != kExitOk) return refused;
  // Konsole answers the queries from a table of its own and shows none of
  // it: what it answers would be put back and nothing would have shown.
  if (!host.PaletteIgnoredNotice().empty()) {
    std::fputs("kelvaro: this terminal does not take palette changes, so it cannot show the simulated colours; "
               "nothing was changed\n",
               stderr);
    return kExitPaletteIgnored;
  }
  std::string error, notice;
  const bool shown = host.ShowSimulatedColors(*kind, lasting, &error, &notice);
  if (!shown)
    std::fprintf(stderr, "kelvaro: cannot show the simulated colours: %s\n", term::VisibleText(error).c_str());
  if (!notice.empty()) std::fprintf(stderr, "kelvaro: %s\n", term::VisibleText(notice).c_str());
  return shown ? kExitOk : kExitRefused;
}

bool ContrastMinimum(const char* command, const OptionArguments& parsed, double& minimum, int* exitCode) {
  // --min alone would change nothing, so it is refused. With neither option the call succeeds and
  // minimum is the body-text default.
  if (parsed.Has("--min") && !parsed.Has("--fix")) {
    *exitCode = UsageError(std::string(command) + ": --min goes with --fix");
    return false;
  }
  return MinimumOption(command, parsed, minimum, exitCode);
}

bool FixThemeContrast(const std::string& operand, double minimum, bool sayChanges, color::Theme& theme, int* exitCode) {
  const std::optional<ReadableTheme> readable = ReadableThemeOf(theme);
  if (!readable) {
    SayNoGround(OperandShown(operand));
    *exitCode = kExitFailed;
    return false;
  }
  readability::ContrastFix fix = readability::FixContrast(readable->colors, minimum);
  // Makes the changes in the theme and drops those of left-out slots from fix. It has to come
  // before the lines are printed, or they could announce changes that were not made: a left-out
  // slot holds the ground, so FixContrast sees it at 1:1.
  TakeFix(fix, *readable, theme);
  if (sayChanges)
    for (const readability::ColorChange& change : fix.changes)
      std::fprintf(stderr, "kelvaro: %s\n", ChangeText(change, minimum).c_str());
  return true;
}
