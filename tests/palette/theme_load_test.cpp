// Loading a theme of another program's format in the editor.
#include <gtest/gtest.h>

#include <string>

#include "color/rgb.h"
#include "palette/commands.h"
#include "palette/theme_file.h"
#include "support/editor_fixture.h"
#include "support/rgb8.h"

namespace {

using testing_support::EditorFixture;
using testing_support::EightOf;

// A kitty theme whose colours are no 6-bit values: #cd turns to #ce in six bits.
std::string KittyTheme() {
  std::string text = "## name: Sample\n";
  for (int n = 0; n < 16; ++n) {
    char line[32];
    std::snprintf(line, sizeof line, "color%d #%02xcd%02x\n", n, 16 * n + 1, 255 - n);
    text += line;
  }
  return text;
}

testing_support::Rgb8 KittyColour(int ansi) { return {16 * ansi + 1, 0xcd, 255 - ansi}; }

class ThemeLoadTest : public EditorFixture {
 protected:
  void Load(const std::string& dosName) {
    terminal.PushKey(kbAltN);  // from the file list to the name
    for (char c : dosName) terminal.PushKey(static_cast<uint8_t>(c));
    terminal.PushKey(kbEnter);
    terminal.PushKey(kbEnter);  // closes a message box, if one came
    Command(cmLoadPal);
  }
};

TEST_F(ThemeLoadTest, AThemeOfAnotherFormatShowsItsExactColours) {
  machine.c.Write("theme.conf", KittyTheme());
  Load("theme.conf");
  for (int k = 0; k < 16; ++k) {
    const int ansi = color::VgaToAnsi(k);
    EXPECT_EQ(EightOf(machine.vga.Resolve(k)), KittyColour(ansi)) << "VGA colour " << k;
    EXPECT_EQ(palette.WorkPalette[static_cast<std::size_t>(k)], color::ToSix(machine.vga.Resolve(k)))
        << "the bars' six bits of colour " << k;
  }
}

TEST_F(ThemeLoadTest, ChangingOneColourLeavesTheOthersExact) {
  machine.c.Write("theme.conf", KittyTheme());
  Load("theme.conf");
  for (int i = 0; i < 3; ++i) Key(kbTab);  // the red bar of the current colour
  Key(kbRight);
  const int current = palette.CurrentColor;
  for (int k = 0; k < 16; ++k) {
    if (k == current) continue;
    EXPECT_EQ(EightOf(machine.vga.Resolve(k)), KittyColour(color::VgaToAnsi(k))) << "untouched colour " << k;
  }
  EXPECT_NE(EightOf(machine.vga.Resolve(current)), KittyColour(color::VgaToAnsi(current))) << "the edited one moved";
}

// A theme colour with the start colour's six bits but other eight: the
// standard blue #0000aa of the current colour against the theme's #0000a9,
// both 42 in six bits.
TEST_F(ThemeLoadTest, RestoringGivesBackTheStartColourNotTheThemesWithTheSameSixBits) {
  std::string text = "## name: Close\n";
  for (int n = 0; n < 16; ++n) text += "color" + std::to_string(n) + (n == 4 ? " #0000a9\n" : " #000000\n");
  const testing_support::Rgb8 startBlue = EightOf(machine.vga.Resolve(1));
  ASSERT_EQ(startBlue, (testing_support::Rgb8{0, 0, 0xaa}));
  for (uint16_t restore : {cmRestorePal, cmRestoreRgb}) {
    machine.c.Write("close.conf", text);
    Load("close.conf");
    ASSERT_EQ(palette.CurrentColor, 1);
    ASSERT_EQ(EightOf(machine.vga.Resolve(1)), (testing_support::Rgb8{0, 0, 0xa9})) << "loaded";
    Command(restore);
    EXPECT_EQ(EightOf(machine.vga.Resolve(1)), startBlue) << restore;
  }
}

// The palette file keeps its rules: a .PAL name is 48 bytes whatever they
// hold, and a file of no other format too.
TEST_F(ThemeLoadTest, APalFileOrAFileOfNoFormatIsReadAsAPaletteFile) {
  const struct {
    const char* host;
    const char* dos;
    std::string bytes;
  } cases[] = {
      {"KITTY.PAL", "KITTY.PAL", KittyTheme()},
      {"raw.bin", "RAW.BIN", std::string(48, '\x05')},
  };
  for (const auto& k : cases) {
    machine.c.Write(k.host, k.bytes);
    Load(k.dos);
    TPalette16 shown;
    ReadPalette(machine.vga, shown);
    for (int c = 0; c < 16; ++c) {
      if (c == palette.CurrentColor) continue;  // its bars hold at most 63, and write that
      const auto* b = reinterpret_cast<const uint8_t*>(k.bytes.data()) + 3 * c;
      EXPECT_EQ(
          shown[static_cast<std::size_t>(c)],
          (TRgb{static_cast<uint8_t>(b[0] & 63), static_cast<uint8_t>(b[1] & 63), static_cast<uint8_t>(b[2] & 63)}))
          << k.host << " colour " << c;
    }
  }
}

}  // namespace
