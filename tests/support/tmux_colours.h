// The cells of `tmux capture-pane -e` with their colours, as the end-to-end
// tests in tmux read them.
#pragma once
#include <cstdlib>
#include <string>
#include <vector>

namespace testing_support::tmux_colours {

// One cell of `capture-pane -e`: its glyph and colours, "r,g,b" for 24-bit
// colours, "#n" for indexed ones, empty for the terminal's default.
struct Cell {
  std::string glyph, fg, bg;
};
using ColourScreen = std::vector<std::vector<Cell>>;

// One pass over the capture: fg and bg act as the pen, carried from cell to cell and across
// newlines until an m sequence changes them. A newline opens a new row, so a capture that ends in
// one leaves an empty last row.
inline ColourScreen ParseColours(const std::string& capture) {
  ColourScreen screen(1);
  std::string fg, bg;
  for (size_t i = 0; i < capture.size();) {
    const char c = capture[i];
    if (c == '\x1b' && i + 1 < capture.size() && capture[i + 1] == '[') {
      size_t end = i + 2;
      while (end < capture.size() && !(capture[end] >= 0x40 && capture[end] <= 0x7e)) ++end;
      // A sequence cut off by the end of the capture is dropped, and the cells read before it are
      // kept.
      if (end >= capture.size()) break;
      if (capture[end] == 'm') {
        std::vector<int> p;
        std::string number;
        // The loop includes the final m so that the last number is pushed too. An empty number
        // counts as 0, so a bare ESC [ m yields one 0 and resets both colours.
        for (size_t k = i + 2; k <= end; ++k) {
          if (capture[k] == ';' || capture[k] == ':' || k == end) {
            p.push_back(number.empty() ? 0 : std::atoi(number.c_str()));
            number.clear();
          } else {
            number += capture[k];
          }
        }
        for (size_t k = 0; k < p.size(); ++k) {
          const int v = p[k];
          if (v == 0) {
            fg.clear(), bg.clear();
          } else if (v >= 30 && v <= 37) {
            fg = "#" + std::to_string(v - 30);
          } else if (v >= 90 && v <= 97) {
            // The bright colours follow the eight dark ones: 92 gives "#10".
            fg = "#" + std::to_string(v - 90 + 8);
          } else if (v >= 40 && v <= 47) {
            bg = "#" + std::to_string(v - 40);
          } else if (v >= 100 && v <= 107) {
            bg = "#" + std::to_string(v - 100 + 8);
          } else if (v == 39) {
            fg.clear();
          } else if (v == 49) {
            bg.clear();
          } else if ((v == 38 || v == 48) && k + 1 < p.size()) {
            std::string& target = v == 38 ? fg : bg;
            if (p[k + 1] == 5 && k + 2 < p.size()) {
              target = "#" + std::to_string(p[k + 2]);
              k += 2;
            } else if (p[k + 1] == 2 && k + 4 < p.size()) {
              target = std::to_string(p[k + 2]) + "," + std::to_string(p[k + 3]) + "," + std::to_string(p[k + 4]);
              k += 4;
            }
          }
        }
      }
      i = end + 1;
      continue;
    }
    if (c == '\n') {
      screen.emplace_back();
      ++i;
      continue;
    }
    // A cell takes a lead byte and its continuation bytes (10xxxxxx), so x counts code points: C3
    // A9 is one cell.
    size_t length = 1;
    while (i + length < capture.size() && (static_cast<unsigned char>(capture[i + length]) & 0xC0) == 0x80) ++length;
    screen.back().push_back(Cell{capture.substr(i, length), fg, bg});
    i += length;
  }
  return screen;
}
// Outside the captured text this gives an empty glyph in default colours, so rows shorter than x
// need no check by the caller.
inline Cell At(const ColourScreen& screen, int x, int y) {
  if (y < 0 || y >= static_cast<int>(screen.size()) || x < 0 || x >= static_cast<int>(screen[y].size())) return Cell{};
  return screen[y][x];
}

}  // namespace testing_support::tmux_colours
