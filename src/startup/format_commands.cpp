/*
 * Carries out --apply, --convert, --export and --formats, each returning the program's exit code.
 * In the first three a color::Theme carries the data: loaded from a file or read from the
 * terminal, then sent to the terminal or written in another format. A helper that fails leaves its
 * exit code in `code`, and the command returns it at once, so the order of the calls decides which
 * fault is reported. These three read operands[0] without a check, so the caller must have made
 * sure that there is one.
 */
#include "startup/format_commands.h"

#include <cstdio>
#include <optional>
#include <string>

#include "formats/format_table.h"
#include "startup/option_commands.h"
#include "startup/readability_commands.h"
#include "startup/terminal_theme.h"
#include "startup/theme_files.h"
#include "terminal/visible_text.h"

namespace {

// --from, when given, must name a readable format.
bool CheckFrom(const char* command, const OptionArguments& parsed, int* exitCode) {
  // Without --from the test passes and exitCode keeps its value; ReadableFormat is asked only
  // about a name that was given.
  return !parsed.Has("--from") || ReadableFormat(command, parsed.Value("--from"), exitCode);
}

// -o's value; none where -o was not given (an empty one is given).
std::optional<std::string> OutputPath(const OptionArguments& parsed) {
  if (!parsed.Has("-o")) return std::nullopt;
  return parsed.Value("-o");
}

}  // namespace

int RunApplyCommand(const OptionArguments& parsed, ProgramHost& host) {
  const char* command = "--apply";
  int code = kExitOk;
  if (!CheckFrom(command, parsed, &code)) return code;
  // Settled before the theme is loaded, so a minimum that is refused stops the command before any
  // file is read or colour sent; it is used only with --fix.
  double minimum = 0;
  if (!ContrastMinimum(command, parsed, minimum, &code)) return code;
  if (const int refused = StartupRefusal(host.Vga()); refused != kExitOk) return refused;
  color::Theme theme;
  if (!LoadTheme({parsed.operands[0], parsed.Value("--from"), parsed.Value("--scheme")}, theme, &code)) return code;
  if (parsed.Has("--fix") && !FixThemeContrast(parsed.operands[0], minimum, false, theme, &code)) return code;

  const bool all = parsed.Has("--all-terminals");
  // The other terminals may well take it where this one does not.
  const std::string ignored = host.PaletteIgnoredNotice();
  protocol::OtherTerminalsResult others;
  std::string error;
  // The send is skipped only where this terminal ignores palettes and --all-terminals was not
  // given. With --all-terminals the colours go out even so, and `others` takes the result for the
  // report below.
  if ((ignored.empty() || all) && !host.SendColorsToTerminal(theme, all, &others, &error)) {
    std::fprintf(stderr, "kelvaro: cannot change the terminal's colours: %s\n", term::VisibleText(error).c_str());
    return kExitRefused;
  }
  // A plain success says nothing; without --all-terminals, an ignored palette goes straight to the
  // notice at the end.
  if (!all && ignored.empty()) return kExitOk;
  if (all) {
    // All reached is the command's output; anything less is said as a fault.
    const bool everywhere = protocol::ReachedAll(others);
    std::fprintf(everywhere ? stdout : stderr, "kelvaro: %s%s\n",
                 ignored.empty() ? "applied to this terminal" : "sent to this terminal (which does not take it)",
                 protocol::DescribeOtherTerminals(others).c_str());
    // Where this terminal ignores the palette, control falls through to the notice: the exit code
    // is then kExitPaletteIgnored, even if all the others were reached and the line above went to
    // standard output.
    if (ignored.empty()) return everywhere ? kExitOk : kExitNotEverywhere;
  }
  std::fprintf(stderr, "%s\n", ignored.c_str());
  return kExitPaletteIgnored;
}

int RunConvertCommand(const OptionArguments& parsed, ProgramHost&) {
  const char* command = "--convert";
  int code = kExitOk;
  if (!CheckFrom(command, parsed, &code)) return code;
  // Refused here because --name wins below whenever it is given, so an empty one would wipe out
  // the theme's own name.
  if (parsed.Has("--name") && parsed.Value("--name").empty()) return UsageError("--convert: --name needs a NAME");
  const formats::Format* to = WritableFormat(command, parsed.Value("--to"), &code);
  if (!to) return code;
  double minimum = 0;
  if (!ContrastMinimum(command, parsed, minimum, &code)) return code;
  // Used three times: as the file to load, as the source named to the fixing and writing helpers,
  // and as the last resort for a name.
  const std::string& operand = parsed.operands[0];
  color::Theme theme;
  if (!LoadTheme({operand, parsed.Value("--from"), parsed.Value("--scheme")}, theme, &code)) return code;
  if (parsed.Has("--fix") && !FixThemeContrast(operand, minimum, true, theme, &code)) return code;
  // The theme's own name, else the one given, else the file's.
  // A name asked for wins over the file's own, so two schemes can be told apart.
  if (parsed.Has("--name"))
    theme.name = parsed.Value("--name");
  else if (theme.name.empty())
    theme.name = NameFromOperand(operand);
  if (!WriteThemeAs(*to, theme, operand, OutputPath(parsed), parsed.Has("--force"), &code)) return code;
  return kExitOk;
}

