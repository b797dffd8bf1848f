// The real terminal driver: raw mode and the terminal's modes, input bytes
// decoded into keys and mouse events, and the screen sent as a diff.
#pragma once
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

  // Raw mode, the entry modes, the way-out guard and the screen size.
  bool Start(std::string* error);
  // Puts the terminal back; paletteRestore is sent with the modes.
  void Stop(std::string_view paletteRestore);
  // Bytes read before the driver started (among palette answers) are input.
  void FeedInput(std::string_view bytes);
  // What the guard sends on a way out that is not Stop.
  void SetPaletteRestore(std::string_view bytes) { guard_.SetPaletteRestore(bytes); }

  ScreenRenderer& Renderer() { return renderer_; }
  ScreenBuffer& Screen() override { return screen_; }
  void SetCursor(int x, int y, bool visible) override { renderer_.SetCursor(x, y, visible); }
  void Flush() override;
  TerminalEvent WaitEvent() override;

 private:
  void TakeDecoded();
  void PushMouse(const std::vector<MouseEvent>& events);

  Tty& tty_;
  bool linuxConsole_;
  ScreenRenderer renderer_;
  ScreenBuffer screen_;
  InputDecoder decoder_;
  MouseTracker mouse_;
  TerminalGuard guard_;
  std::deque<TerminalEvent> ready_;
  bool started_ = false;
  bool closed_ = false;
};

// The colour mode for this terminal: KELVARO_DISPLAY=truecolor|palette
// forces one; otherwise truecolor where the terminal announces 24-bit
// colour (COLORTERM truecolor or 24bit) and it is no Linux console.
ColorMode ChooseColorMode(bool linuxConsole, const char* displaySetting, const char* colorTerm,
                          std::string* error);

}  // namespace term
