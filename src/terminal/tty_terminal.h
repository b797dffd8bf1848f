// The real terminal driver: raw mode and the terminal's modes, input bytes
// decoded into keys and mouse events, and the screen sent as a diff.
#pragma once
#include <array>
#include <deque>
#include <memory>
#include <string>

#include "terminal/color_resolver.h"
#include "terminal/screen_renderer.h"
#include "terminal/terminal.h"
#include "terminal/terminal_guard.h"
#include "terminal/tty.h"

namespace term {

class TtyTerminal : public Terminal {
 public:
  TtyTerminal(Tty& tty, ColorMode mode, PaletteProtocol protocol, const ColorResolver& colors);
  ~TtyTerminal() override;

  // The way-out guard on the terminal's settings as they are, then raw
  // mode: from here on every way out puts the settings back. Done before
  // anything is asked of the terminal.
  [[nodiscard]] bool TakeOver(std::string* error);
  // The entry modes (taken over first where that was not done), the
  // screen size. before: how the terminal had the modes, to put them back.
  [[nodiscard]] bool Start(const ModeStates& before, std::string* error);
  [[nodiscard]] bool Start(std::string* error) { return Start(ModeStates{}, error); }
  // Puts the terminal back; paletteRestore is sent with the modes.
  void Stop(std::string_view paletteRestore);
  // The decoder the terminal is read through. The start-up wait reads its
  // answers with it and leaves the keys and mouse reports that came among
  // them queued there, as input before anything read later; a key the
  // wait's end cut in two is still one key.
  InputDecoder& Decoder() { return decoder_; }
  // What puts each VGA colour's palette entry back, by VGA colour. On a
  // way out that is not Stop the guard sends those of the colours the
  // renderer has set so far, and nothing for the others.
  void SetPaletteRestoreParts(const std::array<std::string, 16>& byVgaColor);
  // The same for the terminal's dynamic colours, by color::Special, in
  // either display mode: the renderer sends one when the resolver gives it
  // up again, and a way out that is not Stop sends those the renderer set.
  // Until told, OSC 110, 111, 112, 117 and 119.
  void SetSpecialRestoreParts(const std::array<std::string, color::kSpecialCount>& bySpecial);
  // Palette mode on the Linux console: colours go to the console's colour
  // map where the console permits it (the escape where not), and once the
  // map was written a way out that is not Stop writes start back.
  void UseConsoleColorMap(const ConsoleColorMap& start);
  // The colour map is no longer to be put back: the normal end wrote the
  // one it keeps.
  void DropColorMapRestore();

  ScreenRenderer& Renderer() { return renderer_; }
  ScreenBuffer& Screen() override { return screen_; }
  void SetCursor(int x, int y, bool visible) override { renderer_.SetCursor(x, y, visible); }
  void Flush() override;
  TerminalEvent WaitEvent() override;

 private:
  void TakeDecoded();
  void CoverWrittenColors();
  void PushMouse(const std::vector<MouseEvent>& events);

  Tty& tty_;
  bool linuxConsole_;
  ScreenRenderer renderer_;
  ScreenBuffer screen_;
  InputDecoder decoder_;
  MouseTracker mouse_;
  TerminalGuard guard_;
  std::deque<TerminalEvent> ready_;
  std::array<std::string, 16> paletteRestoreParts_;
  uint16_t paletteCovered_ = 0;
  std::array<std::string, color::kSpecialCount> specialRestoreParts_;
  SpecialMask specialsCovered_ = 0;
  ConsoleColorMap startColorMap_{};
  bool colorMapCovered_ = false;
  bool takenOver_ = false;
  bool closed_ = false;
};

// The colour mode for this terminal: KELVARO_DISPLAY=truecolor|palette
// forces one; otherwise truecolor where the terminal announces 24-bit
// colour (COLORTERM truecolor or 24bit) and it is no Linux console.
ColorMode ChooseColorMode(bool linuxConsole, const char* displaySetting, const char* colorTerm, std::string* error);

}  // namespace term
