/*
 * One table of words and columns serves both drawing and clicks, so what is lit and what is hit
 * agree. A click sets the value, then broadcasts, because the owner reads the value when it
 * filters again.
 */
#include "browser/kind_choice.h"

#include <array>
#include <string>

#include "browser/browser_commands.h"
#include "framework/group.h"

namespace {

struct TWord {
  const char* text;
  int x;
  TKindChoice kind;
};
// Each x is the sum of the widths before it: 5 for " All ", then 5 + 6 = 11 for " Light ".
constexpr std::array<TWord, 3> kWords = {
    {{" All ", 0, TKindChoice::All}, {" Dark ", 5, TKindChoice::Dark}, {" Light ", 11, TKindChoice::Light}}};

}  // namespace

TKindChoiceView::TKindChoiceView(const TRect& bounds) : TView(bounds) {}

const TPalette& TKindChoiceView::GetPalette() const {
  static const TPalette palette = {16, 17};  // the dialog's cluster, normal and selected
  return palette;
}

void TKindChoiceView::Draw() {
  TDrawBuffer line;
  line.MoveChar(0, ' ', MapColor(1), size.x);
  for (const TWord& word : kWords) line.MoveStr(word.x, word.text, MapColor(word.kind == value ? 2 : 1));
  WriteLine(0, 0, size.x, size.y, line);
}

// Sends no broadcast: a caller other than the mouse code filters again itself.
void TKindChoiceView::SetValue(TKindChoice aValue) {
  value = aValue;
  DrawView();
}

void TKindChoiceView::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (event.what != evMouseDown) return;
  const int x = MakeLocal(event.mouse.where).x;
  for (const TWord& word : kWords) {
    const int width = static_cast<int>(std::char_traits<char>::length(word.text));
    if (x < word.x || x >= word.x + width) continue;
    SetValue(word.kind);
    Message(owner, evBroadcast, cmKindChosen, this);
    break;
  }
  // A click beside the words chooses nothing but is still used up.
  ClearEvent(event);
}
