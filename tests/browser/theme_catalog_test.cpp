#include "browser/theme_catalog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "browser/theme_places.h"
#include "support/temp_dir.h"
#include "theme_fixtures.h"

namespace {

using browser_testing::Colours;
using testing_support::TempDir;

std::vector<std::string> Names(const TThemeCatalog& catalog) {
  std::vector<std::string> names;
  for (const TThemeEntry& e : catalog.entries) names.push_back(e.name);
  return names;
}

const TThemeEntry* Named(const TThemeCatalog& catalog, const std::string& name) {
  for (const TThemeEntry& e : catalog.entries)
    if (e.name == name) return &e;
  return nullptr;
}

// A folder as a user's theme folder grows: several formats, one theme in
// two formats, a file that is no theme, a subfolder and one below it, a
// hidden file, and a link to a file that is gone.
class ThemeCatalogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("dracula.ini", browser_testing::Foot(Colours(0)));
    dir_.Write("Nord.conf", browser_testing::Kitty(Colours(1)));
    dir_.Write("zenburn", browser_testing::Xresources(Colours(2)));
    dir_.Write("solarized.json", browser_testing::Tilix(Colours(3)));
    dir_.Write("dracula2.conf", browser_testing::Kitty(Colours(0)));  // dracula again, later in the folder
    dir_.Write("README.md", "# My themes\n\nCopied from the web.\n");
    dir_.Write("more/gruvbox.ini", browser_testing::Foot(Colours(4)));
    dir_.Write("more/deeper/hidden-too-deep.ini", browser_testing::Foot(Colours(5)));
    dir_.Write(".secret.ini", browser_testing::Foot(Colours(6)));
    std::filesystem::create_symlink(dir_.Path() / "nowhere.ini", dir_.Path() / "vanished.ini");
  }
  TempDir dir_;
};

TEST_F(ThemeCatalogTest, EveryThemeOnceSortedByNameAndTheRestCounted) {
  const TThemeCatalog catalog = FindThemes(NamedThemePlaces({dir_.Str()}));
  // The copy of dracula comes later in the folder's order and is dropped;
  // the vanished file shows by its name; nothing two levels down is read.
  EXPECT_EQ(Names(catalog),
            (std::vector<std::string>{"dracula", "gruvbox", "Nord", "solarized", "vanished", "zenburn"}));
  EXPECT_EQ(catalog.notThemes, 1);  // README.md
  EXPECT_EQ(catalog.duplicates, 1);
  EXPECT_EQ(catalog.Themes(), 5);
  EXPECT_EQ(NotThemesText(catalog.notThemes), "1 file is not a theme");

  struct Expect {
    const char* name;
    const char* format;
    int seed;
  };
  for (const Expect& e : {Expect{"dracula", "foot", 0}, Expect{"Nord", "kitty", 1}, Expect{"zenburn", "xresources", 2},
                          Expect{"solarized", "tilix", 3}, Expect{"gruvbox", "foot", 4}}) {
    SCOPED_TRACE(e.name);
    const TThemeEntry* entry = Named(catalog, e.name);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->IsTheme());
    EXPECT_EQ(entry->format, e.format);
    const auto palette = Colours(e.seed);
    for (int n = 0; n < 16; ++n) EXPECT_EQ(entry->theme.colors[n], browser_testing::Exact(palette[n])) << n;
    EXPECT_EQ(entry->kind, e.seed % 2 ? TThemeKind::Light : TThemeKind::Dark);
  }
  EXPECT_EQ(Named(catalog, "dracula")->path, dir_.Str() + "/dracula.ini");
  EXPECT_EQ(Named(catalog, "gruvbox")->path, dir_.Str() + "/more/gruvbox.ini");

  const TThemeEntry* vanished = Named(catalog, "vanished");
  ASSERT_NE(vanished, nullptr);
  EXPECT_FALSE(vanished->IsTheme());
  EXPECT_EQ(vanished->problem, "not found");
  EXPECT_EQ(vanished->format, "?");
}

TEST_F(ThemeCatalogTest, NamedFilesAndFoldersAreReadInTheirOrder) {
  // A file named twice, once through its folder: one entry. A missing path
  // the user named shows why.
  const TThemeCatalog catalog =
      FindThemes(NamedThemePlaces({dir_.Str() + "/more", dir_.Str() + "/Nord.conf", dir_.Str() + "/more/gruvbox.ini",
                                   dir_.Str() + "/no-such-theme"}));
  // One level below a named folder is read too.
  EXPECT_EQ(Names(catalog), (std::vector<std::string>{"gruvbox", "hidden-too-deep", "no-such-theme", "Nord"}));
  EXPECT_EQ(catalog.duplicates, 1);
  EXPECT_EQ(catalog.notThemes, 0);
  EXPECT_EQ(Named(catalog, "no-such-theme")->problem, "not found");
}

