#include "browser/browser_window.h"

#include <algorithm>
#include <cstdio>

#include "browser/browser_commands.h"
#include "browser/theme_kind.h"
#include "terminal/cp437.h"
#include "terminal/visible_text.h"

namespace {

constexpr int kMaxFilter = 64;
constexpr char kSeparator[] = " \xB3 ";  // a light vertical line

TRect Rect(int ax, int ay, int bx, int by) { return TRect(ax, ay, std::max(ax, bx), std::max(ay, by)); }

std::string Plural(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

}  // namespace

TBrowserWindow::TBrowserWindow(const TRect& bounds, const TThemeCatalog& catalog, vga::Vga& vga,
                               const TStartColours& start)
    : TDialog(bounds, "Themes"), Catalog(catalog), Vga(vga), Start(start), Filter(catalog.entries) {
  flags = 0;  // it neither moves nor closes: Enter and Esc end the program
  dialogPalette = dpGrayDialog;
  FindLabel = new TStaticText(TRect(0, 0, 1, 1), "Find");
  Insert(FindLabel);
  FilterLine = new TInputLine(TRect(0, 0, 1, 1), kMaxFilter);
  // Typed letters reach it wherever the focus is; a click must not take
  // the focus from the list.
  FilterLine->options &= static_cast<uint16_t>(~ofSelectable);
  Insert(FilterLine);
  KindChoice = new TKindChoiceView(TRect(0, 0, 1, 1));
  Insert(KindChoice);
  Heading = new TStaticText(TRect(0, 0, 1, 1), "");
  Insert(Heading);
  ListBar = new TScrollBar(TRect(0, 0, 1, 2));
  Insert(ListBar);
  List = new TThemeListBox(TRect(0, 0, 1, 1), ListBar, catalog.entries);
  Insert(List);
  Preview = new TThemePreview(TRect(0, 0, 1, 1));
  Insert(Preview);
  CountsLine = new TTextLine(TRect(0, 0, 1, 1));
  Insert(CountsLine);
  InfoLine = new TTextLine(TRect(0, 0, 1, 1));
  Insert(InfoLine);
  Layout();
  List->Select();
  Refilter();
}

void TBrowserWindow::CalcBounds(TRect& bounds, TPoint) { bounds = owner ? owner->GetExtent() : GetBounds(); }

void TBrowserWindow::ChangeBounds(const TRect& bounds) {
  TDialog::ChangeBounds(bounds);
  Layout();
  DrawView();
}

void TBrowserWindow::Layout() {
  // Inside the frame: the list on the left half, the preview on the right,
  // the counts and the information line along the bottom.
  const int right = size.x - 1, bottom = size.y - 1;
  const int inner = std::max(size.x - 2, 0);
  const int split = 1 + inner / 2;  // the list's scroll bar stands here
  const int choiceX = std::max(6, split + 1 - TKindChoiceView::kWidth);
  FindLabel->Locate(Rect(1, 1, 6, 2));
  FilterLine->Locate(Rect(6, 1, choiceX, 2));
  KindChoice->Locate(Rect(choiceX, 1, split + 1, 2));
  Heading->Locate(Rect(2, 2, split, 3));
  Heading->text = TThemeListBox::Heading(std::max(split - 2, 0));  // as wide as an item's text
  List->Locate(Rect(1, 3, split, bottom - 2));
  ListBar->Locate(Rect(split, 3, split + 1, bottom - 2));
  ListBar->SetStep(std::max(List->size.y - 1, 1), 1);
  Preview->Locate(Rect(split + 2, 1, right, bottom - 2));
  CountsLine->Locate(Rect(1, bottom - 2, right, bottom - 1));
  InfoLine->Locate(Rect(1, bottom - 1, right, bottom));
  // The highlighted entry stays in view at the new height.
  if (List->range > 0) List->FocusItem(List->focused);
}

bool TBrowserWindow::IsFilterKey(const TEvent& event) const {
  if (event.what != evKeyDown) return false;
  const uint16_t code = event.keyDown.keyCode;
  if (code == kbBack || code == kbDel || code == kbLeft || code == kbRight) return true;
  // A character (Ctrl and Alt keys carry none, or a control one).
  const uint8_t ch = event.keyDown.CharCode();
  return ch >= 0x20 && code != kbCtrlBack;
}

void TBrowserWindow::HandleEvent(TEvent& event) {
  if (IsFilterKey(event)) {
    const std::string before = FilterLine->data;
    FilterLine->HandleEvent(event);
    if (FilterLine->data != before) Refilter();
    return;
  }
  TDialog::HandleEvent(event);
  // The wheel anywhere in the window moves through the list.
  if (event.what == evMouseWheel) List->HandleEvent(event);
  if (event.what == evBroadcast) {
    switch (event.message.command) {
      case cmThemeFocused: ShowHighlighted(); break;
      case cmKindChosen: Refilter(); break;
      case cmListItemSelected: PutCommand(cmKeepTheme); break;
      default: break;
    }
  } else if (event.what == evCommand && event.message.command == cmNextKind) {
    KindChoice->SetValue(NextKindChoice(KindChoice->value));
    Refilter();
    ClearEvent(event);
  }
}

void TBrowserWindow::Refilter() {
  const std::vector<int>& shown = Filter.Apply(FilterLine->data, KindChoice->value);
  List->SetShown(shown);
  const int entries = static_cast<int>(Catalog.entries.size());
  std::string counts = std::to_string(shown.size()) + " of " + std::to_string(entries) + " shown";
  if (const int unreadable = entries - Catalog.Themes(); unreadable > 0)
    counts += ", " + std::to_string(unreadable) + " cannot be read";
  if (Catalog.notThemes > 0) counts += ", " + NotThemesText(Catalog.notThemes);
  if (Catalog.duplicates > 0) counts += ", " + Plural(Catalog.duplicates, "copy", "copies") + " left out";
  CountsLine->SetText(counts);
  ShowHighlighted();
}

std::string TBrowserWindow::InformationText(const TThemeEntry& entry) {
  // The path last: a long one is cut, not what stands before it.
  std::string text = entry.format + kSeparator;
  if (entry.IsTheme() && entry.kind != TThemeKind::Unknown) text += std::string(KindName(entry.kind)) + kSeparator;
  if (entry.IsTheme() && entry.lowestContrast) {
    char ratio[48];
    std::snprintf(ratio, sizeof ratio, "lowest contrast %.2f:1", *entry.lowestContrast);
    text += ratio + std::string(kSeparator);
  }
  return text + term::Utf8ToCp437(term::VisibleText(entry.path));
}

void TBrowserWindow::ShowHighlighted() {
  const TThemeEntry* entry = List->Highlighted();
  if (anythingShown_ && entry == shown_) return;
  anythingShown_ = true;
  shown_ = entry;
  Preview->SetEntry(entry);
  InfoLine->SetText(entry ? InformationText(*entry) : std::string());
  // A file that cannot be read, or no match, shows the colours of the start.
  const color::Theme* theme = entry && entry->IsTheme() ? &entry->theme : nullptr;
  ShowThemeColours(Vga, Start, theme);
}
