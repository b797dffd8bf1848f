// The browser's one window, filling the desktop: the filter line, the
// dark / light / all choice, the list, the preview pane, the counts and
// the information line. Letters typed anywhere go to the filter; the
// list keeps the focus. Whatever the list highlights, the whole terminal
// shows at once.
#pragma once
#include <functional>

#include "browser/kind_choice.h"
#include "browser/text_line.h"
#include "browser/theme_catalog.h"
#include "browser/theme_filter.h"
#include "browser/theme_list_box.h"
#include "browser/theme_on_screen.h"
#include "browser/theme_preview.h"
#include "framework/dialog.h"
#include "framework/input_line.h"
#include "framework/scroll_bar.h"
#include "framework/static_text.h"
#include "machine/vga.h"

class TBrowserWindow : public TDialog {
 public:
  TBrowserWindow(const TRect& bounds, const TThemeCatalog& catalog, vga::Vga& vga, const TStartColours& start);

  void HandleEvent(TEvent& event) override;
  // It fills its owner, whatever the owner's size.
  void CalcBounds(TRect& bounds, TPoint delta) override;
  void ChangeBounds(const TRect& bounds) override;

  const TThemeEntry* Highlighted() const { return List->Highlighted(); }
  // The information line's text for an entry: format, kind, the lowest
  // contrast of colours 1-7 on the background, and the path.
  static std::string InformationText(const TThemeEntry& entry);

  const TThemeCatalog& Catalog;
  vga::Vga& Vga;
  const TStartColours& Start;
  TThemeFilter Filter;
  TStaticText* FindLabel = nullptr;
  TInputLine* FilterLine = nullptr;
  TKindChoiceView* KindChoice = nullptr;
  TStaticText* Heading = nullptr;
  TScrollBar* ListBar = nullptr;
  TThemeListBox* List = nullptr;
  TThemePreview* Preview = nullptr;
  TTextLine* CountsLine = nullptr;
  TTextLine* InfoLine = nullptr;

 private:
  void Layout();
  void Refilter();
  void ShowHighlighted();
  bool IsFilterKey(const TEvent& event) const;

  const TThemeEntry* shown_ = nullptr;
  bool anythingShown_ = false;
};
