// A label whose text changes while the program runs.
#pragma once
#include <string>

#include "framework/label.h"

class TValueLabel : public TLabel {
 public:
  using TLabel::TLabel;
  void SetText(const std::string& newText);
};
