// A line of cells that a view fills and then writes to the screen.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "terminal/screen_buffer.h"

class TDrawBuffer {
 public:
  static constexpr int kMaxWidth = 4096;  // wider than any terminal in use
  TDrawBuffer() : cells_(kMaxWidth) {}

  void MoveChar(int indent, uint8_t c, uint8_t attr, int count);
  // attr 0 keeps the cells' attributes. Returns the cells written.
  int MoveStr(int indent, std::string_view s, uint8_t attr);
  // Text with ~shortcut~ marks: attrs low byte normal, high byte marked.
  int MoveCStr(int indent, std::string_view s, uint16_t attrs);
  void PutAttribute(int indent, uint8_t attr);
  void PutChar(int indent, uint8_t c);

  const term::Cell* Data() const { return cells_.data(); }
  term::Cell& operator[](int i) { return cells_[i]; }
  const term::Cell& operator[](int i) const { return cells_[i]; }

 private:
  std::vector<term::Cell> cells_;
};

// The displayed length of a text with ~shortcut~ marks.
int CStrLen(std::string_view s);
