#include <gtest/gtest.h>

#include "color/rgb.h"
#include "machine/vga.h"

namespace {

// Colour 4 (red) shows through palette register 4, DAC register 4.
constexpr uint16_t kRed = 4;
const color::Rgb kCd = color::FromChannels(0xcd, 0x00, 0x00, 8);  // its six bits, 51, show as ce
// Finer than 8 bits: shown as it is, not as the nearest bytes.
const color::Rgb kSixteen = color::FromChannels(0x1234, 0xfe80, 0x0001, 16);

TEST(VgaExactColor, ShowsTheExactValueWhileTheRegisterHoldsItsSixBitForm) {
  vga::Vga vga;
  vga.SetDacRegisterExact(kRed, kCd);
  EXPECT_EQ(vga.ReadDacRegister(kRed), (TRgb{51, 0, 0}));
  EXPECT_EQ(vga.Resolve(4), kCd);
  // The same six bits written again (a whole-palette write) keep it.
  vga.SetDacRegister(kRed, 51, 0, 0);
  EXPECT_EQ(vga.Resolve(4), kCd);
  ASSERT_TRUE(vga.ExactDacRegister(kRed));
  vga.SetDacRegisterExact(kRed, kSixteen);
  EXPECT_EQ(vga.Resolve(4), kSixteen);
  EXPECT_EQ(vga.ReadDacRegister(kRed), color::ToSix(kSixteen));
}

TEST(VgaExactColor, AnyOtherWriteDropsIt) {
  vga::Vga vga;
  vga.SetDacRegisterExact(kRed, kCd);
  vga.SetDacRegister(kRed, 52, 0, 0);
  EXPECT_FALSE(vga.ExactDacRegister(kRed));
  EXPECT_EQ(vga.Resolve(4), color::FromSix({52, 0, 0}));
  // Back to the old six bits: the exact value does not come back.
  vga.SetDacRegister(kRed, 51, 0, 0);
  EXPECT_EQ(vga.Resolve(4), color::FromSix({51, 0, 0}));
}

TEST(VgaExactColor, BelongsToTheRegisterNotTheColour) {
  vga::Vga vga;
  vga.SetDacRegisterExact(kRed, kCd);
  vga.SetPaletteRegister(4, 1);  // colour 4 now shows DAC register 1
  EXPECT_EQ(vga.Resolve(4), color::FromSix({0, 0, 42}));
  vga.SetPaletteRegister(4, 4);
  EXPECT_EQ(vga.Resolve(4), kCd);
}

}  // namespace
