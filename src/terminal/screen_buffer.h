// The cells the framework draws into and the screen renderer sends.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace term {

// One character cell: a CP437 byte and a text attribute.
// Attribute bits 0-3 are the foreground VGA colour (0..15), bits 4-6 the
// background colour and bit 7 the background's intensity bit, so there are
// 16 background colours and no blink (the VGA with blink turned off).
struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};
static_assert(sizeof(Cell) == 2, "rows are compared as raw memory");

constexpr int ForegroundOf(uint8_t attr) { return attr & 0x0F; }
constexpr int BackgroundOf(uint8_t attr) { return attr >> 4; }

class ScreenBuffer {
 public:
  // Throws std::invalid_argument for a negative size.
  ScreenBuffer(int cols, int rows);
  ScreenBuffer(const ScreenBuffer& other);
  ScreenBuffer& operator=(const ScreenBuffer& other);

  int Columns() const { return cols_; }
  int Rows() const { return rows_; }

  // Both throw std::out_of_range outside the screen. The mutable one marks
  // the row as changed for the renderer, so write through it (or MutableRow)
  // each time: a reference kept across a Render is not seen as a change.
  Cell& At(int x, int y);
  const Cell& At(int x, int y) const;

  // A whole row; throws std::out_of_range for a row outside the screen.
  std::span<Cell> MutableRow(int y);
  std::span<const Cell> Row(int y) const;

  // Keeps the cells both sizes share; new cells are blank light gray on black.
  void Resize(int cols, int rows);
  void Fill(Cell c);

  // Change tracking for the renderer. A row whose version is the same as at
  // an earlier look, in a buffer with the same id, holds the same cells.
  // A copy gets its own id, so versions of two buffers never mix.
  uint64_t Id() const { return id_; }
  uint64_t RowVersion(int y) const { return rowVersions_[static_cast<size_t>(y)]; }

 private:
  void CheckRow(int y) const;
  void CheckCell(int x, int y) const;
  void MarkAllRows();
  size_t IndexOf(int x, int y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(cols_) + static_cast<size_t>(x);
  }

  int cols_ = 0;
  int rows_ = 0;
  std::vector<Cell> cells_;
  std::vector<uint64_t> rowVersions_;
  uint64_t lastVersion_ = 0;
  uint64_t id_ = 0;
};

}  // namespace term
