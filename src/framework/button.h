// A push button with a shadow: a click, Space, its shortcut letter or Enter
// (while it is the default) presses it, which puts its command into the
// event queue.
#pragma once
#include <string>

#include "framework/view.h"

class TButton : public TView {
 public:
  TButton(const TRect& bounds, const std::string& title, uint16_t command, uint8_t flags);

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  void SetState(uint16_t aState, bool enable) override;
  // Colours 1..6: normal, default, selected, disabled, shortcut, shadow.
  const TPalette& GetPalette() const override;

  // Draws the button raised, or pushed in while the mouse holds it.
  void DrawState(bool down);
  // A normal button takes (or gives back) the default role of its dialog.
  void MakeDefault(bool enable);
  // Records the history, then queues (or broadcasts) the command.
  virtual void Press();

  std::string title;
  uint16_t command;
  uint8_t flags;
  bool amDefault;

 private:
  // The letter between the tildes, upper case, or 0.
  char Shortcut() const;
  bool MatchesShortcut(const TEvent& event) const;
  TRect FaceArea() const;  // the part a click must hit: all but the shadow
};
