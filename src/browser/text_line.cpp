/*
 * Shows one string on a blanked row, so a shorter text leaves nothing of a longer one behind.
 */
#include "browser/text_line.h"

#include <algorithm>

TTextLine::TTextLine(const TRect& bounds) : TView(bounds) {}

const TPalette& TTextLine::GetPalette() const {
  static const TPalette palette = {6};  // the dialog's static text
  return palette;
}

void TTextLine::Draw() {
  TDrawBuffer line;
  line.MoveChar(0, ' ', MapColor(1), size.x);
  // A negative width would become a huge size_t and cut nothing.
  line.MoveStr(0, std::string_view(text).substr(0, static_cast<size_t>(std::max(size.x, 0))), MapColor(1));
  WriteLine(0, 0, size.x, size.y, line);
}

void TTextLine::SetText(const std::string& aText) {
  if (aText == text) return;
  text = aText;
  DrawView();
}
