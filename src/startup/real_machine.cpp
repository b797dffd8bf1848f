#include "startup/real_machine.h"

#include <unistd.h>

#include <cstdio>

#include <cstdlib>
#include <utility>
#include <vector>

#include "machine/vga_check.h"
#include "protocol/console_palette.h"
#include "protocol/other_terminals.h"
#include "protocol/palette_at_exit.h"
#include "protocol/terminal_palette.h"
#include "protocol/theme_escapes.h"
#include "startup/interactive_run.h"
#include "startup/konsole_terminal.h"
#include "startup/simulated_view.h"
#include "terminal/tty.h"
#include "terminal/tty_terminal.h"

namespace {

// The DAC registers of the sixteen text colours, by VGA colour.
std::array<TRgb, 16> TextColorRegisters(const vga::Vga& vga) {
  std::array<TRgb, 16> registers;
  for (int k = 0; k < 16; ++k)
    registers[static_cast<size_t>(k)] = vga.ReadDacRegister(vga.ReadPaletteRegister(static_cast<uint8_t>(k)));
  return registers;
}

}  // namespace

RealMachine::RealMachine() = default;

RealMachine::~RealMachine() {
  if (startupTerminal_ >= 0) close(startupTerminal_);
}

void RealMachine::SetUp() { vga_.SetPresent(machine::HostHasVga(&startupTerminal_)); }

bool RealMachine::SetUpDrives(std::string* error) { return dos::ConfigureFromEnvironment(dos_, error); }

std::unique_ptr<term::Tty> RealMachine::ControllingTty(std::string* error, term::Tty::Waking waking) {
  if (startupTerminal_ < 0) return term::Tty::OpenControlling(error, waking);
  return term::Tty::FromFd(std::exchange(startupTerminal_, -1), true, error, waking);
}

bool RealMachine::ApplyPaletteToTerminal(std::string* error) {
  std::unique_ptr<term::Tty> tty = ControllingTty(error, term::Tty::Waking::No);
  if (!tty) return false;
  const term::PaletteProtocol protocol = protocol::ProtocolFor(*tty);
  if (protocol == term::PaletteProtocol::LinuxConsole) {
    std::string notice;
    if (!protocol::ApplyPaletteToConsole(*tty, vga_, error, &notice)) return false;
    if (!notice.empty()) std::fprintf(stderr, "kelvaro: %s\n", notice.c_str());
    return true;
  }
  if (!tty->WriteAll(protocol::PaletteApplySequence(vga_, protocol))) {
    if (error) *error = "cannot write to the terminal";
    return false;
  }
  return true;
}

bool RealMachine::SendColorsToTerminal(const color::Theme& theme, bool allTerminals,
                                       protocol::OtherTerminalsResult* others, std::string* error) {
  std::unique_ptr<term::Tty> tty = ControllingTty(error, term::Tty::Waking::No);
  if (!tty) return false;
  // The same way as the one-argument mode: the colour map on the console,
  // where the colours the theme lacks stay as the console has them.
  if (protocol::ProtocolFor(*tty) == term::PaletteProtocol::LinuxConsole) {
    std::array<color::Rgb, 16> byAnsi{};
    const protocol::TerminalPaletteAnswer now =
        theme.HasAllColors() ? protocol::TerminalPaletteAnswer{} : protocol::LinuxConsolePalette(*tty);
    for (size_t n = 0; n < 16; ++n)
      byAnsi[n] = theme.colors[n]   ? *theme.colors[n]
                  : now.reported[n] ? now.rgb[n]
                                    : protocol::StandardColor(static_cast<int>(n));
    std::string notice;
    if (!protocol::ApplyColorsToConsole(*tty, byAnsi, error, &notice)) return false;
    if (!notice.empty()) std::fprintf(stderr, "kelvaro: %s\n", notice.c_str());
    if (const std::string said = protocol::ConsoleSpecialsNotice(theme); !said.empty())
      std::fprintf(stderr, "kelvaro: %s\n", said.c_str());
  } else if (!tty->WriteAll(protocol::ThemeApplySequence(theme, protocol::ProtocolFor(*tty)))) {
    if (error) *error = "cannot write to the terminal";
    return false;
  }
  if (!allTerminals || !others) return true;
  // The others are pseudo-terminals, never the Linux console.
  protocol::WriteToOtherTerminals(protocol::ThemeApplySequences(theme, term::PaletteProtocol::Osc4), tty->Fd(),
                                  *others);
  return true;
}

bool RealMachine::ReadTerminalColors(protocol::TerminalPaletteAnswer& answer, std::string* error) {
  // The answers are read to a deadline; nothing needs to wake the wait.
  std::unique_ptr<term::Tty> tty = ControllingTty(error, term::Tty::Waking::No);
  if (!tty) return false;
  answer = protocol::ReadStartPalette(*tty);
  // Keys typed before the command ran came in with the answers; they were
  // meant for what runs next.
  if (!answer.leftoverInput.empty() && !tty->GiveBackInput(answer.leftoverInput))
    std::fprintf(stderr, "kelvaro: %zu typed bytes read among the terminal's answers could not be given back\n",
                 answer.leftoverInput.size());
  // Konsole's answers come from a table of its own, not from its screen.
  if (InKonsole()) {
    color::Theme shown;
    std::string why;
    if (KonsoleShownTheme(shown, &why))
      TakeShownColors(shown, answer);
    else if (!why.empty())
      std::fprintf(stderr, "kelvaro: %s; Konsole's answers stand for its colours\n", why.c_str());
  }
  return true;
}

