/*
 * Loads palette files from an emulated drive C and checks three results together: the DAC writes
 * recorded since SetUp, the work palette and the reported error. A load that succeeds writes
 * sixteen registers in colour order; one that fails must write none and leave the work palette
 * alone. Special files and oversized ones are refused, and a name that keeps turning into a FIFO
 * must not block the load. The last tests need no machine: they check the extension helpers
 * against tables of names.
 */
#include "palette/palette_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include <string>
#include <vector>

#include "palette/palette.h"
#include "palette/palette_state.h"
#include "support/dac_writes.h"
#include "support/emulated_machine.h"
#include "support/fifo_swapper.h"

namespace {

using testing_support::EmulatedMachine;

// Gives `count` consecutive values starting at `first`, wrapping from 255 to 0, so that a byte's
// value tells its position: Bytes(48, 1) runs from 1 to 48.
std::string Bytes(int count, int first = 0) {
  std::string s;
  for (int i = 0; i < count; ++i) s += static_cast<char>((first + i) & 0xFF);
  return s;
}

class PaletteFileTest : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::RecordDacWrites(machine_.vga, writes_); }
  // Has to stay declared before palette_, which is built from its VGA and DOS; members are
  // initialised in order of declaration.
  EmulatedMachine machine_;
  TPaletteState palette_{machine_.vga, machine_.dos};
  std::vector<testing_support::DacWrite> writes_;
};

