// The machine main runs on: the emulated VGA standing in for the terminal's
// colours, DOS drives over the host's files, and the controlling terminal.
#pragma once
#include <memory>
#include <string>

#include "dos/dos.h"
#include "machine/vga.h"
#include "startup/program_entry.h"
#include "terminal/tty.h"

class RealMachine : public ProgramHost {
 public:
  RealMachine();
  ~RealMachine() override;
  // Sets the VGA up: present when there is a usable terminal.
  void SetUp();

  vga::Vga& Vga() override { return vga_; }
  dos::Dos& Dos() override { return dos_; }
  // From KELVARO_DRIVES.
  bool SetUpDrives(std::string* error) override;
  bool ApplyPaletteToTerminal(std::string* error) override;
  int RunInteractive(const ProgramRun& run) override;
  int RunScreenSession(const ScreenSession& session) override;
  bool SendColorsToTerminal(const color::Theme& theme, bool allTerminals, protocol::OtherTerminalsResult* others,
                            std::string* error) override;
  bool ReadTerminalColors(protocol::TerminalPaletteAnswer& answer, std::string* error) override;
  std::string PaletteIgnoredNotice() override;
  bool ShowSimulatedColors(readability::Deficiency deficiency, std::optional<std::chrono::milliseconds> lasting,
                           std::string* error, std::string* notice) override;

 private:
  // The controlling terminal: the one start-up opened to see there is one,
  // the first time; opened again after that.
  std::unique_ptr<term::Tty> ControllingTty(std::string* error, term::Tty::Waking waking);

  int startupTerminal_ = -1;
  vga::Vga vga_;
  dos::Dos dos_;
};
