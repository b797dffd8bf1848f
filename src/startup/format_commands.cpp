#include "startup/format_commands.h"

#include <cstdio>

#include "formats/color_values.h"
#include "formats/format_table.h"
#include "startup/option_arguments.h"
#include "startup/option_commands.h"
#include "startup/theme_files.h"
#include "terminal/visible_text.h"

namespace {

// Exactly one FILE operand; a usage error otherwise.
bool OneFile(const char* command, const OptionArguments& parsed, int* exitCode) {
  if (parsed.operands.size() == 1) return true;
  *exitCode =
      UsageError(std::string(command) + (parsed.operands.empty() ? " needs a FILE ('-' for standard input)"
                                                                 : " takes one FILE, but was also given '" +
                                                                       term::VisibleText(parsed.operands[1]) + "'"));
  return false;
}

bool NoOperands(const char* command, const OptionArguments& parsed, size_t allowed, int* exitCode) {
  if (parsed.operands.size() <= allowed) return true;
  *exitCode =
      UsageError(std::string(command) + ": unexpected argument '" + term::VisibleText(parsed.operands[allowed]) + "'");
  return false;
}

// --from, when given, must name a readable format.
bool CheckFrom(const char* command, const OptionArguments& parsed, int* exitCode) {
  return !parsed.Has("--from") || ReadableFormat(command, parsed.Value("--from"), exitCode);
}

std::array<term::Rgb8, 16> EightBit(const formats::ThemePalette& palette) {
  std::array<term::Rgb8, 16> out;
  for (size_t n = 0; n < 16; ++n)
    out[n] = {color::ToEight(palette[n].red), color::ToEight(palette[n].green), color::ToEight(palette[n].blue)};
  return out;
}

// The colour as the terminal reported it, at the precision of its reply.
color::Rgb ReportedColor(const protocol::TerminalPaletteAnswer& answer, size_t n) {
  if (const auto rgb = formats::ParseXRgb(answer.reply[n])) return *rgb;
  return color::FromChannels(answer.rgb[n].r, answer.rgb[n].g, answer.rgb[n].b, 8);
}

}  // namespace

int RunApplyCommand(const std::vector<std::string>& arguments, ProgramHost& host) {
  const char* command = "--apply";
  OptionArguments parsed;
  int code = kExitOk;
  if (!ParseOptionArguments(command, arguments, {{"--from", true}, {"--scheme", true}, {"--all-terminals", false}},
                            parsed, &code) ||
      !OneFile(command, parsed, &code) || !CheckFrom(command, parsed, &code))
    return code;
  if (const int refused = StartupRefusal(host.Vga()); refused != kExitOk) return refused;
  formats::ThemePalette palette;
  if (!LoadTheme({parsed.operands[0], parsed.Value("--from"), parsed.Value("--scheme")}, palette, &code)) return code;

  const bool all = parsed.Has("--all-terminals");
  int others = 0;
  std::string error;
  if (!host.SendColorsToTerminal(EightBit(palette), all, &others, &error)) {
    std::fprintf(stderr, "kelvaro: cannot change the terminal's colours: %s\n", term::VisibleText(error).c_str());
    return kExitRefused;
  }
  if (all) std::printf("kelvaro: applied to this terminal and %d other terminal%s\n", others, others == 1 ? "" : "s");
  return kExitOk;
}

int RunConvertCommand(const std::vector<std::string>& arguments, ProgramHost&) {
  const char* command = "--convert";
  OptionArguments parsed;
  int code = kExitOk;
  if (!ParseOptionArguments(command, arguments,
                            {{"--to", true}, {"--from", true}, {"--scheme", true}, {"-o", true}, {"--force", false}},
                            parsed, &code) ||
      !OneFile(command, parsed, &code) || !CheckFrom(command, parsed, &code))
    return code;
  if (!parsed.Has("--to")) return UsageError("--convert needs --to FORMAT (see --formats)");
  const formats::Format* to = WritableFormat(command, parsed.Value("--to"), &code);
  if (!to) return code;
  formats::ThemePalette palette;
  if (!LoadTheme({parsed.operands[0], parsed.Value("--from"), parsed.Value("--scheme")}, palette, &code)) return code;
  if (!WriteThemeOutput(to->write(palette), to->binary, parsed.Value("-o"), parsed.Has("--force"), &code)) return code;
  return kExitOk;
}

int RunExportCommand(const std::vector<std::string>& arguments, ProgramHost& host) {
  const char* command = "--export";
  OptionArguments parsed;
  int code = kExitOk;
  if (!ParseOptionArguments(command, arguments, {{"-o", true}, {"--force", false}}, parsed, &code)) return code;
  if (parsed.operands.empty()) return UsageError("--export needs a FORMAT (see --formats)");
  if (!NoOperands(command, parsed, 1, &code)) return code;
  const formats::Format* to = WritableFormat(command, parsed.operands[0], &code);
  if (!to) return code;
  if (const int refused = StartupRefusal(host.Vga()); refused != kExitOk) return refused;

  protocol::TerminalPaletteAnswer answer;
  std::string error;
  if (!host.ReadTerminalColors(answer, &error)) {
    std::fprintf(stderr, "kelvaro: cannot read the terminal's colours: %s\n", term::VisibleText(error).c_str());
    return kExitRefused;
  }
  std::string missing;
  formats::ThemePalette palette;
  for (size_t n = 0; n < 16; ++n) {
    if (!answer.reported[n])
      missing += (missing.empty() ? "" : ", ") + std::to_string(n);
    else
      palette[n] = ReportedColor(answer, n);
  }
  if (!missing.empty()) {
    std::fprintf(stderr, "kelvaro: the terminal did not report colour%s %s: nothing exported\n",
                 missing.find(',') == std::string::npos ? "" : "s", missing.c_str());
    return kExitRefused;
  }
  if (!WriteThemeOutput(to->write(palette), to->binary, parsed.Value("-o"), parsed.Has("--force"), &code)) return code;
  return kExitOk;
}

int RunFormatsCommand(const std::vector<std::string>& arguments, ProgramHost&) {
  if (const int refused = RefuseArguments("--formats", arguments); refused >= 0) return refused;
  std::printf("%-18s %-5s %-6s %s\n", "FORMAT", "READ", "WRITE", "WHAT");
  for (const formats::Format* f : formats::AllFormats())
    std::printf("%-18.*s %-5s %-6s %.*s\n", static_cast<int>(f->name.size()), f->name.data(), f->read ? "yes" : "-",
                f->write ? "yes" : "-", static_cast<int>(f->summary.size()), f->summary.data());
  return kExitOk;
}
