// A view's colour palette: entry i (1-based) maps the view's colour i to an
// entry of its owner's palette; at the top, the application's entries are
// attribute bytes.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

class TPalette {
 public:
  TPalette() = default;
  TPalette(std::initializer_list<uint8_t> entries) : entries_(entries) {}
  explicit TPalette(std::vector<uint8_t> entries) : entries_(std::move(entries)) {}
  int Size() const { return static_cast<int>(entries_.size()); }
  uint8_t operator[](int index) const { return entries_[index - 1]; }  // 1-based
  bool Empty() const { return entries_.empty(); }

 private:
  std::vector<uint8_t> entries_;
};
