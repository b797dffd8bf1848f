/*
 * Wraps a text to the width of the view and draws it row by row. Only the position p and the
 * centring flag carry over from one row to the next. Rows left after the end of the text are still
 * written, as blanks.
 */
#include "framework/static_text.h"

#include <algorithm>

namespace {

bool IsBreak(char c) { return c == TStaticText::kLineBreak || c == '\n'; }

}  // namespace

TStaticText::TStaticText(const TRect& bounds, const std::string& aText) : TView(bounds), text(aText) {}

const TPalette& TStaticText::GetPalette() const {
  static const TPalette palette = {6};
  return palette;
}

std::string TStaticText::GetText() const { return text; }

void TStaticText::Draw() {
  const uint8_t attr = MapColor(1);
  const std::string s = GetText();
  const std::size_t width = static_cast<std::size_t>(std::max(size.x, 0));
  std::size_t p = 0;
  bool centred = false;
  TDrawBuffer line;
  for (int y = 0; y < size.y; ++y) {
    line.MoveChar(0, ' ', attr, size.x);
    if (p < s.size() && width > 0) {
      if (s[p] == kCentre) {
        centred = true;
        ++p;
      }
      // The paragraph runs to the next line break.
      std::size_t end = p;
      while (end < s.size() && !IsBreak(s[end])) ++end;
      std::size_t lineEnd, next;
      if (end - p <= width) {
        lineEnd = end;
        next = end;
      } else {
        // Break after the last word that fits; a word longer than the line is cut.
        std::size_t cut = p + width;
        while (cut > p && s[cut] != ' ') --cut;
        if (cut > p) {
          lineEnd = cut;
          next = cut + 1;
        } else {
          lineEnd = p + width;
          next = lineEnd;
        }
      }
      std::size_t shownEnd = lineEnd;
      // Trailing blanks would pull the text to the left of the centre. Five characters in width 10
      // get an indent of 2.
      if (centred)
        while (shownEnd > p && s[shownEnd - 1] == ' ') --shownEnd;
      const std::size_t len = shownEnd - p;
      const int indent = centred ? static_cast<int>((width - len) / 2) : 0;
      line.MoveStr(indent, std::string_view(s).substr(p, len), attr);
      p = next;
      if (p < s.size() && IsBreak(s[p])) {
        // A CR LF pair is one break.
        if (s[p] == kLineBreak && p + 1 < s.size() && s[p + 1] == '\n') ++p;
        ++p;
        // Centring survives a wrap, but ends with the paragraph.
        centred = false;
      }
    }
    WriteLine(0, y, size.x, 1, line);
  }
}
