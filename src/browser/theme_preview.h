// The preview pane: the highlighted theme's sixteen colours as numbered
// swatches and a few lines of what people look at in a terminal (a prompt
// with a path and a branch, a coloured ls, a git diff hunk, bright and dim
// text), all drawn in the text colours themselves, so they show the theme
// the whole screen shows. A file that could not be read shows why instead.
#pragma once
#include <string>
#include <vector>

#include "browser/theme_entry.h"
#include "framework/view.h"

class TThemePreview : public TView {
 public:
  explicit TThemePreview(const TRect& bounds);

  void Draw() override;
  // null: nothing is highlighted (no theme matches).
  void SetEntry(const TThemeEntry* anEntry);

  const TThemeEntry* entry = nullptr;

  // One run of text in one VGA text colour on colour 0.
  struct TSpan {
    const char* text;
    uint8_t color;
  };
  using TSampleLine = std::vector<TSpan>;
  // The sample lines, as drawn below the swatches.
  static const std::vector<TSampleLine>& SampleLines();
};
