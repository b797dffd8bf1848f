// A one-line caption tied to another view: clicking it, or typing its
// shortcut letter, focuses that view, and it lights up while the view has
// the focus.
#pragma once
#include <string>

#include "framework/view.h"

class TLabel : public TView {
 public:
  TLabel(const TRect& bounds, const std::string& text, TView* link);

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  // Colours 1..3: normal, highlight, shortcut.
  const TPalette& GetPalette() const override;

  // Drawing reads it every time, so a derived label may replace it.
  std::string text;
  TView* link;
  bool light;

 protected:
  // The letter between the tildes, upper case, or 0.
  char Shortcut() const;
  void FocusLink(TEvent& event);
};
