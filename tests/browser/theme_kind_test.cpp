#include "browser/theme_kind.h"

#include <gtest/gtest.h>

namespace {

color::Rgb Grey(unsigned v) { return color::FromChannels(v, v, v, 8); }

TEST(ThemeKind, ComesFromTheBackgroundElseColourZero) {
  struct Case {
    const char* what;
    std::optional<color::Rgb> background, colour0;
    TThemeKind kind;
  };
  const Case cases[] = {
      {"black background", Grey(0), Grey(255), TThemeKind::Dark},
      {"white background over a black colour 0", Grey(255), Grey(0), TThemeKind::Light},
      {"no background: colour 0", std::nullopt, color::FromChannels(0xfd, 0xf6, 0xe3, 8), TThemeKind::Light},
      {"solarized dark", color::FromChannels(0x00, 0x2b, 0x36, 8), std::nullopt, TThemeKind::Dark},
      // Black and white text contrast alike at a relative luminance of
      // 0.179: #757575 is 0.178, #767676 is 0.181.
      {"just below the middle", Grey(0x75), std::nullopt, TThemeKind::Dark},
      {"just above the middle", Grey(0x76), std::nullopt, TThemeKind::Light},
      {"neither", std::nullopt, std::nullopt, TThemeKind::Unknown},
  };
  for (const Case& c : cases) {
    color::Theme theme;
    theme[color::Special::Background] = c.background;
    theme.colors[0] = c.colour0;
    EXPECT_EQ(KindOf(theme), c.kind) << c.what;
  }
}

}  // namespace

namespace {

TEST(ThemeContrast, TheLowestOfColoursOneToSevenOnTheGround) {
  color::Theme theme;
  theme.colors[0] = Grey(0);
  for (size_t n = 1; n < 16; ++n) theme.colors[n] = Grey(0);
  theme[color::Special::Background] = Grey(255);
  theme.colors[3] = Grey(0x77);  // 4.48:1 on white, WCAG's own example
  theme.colors[9] = Grey(0xfe);  // past colour 7: not counted
  ASSERT_TRUE(LowestContrast(theme));
  EXPECT_NEAR(*LowestContrast(theme), 4.478, 0.001);
  // Colour 0 is the ground where there is no background: black on black.
  theme[color::Special::Background] = std::nullopt;
  EXPECT_NEAR(*LowestContrast(theme), 1.0, 1e-9);
  theme.colors[5] = std::nullopt;
  EXPECT_FALSE(LowestContrast(theme)) << "a colour of 1-7 missing";
}

}  // namespace
