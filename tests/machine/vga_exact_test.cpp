#include <gtest/gtest.h>

#include "color/rgb.h"
#include "machine/vga.h"

namespace {

// Colour 4 (red) shows through palette register 4, DAC register 4.
constexpr uint16_t kRed = 4;
const color::Rgb kCd = color::FromChannels(0xcd, 0x00, 0x00, 8);  // its six bits, 51, show as ce

TEST(VgaExactColor, ShowsTheExactValueWhileTheRegisterHoldsItsSixBitForm) {
  vga::Vga vga;
  vga.SetDacRegisterExact(kRed, kCd);
  EXPECT_EQ(vga.ReadDacRegister(kRed), (TRgb{51, 0, 0}));
  EXPECT_EQ(vga.Resolve(4), (term::Rgb8{0xcd, 0, 0}));
  // The same six bits written again (a whole-palette write) keep it.
  vga.SetDacRegister(kRed, 51, 0, 0);
  EXPECT_EQ(vga.Resolve(4), (term::Rgb8{0xcd, 0, 0}));
  ASSERT_TRUE(vga.ExactDacRegister(kRed));
}

TEST(VgaExactColor, AnyOtherWriteDropsIt) {
  vga::Vga vga;
  vga.SetDacRegisterExact(kRed, kCd);
  vga.SetDacRegister(kRed, 52, 0, 0);
  EXPECT_FALSE(vga.ExactDacRegister(kRed));
  EXPECT_EQ(vga.Resolve(4), (term::Rgb8{color::SixToEight(52), 0, 0}));
  // Back to the old six bits: the exact value does not come back.
  vga.SetDacRegister(kRed, 51, 0, 0);
  EXPECT_EQ(vga.Resolve(4), (term::Rgb8{color::SixToEight(51), 0, 0}));
}

TEST(VgaExactColor, BelongsToTheRegisterNotTheColour) {
  vga::Vga vga;
  vga.SetDacRegisterExact(kRed, kCd);
  vga.SetPaletteRegister(4, 1);  // colour 4 now shows DAC register 1
  EXPECT_EQ(vga.Resolve(4), (term::Rgb8{0, 0, color::SixToEight(42)}));
  vga.SetPaletteRegister(4, 4);
  EXPECT_EQ(vga.Resolve(4), (term::Rgb8{0xcd, 0, 0}));
}

}  // namespace
