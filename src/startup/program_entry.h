// The program's entry: start-up checks, the start directory, and the choice
// between applying one palette file and the interactive run.
#pragma once
#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "color/theme.h"
#include "dos/dos.h"
#include "machine/vga.h"
#include "protocol/other_terminals.h"
#include "protocol/terminal_palette.h"
#include "readability/vision_simulation.h"
#include "terminal/color_resolver.h"
#include "terminal/terminal.h"

constexpr int kExitOk = 0;
constexpr int kExitRefused = 1;
constexpr int kExitFailed = 2;
// The theme browser ended with every colour put back.
constexpr int kExitPutBack = 3;
// --apply --all-terminals changed this terminal but not every other one.
constexpr int kExitNotEverywhere = 4;
// The terminal does not take palette changes (Konsole): nothing was applied.
constexpr int kExitPaletteIgnored = 5;

// What one run of the program learns on its way.
struct ProgramRun {
  // Taken at start; the interactive run goes back to it at the end.
  std::string StartDirectory;
  // The one-argument mode's file, extension forced, as the user gave it.
  std::string PaletteFileName;
};

// A full-screen program on the terminal, from its first frame to its
// end; returns the exit code. The host has captured the terminal's
// colours into its VGA before, and puts the terminal back after it: each
// colour the VGA shows at the start as it was reported, the others as
// they show at the end.
using ScreenSession = std::function<int(term::Terminal& terminal)>;

// The machine the entry runs on: its VGA and DOS, and beyond them the
// terminal; main supplies the real one, tests a stand-in.
class ProgramHost {
 public:
  virtual ~ProgramHost() = default;
  virtual vga::Vga& Vga() = 0;
  virtual dos::Dos& Dos() = 0;
  // Sets the drives up from their setting before the first mode that uses
  // them (the one-argument mode, the editor); false, with *error saying
  // why, for a bad setting. Drives made ready beforehand need nothing.
  virtual bool SetUpDrives(std::string* error) {
    (void)error;
    return true;
  }
  // Sends the VGA's sixteen text colours to the terminal's palette.
  virtual bool ApplyPaletteToTerminal(std::string* error) = 0;
  // The editor, from capturing the palette to giving the screen back.
  virtual int RunInteractive(const ProgramRun& run) = 0;
  // Another full-screen program, taken in and put back as the editor is.
  virtual int RunScreenSession(const ScreenSession& session) {
    (void)session;
    return kExitRefused;
  }
  // Sends the theme's colours to the terminal as they are, only those it
  // has; with allTerminals also to the user's other terminals, saying in
  // *others what became of them. False only when this terminal was not
  // changed.
  virtual bool SendColorsToTerminal(const color::Theme& theme, bool allTerminals,
                                    protocol::OtherTerminalsResult* others, std::string* error) {
    (void)theme, (void)allTerminals, (void)others;
    if (error) *error = "no terminal to send colours to";
    return false;
  }
  // Why palette changes would not show on this terminal, and what to do
  // instead, as one line; empty where they show.
  virtual std::string PaletteIgnoredNotice() { return ""; }
  // The terminal's sixteen colours as it reports them.
  virtual bool ReadTerminalColors(protocol::TerminalPaletteAnswer& answer, std::string* error) {
    (void)answer;
    if (error) *error = "no terminal to ask for its colours";
    return false;
  }
  // Shows the terminal's colours as a viewer with the deficiency sees
  // them, until a key is pressed, `lasting` has passed or a signal comes;
  // then every colour is as it was. *notice gets what the user should know
  // that went otherwise than asked (colours the terminal did not report).
  virtual bool ShowSimulatedColors(readability::Deficiency deficiency, std::optional<std::chrono::milliseconds> lasting,
                                   std::string* error, std::string* notice) {
    (void)deficiency, (void)lasting, (void)notice;
    if (error) *error = "no terminal to show the colours on";
    return false;
  }
};

// args excludes the program name. A first argument starting with "--" is an
// option command (option_commands.h), "--" alone ends the options;
// otherwise one argument applies that palette file and ends, and none, or
// two and more, start the editor. What the run learns goes to run.
int RunProgram(const std::vector<std::string>& args, ProgramHost& host, ProgramRun& run);

// The checks before either mode: no VGA, or an 8088, is refused with its
// lines on the console and kExitRefused; kExitOk otherwise. Option commands
// that reach the terminal make them too.
int StartupRefusal(vga::Vga& vga);

std::string UsageText();
