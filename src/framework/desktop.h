// The desktop: the area between menu bar and status line, with its
// background pattern, holding the windows and dialogs.
#pragma once
#include "framework/group.h"

class TBackground : public TView {
 public:
  TBackground(const TRect& bounds, uint8_t pattern);
  void Draw() override;
  const TPalette& GetPalette() const override;
  uint8_t pattern;
};

class TDeskTop : public TGroup {
 public:
  explicit TDeskTop(const TRect& bounds);
  void HandleEvent(TEvent& event) override;
  // Centred windows stay centred when the screen changes size.
  void ChangeBounds(const TRect& bounds) override;
  static constexpr uint8_t kDefaultPattern = 0xB0;  // light shade
  TBackground* background = nullptr;
};
