/*
 * Reads the terminal's sixteen colours at start and turns them into DAC values or escapes.
 * ReadStartPalette takes the colour map on the Linux console and otherwise runs the query loop, in
 * which a StartupReplyParser fills a TerminalPaletteAnswer. That answer then serves both
 * LoadAnswerIntoVga and PaletteRestoreSequence, and each looks at reported before it uses rgb.
 * Terminal arrays go by ANSI index and the VGA by its own, so the index is converted wherever the
 * two meet.
 */
#include "protocol/terminal_palette.h"

#include <algorithm>
#include <cstdlib>

#include "protocol/theme_escapes.h"
#include "terminal/console_color_map.h"
#include "terminal/terminal_guard.h"
#include "terminal/tty.h"

namespace protocol {

color::Rgb StandardColor(int ansiIndex) {
  // Built on the first call and never changed after, so it keeps the colours a new Vga starts
  // with. ANSI 1 asks it for VGA colour 4.
  static const vga::Vga standard;
  return standard.Resolve(color::AnsiToVga(ansiIndex));
}

AnsiMask AnsiMaskFromVgaMask(uint16_t vgaMask) {
  AnsiMask mask = 0;
  // Bits move one by one: a mask of 0x0002 (VGA colour 1) becomes 0x0010 (ANSI index 4).
  for (int k = 0; k < 16; ++k)
    if (vgaMask & (1u << k)) mask = static_cast<AnsiMask>(mask | (1u << color::VgaToAnsi(k)));
  return mask;
}

namespace {

// The wait itself; parser decodes what the terminal sends.
void QueryInto(StartupReplyParser& parser, term::Tty& tty, std::chrono::milliseconds maxWait) {
  using Clock = term::Clock;
  // Taken before the mode change, so the set-up counts towards maxWait too.
  const Clock::time_point deadline = Clock::now() + maxWait;
  // The answers must not wait in a line buffer or be echoed. That raw mode
  // is a change of the terminal like any other: where the caller has no
  // guard standing yet, one stands for the wait.
  term::TerminalGuard guard;
  bool madeRaw = false;
  if (!tty.IsRaw()) {
    termios saved{};
    // Best effort: where no guard can stand (one already does), the short
    // wait goes on without, and the mode is put back below all the same.
    if (tty.CurrentMode(saved, nullptr)) (void)guard.Arm(tty.Fd(), saved, "", "", tty.WakeFd(), nullptr);
    // Without raw mode no query is sent, and the caller gets an answer with nothing reported.
    if (!tty.EnterRaw(nullptr)) return;
    madeRaw = true;
  }
  if (tty.WriteAll(StartupQuerySequence())) {
    Clock::time_point lastAnswer = Clock::now();
    char chunk[512];
    for (;;) {
      // Until DA1 arrives only the deadline ends the wait. After it, missing colours get
      // kLateAnswers from the last answer, within the same deadline: with 200 ms in all and DA1 at
      // 30 ms, the wait ends at 130; an answer at 120 would move that to 220, cut to 200.
      Clock::time_point until = deadline;
      if (parser.Answer().sentinelSeen) {
        if (parser.AllColorsReported()) break;
        until = std::min(deadline, lastAnswer + kLateAnswers);
      }
      if (Clock::now() >= until) break;
      // Tested before each read, so the chunk that crosses the limit is still kept whole.
      if (parser.Answer().leftoverInput.size() >= kMostInputAmongAnswers) break;
      const int got = tty.Read(chunk, sizeof chunk, until);
      if (got < 0) break;  // the terminal went away
      const int answersBefore = parser.AnswersTaken();
      // With no bytes read, the decoder still has to settle a unit whose time has run out; that
      // unit may itself be an answer.
      if (got > 0)
        parser.Feed(std::string_view(chunk, static_cast<size_t>(got)), Clock::now());
      else
        parser.Expire(Clock::now());
      // Status answers are not in this count, so they alone do not prolong the wait.
      if (parser.AnswersTaken() != answersBefore) lastAnswer = Clock::now();
    }
  }
  // Only a mode set here is undone; a terminal that was raw on entry stays raw.
  if (madeRaw) {
    guard.Restore();
    tty.RestoreMode();
  }
}

}  // namespace

TerminalPaletteAnswer QueryTerminalPalette(term::Tty& tty, std::chrono::milliseconds maxWait) {
  StartupReplyParser parser;
  QueryInto(parser, tty, maxWait);
  // Nobody reads on from the parser's own decoder, so pending bytes must be settled now or they
  // would be missing from the answer and from leftoverInput.
  parser.Finish();
  return parser.Take();
}

TerminalPaletteAnswer QueryTerminalPalette(term::Tty& tty, term::InputDecoder& decoder,
                                           std::chrono::milliseconds maxWait) {
  StartupReplyParser parser(decoder);
  QueryInto(parser, tty, maxWait);
  // Not Finish: that would cut a half-arrived key in two, with its remaining bytes still to come
  // to the shared decoder.
  parser.Expire(term::Clock::now());
  return parser.Take();
}

TerminalPaletteAnswer LinuxConsolePalette(term::Tty& tty, std::string* error) {
  TerminalPaletteAnswer answer;
  term::ConsoleColorMap map;
  if (!term::ReadConsoleColorMap(tty.Fd(), map, error)) return answer;
  for (int n = 0; n < 16; ++n) {
    answer.reported[n] = true;
    // Three bytes a colour: index 4 is read from bytes 12, 13 and 14.
    answer.rgb[n] = color::FromChannels(map[3 * n], map[3 * n + 1], map[3 * n + 2], 8);
  }
  answer.sentinelSeen = true;
  return answer;
}

bool InsideGnuScreen(const char* screenSession, const char* tmuxSession) {
  // An empty variable counts as unset, the same as a null one.
  return screenSession && *screenSession && !(tmuxSession && *tmuxSession);
}

term::PaletteProtocol ProtocolFor(const term::Tty& tty) {
  // Asked before the environment, so a stray STY does not matter on the console.
  if (tty.IsLinuxConsole()) return term::PaletteProtocol::LinuxConsole;
  if (InsideGnuScreen(std::getenv("STY"), std::getenv("TMUX"))) return term::PaletteProtocol::Osc4ThroughScreen;
  return term::PaletteProtocol::Osc4;
}

TerminalPaletteAnswer ReadStartPalette(term::Tty& tty, std::chrono::milliseconds maxWait) {
  if (tty.IsLinuxConsole()) return LinuxConsolePalette(tty);
  return QueryTerminalPalette(tty, maxWait);
}

TerminalPaletteAnswer ReadStartPalette(term::Tty& tty, term::InputDecoder& decoder, std::chrono::milliseconds maxWait) {
  if (tty.IsLinuxConsole()) return LinuxConsolePalette(tty);
  return QueryTerminalPalette(tty, decoder, maxWait);
}

void LoadAnswerIntoVga(const TerminalPaletteAnswer& answer, vga::Vga& vga) {
  for (int k = 0; k < 16; ++k) {
    int ansi = color::VgaToAnsi(k);
    if (!answer.reported[ansi]) continue;
    const TRgb six = color::ToSix(answer.rgb[ansi]);
    // Palette registers are only read here. Where two of them select the same DAC register, the
    // higher k is written last and both show its colour.
    vga.SetDacRegister(vga.ReadPaletteRegister(static_cast<uint8_t>(k)), six.red, six.green, six.blue);
  }
}

std::string PaletteRestoreSequence(const TerminalPaletteAnswer& answer, term::PaletteProtocol protocol,
                                   AnsiMask changed) {
  std::string out;
  for (int n = 0; n < 16; ++n) {
    if (!(changed & (1u << n))) continue;
    // The console comes first because it has no reset case here: a colour that was not read falls
    // back to the standard one.
    if (protocol == term::PaletteProtocol::LinuxConsole) {
      out += term::EncodePaletteSet(protocol, n, answer.reported[n] ? answer.rgb[n] : StandardColor(n));
    } else if (!answer.reported[n]) {
      out += term::EncodePaletteReset(protocol, n);
    } else if (!answer.reply[n].empty()) {
      out += term::EncodePaletteSetText(protocol, n, answer.reply[n]);
    } else {
      // Reported but without reply text, as LinuxConsolePalette leaves its colours: encoded from
      // rgb.
      out += term::EncodePaletteSet(protocol, n, answer.rgb[n]);
    }
  }
  return out;
}

std::string PaletteApplySequence(const vga::Vga& vga, term::PaletteProtocol protocol) {
  // The same escapes as --apply of a theme: one path into the terminal.
  color::Theme theme;
  // Slot n takes the colour VGA shows for the converted index, so slot 1 gets VGA colour 4.
  for (int n = 0; n < 16; ++n) theme.colors[static_cast<size_t>(n)] = vga.Resolve(color::AnsiToVga(n));
  return ThemeApplySequence(theme, protocol);
}

}  // namespace protocol
