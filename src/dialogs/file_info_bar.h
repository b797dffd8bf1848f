// The two-line pane at the bottom of the file dialog: the path pattern the
// list shows, and the name, size (or "Directory"), date and time of the
// entry the list focused last. It never takes the focus.
#pragma once
#include <string>

#include "dialogs/file_entry.h"
#include "framework/view.h"

class TFileInfoBar : public TView {
 public:
  explicit TFileInfoBar(const TRect& bounds);

  void Draw() override;
  // Takes a copy of the entry every cmEntryFocused announces, and redraws.
  void HandleEvent(TEvent& event) override;
  // One colour: the dialog's information pane entry.
  const TPalette& GetPalette() const override;

  TFileEntry ShownEntry;
};

// The pane's second line for an entry, before it is cut to the pane's width:
// " NAME.EXT     48        Jan  5, 1994   3:07pm".
std::string FormatEntryLine(const TFileEntry& entry);