int RunExportCommand(const OptionArguments& parsed, ProgramHost& host) {
  const char* command = "--export";
  int code = kExitOk;
  // Checked before the terminal is asked for anything, so an unknown format costs no exchange with
  // it.
  const formats::Format* to = WritableFormat(command, parsed.operands[0], &code);
  if (!to) return code;
  if (const int refused = StartupRefusal(host.Vga()); refused != kExitOk) return refused;

  protocol::TerminalPaletteAnswer answer;
  std::string error;
  if (!host.ReadTerminalColors(answer, &error)) {
    std::fprintf(stderr, "kelvaro: cannot read the terminal's colours: %s\n", term::VisibleText(error).c_str());
    return kExitRefused;
  }
  const color::Theme theme = TerminalTheme(answer);
  // All the missing numbers are gathered before refusing, so one message names them all. Only the
  // sixteen colours are required; other colours the theme lacks do not stop the export.
  std::string missing;
  for (size_t n = 0; n < 16; ++n)
    if (!theme.colors[n]) missing += (missing.empty() ? "" : ", ") + std::to_string(n);
  if (!missing.empty()) {
    // The comma doubles as the plural test: "3" gives "colour 3", while "3, 12" gives "colours 3,
    // 12".
    std::fprintf(stderr, "kelvaro: the terminal did not report colour%s %s: nothing exported\n",
                 missing.find(',') == std::string::npos ? "" : "s", missing.c_str());
    return kExitRefused;
  }
  // There is no source file here, so this text stands in the place where --convert passes its
  // operand.
  if (!WriteThemeAs(*to, theme, "(the terminal)", OutputPath(parsed), parsed.Has("--force"), &code)) return code;
  return kExitOk;
}

// "with fg, bg, cursor, cursor text, selection, name": what a format holds
// beside the sixteen colours; empty for nothing.
std::string HeldBeside(const formats::Holds& holds) {
  using color::Special;
  const auto has = [&](Special s) { return (holds.specials & formats::Bit(s)) != 0; };
  std::vector<std::string> parts;
  if (has(Special::Foreground)) parts.push_back("fg");
  if (has(Special::Background)) parts.push_back("bg");
  if (has(Special::Cursor)) parts.push_back("cursor");
  if (has(Special::CursorText)) parts.push_back("cursor text");
  const bool selectionBg = has(Special::SelectionBackground), selectionFg = has(Special::SelectionForeground);
  // Both halves make the one word "selection"; a format with a single half has it named, so the
  // listing does not promise the other.
  if (selectionBg || selectionFg)
    parts.push_back(selectionBg && selectionFg ? "selection" : selectionBg ? "selection bg" : "selection fg");
  if (holds.name != formats::NamePlace::None) parts.push_back("name");
  std::string out;
  // The first part brings "with " and later ones a comma: fg and name give "with fg, name". With
  // no parts the result stays empty, which RunFormatsCommand takes as no second line.
  for (const std::string& part : parts) out += (out.empty() ? "with " : ", ") + part;
  return out;
}

int RunFormatsCommand(const OptionArguments&, ProgramHost&) {
  // 80 columns: 17 + 5 + 6, and at most 52 for what.
  std::printf("%-17s%-5s%-6s%s\n", "FORMAT", "READ", "WRITE", "WHAT");
  for (const formats::Format* f : formats::AllFormats()) {
    // Name and summary are printed by pointer and length, so neither has to end in a null
    // character.
    std::printf("%-17.*s%-5s%-6s%.*s\n", static_cast<int>(f->name.size()), f->name.data(), f->read ? "yes" : "-",
                f->write ? "yes" : "-", static_cast<int>(f->summary.size()), f->summary.data());
    // An empty string padded to 28 = 17 + 5 + 6 columns puts this line under WHAT; a change to
    // those widths must be made here too.
    if (const std::string beside = HeldBeside(f->holds); !beside.empty()) std::printf("%28s%s\n", "", beside.c_str());
  }
  return kExitOk;
}
