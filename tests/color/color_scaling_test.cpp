// The scalings between the DAC's 6 bits and a terminal's 8 bits, against
// values worked out by hand: an expectation computed with the same function
// would pass whatever the function did.
#include <gtest/gtest.h>

#include "color/color_index.h"
#include "color/rgb.h"

namespace {

struct Scaling {
  int from;
  int to;
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Scaling& c, std::ostream* os) { *os << c.from << " -> " << c.to; }

class SixToEightTest : public ::testing::TestWithParam<Scaling> {};

TEST_P(SixToEightTest, RoundsToNearest) {
  EXPECT_EQ(color::SixToEight(static_cast<uint8_t>(GetParam().from)), GetParam().to);
}

// 16 and 32 tell rounding from truncation (64 and 129 truncated); 63 tells
// scaling from a shift (252).
INSTANTIATE_TEST_SUITE_P(Values, SixToEightTest,
                         ::testing::Values(Scaling{0, 0}, Scaling{1, 4}, Scaling{16, 65}, Scaling{31, 125},
                                           Scaling{32, 130}, Scaling{62, 251}, Scaling{63, 255}, Scaling{64 + 32, 130}),
                         [](const auto& info) { return "six_" + std::to_string(info.param.from); });

class EightToSixTest : public ::testing::TestWithParam<Scaling> {};

TEST_P(EightToSixTest, RoundsToNearest) {
  EXPECT_EQ(color::EightToSix(static_cast<uint8_t>(GetParam().from)), GetParam().to);
}

// 3, 128 and 253 tell rounding from truncation (0, 31, 62); 252 tells it from
// a shift (63).
INSTANTIATE_TEST_SUITE_P(Values, EightToSixTest,
                         ::testing::Values(Scaling{0, 0}, Scaling{2, 0}, Scaling{3, 1}, Scaling{128, 32},
                                           Scaling{130, 32}, Scaling{252, 62}, Scaling{253, 63}, Scaling{255, 63}),
                         [](const auto& info) { return "eight_" + std::to_string(info.param.from); });

TEST(ColorScalingTest, EverySixBitValueSurvivesTheRoundTrip) {
  for (int v = 0; v < 64; ++v)
    EXPECT_EQ(color::EightToSix(color::SixToEight(static_cast<uint8_t>(v))), v) << "6-bit " << v;
}

TEST(ColorScalingTest, VgaAndAnsiSwapBitsZeroAndTwo) {
  const int ansiOfVga[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int k = 0; k < 16; ++k) {
    EXPECT_EQ(color::VgaToAnsi(k), ansiOfVga[k]) << "VGA colour " << k;
    EXPECT_EQ(color::AnsiToVga(ansiOfVga[k]), k) << "ANSI index " << ansiOfVga[k];
  }
}

}  // namespace
