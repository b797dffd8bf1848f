// A framed group with a title and window flags.
#pragma once
#include <string>

#include "framework/group.h"

class TFrame;

class TWindow : public TGroup {
 public:
  TWindow(const TRect& bounds, const std::string& title, int number);
  void HandleEvent(TEvent& event) override;
  void SetState(uint16_t aState, bool enable) override;
  const TPalette& GetPalette() const override;
  void SizeLimits(TPoint& min, TPoint& max) override;
  virtual void Close();

  uint8_t flags = wfMove | wfGrow | wfClose | wfZoom;
  std::string title;
  int number;
  int palette = 0;  // window scheme: 0 blue, 1 cyan, 2 gray
  TFrame* frame = nullptr;
};
