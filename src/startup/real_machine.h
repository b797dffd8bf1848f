// The machine main runs on: the emulated VGA standing in for the terminal's
// colours, DOS drives over the host's files, and the controlling terminal.
#pragma once
#include <memory>
#include <string>

#include "platform/dos.h"
#include "platform/vga.h"
#include "startup/program_entry.h"

class RealMachine : public ProgramHost {
 public:
  RealMachine();
  ~RealMachine() override;
  // Installs the VGA and DOS; false (having said why) for a bad setting.
  bool Install();

  bool ApplyPaletteToTerminal(std::string* error) override;
  int RunInteractive() override;
  bool SendColorsToTerminal(const std::array<term::Rgb8, 16>& byAnsi, bool allTerminals, int* othersReached,
                            std::string* error) override;
  bool ReadTerminalColors(platform::TerminalPaletteAnswer& answer, std::string* error) override;

 private:
  vga::Vga vga_;
  dos::Dos dos_;
};
