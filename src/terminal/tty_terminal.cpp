#include "terminal/tty_terminal.h"

#include <algorithm>
#include <cstring>

#include "terminal/visible_text.h"

namespace term {

TtyTerminal::TtyTerminal(Tty& tty, ColorMode mode, PaletteProtocol protocol, const ColorResolver& colors)
    : tty_(tty),
      linuxConsole_(protocol == PaletteProtocol::LinuxConsole),
      renderer_(mode, protocol, colors),
      screen_(80, 25) {
  for (color::Special s : color::kAllSpecials)
    specialRestoreParts_[static_cast<size_t>(s)] = EncodeDynamicColorReset(protocol, s);
}

TtyTerminal::~TtyTerminal() {
  if (takenOver_) Stop({});
}

bool TtyTerminal::TakeOver(std::string* error) {
  if (takenOver_) return true;
  termios saved{};
  if (!tty_.CurrentMode(saved, error)) return false;
  if (!guard_.Arm(tty_.Fd(), saved, "", "", tty_.WakeFd(), error)) return false;
  if (!tty_.EnterRaw(error)) {
    guard_.Disarm();
    return false;
  }
  takenOver_ = true;
  return true;
}

bool TtyTerminal::Start(const ModeStates& before, std::string* error) {
  if (!TakeOver(error)) return false;
  if (!guard_.EnterModes(EntrySequence(linuxConsole_), RestoreSequence(linuxConsole_, before), error)) {
    Stop({});
    return false;
  }
  int cols = 80, rows = 25;
  if (!tty_.GetSize(cols, rows) || cols <= 0 || rows <= 0) cols = 80, rows = 25;
  screen_.Resize(cols, rows);
  renderer_.Invalidate();
  return true;
}

void TtyTerminal::Stop(std::string_view paletteRestore) {
  if (!takenOver_) return;
  takenOver_ = false;
  // Too long for the guard's buffer: the normal end is no signal handler,
  // so it sends the whole restore itself, after the guard's part.
  const bool inGuard = guard_.SetPaletteRestore(paletteRestore);
  guard_.Restore();
  if (!inGuard) (void)tty_.WriteAll(paletteRestore);
  tty_.RestoreMode();
}

void TtyTerminal::SetPaletteRestoreParts(const std::array<std::string, 16>& byVgaColor) {
  paletteRestoreParts_ = byVgaColor;
  paletteCovered_ = 0;
  CoverWrittenColors();
}

void TtyTerminal::SetSpecialRestoreParts(const std::array<std::string, color::kSpecialCount>& bySpecial) {
  specialRestoreParts_ = bySpecial;
  renderer_.SetSpecialRestoreParts(bySpecial);
  specialsCovered_ = 0;
  CoverWrittenColors();
}

void TtyTerminal::UseConsoleColorMap(const ConsoleColorMap& start) {
  startColorMap_ = start;
  renderer_.WriteColorMapThrough([this](const ConsoleColorMap& map) {
    // The guard covers the map before the console is told it.
    const bool covered = colorMapCovered_;
    if (!covered) guard_.SetColorMapRestore(&startColorMap_);
    colorMapCovered_ = true;
    if (WriteConsoleColorMap(tty_.Fd(), map)) return true;
    if (!covered) DropColorMapRestore();
    return false;
  });
}

void TtyTerminal::DropColorMapRestore() {
  guard_.SetColorMapRestore(nullptr);
  colorMapCovered_ = false;
}

void TtyTerminal::CoverWrittenColors() {
  const uint16_t written = renderer_.PaletteWritten();
  const SpecialMask specials = renderer_.SpecialsWritten();
  if (written == paletteCovered_ && specials == specialsCovered_) return;
  std::string restore;
  for (int k = 0; k < 16; ++k)
    if (written & (1u << k)) restore += paletteRestoreParts_[static_cast<size_t>(k)];
  for (color::Special s : color::kAllSpecials)
    if (specials & SpecialBit(s)) restore += specialRestoreParts_[static_cast<size_t>(s)];
  // Too long for the guard: it keeps the part it has, and a way out by a
  // signal puts back only that; Stop still sends all of it.
  if (!guard_.SetPaletteRestore(restore)) return;
  paletteCovered_ = written;
  specialsCovered_ = specials;
}

void TtyTerminal::Flush() {
  if (closed_) return;
  const std::string bytes = renderer_.Render(screen_);
  // The guard covers a colour before the terminal is told it.
  CoverWrittenColors();
  if (!bytes.empty() && !tty_.WriteAll(bytes)) closed_ = true;
}

void TtyTerminal::PushMouse(const std::vector<MouseEvent>& events) {
  for (const MouseEvent& m : events) {
    TerminalEvent e;
    e.kind = TerminalEvent::Kind::Mouse;
    e.mouse = m;
    ready_.push_back(e);
  }
}

void TtyTerminal::TakeDecoded() {
  InputItem item;
  while (decoder_.Next(item)) {
    if (item.kind == InputItem::Kind::Key) {
      TerminalEvent e;
      e.kind = TerminalEvent::Kind::Key;
      e.key = item.key;
      e.pasted = item.pasted;
      e.eightBitAlt = item.eightBitAlt;
      ready_.push_back(e);
    } else if (item.kind == InputItem::Kind::Mouse) {
      std::vector<MouseEvent> out;
      mouse_.OnReport(item.mouse, Clock::now(), out);
      PushMouse(out);
    }
    // Late answers to the start-up queries are not input.
  }
}

TerminalEvent TtyTerminal::WaitEvent() {
  Flush();
  char buf[4096];
  // What the start-up wait left queued in the decoder comes first.
  TakeDecoded();
  while (true) {
    if (!ready_.empty()) {
      TerminalEvent e = ready_.front();
      ready_.pop_front();
      return e;
    }
    if (closed_) return TerminalEvent{};
    if (TerminalGuard::TakeRedraw()) {
      // Back from a stop: the shell had the terminal, so send everything.
      renderer_.Invalidate();
      renderer_.ForgetTerminalPalette();
      Flush();
    }
    if (TerminalGuard::TakeResize()) {
      int cols = screen_.Columns(), rows = screen_.Rows();
      if (tty_.GetSize(cols, rows) && cols > 0 && rows > 0 && (cols != screen_.Columns() || rows != screen_.Rows())) {
        screen_.Resize(cols, rows);
        renderer_.Invalidate();
        TerminalEvent e;
        e.kind = TerminalEvent::Kind::Resize;
        return e;
      }
    }
    const std::optional<Clock::time_point> pending = decoder_.Deadline();
    std::optional<Clock::time_point> deadline = pending;
    if (const auto m = mouse_.Deadline(); m && (!deadline || *m < *deadline)) deadline = m;
    // Back to read only after the pending prefix's time ran out (busy
    // drawing, say): bytes already waiting may have come in time, and
    // taking them as late would split ESC x into Esc and a letter.
    const bool behind = pending && Clock::now() >= *pending;
    const int n = tty_.Read(buf, sizeof buf, deadline);
    const auto now = Clock::now();
    if (n < 0) {
      closed_ = true;
      return TerminalEvent{};
    }
    if (n > 0)
      decoder_.Feed(std::string_view(buf, static_cast<size_t>(n)), behind ? *pending - Clock::duration(1) : now);
    else
      decoder_.Expire(now);
    TakeDecoded();
    // A held button repeats even while motion keeps the reads coming.
    std::vector<MouseEvent> repeats;
    mouse_.Expire(now, repeats);
    PushMouse(repeats);
  }
}

ColorMode ChooseColorMode(bool linuxConsole, const char* displaySetting, const char* colorTerm, std::string* error) {
  if (displaySetting && *displaySetting) {
    if (std::strcmp(displaySetting, "truecolor") == 0) return ColorMode::TrueColor;
    if (std::strcmp(displaySetting, "palette") == 0) return ColorMode::Palette;
    if (error)
      *error = std::string("KELVARO_DISPLAY must be truecolor or palette, not '") + VisibleText(displaySetting) + "'";
  }
  if (linuxConsole) return ColorMode::Palette;
  if (colorTerm && (std::strcmp(colorTerm, "truecolor") == 0 || std::strcmp(colorTerm, "24bit") == 0))
    return ColorMode::TrueColor;
  return ColorMode::Palette;
}

}  // namespace term
