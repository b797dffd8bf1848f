/*
 * Tests the functions that read and write the sixteen text colours of an emulated VGA. A colour
 * number goes through its palette register to a DAC register, and the fixture records the DAC
 * writes in calls_, so tests can check which register was written, with what values and in what
 * order. Other tests read the colours back or resolve them as shown on the screen.
 */
#include "palette/palette.h"

#include <gtest/gtest.h>

#include <vector>

#include "dos/dos.h"
#include "machine/vga.h"
#include "palette/palette_state.h"
#include "support/dac_writes.h"

namespace {

using DacCall = testing_support::DacWrite;

class PaletteTest : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::RecordDacWrites(vga_, calls_); }

  vga::Vga vga_;
  dos::Dos dos_;
  // Built from vga_ and dos_, so it must stay declared after them: members are initialised in the
  // order of declaration.
  TPaletteState palette_{vga_, dos_};
  std::vector<DacCall> calls_;
};

TEST_F(PaletteTest, ColourIndexReachesTheDacRegisterItsPaletteRegisterNames) {
  const struct {
    uint8_t color;
    uint16_t dac;
  } cases[] = {{0, 0}, {1, 1}, {5, 5}, {6, 20}, {7, 7}, {8, 56}, {12, 60}, {15, 63}};
  for (const auto& c : cases) {
    // Forgets the previous case, so that the size check proves one register write per call.
    calls_.clear();
    SetColor(vga_, c.color, {10, 20, 30});
    ASSERT_EQ(calls_.size(), 1u) << "colour " << int(c.color);
    EXPECT_EQ(calls_[0], (DacCall{c.dac, 10, 20, 30})) << "colour " << int(c.color);
  }
  // Colour 6 changed register 20, so register 6 still has its EGA value.
  EXPECT_NE(vga_.ReadDacRegister(6), (TRgb{10, 20, 30}));
}

TEST_F(PaletteTest, ReadingAfterSettingGivesTheValuesBack) {
  for (uint8_t k = 0; k < 16; ++k) {
    // All parts stay within six bits: red ends at 15 * 4 = 60 and green runs from 63 down to 48.
    // Colour 5, for example, gets (20, 58, 63).
    const TRgb set{static_cast<uint8_t>(k * 4), static_cast<uint8_t>(63 - k), 63};
    SetColor(vga_, k, set);
    TRgb got;
    GetColor(vga_, k, got);
    EXPECT_EQ(got, set) << "colour " << int(k);
  }
}

TEST_F(PaletteTest, MappingIsReadAfreshSoSharedRegistersChangeTogether) {
  vga_.SetPaletteRegister(9, 3);  // colours 3 and 9 now share DAC register 3
  SetColor(vga_, 9, {1, 2, 3});
  TRgb three, nine;
  GetColor(vga_, 3, three);
  GetColor(vga_, 9, nine);
  EXPECT_EQ(three, (TRgb{1, 2, 3}));
  EXPECT_EQ(nine, three);
  EXPECT_EQ(calls_.back().reg, 3);
}

TEST_F(PaletteTest, ValuesAboveSixtyThreeReachTheDacCallUnchanged) {
  // The recorder sees the arguments of the call, so this shows that SetColor itself neither limits
  // nor masks them.
  SetColor(vga_, 2, {64, 200, 255});
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0], (DacCall{2, 64, 200, 255}));
}

TEST_F(PaletteTest, RestoreStartPaletteWritesColoursZeroToFifteenInOrder) {
  for (int k = 0; k < 16; ++k)
    palette_.StartPalette[k] = {static_cast<uint8_t>(k), static_cast<uint8_t>(k + 1), static_cast<uint8_t>(k + 2)};
  RestoreStartPalette(palette_);
  // The register expected for each colour: 6 goes to 20, and 8 to 15 go to 56 to 63. The values k,
  // k + 1 and k + 2 tie each write to its colour.
  const uint16_t order[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  ASSERT_EQ(calls_.size(), 16u);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(calls_[k], (DacCall{order[k], uint8_t(k), uint8_t(k + 1), uint8_t(k + 2)}));
}

TEST_F(PaletteTest, ReadThenRestoreLeavesTheScreenAsItWas) {
  SetColor(vga_, 4, {33, 11, 7});
  std::vector<color::Rgb> before;
  // Compares resolved colours, not just the registers' six-bit values, so a change in what is
  // displayed would show up too.
  for (int k = 0; k < 16; ++k) before.push_back(vga_.Resolve(k));
  ReadPalette(vga_, palette_.StartPalette);
  RestoreStartPalette(palette_);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(vga_.Resolve(k), before[k]) << "colour " << k;
}

// The run starts with the terminal's own dynamic colours; restoring the
// start palette gives back any a theme set.
TEST_F(PaletteTest, RestoringTheStartPaletteGivesTheDynamicColoursBack) {
  vga_.SetSpecial(color::Special::Background, color::FromChannels(0x28, 0x2a, 0x36, 8));
  vga_.SetSpecial(color::Special::Cursor, color::FromChannels(0xf8, 0xf8, 0xf0, 8));
  RestoreStartPalette(palette_);
  for (color::Special s : color::kAllSpecials) EXPECT_FALSE(vga_.ResolveSpecial(s)) << static_cast<int>(s);
}

TEST(ColorNamesTest, NamesFitTheLabelAndRunBlackToWhite) {
  EXPECT_EQ(ColorNames[0], "Black");
  EXPECT_EQ(ColorNames[6], "Brown");
  EXPECT_EQ(ColorNames[13], "Light Magenta");
  EXPECT_EQ(ColorNames[15], "White");
  for (const auto& n : ColorNames) EXPECT_LE(n.size(), 14u) << n;
}

}  // namespace
