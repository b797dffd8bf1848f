#include "startup/real_machine.h"

#include <cstdio>

#include "platform/terminal_palette.h"
#include "platform/vga_check.h"
#include "terminal/tty.h"

RealMachine::RealMachine() = default;

RealMachine::~RealMachine() {
  vga::InstallVga(nullptr);
  dos::InstallDos(nullptr);
}

bool RealMachine::Install() {
  vga_.SetPresent(platform::HostHasVga());
  vga::InstallVga(&vga_);
  std::string error;
  if (!dos::ConfigureFromEnvironment(dos_, &error)) {
    std::fprintf(stderr, "kelvaro: %s\n", error.c_str());
    return false;
  }
  dos::InstallDos(&dos_);
  return true;
}

bool RealMachine::ApplyPaletteToTerminal(std::string* error) {
  std::unique_ptr<term::Tty> tty = term::Tty::OpenControlling(error);
  if (!tty) return false;
  const term::PaletteProtocol protocol = platform::ProtocolFor(*tty);
  if (!tty->WriteAll(platform::PaletteApplySequence(vga_, protocol))) {
    if (error) *error = "cannot write to the terminal";
    return false;
  }
  return true;
}

int RealMachine::RunInteractive() {
  std::fputs("kelvaro: the interactive editor is not built yet; give a palette file to apply\n",
             stderr);
  return kExitFailed;
}
