/*
 * Checks that FormatStr pads and zero-fills like printf and copes with both a 600-character and an
 * empty result.
 */
#include "framework/format.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatStrTest, FormatsLikePrintfIntoAStringOfAnyLength) {
  EXPECT_EQ(FormatStr("%-5s|%3d|%02d", "ab", 7, 3), "ab   |  7|03");
  EXPECT_EQ(FormatStr("%s", std::string(600, 'x').c_str()).size(), 600u);
  EXPECT_EQ(FormatStr("%s", ""), "");
}

}  // namespace
