// A window that runs modally: Esc cancels, Enter presses the default
// button, and OK, Cancel, Yes and No end the modal run.
#pragma once
#include "framework/window.h"

class TDialog : public TWindow {
 public:
  TDialog(const TRect& bounds, const std::string& title);
  void HandleEvent(TEvent& event) override;
  bool Valid(uint16_t command) override;
  const TPalette& GetPalette() const override;

  int dialogPalette = dpGrayDialog;  // dpBlueDialog, dpCyanDialog or dpGrayDialog
};
