// The program: menu bar, desktop and status line, the event loop, and the
// terminal it draws on and reads from.
#pragma once
#include <deque>
#include <functional>

#include "framework/group.h"
#include "framework/history_store.h"
#include "terminal/terminal.h"

class TStatusLine;
class TMenuBar;
class TDeskTop;
class TWindow;

// How a program makes its three parts; the creators run inside the
// program's constructor, with the program's full extent.
struct TProgInit {
  TStatusLine* (*createStatusLine)(TRect);
  TMenuBar* (*createMenuBar)(TRect);
  TDeskTop* (*createDeskTop)(TRect);
};

class TProgram : public TGroup {
 public:
  TProgram(term::Terminal& aTerminal, const TProgInit& init);
  ~TProgram() override;

  void GetEvent(TEvent& event) override;
  void PutEvent(const TEvent& event) override;
  void HandleEvent(TEvent& event) override;
  const TPalette& GetPalette() const override;
  virtual void Run();
  bool HasPendingEvents() const { return !pending_.empty(); }
  // Follows a new terminal size: the parts and centred dialogs are re-laid.
  void Resize(int columns, int rows);

  static TStatusLine* InitStatusLine(TRect r);
  static TMenuBar* InitMenuBar(TRect r);
  static TDeskTop* InitDeskTop(TRect r);

  term::Terminal& terminal;
  TStatusLine* statusLine = nullptr;
  TMenuBar* menuBar = nullptr;
  TDeskTop* deskTop = nullptr;
  TView* TheTopView = nullptr;  // the modal view running now
  bool InputClosed = false;     // the terminal went away: every loop must end
  THistoryStore history;        // every history list of the run

 private:
  void UpdateCursor();
  std::deque<TEvent> pending_;
};

class TApplication : public TProgram {
 public:
  TApplication(term::Terminal& aTerminal, const TProgInit& init) : TProgram(aTerminal, init) {}
};
