/*
 * Fills one row of character and attribute cells, clipping each write to columns 0 to kMaxWidth -
 * 1.
 */
#include "framework/draw_buffer.h"

#include <algorithm>

// A zero c or attr leaves that half of the cell as it was, so text can be recoloured or replaced
// alone.
void TDrawBuffer::MoveChar(int indent, uint8_t c, uint8_t attr, int count) {
  for (int i = std::max(indent, 0); i < indent + count && i < kMaxWidth; ++i) {
    if (c) cells_[i].ch = c;
    if (attr) cells_[i].attr = attr;
  }
}

int TDrawBuffer::MoveStr(int indent, std::string_view s, uint8_t attr) {
  int written = 0;
  for (std::size_t k = 0; k < s.size(); ++k) {
    const int i = indent + static_cast<int>(k);
    if (i >= kMaxWidth) break;
    if (i < 0) continue;
    cells_[i].ch = static_cast<uint8_t>(s[k]);
    if (attr) cells_[i].attr = attr;
    ++written;
  }
  return written;
}

// Tildes switch the attribute and take no column: ~O~K writes O with the high byte, K with the low
// byte, and returns 2. Columns left of 0 count in the result though nothing is written there.
int TDrawBuffer::MoveCStr(int indent, std::string_view s, uint16_t attrs) {
  bool marked = false;
  int i = indent;
  for (char c : s) {
    if (c == '~') {
      marked = !marked;
      continue;
    }
    if (i >= kMaxWidth) break;
    if (i >= 0) {
      cells_[i].ch = static_cast<uint8_t>(c);
      cells_[i].attr = static_cast<uint8_t>(marked ? attrs >> 8 : attrs & 0xFF);
    }
    ++i;
  }
  return i - indent;
}

void TDrawBuffer::PutAttribute(int indent, uint8_t attr) {
  if (indent >= 0 && indent < kMaxWidth) cells_[indent].attr = attr;
}

void TDrawBuffer::PutChar(int indent, uint8_t c) {
  if (indent >= 0 && indent < kMaxWidth) cells_[indent].ch = c;
}

int CStrLen(std::string_view s) {
  return static_cast<int>(std::count_if(s.begin(), s.end(), [](char c) { return c != '~'; }));
}
