// A theme's escapes: its colours and dynamic colours sent, and the dynamic
// colours put back as the terminal reported them.
#include "protocol/theme_escapes.h"

#include <gtest/gtest.h>

#include <string>

#include "support/rgb8.h"

namespace {

using color::Special;
using term::PaletteProtocol;
using testing_support::RgbOf;

// Colours 1 and 9, every special: the cursor's text too, which no escape sets.
color::Theme SampleTheme() {
  color::Theme theme;
  theme.colors[1] = RgbOf({0xcd, 0x00, 0x01});
  theme.colors[9] = RgbOf({0xff, 0x55, 0x55});
  theme[Special::Foreground] = RgbOf({0xf8, 0xf8, 0xf2});
  theme[Special::Background] = RgbOf({0x28, 0x2a, 0x36});
  theme[Special::Cursor] = RgbOf({0xf8, 0xf8, 0xf0});
  // Differs from the background in its last digit, so a cursor text colour sent by mistake cannot
  // pass for the background.
  theme[Special::CursorText] = RgbOf({0x28, 0x2a, 0x37});
  theme[Special::SelectionBackground] = RgbOf({0x44, 0x47, 0x5a});
  theme[Special::SelectionForeground] = RgbOf({0xff, 0xff, 0xff});
  return theme;
}

TEST(ThemeApplySequence, SendsWhatTheThemeHasInEachProtocol) {
  const color::Theme theme = SampleTheme();
  // Colours the theme does not set are skipped. The palette comes first in index order, then the
  // dynamic colours by their OSC numbers 10, 11, 12, 17 and 19.
  EXPECT_EQ(protocol::ThemeApplySequence(theme, PaletteProtocol::Osc4),
            "\x1b]4;1;rgb:cd/00/01\x1b\\\x1b]4;9;rgb:ff/55/55\x1b\\"
            "\x1b]10;rgb:f8/f8/f2\x1b\\\x1b]11;rgb:28/2a/36\x1b\\\x1b]12;rgb:f8/f8/f0\x1b\\"
            "\x1b]17;rgb:44/47/5a\x1b\\\x1b]19;rgb:ff/ff/ff\x1b\\");
  EXPECT_EQ(protocol::ThemeApplySequence(theme, PaletteProtocol::Osc4ThroughScreen),
            "\x1bP\x1b]4;1;rgb:cd/00/01\x07\x1b\\\x1bP\x1b]4;9;rgb:ff/55/55\x07\x1b\\"
            "\x1bP\x1b]10;rgb:f8/f8/f2\x07\x1b\\\x1bP\x1b]11;rgb:28/2a/36\x07\x1b\\\x1bP\x1b]12;rgb:f8/f8/f0\x07\x1b\\"
            "\x1bP\x1b]17;rgb:44/47/5a\x07\x1b\\\x1bP\x1b]19;rgb:ff/ff/ff\x07\x1b\\");
  // The console has no default colours apart from its palette.
  EXPECT_EQ(protocol::ThemeApplySequence(theme, PaletteProtocol::LinuxConsole), "\x1b]P1cd0001\x1b]P9ff5555");
  EXPECT_EQ(protocol::ThemeApplySequence(color::Theme{}, PaletteProtocol::Osc4), "");
}

TEST(UnsentSpecials, TheCursorsTextAlwaysEverySpecialOnTheConsole) {
  const color::Theme theme = SampleTheme();
  EXPECT_EQ(protocol::UnsentSpecials(theme, PaletteProtocol::Osc4), term::SpecialBit(Special::CursorText));
  // All six specials are set in the sample theme, one bit each, which makes 0x3F.
  EXPECT_EQ(protocol::UnsentSpecials(theme, PaletteProtocol::LinuxConsole), 0x3F);
  // Only specials the theme sets can count as unsent: a lone background goes out through OSC 11
  // and leaves 0, while on the console that same background is the one named.
  color::Theme background;
  background[Special::Background] = RgbOf({1, 2, 3});
  EXPECT_EQ(protocol::UnsentSpecials(background, PaletteProtocol::Osc4), 0);
  EXPECT_EQ(protocol::SpecialNames(protocol::UnsentSpecials(background, PaletteProtocol::LinuxConsole)), "background");
  EXPECT_EQ(protocol::SpecialNames(term::SpecialBit(Special::Foreground) | term::SpecialBit(Special::Background) |
                                   term::SpecialBit(Special::SelectionForeground)),
            "foreground, background and selection foreground");
}

TEST(SpecialsRestoreSequence, ResendsTheReplyTextAndResetsWhatWasNeverReported) {
  const protocol::TerminalPaletteAnswer answer = protocol::ParsePaletteReplies(
      "\x1b]10;rgb:0000/0000/0000\x07\x1b]11;rgb:ffff/ffff/ffff\x1b\\\x1b]12;#00ff00\x07\x1b[?64c");
  // Has more bits than the six specials use; the extra ones must add nothing to the output.
  const term::SpecialMask all = 0xFF;
  EXPECT_EQ(protocol::SpecialsRestoreSequence(answer, PaletteProtocol::Osc4, all),
            "\x1b]10;rgb:0000/0000/0000\x1b\\\x1b]11;rgb:ffff/ffff/ffff\x1b\\\x1b]12;#00ff00\x1b\\"
            "\x1b]117\x1b\\\x1b]119\x1b\\");
  EXPECT_EQ(protocol::SpecialsRestoreSequence(answer, PaletteProtocol::Osc4, term::SpecialBit(Special::Background)),
            "\x1b]11;rgb:ffff/ffff/ffff\x1b\\");
  EXPECT_EQ(protocol::SpecialsRestoreSequence(answer, PaletteProtocol::Osc4, 0), "");
  // Empty even with every bit set, as the console is never sent dynamic colours.
  EXPECT_EQ(protocol::SpecialsRestoreSequence(answer, PaletteProtocol::LinuxConsole, all), "");

  // Takes no mask and gives one string per special, subscripted by the enum value. The cursor's
  // text keeps its place as an empty string, so the subscripts of the others still match.
  const auto parts = protocol::SpecialRestoreParts(answer, PaletteProtocol::Osc4ThroughScreen);
  EXPECT_EQ(parts[static_cast<size_t>(Special::Foreground)], "\x1bP\x1b]10;rgb:0000/0000/0000\x07\x1b\\");
  EXPECT_EQ(parts[static_cast<size_t>(Special::SelectionBackground)], "\x1bP\x1b]117\x07\x1b\\");
  EXPECT_EQ(parts[static_cast<size_t>(Special::CursorText)], "");
}

}  // namespace
