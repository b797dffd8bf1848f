#include "startup/simulated_view.h"

#include <termios.h>

#include <functional>

#include "protocol/console_palette.h"
#include "protocol/terminal_palette.h"
#include "protocol/theme_escapes.h"
#include "startup/terminal_theme.h"
#include "terminal/console_color_map.h"
#include "terminal/terminal_guard.h"
#include "terminal/tty.h"

namespace {

using Clock = std::chrono::steady_clock;

// What the viewer sees of each colour the terminal reported: the sixteen
// and its dynamic colours (foreground, background, cursor, selection).
// Every colour the view changes, and so puts back, is one of these.
color::Theme SimulatedTheme(const color::Theme& shown, readability::Deficiency deficiency) {
  color::Theme seen;
  for (size_t n = 0; n < 16; ++n)
    if (shown.colors[n]) seen.colors[n] = readability::Simulate(*shown.colors[n], deficiency);
  for (const color::Special s : color::kAllSpecials)
    if (shown[s]) seen[s] = readability::Simulate(*shown[s], deficiency);
  return seen;
}

protocol::AnsiMask ColorsOf(const color::Theme& theme) {
  protocol::AnsiMask mask = 0;
  for (size_t n = 0; n < 16; ++n)
    if (theme.colors[n]) mask = static_cast<protocol::AnsiMask>(mask | (1u << n));
  return mask;
}

term::SpecialMask SpecialsOf(const color::Theme& theme) {
  term::SpecialMask mask = 0;
  for (const color::Special s : term::kDynamicColors)
    if (theme[s]) mask = static_cast<term::SpecialMask>(mask | term::SpecialBit(s));
  return mask;
}

// The escapes that show the theme's colours; the others are not touched.
// xterm repaints the cells of a changed colour only once a byte after the
// last sequence arrives (the editor always sends cells after its own), so a
// NUL, which every terminal ignores, ends them.
std::string SetSequence(const color::Theme& theme, term::PaletteProtocol protocol) {
  return protocol::ThemeApplySequence(theme, protocol) + '\0';
}

// What puts back the colours the view changed, exactly as reported.
std::string PutBackSequence(const protocol::TerminalPaletteAnswer& answer, term::PaletteProtocol protocol,
                            const color::Theme& changed) {
  return protocol::PaletteRestoreSequence(answer, protocol, ColorsOf(changed)) +
         protocol::SpecialsRestoreSequence(answer, protocol, SpecialsOf(changed));
}

// "colours 8, 9, 10 and its cursor": what of the sixteen and of the dynamic
// colours the protocol sets the theme lacks; empty for nothing.
std::string Missing(const color::Theme& theme, term::PaletteProtocol protocol) {
  std::string colours;
  int count = 0;
  for (size_t n = 0; n < 16; ++n)
    if (!theme.colors[n]) colours += (count++ ? ", " : "") + std::to_string(n);
  if (count) colours = (count == 1 ? "colour " : "colours ") + colours;
  term::SpecialMask specials = 0;
  // The Linux console has no dynamic colours to miss.
  if (protocol != term::PaletteProtocol::LinuxConsole)
    specials = static_cast<term::SpecialMask>(~SpecialsOf(theme) & (term::SpecialBit(color::Special::Foreground) |
                                                                    term::SpecialBit(color::Special::Background) |
                                                                    term::SpecialBit(color::Special::Cursor)));
  if (!specials) return colours;
  return colours + (colours.empty() ? "its " : " and its ") + protocol::SpecialNames(specials);
}

term::ConsoleColorMap ColorMapOf(const color::Theme& theme) {
  term::ConsoleColorMap map{};
  for (size_t n = 0; n < 16; ++n) {
    const color::Rgb rgb = theme.colors[n].value_or(color::Rgb{});
    map[3 * n] = color::ToEight(rgb.red), map[3 * n + 1] = color::ToEight(rgb.green),
            map[3 * n + 2] = color::ToEight(rgb.blue);
  }
  return map;
}

// Waits for a key until the deadline. A stop gives the terminal back with
// its own colours (the guard puts them back) and the continue wakes the
// wait: they are shown again.
void WaitForKey(term::Tty& tty, std::optional<Clock::time_point> until, const std::function<void()>& showAgain) {
  char bytes[256];
  for (;;) {
    const int got = tty.Read(bytes, sizeof bytes, until);
    if (got != 0) return;  // a key, or the terminal went away
    if (term::TerminalGuard::TakeRedraw()) {
      showAgain();
      continue;
    }
    if (until && Clock::now() >= *until) return;
  }
}

// Shows the viewer's colours of what the terminal answered until a key
// or the time; the caller's guard puts them back. False, with *error,
// where nothing could be shown.
bool ShowUntilAKey(term::Tty& tty, term::TerminalGuard& guard, term::PaletteProtocol protocol,
                   const protocol::TerminalPaletteAnswer& answer, readability::Deficiency deficiency,
                   std::optional<std::chrono::milliseconds> lasting, std::string* error, std::string& said) {
  const color::Theme seen = SimulatedTheme(TerminalTheme(answer), deficiency);
  const auto fail = [&](const char* why) {
    if (error) *error = why;
    return false;
  };
  if (ColorsOf(seen) == 0) return fail("the terminal reported none of its colours");
  if (const std::string missing = Missing(seen, protocol); !missing.empty())
    said = "the terminal did not report " + missing + ", which stayed as they were";

  std::function<void()> show;
  const term::ConsoleColorMap startMap = protocol::ColorMapOf(answer);
  const term::ConsoleColorMap seenMap = ColorMapOf(seen);
  std::string refused;
  // The guard covers each change before the terminal is told it. On the
  // console the colour map, as the editor writes it; its escape, for this
  // console alone, where the console refuses the map.
  bool onColorMap = false;
  if (protocol == term::PaletteProtocol::LinuxConsole) {
    guard.SetColorMapRestore(&startMap);
    onColorMap = term::WriteConsoleColorMap(tty.Fd(), seenMap, &refused);
    if (!onColorMap) guard.SetColorMapRestore(nullptr);
  }
  if (onColorMap) {
    show = [&] { (void)term::WriteConsoleColorMap(tty.Fd(), seenMap); };
  } else {
    if (!guard.SetPaletteRestore(PutBackSequence(answer, protocol, seen)))
      return fail("the terminal's colour replies are too long to put back safely");
    if (!tty.WriteAll(SetSequence(seen, protocol))) return fail("cannot write to the terminal");
    show = [&] { (void)tty.WriteAll(SetSequence(seen, protocol)); };
    if (!refused.empty()) said = refused + "; the colours were shown on this console only";
  }
  WaitForKey(tty, lasting ? std::optional(Clock::now() + *lasting) : std::nullopt, show);
  return true;
}

}  // namespace

