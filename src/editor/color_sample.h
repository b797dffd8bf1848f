// A solid bar in the current colour.
#pragma once

#include "framework/view.h"

class TColorSample : public TView {
 public:
  explicit TColorSample(const TRect& bounds);
  void Draw() override;
};
