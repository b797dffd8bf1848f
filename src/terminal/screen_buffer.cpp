/*
 * Stores the cells row by row in one vector, with a version number for each row. Mutable access,
 * Fill and Resize stamp the rows they touch from one rising counter, so a renderer can compare
 * versions and skip unchanged rows. Copies take a fresh id, because after the copy both buffers
 * count on from the same number.
 */
#include "terminal/screen_buffer.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>

namespace term {
namespace {

// Ids start at 1 and only have to be unique, so relaxed ordering is enough even with several
// threads.
uint64_t NewBufferId() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

void CheckSize(int cols, int rows) {
  if (cols < 0 || rows < 0) {
    throw std::invalid_argument("screen buffer size " + std::to_string(cols) + "x" + std::to_string(rows) +
                                " is negative");
  }
}

}  // namespace

ScreenBuffer::ScreenBuffer(int cols, int rows) : id_(NewBufferId()) {
  // Comes before the casts to size_t, which would turn a negative size into a huge one.
  CheckSize(cols, rows);
  cols_ = cols;
  rows_ = rows;
  cells_.assign(static_cast<size_t>(cols) * static_cast<size_t>(rows), Cell{});
  rowVersions_.assign(static_cast<size_t>(rows), 0);
  MarkAllRows();
}

// Declaring the copy operations leaves the class without moves, so a std::move of a buffer copies
// it too.
ScreenBuffer::ScreenBuffer(const ScreenBuffer& other)
    : cols_(other.cols_),
      rows_(other.rows_),
      cells_(other.cells_),
      rowVersions_(other.rowVersions_),
      lastVersion_(other.lastVersion_),
      id_(NewBufferId()) {}

ScreenBuffer& ScreenBuffer::operator=(const ScreenBuffer& other) {
  if (this == &other) return *this;
  cols_ = other.cols_;
  rows_ = other.rows_;
  cells_ = other.cells_;
  rowVersions_ = other.rowVersions_;
  lastVersion_ = other.lastVersion_;
  id_ = NewBufferId();
  return *this;
}

void ScreenBuffer::CheckRow(int y) const {
  if (y < 0 || y >= rows_) {
    throw std::out_of_range("screen row " + std::to_string(y) + " outside 0.." + std::to_string(rows_ - 1));
  }
}

void ScreenBuffer::CheckCell(int x, int y) const {
  if (x < 0 || x >= cols_ || y < 0 || y >= rows_) {
    throw std::out_of_range("screen cell (" + std::to_string(x) + "," + std::to_string(y) + ") outside " +
                            std::to_string(cols_) + "x" + std::to_string(rows_));
  }
}

void ScreenBuffer::MarkAllRows() {
  for (auto& v : rowVersions_) v = ++lastVersion_;
}

Cell& ScreenBuffer::At(int x, int y) {
  CheckCell(x, y);
  // The row is stamped on access, whether or not the caller then writes.
  rowVersions_[static_cast<size_t>(y)] = ++lastVersion_;
  return cells_[IndexOf(x, y)];
}

const Cell& ScreenBuffer::At(int x, int y) const {
  CheckCell(x, y);
  return cells_[IndexOf(x, y)];
}

std::span<Cell> ScreenBuffer::MutableRow(int y) {
  CheckRow(y);
  rowVersions_[static_cast<size_t>(y)] = ++lastVersion_;
  return {cells_.data() + IndexOf(0, y), static_cast<size_t>(cols_)};
}

std::span<const Cell> ScreenBuffer::Row(int y) const {
  CheckRow(y);
  return {cells_.data() + IndexOf(0, y), static_cast<size_t>(cols_)};
}

void ScreenBuffer::Resize(int cols, int rows) {
  CheckSize(cols, rows);
  std::vector<Cell> resized(static_cast<size_t>(cols) * static_cast<size_t>(rows), Cell{});
  const int keepCols = std::min(cols, cols_);
  const int keepRows = std::min(rows, rows_);
  for (int y = 0; y < keepRows; ++y) {
    // The source offset uses the old width and the target the new one, so cols_ must not change
    // before this loop ends. Going from 80 to 100 columns, row 2 moves from cell 160 to cell 200.
    std::copy_n(cells_.begin() + static_cast<std::ptrdiff_t>(IndexOf(0, y)), keepCols,
                resized.begin() + static_cast<std::ptrdiff_t>(y) * cols);
  }
  cols_ = cols;
  rows_ = rows;
  cells_ = std::move(resized);
  // The id and lastVersion_ are kept, so the new stamps are higher than any the renderer saw
  // before.
  rowVersions_.assign(static_cast<size_t>(rows), 0);
  MarkAllRows();
}

void ScreenBuffer::Fill(Cell c) {
  std::fill(cells_.begin(), cells_.end(), c);
  MarkAllRows();
}

}  // namespace term
