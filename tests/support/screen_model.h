// What a terminal shows after taking a program's output: the text of every
// cell, painted by cursor positions and UTF-8 glyphs. Colours, modes and
// OSC strings change no text and are skipped. Autowrap is off, as the
// program sets it, so writing the last column leaves the cursor there.
//
// Feed it output that starts at a sequence boundary (from the start, or
// from a moment the program was idle); an incomplete tail waits for the
// next Feed.
#pragma once
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testing_support {

class ScreenModel {
 public:
  ScreenModel(int columns, int rows)
      : columns_(columns), rows_(rows), cells_(static_cast<size_t>(columns) * static_cast<size_t>(rows), " ") {}

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }

  void Feed(std::string_view bytes) {
    pending_.append(bytes);
    size_t i = 0;
    while (i < pending_.size()) {
      const size_t used = Step(std::string_view(pending_).substr(i));
      if (used == 0) break;  // unfinished; the rest comes with the next Feed
      i += used;
    }
    pending_.erase(0, i);
  }

  // The row's text, one glyph per column, as UTF-8.
  std::string Row(int y) const {
    std::string text;
    for (int x = 0; x < columns_; ++x) text += Cell(x, y);
    return text;
  }
  const std::string& Cell(int x, int y) const {
    return cells_[static_cast<size_t>(y) * static_cast<size_t>(columns_) + static_cast<size_t>(x)];
  }
  // The column where `text` starts in row y, or -1.
  int ColumnOf(int y, std::string_view text) const {
    for (int x = 0; x < columns_; ++x)
      if (StartsAt(x, y, text)) return x;
    return -1;
  }
  // Where `text` first shows, row by row: {column, row}, or {-1, -1}.
  std::pair<int, int> Find(std::string_view text) const {
    for (int y = 0; y < rows_; ++y)
      if (const int x = ColumnOf(y, text); x >= 0) return {x, y};
    return {-1, -1};
  }
  // The whole screen, one line per row, for failure messages.
  std::string Text() const {
    std::string text;
    for (int y = 0; y < rows_; ++y) text += Row(y) + "\n";
    return text;
  }

 private:
  bool StartsAt(int x, int y, std::string_view text) const {
    for (; !text.empty(); ++x) {
      if (x >= columns_) return false;
      const std::string& cell = Cell(x, y);
      if (text.substr(0, cell.size()) != cell) return false;
      text.remove_prefix(cell.size());
    }
    return true;
  }

  static size_t Utf8Length(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
  }

  void Put(std::string glyph) {
    if (x_ < columns_ && y_ < rows_) cells_[static_cast<size_t>(y_) * static_cast<size_t>(columns_) + static_cast<size_t>(x_)] = std::move(glyph);
    x_ = std::min(x_ + 1, columns_ - 1);
  }

  // Cursor position (CSI row ; column H) and the erasures; every other
  // control sequence leaves the text alone.
  void ApplyCsi(std::string_view params, char final) {
    std::vector<int> numbers{0};
    for (char c : params) {
      if (c == ';') numbers.push_back(0);
      else if (c >= '0' && c <= '9') numbers.back() = numbers.back() * 10 + (c - '0');
      else return;  // private modes (?25l) and the like
    }
    if (final == 'H' || final == 'f') {
      y_ = std::clamp(std::max(numbers[0], 1) - 1, 0, rows_ - 1);
      x_ = std::clamp(std::max(numbers.size() > 1 ? numbers[1] : 1, 1) - 1, 0, columns_ - 1);
    } else if (final == 'J' && numbers[0] == 2) {
      std::fill(cells_.begin(), cells_.end(), " ");
    } else if (final == 'K' && numbers[0] == 0) {
      for (int x = x_; x < columns_; ++x) cells_[static_cast<size_t>(y_) * static_cast<size_t>(columns_) + static_cast<size_t>(x)] = " ";
    }
  }

  // Takes one unit from the front of `in`; 0 when it is not complete yet.
  size_t Step(std::string_view in) {
    const unsigned char b = static_cast<unsigned char>(in[0]);
    if (b == 0x1b) {
      if (in.size() < 2) return 0;
      if (in[1] == '[') {
        size_t j = 2;
        while (j < in.size() && static_cast<unsigned char>(in[j]) >= 0x20 && static_cast<unsigned char>(in[j]) <= 0x3F) ++j;
        if (j == in.size()) return 0;
        ApplyCsi(in.substr(2, j - 2), in[j]);
        return j + 1;
      }
      if (in[1] == ']') {
        for (size_t j = 2; j < in.size(); ++j) {
          if (in[j] == '\x07') return j + 1;
          if (in[j] == '\x1b') return j + 1 < in.size() ? j + 2 : 0;
        }
        return 0;
      }
      return 2;
    }
    if (b == '\r') {
      x_ = 0;
      return 1;
    }
    if (b == '\n') {
      y_ = std::min(y_ + 1, rows_ - 1);
      return 1;
    }
    if (b < 0x20 || b == 0x7F) return 1;
    const size_t length = Utf8Length(b);
    if (in.size() < length) return 0;
    Put(std::string(in.substr(0, length)));
    return length;
  }

  int columns_;
  int rows_;
  std::vector<std::string> cells_;
  int x_ = 0;
  int y_ = 0;
  std::string pending_;
};

}  // namespace testing_support
