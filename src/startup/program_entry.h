// The program's entry: start-up checks, the start directory, and the choice
// between applying one palette file and the interactive run.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/terminal_palette.h"
#include "terminal/color_resolver.h"

// What the entry needs from the machine it runs on beyond the installed VGA,
// DOS and console; main supplies the real terminal, tests a stand-in.
class ProgramHost {
 public:
  virtual ~ProgramHost() = default;
  // Sends the VGA's sixteen text colours to the terminal's palette.
  virtual bool ApplyPaletteToTerminal(std::string* error) = 0;
  // The editor, from capturing the palette to giving the screen back.
  virtual int RunInteractive() = 0;
  // Sends sixteen colours (ANSI order) to the terminal as they are; with
  // allTerminals also to the user's other terminals, counting them.
  virtual bool SendColorsToTerminal(const std::array<term::Rgb8, 16>& byAnsi, bool allTerminals,
                                    int* othersReached, std::string* error) {
    (void)byAnsi, (void)allTerminals, (void)othersReached;
    if (error) *error = "no terminal to send colours to";
    return false;
  }
  // The terminal's sixteen colours as it reports them.
  virtual bool ReadTerminalColors(platform::TerminalPaletteAnswer& answer, std::string* error) {
    (void)answer;
    if (error) *error = "no terminal to ask for its colours";
    return false;
  }
};

constexpr int kExitOk = 0;
constexpr int kExitRefused = 1;
constexpr int kExitFailed = 2;

extern std::string StartDirectory;
// The one-argument mode's file, extension forced, as the user gave it.
extern std::string PaletteFileName;

// args excludes the program name. A first argument starting with "--" is an
// option command (option_commands.h); otherwise one argument applies that
// palette file and ends, and none, or two and more, start the editor.
int RunProgram(const std::vector<std::string>& args, ProgramHost& host);

// The checks before either mode: no VGA, or an 8088, is refused with its
// lines on the console and kExitRefused; kExitOk otherwise. Option commands
// that reach the terminal make them too.
int StartupRefusal();

std::string UsageText();
