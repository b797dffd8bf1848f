#include "startup/format_commands.h"

#include <cstdio>
#include <optional>
#include <string>

#include "formats/color_values.h"
#include "formats/format_table.h"
#include "startup/option_commands.h"
#include "startup/theme_files.h"
#include "terminal/visible_text.h"

namespace {

// --from, when given, must name a readable format.
bool CheckFrom(const char* command, const OptionArguments& parsed, int* exitCode) {
  return !parsed.Has("--from") || ReadableFormat(command, parsed.Value("--from"), exitCode);
}

// -o's value; none where -o was not given (an empty one is given).
std::optional<std::string> OutputPath(const OptionArguments& parsed) {
  if (!parsed.Has("-o")) return std::nullopt;
  return parsed.Value("-o");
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

int RunApplyCommand(const OptionArguments& parsed, ProgramHost& host) {
  const char* command = "--apply";
  int code = kExitOk;
  if (!CheckFrom(command, parsed, &code)) return code;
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

int RunConvertCommand(const OptionArguments& parsed, ProgramHost&) {
  const char* command = "--convert";
  int code = kExitOk;
  if (!CheckFrom(command, parsed, &code)) return code;
  const formats::Format* to = WritableFormat(command, parsed.Value("--to"), &code);
  if (!to) return code;
  formats::ThemePalette palette;
  if (!LoadTheme({parsed.operands[0], parsed.Value("--from"), parsed.Value("--scheme")}, palette, &code)) return code;
  if (!WriteThemeOutput(to->write(palette), to->binary, OutputPath(parsed), parsed.Has("--force"), &code)) return code;
  return kExitOk;
}

int RunExportCommand(const OptionArguments& parsed, ProgramHost& host) {
  const char* command = "--export";
  int code = kExitOk;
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
  if (!WriteThemeOutput(to->write(palette), to->binary, OutputPath(parsed), parsed.Has("--force"), &code)) return code;
  return kExitOk;
}

int RunFormatsCommand(const OptionArguments&, ProgramHost&) {
  std::printf("%-18s %-5s %-6s %s\n", "FORMAT", "READ", "WRITE", "WHAT");
  for (const formats::Format* f : formats::AllFormats())
    std::printf("%-18.*s %-5s %-6s %.*s\n", static_cast<int>(f->name.size()), f->name.data(), f->read ? "yes" : "-",
                f->write ? "yes" : "-", static_cast<int>(f->summary.size()), f->summary.data());
  return kExitOk;
}
