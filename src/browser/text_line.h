// One line of CP437 text in the static-text colour, cut at the view's
// width: the counts and the information line.
#pragma once
#include <string>

#include "framework/view.h"

class TTextLine : public TView {
 public:
  explicit TTextLine(const TRect& bounds);

  void Draw() override;
  const TPalette& GetPalette() const override;
  // Redraws when the text changed.
  void SetText(const std::string& aText);

  std::string text;
};
