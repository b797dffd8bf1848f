/*
 * Checks the rules a ScreenBuffer keeps for its callers: bad coordinates and sizes throw, a resize
 * keeps the cells both sizes share, and a write changes the version of its own row only.
 */
#include "terminal/screen_buffer.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace term {
namespace {

TEST(ScreenBuffer, CellsOutsideTheScreenThrow) {
  ScreenBuffer screen(80, 25);
  const ScreenBuffer& view = screen;
  // Each axis is checked by itself: x = 80 on row 0 must throw, not run on into row 1.
  const std::pair<int, int> outside[] = {{-1, 0}, {0, -1}, {80, 0}, {0, 25}, {80, 25}};
  for (auto [x, y] : outside) {
    EXPECT_THROW(screen.At(x, y), std::out_of_range) << x << "," << y;
    EXPECT_THROW(view.At(x, y), std::out_of_range) << x << "," << y;
  }
  EXPECT_THROW(screen.MutableRow(25), std::out_of_range);
  EXPECT_THROW(view.Row(-1), std::out_of_range);
  EXPECT_NO_THROW(screen.At(79, 24));
}

TEST(ScreenBuffer, NegativeSizeThrows) {
  EXPECT_THROW(ScreenBuffer(-1, 25), std::invalid_argument);
  ScreenBuffer screen(10, 10);
  EXPECT_THROW(screen.Resize(10, -2), std::invalid_argument);
  // The refused resize leaves the old size in place.
  EXPECT_EQ(screen.Rows(), 10);
}

TEST(ScreenBuffer, ResizeKeepsTheSharedCellsAndBlanksTheRest) {
  ScreenBuffer screen(4, 3);
  screen.Fill(Cell{'#', 0x1E});
  // Wider and shorter at once: columns 4 and 5 are new and blank, and the third row is dropped.
  screen.Resize(6, 2);
  EXPECT_EQ(screen.Columns(), 6);
  EXPECT_EQ(screen.Rows(), 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 6; ++x) {
      EXPECT_EQ(screen.At(x, y), (x < 4 ? Cell{'#', 0x1E} : Cell{})) << x << "," << y;
    }
  }
}

TEST(ScreenBuffer, WritesMarkOnlyTheirRowChanged) {
  ScreenBuffer screen(10, 3);
  // Versions are compared only for equality, so the tests don't rely on how far a write moves
  // them.
  const uint64_t before[] = {screen.RowVersion(0), screen.RowVersion(1), screen.RowVersion(2)};
  screen.At(5, 1).ch = 'x';
  EXPECT_EQ(screen.RowVersion(0), before[0]);
  EXPECT_NE(screen.RowVersion(1), before[1]);
  EXPECT_EQ(screen.RowVersion(2), before[2]);
  screen.MutableRow(2)[0].attr = 0x4F;
  EXPECT_NE(screen.RowVersion(2), before[2]);

  const ScreenBuffer copy = screen;
  // A copy has the same cells but its own Id, so one buffer can't be mistaken for the other.
  EXPECT_NE(copy.Id(), screen.Id());
  EXPECT_EQ(copy.At(5, 1).ch, 'x');
}

}  // namespace
}  // namespace term
