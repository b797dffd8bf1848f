// The choice between all themes, the dark ones and the light ones: three
// words, the chosen one lit. A click on a word chooses it and tells the
// owner (cmKindChosen); F2 steps through them from the status line.
#pragma once
#include "browser/theme_filter.h"
#include "framework/view.h"

class TKindChoiceView : public TView {
 public:
  explicit TKindChoiceView(const TRect& bounds);

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  // Colours 1..2: a word, the chosen word.
  const TPalette& GetPalette() const override;

  void SetValue(TKindChoice aValue);

  TKindChoice value = TKindChoice::All;
  static constexpr int kWidth = 17;  // " All  Dark  Light"
};
