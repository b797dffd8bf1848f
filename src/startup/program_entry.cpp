#include "startup/program_entry.h"

#include <cstdio>

#include "palette/palette_file.h"
#include "platform/cpu.h"
#include "platform/dos.h"
#include "platform/screen_console.h"
#include "platform/vga_check.h"
#include "startup/start_directory.h"

std::string StartDirectory;
std::string PaletteFileName;

namespace {

bool IsHelpFlag(const std::string& a) { return a == "--help" || a == "-h"; }

// A host path ("/home/ann/themes/gray") names the drive whose folder holds
// it, so it reaches the same file whichever drive is the default.
std::string WithDriveOfHostPath(const std::string& argument) {
  if (argument.empty() || argument[0] != '/') return argument;
  const dos::Dos::DriveMapping* best = nullptr;
  std::size_t bestLength = 0;
  const auto drives = dos::TheDos().Drives();
  for (const auto& d : drives) {
    std::string folder = d.hostFolder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const bool inside = folder == "/" || argument == folder ||
                        (argument.compare(0, folder.size(), folder) == 0 && argument[folder.size()] == '/');
    if (inside && (!best || folder.size() > bestLength)) best = &d, bestLength = folder.size();
  }
  if (!best) return argument;
  const std::string rest = bestLength == 1 ? argument : argument.substr(bestLength);
  return std::string(1, static_cast<char>('A' + best->drive)) + ":" + (rest.empty() ? "/" : rest);
}

int ApplyPaletteFile(const std::string& argument, ProgramHost& host) {
  PaletteFileName = ForceExtension(WithDriveOfHostPath(argument), "PAL");
  if (PaletteFileName.size() > 79) PaletteFileName.resize(79);
  PaletteLoadError why = PaletteLoadError::None;
  if (!LoadPaletteFile(PaletteFileName, &why)) {
    // Reported, not swallowed: a script must see that nothing was applied.
    std::fprintf(stderr, "kelvaro: %s: %s\n", PaletteFileName.c_str(),
                 DescribePaletteLoadError(why).c_str());
    return kExitFailed;
  }
  std::string error;
  if (!host.ApplyPaletteToTerminal(&error)) {
    std::fprintf(stderr, "kelvaro: %s: cannot change the terminal's colours: %s\n",
                 PaletteFileName.c_str(), error.c_str());
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace

using platform::ConsoleWriteLine;

int RunProgram(const std::vector<std::string>& args, ProgramHost& host) {
  if (args.size() == 1 && IsHelpFlag(args[0])) {
    std::fputs(UsageText().c_str(), stdout);
    return kExitOk;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::printf("kelvaro %s\n", KELVARO_VERSION);
    return kExitOk;
  }

  if (!platform::IsVgaPresent()) {
    ConsoleWriteLine("This program requires a VGA video system.");
    return kExitRefused;
  }
  if (platform::GetCpuType() == platform::kCpu8088) {
    ConsoleWriteLine("Welcome to the threshold of the 21st century.");
    ConsoleWriteLine("This program requires a 80286 or better processor.");
    return kExitRefused;
  }

  StartDirectory = CaptureStartDirectory();
  if (args.size() == 1) return ApplyPaletteFile(args[0], host);
  return host.RunInteractive();
}
