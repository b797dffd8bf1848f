#include "startup/program_entry.h"

#include <cstdio>
#include <string>

#include "dos/dos.h"
#include "dos/host_name_case.h"
#include "machine/cpu.h"
#include "machine/vga_check.h"
#include "palette/palette_file.h"
#include "palette/palette_state.h"
#include "protocol/screen_console.h"
#include "startup/option_commands.h"
#include "startup/start_directory.h"
#include "startup/theme_files.h"
#include "terminal/visible_text.h"

namespace {

bool IsShortHelpFlag(const std::vector<std::string>& args) { return args.size() == 1 && args[0] == "-h"; }

// "/home/ann/themes/gray" is the user's own file, not a DOS name: it is
// read where it lies, however deep, on a drive or not.
bool IsHostPath(const std::string& argument) { return !argument.empty() && argument[0] == '/'; }

// ForceExtension without its 255-character cut, which a host path may pass.
std::string WithPalExtension(const std::string& name) {
  uint16_t dotPos = 0;
  if (HasExtension(name, dotPos)) return name.substr(0, dotPos) + "PAL";
  return name + ".PAL";
}

// A name given without ".PAL" may be a theme of another format, which
// --apply takes: "kelvaro /usr/share/foot/themes/dracula".
std::string OtherFormatHint(const std::string& argument) {
  const std::string format = ThemeFormatOf(argument);
  if (format.empty()) return "";
  const std::string shown = term::VisibleText(argument);
  return " (" + shown + " is a " + format + " theme: kelvaro --apply " + shown + " applies it)";
}

int ReportNotApplied(const std::string& fileName, const std::string& what) {
  // Reported, not swallowed: a script must see that nothing was applied.
  std::fprintf(stderr, "kelvaro: %s: %s\n", term::VisibleText(fileName).c_str(), what.c_str());
  return kExitFailed;
}

bool LoadNamedPalette(TPaletteState& palette, const std::string& fileName, std::string* why, PaletteLoadError& error) {
  std::string hostReason;
  const bool loaded = IsHostPath(fileName)
                          ? LoadHostPaletteFile(palette, dos::HostPathInAnyCase(fileName), &error, &hostReason)
                          : LoadPaletteFile(palette, fileName, &error);
  if (!loaded)
    *why = error == PaletteLoadError::Unreadable && !hostReason.empty() ? hostReason : DescribePaletteLoadError(error);
  return loaded;
}

int ApplyPaletteFile(const std::string& argument, ProgramHost& host, ProgramRun& run) {
  // The message names the file the way the user gave it.
  run.PaletteFileName = IsHostPath(argument) ? WithPalExtension(argument) : ForceExtension(argument, "PAL");
  const std::string& fileName = run.PaletteFileName;
  // A DOS name cut to fit could name another file: refuse it instead.
  if (!IsHostPath(argument) && fileName.size() > dos::kMaxPath)
    return ReportNotApplied(fileName, "the name is longer than " + std::to_string(dos::kMaxPath) + " characters");
  TPaletteState palette(host.Vga(), host.Dos());
  std::string why;
  PaletteLoadError error = PaletteLoadError::None;
  if (!LoadNamedPalette(palette, fileName, &why, error)) {
    if (error == PaletteLoadError::NotFound && fileName != argument) why += OtherFormatHint(argument);
    return ReportNotApplied(fileName, why);
  }
  if (const std::string ignored = host.PaletteIgnoredNotice(); !ignored.empty()) {
    std::fprintf(stderr, "%s\n", ignored.c_str());
    return kExitPaletteIgnored;
  }
  std::string failure;
  if (!host.ApplyPaletteToTerminal(&failure))
    return ReportNotApplied(fileName, "cannot change the terminal's colours: " + term::VisibleText(failure));
  return kExitOk;
}

}  // namespace

using protocol::ConsoleWriteLine;

int StartupRefusal(vga::Vga& vga) {
  if (!machine::IsVgaPresent(vga)) {
    ConsoleWriteLine("This program requires a VGA video system.");
    return kExitRefused;
  }
  if (machine::GetCpuType() == machine::kCpu8088) {
    ConsoleWriteLine("Welcome to the threshold of the 21st century.");
    ConsoleWriteLine("This program requires a 80286 or better processor.");
    return kExitRefused;
  }
  return kExitOk;
}

int RunProgram(const std::vector<std::string>& args, ProgramHost& host, ProgramRun& run) {
  // "--" ends the options: what follows is a palette name, or the editor's.
  const bool optionsEnded = !args.empty() && args[0] == "--";
  if (!optionsEnded && IsOptionCommand(args)) return RunOptionCommand(args, host);
  if (!optionsEnded && IsShortHelpFlag(args)) return RunOptionCommand({"--help"}, host);
  const std::vector<std::string> operands(args.begin() + (optionsEnded ? 1 : 0), args.end());

  // Only the modes that use the drives read their setting.
  if (std::string error; !host.SetUpDrives(&error)) {
    std::fprintf(stderr, "kelvaro: %s\n", error.c_str());
    return kExitFailed;
  }
  if (const int refused = StartupRefusal(host.Vga()); refused != kExitOk) return refused;
  // Only the editor goes back to where it started; naming the start
  // directory reads every folder above it.
  if (operands.size() == 1) return ApplyPaletteFile(operands[0], host, run);
  run.StartDirectory = CaptureStartDirectory(host.Dos());
  return host.RunInteractive(run);
}