TEST_F(PaletteFileTest, FortyEightBytesSetAllSixteenColoursInOrder) {
  machine_.c.Write("GRAY.PAL", Bytes(48, 1));
  ASSERT_TRUE(LoadPaletteFile(palette_, "GRAY.PAL"));
  // The DAC register behind each colour: 0 to 5 and 7 map to themselves, 6 goes to register 20,
  // and 8 to 15 go to 56 to 63.
  const uint16_t dac[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  ASSERT_EQ(writes_.size(), 16u);
  for (int k = 0; k < 16; ++k) {
    EXPECT_EQ(writes_[k].reg, dac[k]);
    // Colour k takes bytes 3k to 3k + 2 of a file that counts from 1, so colour 15 gets 46, 47 and
    // 48.
    EXPECT_EQ(writes_[k].r, 1 + 3 * k);
    EXPECT_EQ(writes_[k].b, 3 + 3 * k);
    EXPECT_EQ(palette_.WorkPalette[k], (TRgb{uint8_t(1 + 3 * k), uint8_t(2 + 3 * k), uint8_t(3 + 3 * k)}));
  }
}

TEST_F(PaletteFileTest, BytesAfterTheFirstFortyEightAreIgnored) {
  // The first 48 bytes run from 2 to 49, which leaves 47, 48 and 49 for colour 15; the 52 bytes of
  // 0x3f behind them must not show up anywhere.
  machine_.c.Write("LONG.PAL", Bytes(48, 2) + std::string(52, '\x3f'));
  ASSERT_TRUE(LoadPaletteFile(palette_, "LONG.PAL"));
  EXPECT_EQ(palette_.WorkPalette[15], (TRgb{47, 48, 49}));
  EXPECT_EQ(writes_.size(), 16u);
}

TEST_F(PaletteFileTest, BytesAboveSixtyThreeReachTheDacUnchanged) {
  std::string b = Bytes(48);
  // 64 is the first value above the six-bit range. The loader neither clamps nor masks; the limit
  // of 63 seen on the editor's bars is not applied here.
  b[0] = char(200), b[1] = char(64), b[2] = char(255);
  machine_.c.Write("HOT.PAL", b);
  ASSERT_TRUE(LoadPaletteFile(palette_, "HOT.PAL"));
  EXPECT_EQ(writes_[0].r, 200);
  EXPECT_EQ(writes_[0].g, 64);
  EXPECT_EQ(writes_[0].b, 255);
}

TEST_F(PaletteFileTest, FailuresChangeNoColourAndSayWhy) {
  machine_.c.Write("EMPTY.PAL", "");
  machine_.c.Write("SHORT.PAL", Bytes(47));
  const struct {
    const char* name;
    PaletteLoadError why;
  } cases[] = {{"EMPTY.PAL", PaletteLoadError::TooShort},
               {"SHORT.PAL", PaletteLoadError::TooShort},
               {"MISSING.PAL", PaletteLoadError::NotFound},
               {"NODIR\\X.PAL", PaletteLoadError::NotFound}};
  // A mark that a partial load would destroy: SHORT.PAL begins with 0, 1, 2, which would replace
  // the three nines.
  palette_.WorkPalette[0] = {9, 9, 9};
  for (const auto& c : cases) {
    // Set afresh for each case, so that an error left from the case before cannot pass for this
    // one.
    PaletteLoadError why = PaletteLoadError::None;
    EXPECT_FALSE(LoadPaletteFile(palette_, c.name, &why)) << c.name;
    EXPECT_EQ(why, c.why) << c.name;
  }
  EXPECT_TRUE(writes_.empty());
  EXPECT_EQ(palette_.WorkPalette[0], (TRgb{9, 9, 9}));
}

TEST_F(PaletteFileTest, WhatIsNoPaletteFileIsRefusedAtOnce) {
  ASSERT_EQ(mkfifo((machine_.c.Path() / "FIFO.PAL").c_str(), 0600), 0);  // no writer: a blocking open hangs
  std::filesystem::create_symlink(machine_.c.Path() / "FIFO.PAL", machine_.c.Path() / "TOFIFO.PAL");
  // A device that never reaches an end of file, so reading it until the end would not finish.
  std::filesystem::create_symlink("/dev/zero", machine_.c.Path() / "ZERO.PAL");
  // The limit itself is allowed: one byte more is TooLarge, while BIG.PAL with exactly the limit
  // loads at the end of the test.
  machine_.c.Write("HUGE.PAL", std::string(kMaxPaletteFileBytes + 1, '\x01'));
  machine_.c.Write("BIG.PAL", std::string(kMaxPaletteFileBytes, '\x02'));
  const struct {
    const char* name;
    PaletteLoadError why;
  } cases[] = {{"FIFO.PAL", PaletteLoadError::NotAFile},
               {"TOFIFO.PAL", PaletteLoadError::NotAFile},
               {"ZERO.PAL", PaletteLoadError::NotAFile},
               {"HUGE.PAL", PaletteLoadError::TooLarge}};
  for (const auto& c : cases) {
    PaletteLoadError why = PaletteLoadError::None;
    EXPECT_FALSE(LoadPaletteFile(palette_, c.name, &why)) << c.name;
    EXPECT_EQ(why, c.why) << c.name;
  }
  EXPECT_TRUE(writes_.empty());
  EXPECT_TRUE(LoadPaletteFile(palette_, "BIG.PAL")) << "a file of the limit is still read";
}

// A load that checked the name and then opened it would sooner or later
// open the FIFO and wait for ever.
TEST_F(PaletteFileTest, ANameThatTurnsIntoAFifoNeverHoldsTheLoadUp) {
  testing_support::FifoSwapper name(machine_.c.Path(), "GRAY.PAL", Bytes(48, 1));
  // What each load returns is not looked at, since it may meet the name in either form; what
  // counts is that it comes back at all.
  EXPECT_TRUE(name.RunsUnblocked(3000, [this] { LoadPaletteFile(palette_, "GRAY.PAL"); }))
      << "a load waited on the FIFO";
  EXPECT_GT(name.Swaps(), 100) << "the name hardly changed: the test proved little";
}

TEST_F(PaletteFileTest, ReadOnlyFileLoadsLikeAnyOther) {
  const auto p = machine_.c.Write("RO.PAL", Bytes(48));
  // Leaves the owner nothing but the right to read, so a loader that also asked for write access
  // could be refused.
  std::filesystem::permissions(p, std::filesystem::perms::owner_read);
  EXPECT_TRUE(LoadPaletteFile(palette_, "RO.PAL"));
}

// A dot counts as the start of an extension only after the last folder separator, so MY.DIR keeps
// its own. An empty name stays empty instead of becoming ".PAL", and a new extension is cut to
// four characters.
TEST(ForceExtensionTest, ReplacesOrAddsTheExtension) {
  const struct {
    const char* name;
    const char* ext;
    const char* expected;
  } cases[] = {
      {"GRAY", "PAL", "GRAY.PAL"},
      {"GRAY.TXT", "PAL", "GRAY.PAL"},
      {"GRAY.LONGEXT", "PAL", "GRAY.PAL"},
      {"GRAY.", "PAL", "GRAY.PAL"},
      {"C:\\MY.DIR\\GRAY", "PAL", "C:\\MY.DIR\\GRAY.PAL"},
      {"C:\\MY.DIR\\GRAY.X", "PAL", "C:\\MY.DIR\\GRAY.PAL"},
      {"..\\GRAY", "PAL", "..\\GRAY.PAL"},
      {"", "PAL", ""},
      {"GRAY", "ABCDEFG", "GRAY.ABCD"},
      // The slash separates folders as the backslash does.
      {"~/my.themes/gray", "PAL", "~/my.themes/gray.PAL"},
      {"/home/ann/solarized-dark", "PAL", "/home/ann/solarized-dark.PAL"},
  };
  for (const auto& c : cases) EXPECT_EQ(ForceExtension(c.name, c.ext), c.expected) << c.name;
}

TEST(ForceExtensionTest, ResultIsCutTo255Characters) {
  // With ".PAL" added the name would be 304 characters long.
  const std::string name(300, 'A');
  EXPECT_EQ(ForceExtension(name, "PAL").size(), 255u);
}

// The position counts from 1 and is 0 where there is no dot. It is reported even when the result
// is false: in C:\MY.DIR\GRAY the last dot is character 6, but a folder separator follows it.
TEST(HasExtensionTest, FindsTheLastDotUnlessAFolderFollowsIt) {
  const struct {
    const char* name;
    bool result;
    uint16_t dot;
  } cases[] = {{"GRAY", false, 0}, {"GRAY.PAL", true, 5}, {"C:\\MY.DIR\\GRAY", false, 6},
               {"A.B.C", true, 4}, {"GRAY.", true, 5},    {"my.d/gray", false, 3}};
  for (const auto& c : cases) {
    // 99 is not among the expected positions, so a call that left the argument untouched would be
    // noticed.
    uint16_t dot = 99;
    EXPECT_EQ(HasExtension(c.name, dot), c.result) << c.name;
    EXPECT_EQ(dot, c.dot) << c.name;
  }
}

}  // namespace