bool ShowSimulatedView(term::Tty& tty, readability::Deficiency deficiency,
                       std::optional<std::chrono::milliseconds> lasting, std::string* error, std::string* notice) {
  const term::PaletteProtocol protocol = protocol::ProtocolFor(tty);
  // The guard stands before the first change: the raw mode in which the
  // answers come and the key is read.
  termios saved{};
  if (!tty.CurrentMode(saved, error)) return false;
  term::TerminalGuard guard;
  if (!guard.Arm(tty.Fd(), saved, "", "", tty.WakeFd(), error)) return false;
  if (!tty.EnterRaw(error)) {
    guard.Disarm();
    return false;
  }
  const protocol::TerminalPaletteAnswer answer = protocol::ReadStartPalette(tty);
  std::string said;
  const bool shown = ShowUntilAKey(tty, guard, protocol, answer, deficiency, lasting, error, said);
  guard.Restore();
  tty.RestoreMode();
  // Keys typed before the view showed are no answer to it: they were meant
  // for what runs next.
  if (!answer.leftoverInput.empty() && !tty.GiveBackInput(answer.leftoverInput))
    said += (said.empty() ? "" : "; ") + std::to_string(answer.leftoverInput.size()) +
            " typed bytes read among the terminal's answers could not be given back";
  if (notice) *notice = said;
  return shown;
}