TEST_F(ThemeCatalogTest, AProgramsFolderGivesOnlyItsOwnFilesAndAMissingOneNothing) {
  dir_.Write("konsole/Empty.colorscheme", "[General]\nDescription=No colours at all\n");
  dir_.Write("konsole/1x2-terminals.json", "{\"not\": \"a theme\"}");
  const TThemeCatalog catalog =
      FindThemes({{dir_.Str() + "/konsole", ".colorscheme"}, {dir_.Str() + "/not-installed", ""}});
  // The scheme without a colour is counted, the layout file is not looked at.
  EXPECT_TRUE(catalog.entries.empty());
  EXPECT_EQ(catalog.notThemes, 1);
}

TEST(ThemePlaces, TheUsersFolderComesFromXdgConfigHomeElseHome) {
  EXPECT_EQ(DefaultThemePlaces("/x/config", "/home/ann")[0].path, "/x/config/kelvaro/themes");
  // A relative XDG_CONFIG_HOME is to be ignored, as an empty one is.
  EXPECT_EQ(DefaultThemePlaces("config", "/home/ann")[0].path, "/home/ann/.config/kelvaro/themes");
  EXPECT_EQ(DefaultThemePlaces("", "/home/ann")[0].path, "/home/ann/.config/kelvaro/themes");
  const auto places = DefaultThemePlaces(nullptr, nullptr);
  ASSERT_EQ(places.size(), 3u);
  EXPECT_EQ(places[0].path, "/usr/share/foot/themes");
  EXPECT_EQ(places[2].path, "/usr/share/konsole");
  EXPECT_EQ(places[2].onlyEnding, ".colorscheme");
  for (const TThemePlace& place : places) EXPECT_FALSE(place.named);
}

TEST(ThemeCatalog, ManyFilesReadBySeveralThreadsGiveWhatOneGives) {
  TempDir dir;
  for (int i = 0; i < 300; ++i) {
    const auto palette = Colours(i % 250);  // 50 themes twice
    const std::string name = "t" + std::to_string(1000 + i);
    if (i % 3 == 0) dir.Write(name + ".ini", browser_testing::Foot(palette));
    if (i % 3 == 1) dir.Write(name + ".conf", browser_testing::Kitty(palette));
    if (i % 3 == 2) dir.Write(name, browser_testing::Xresources(palette));
  }
  for (int i = 0; i < 20; ++i) dir.Write("notes" + std::to_string(i) + ".txt", "nothing here\n");
  const TThemeCatalog catalog = FindThemes(NamedThemePlaces({dir.Str()}));
  ASSERT_EQ(catalog.entries.size(), 250u);
  EXPECT_EQ(catalog.duplicates, 50);
  EXPECT_EQ(catalog.notThemes, 20);
  // The first of each pair is kept, in the folder's order, and every
  // entry holds its own file's colours.
  for (int i = 0; i < 250; ++i) {
    const TThemeEntry& e = catalog.entries[static_cast<size_t>(i)];
    EXPECT_EQ(e.name, "t" + std::to_string(1000 + i));
    EXPECT_EQ(e.theme.colors[5], browser_testing::Exact(Colours(i)[5])) << e.name;
  }
}

TEST(ThemeCatalog, NamesFromFilesAreCodePage437) {
  TempDir dir;
  dir.Write("caf\xc3\xa9\x1b[2J.ini", browser_testing::Foot(Colours(1)));
  const TThemeCatalog catalog = FindThemes(NamedThemePlaces({dir.Str()}));
  ASSERT_EQ(catalog.entries.size(), 1u);
  EXPECT_EQ(catalog.entries[0].name, "caf\x82?[2J");
  EXPECT_EQ(catalog.entries[0].foldedName, "caf\x82?[2j");
}

}  // namespace

namespace {

TEST(ThemeCatalog, AThemesOwnNameAndBackgroundCount) {
  TempDir dir;
  // Its own name wins over the file's; its background decides the kind,
  // whatever colour 0 is; and a background makes it another theme than the
  // same sixteen colours without one.
  dir.Write("a.conf", "## name: Nord Aurora\n" + browser_testing::Kitty(Colours(0)));
  dir.Write("b.ini", browser_testing::Foot(Colours(0)) + "background=fdf6e3\n");
  dir.Write("c.ini", browser_testing::Foot(Colours(0)));
  const TThemeCatalog catalog = FindThemes(NamedThemePlaces({dir.Str()}));
  EXPECT_EQ(Names(catalog), (std::vector<std::string>{"b", "Nord Aurora"}));
  EXPECT_EQ(catalog.duplicates, 1);  // c.ini is a.conf's colours again, without a name
  ASSERT_NE(Named(catalog, "b"), nullptr);
  EXPECT_EQ(Named(catalog, "b")->kind, TThemeKind::Light);
  EXPECT_EQ(Named(catalog, "Nord Aurora")->kind, TThemeKind::Dark);
  EXPECT_EQ(Named(catalog, "Nord Aurora")->path, dir.Str() + "/a.conf");
}

}  // namespace