std::string RealMachine::PaletteIgnoredNotice() { return InKonsole() ? KonsoleApplyNotice() : ""; }

bool RealMachine::ShowSimulatedColors(readability::Deficiency deficiency,
                                      std::optional<std::chrono::milliseconds> lasting, std::string* error,
                                      std::string* notice) {
  // The wait for a key is woken when the program is continued after a stop.
  std::unique_ptr<term::Tty> tty = ControllingTty(error, term::Tty::Waking::Yes);
  if (!tty) return false;
  return ShowSimulatedView(*tty, deficiency, lasting, error, notice);
}

int RealMachine::RunInteractive(const ProgramRun& run) {
  return RunScreenSession([&](term::Terminal& terminal) { return RunInteractiveSession(vga_, dos_, terminal, run); });
}

int RealMachine::RunScreenSession(const ScreenSession& session) {
  std::string error;
  std::unique_ptr<term::Tty> tty = ControllingTty(&error, term::Tty::Waking::Yes);
  if (!tty) {
    std::fprintf(stderr, "kelvaro: %s\n", error.c_str());
    return kExitFailed;
  }
  const bool linuxConsole = tty->IsLinuxConsole();
  const term::PaletteProtocol protocol = protocol::ProtocolFor(*tty);
  std::string settingError;
  // GNU screen passes the outer terminal's COLORTERM on but turns 24-bit
  // colours into other attributes: inside it only a setting asks for them.
  const char* colorTerm = protocol == term::PaletteProtocol::Osc4ThroughScreen ? nullptr : std::getenv("COLORTERM");
  term::ColorMode mode = term::ChooseColorMode(linuxConsole, std::getenv("KELVARO_DISPLAY"), colorTerm, &settingError);
  if (!settingError.empty()) {
    std::fprintf(stderr, "kelvaro: %s\n", settingError.c_str());
    return kExitFailed;
  }
  // Konsole shows no palette change, so only 24-bit colours show an edit
  // there (not through GNU screen, which cannot pass them on), and its
  // screen shows its profile's scheme, not what it answers.
  const bool konsole = InKonsole();
  if (konsole && protocol != term::PaletteProtocol::Osc4ThroughScreen) mode = term::ColorMode::TrueColor;
  color::Theme shown;
  std::string schemeError;
  const bool knowsShown = konsole && KonsoleShownTheme(shown, &schemeError);

  // The guard stands before the first change of the terminal: the raw
  // mode in which the start-up queries are answered.
  term::TtyTerminal terminal(*tty, mode, protocol, vga_);
  if (!terminal.TakeOver(&error)) {
    std::fprintf(stderr, "kelvaro: cannot take over the terminal: %s\n", error.c_str());
    return kExitFailed;
  }
  // The terminal's colours become the VGA's before anything reads them.
  const protocol::TerminalPaletteAnswer answer = protocol::ReadStartPalette(*tty, terminal.Decoder());
  protocol::LoadAnswerIntoVga(answer, vga_);
  if (knowsShown) LoadShownColorsIntoVga(shown, vga_);
  const protocol::TextColours start = protocol::CaptureTextColours(vga_);
  const std::array<TRgb, 16> startRegisters = TextColorRegisters(vga_);
  const bool paletteMode = mode == term::ColorMode::Palette;

  // A colour the terminal did not report shows the terminal's own until
  // the user changes it: none is written at start.
  if (paletteMode)
    for (int k = 0; k < 16; ++k) terminal.Renderer().AssumeTerminalShows(k, start[k]);
  if (!terminal.Start(answer.modes, &error)) {
    std::fprintf(stderr, "kelvaro: cannot take over the terminal: %s\n", error.c_str());
    return kExitFailed;
  }
  // Any way out other than the normal end is a discard of the colours set
  // so far; in truecolor mode the terminal's palette is never touched, its
  // dynamic colours are in either mode.
  if (paletteMode) terminal.SetPaletteRestoreParts(protocol::PaletteRestoreParts(answer, protocol));
  terminal.SetSpecialRestoreParts(protocol::SpecialRestoreParts(answer, protocol));
  if (paletteMode && linuxConsole) terminal.UseConsoleColorMap(protocol::ColorMapOf(answer));

  const int code = session(terminal);

  const protocol::AnsiMask written = protocol::AnsiMaskFromVgaMask(terminal.Renderer().PaletteWritten());
  std::string paletteAtExit = protocol::PaletteAtExit(answer, protocol, start, vga_, written);
  // On the console the colour map is what the next start reads back, so the
  // end goes there too where the console permits it.
  if (linuxConsole && (terminal.Renderer().ColorMapWritten() || !paletteAtExit.empty()) &&
      term::WriteConsoleColorMap(tty->Fd(), protocol::ColorMapOf(vga_))) {
    terminal.DropColorMapRestore();
    paletteAtExit.clear();
  }
  // What Konsole would be sent changes only the table it answers from. A
  // discard leaves the registers as they started, though not the exact
  // colours the scheme gave them.
  const bool retainedInKonsole = konsole && TextColorRegisters(vga_) != startRegisters;
  if (konsole) paletteAtExit.clear();
  terminal.Stop(paletteAtExit +
                protocol::SpecialsAtExit(answer, protocol, vga_, terminal.Renderer().SpecialsWritten()));
  if (!schemeError.empty())
    std::fprintf(stderr, "kelvaro: %s; Konsole's answers stood for its colours\n", schemeError.c_str());
  if (retainedInKonsole) std::fprintf(stderr, "%s\n", KonsoleRetainNotice().c_str());
  return code;
}
