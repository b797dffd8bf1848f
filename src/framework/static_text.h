// Text wrapped into a rectangle. Character 03h at the start of a line
// centres that line (and its wrapped continuation); 0Dh ends a line.
#pragma once
#include <string>

#include "framework/view.h"

class TStaticText : public TView {
 public:
  TStaticText(const TRect& bounds, const std::string& text);

  void Draw() override;
  // Colour 1: the text.
  const TPalette& GetPalette() const override;
  // What is drawn; a derived view may compute it.
  virtual std::string GetText() const;

  std::string text;

  static constexpr char kCentre = '\x03';
  static constexpr char kLineBreak = '\x0D';
};
