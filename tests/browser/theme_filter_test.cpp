/*
 * Checks the theme filter, which takes a text and a kind and gives back the indices of the
 * matching entries. The tests work on one fixed list, and the indices are turned back into names
 * before comparing, so a wrong order fails as well as a wrong choice. One test gives each case a
 * new filter; another carries a single filter through many calls.
 */
#include "browser/theme_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An unreadable entry ends up as Unknown whatever kind is passed: "Broken" is given Dark here, yet
// must not show under Dark.
TThemeEntry Entry(const std::string& name, TThemeKind kind, bool readable = true) {
  TThemeEntry e;
  e.name = name;
  e.foldedName = FoldCase(name);
  e.kind = readable ? kind : TThemeKind::Unknown;
  if (!readable) e.problem = "permission denied";
  return e;
}

const std::vector<TThemeEntry>& Entries() {
  // Built once and kept, so an index from any filter over this list means the same entry in Shown.
  static const std::vector<TThemeEntry> entries = {
      Entry("Dracula", TThemeKind::Dark),          Entry("gruvbox-dark", TThemeKind::Dark),
      Entry("gruvbox-light", TThemeKind::Light),   Entry("Solarized Dark", TThemeKind::Dark),
      Entry("solarized-light", TThemeKind::Light), Entry("Broken", TThemeKind::Dark, false),
      Entry("Caf\x82 Noir", TThemeKind::Dark),
  };
  return entries;
}

// Holds only for indices into Entries(): {3, 4} becomes "Solarized Dark", "solarized-light".
std::vector<std::string> Shown(const std::vector<int>& shown) {
  std::vector<std::string> names;
  for (int i : shown) names.push_back(Entries()[static_cast<size_t>(i)].name);
  return names;
}

struct FilterCase {
  const char* text;
  TKindChoice kind;
  std::vector<std::string> shown;
};

TEST(ThemeFilter, ShowsNamesHoldingTheTextOfTheChosenKind) {
  // Text and kind must both match, and the text is sought in the name alone: "dark" leaves out
  // Dracula, although its kind is Dark.
  const std::vector<FilterCase> cases = {
      {"",
       TKindChoice::All,
       {"Dracula", "gruvbox-dark", "gruvbox-light", "Solarized Dark", "solarized-light", "Broken", "Caf\x82 Noir"}},
      {"SOLAR", TKindChoice::All, {"Solarized Dark", "solarized-light"}},
      {"dark", TKindChoice::All, {"gruvbox-dark", "Solarized Dark"}},
      {"d d", TKindChoice::All, {"Solarized Dark"}},  // a blank is a character like any other
      {"", TKindChoice::Light, {"gruvbox-light", "solarized-light"}},
      {"", TKindChoice::Dark, {"Dracula", "gruvbox-dark", "Solarized Dark", "Caf\x82 Noir"}},
      {"light", TKindChoice::Dark, {}},
      {"\x82", TKindChoice::All, {"Caf\x82 Noir"}},  // CP437 bytes compare as they are
      {"broken", TKindChoice::Dark, {}},             // a file that cannot be read has no kind
      {"broken", TKindChoice::All, {"Broken"}},
      {"xyz", TKindChoice::All, {}},
  };
  for (const FilterCase& c : cases) {
    TThemeFilter filter(Entries());
    EXPECT_EQ(Shown(filter.Apply(c.text, c.kind)), c.shown) << "'" << c.text << "'";
  }
}

// Typing, deleting and changing the kind in any order shows what a fresh
// filter shows for the same text and kind: the narrowing never keeps an
// entry it should drop, nor loses one.
TEST(ThemeFilter, ItsNarrowingAgreesWithAFreshFilterAtEveryStep) {
  // Both ways of widening occur: "grux" matches nothing, then "gru" must bring two entries back;
  // "DAR" under Light is empty, then the longer "dark" under All must find two.
  const std::vector<std::pair<std::string, TKindChoice>> steps = {
      {"s", TKindChoice::All},    {"so", TKindChoice::All},    {"sol", TKindChoice::All},  {"sol", TKindChoice::Light},
      {"so", TKindChoice::Light}, {"s", TKindChoice::Dark},    {"", TKindChoice::Dark},    {"g", TKindChoice::All},
      {"gr", TKindChoice::All},   {"gru", TKindChoice::All},   {"grux", TKindChoice::All}, {"gru", TKindChoice::All},
      {"Da", TKindChoice::All},   {"DAR", TKindChoice::Light}, {"dark", TKindChoice::All},
  };
  TThemeFilter typed(Entries());
  for (const auto& [text, kind] : steps) {
    TThemeFilter fresh(Entries());
    EXPECT_EQ(Shown(typed.Apply(text, kind)), Shown(fresh.Apply(text, kind))) << "'" << text << "'";
  }
}

TEST(ThemeFilter, F2StepsThroughTheKinds) {
  EXPECT_EQ(NextKindChoice(TKindChoice::All), TKindChoice::Dark);
  EXPECT_EQ(NextKindChoice(TKindChoice::Dark), TKindChoice::Light);
  EXPECT_EQ(NextKindChoice(TKindChoice::Light), TKindChoice::All);
}

}  // namespace
