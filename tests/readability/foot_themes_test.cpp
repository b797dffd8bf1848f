// The 44 foot themes Debian ships (foot-themes), checked and fixed: how
// many fail, and how far the fix moves the colours it changes. Each theme
// is measured twice: on colour 0, as a theme without its default colours
// is, and on the file's own foreground and background.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formats/format_table.h"
#include "readability/confusion_check.h"
#include "readability/contrast_check.h"
#include "readability/contrast_fix.h"

namespace {

namespace fs = std::filesystem;
using readability::TextColors;

// Binary mode hands the parser the file's bytes unchanged. A file that cannot be opened gives an
// empty string, not an error, so it shows only in what the parser makes of empty text.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// One theme in two variants with the same palette; Measure picks one of them through a pointer to
// member.
struct FootTheme {
  std::string name;
  TextColors onColourZero;  // the sixteen colours alone
  TextColors onItsOwn;      // with the file's foreground and background
};

// Reads each regular file in the folder as a foot theme. A missing folder gives an empty vector,
// which the tests turn into a skip. A file that does not parse, or lacks one of its colours, is
// reported as a failure and left out, so the others are still measured.
std::vector<FootTheme> FootThemes() {
  std::vector<FootTheme> themes;
  const fs::path folder = "/usr/share/foot/themes";
  // Asked first because directory_iterator throws on a folder that is not there.
  if (!fs::is_directory(folder)) return themes;
  const formats::Format* foot = formats::FindFormat("foot");
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::string content = Slurp(entry.path());
    FootTheme theme{entry.path().filename().string(), {}, {}};
    formats::ReadError error;
    color::Theme read;
    // A theme can parse and still lack colours. The loop below dereferences all sixteen without
    // asking again, so HasAllColors has to hold here.
    if (!formats::ReadTheme(*foot, content, {}, read, error) || !read.HasAllColors()) {
      ADD_FAILURE() << entry.path() << ": line " << error.line << ": " << error.what;
      continue;
    }
    for (std::size_t n = 0; n < 16; ++n) theme.onColourZero.palette[n] = *read.colors[n];
    // Copied before the foreground and background are set, so onColourZero keeps TextColors'
    // defaults for both.
    theme.onItsOwn = theme.onColourZero;
    theme.onItsOwn.foreground = read[color::Special::Foreground];
    theme.onItsOwn.background = read[color::Special::Background];
    EXPECT_TRUE(theme.onItsOwn.background) << theme.name << " names no background";
    themes.push_back(theme);
  }
  // A directory is listed in no particular order; sorting makes failures come out in the same
  // order on each run.
  std::sort(themes.begin(), themes.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return themes;
}

// Takes a copy because it sorts. The middle value of {3, 1, 2} is 2; for {4, 1, 3, 2} it is the
// mean of the middle two, 2.5. An empty vector would index out of range, so Summary asks first.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The three counters count themes, each at most once; distances has one entry for each changed
// colour over all themes.
struct Figures {
  int failing = 0, belowThree = 0, atOne = 0;
  std::vector<double> distances;
};

// Gathers the figures and checks the fix on the way: the result must pass, the ground must stay
// put, and a changed colour must keep its hue and chroma.
Figures Measure(const std::vector<FootTheme>& themes, TextColors FootTheme::*which) {
  Figures figures;
  for (const auto& theme : themes) {
    const TextColors& colors = theme.*which;
    const auto check = readability::CheckContrast(colors);
    bool belowThree = false, atOne = false;
    for (const auto& line : check.lines) {
      // Slot 8 and the foreground stay out of the two finer counts only; allPass below is the
      // verdict of the whole check.
      if (line.slot == 8 || line.slot == readability::kForegroundSlot) continue;
      belowThree = belowThree || line.ratio < 3;
      // Under 1.005 a ratio rounds to 1.00: 1.004 counts, 1.006 does not.
      atOne = atOne || line.ratio < 1.005;
    }
    figures.failing += !check.allPass;
    figures.belowThree += belowThree;
    figures.atOne += atOne;
    const auto fix = readability::FixContrast(colors);
    EXPECT_TRUE(readability::CheckContrast(fix.colors).allPass) << theme.name;
    // Only text may move. A fix that reached its contrast by shifting colour 0 or the background
    // would fail here.
    EXPECT_EQ(fix.colors.palette[0], colors.palette[0]) << theme.name;
    EXPECT_EQ(fix.colors.background, colors.background) << theme.name;
    for (const auto& change : fix.changes) {
      EXPECT_TRUE(readability::KeepsHueAndChroma(change.before, change.after)) << theme.name << " " << change.slot;
      figures.distances.push_back(change.distance);
    }
  }
  return figures;
}

std::string Summary(const Figures& f, std::size_t themes) {
  char text[256];
  // The conditional gives its 0 the type double, as %.2f needs, because the other branch is a
  // double.
  std::snprintf(text, sizeof text,
                "%zu themes: %d below 4.5:1, %d with one of 1-7, 9-15 below 3:1, %d with one of them at 1.0:1; "
                "the fix changes %zu colours, CIEDE2000 median %.2f, largest %.2f",
                themes, f.failing, f.belowThree, f.atOne, f.distances.size(),
                f.distances.empty() ? 0 : Median(f.distances),
                f.distances.empty() ? 0 : *std::max_element(f.distances.begin(), f.distances.end()));
  return text;
}

// The counts and distances are printed and recorded, not compared; what can fail is the number of
// themes and the checks inside Measure.
TEST(FootThemes, EveryThemePassesAfterTheFix) {
  const std::vector<FootTheme> themes = FootThemes();
  if (themes.empty()) GTEST_SKIP() << "/usr/share/foot/themes is missing: install foot-themes";
  EXPECT_EQ(themes.size(), 44u);
  const std::string onColourZero = Summary(Measure(themes, &FootTheme::onColourZero), themes.size());
  const std::string onItsOwn = Summary(Measure(themes, &FootTheme::onItsOwn), themes.size());
  std::printf("on colour 0: %s\non its own background: %s\n", onColourZero.c_str(), onItsOwn.c_str());
  RecordProperty("on_colour_zero", onColourZero);
  RecordProperty("on_its_own_background", onItsOwn);
}

// Only the palette is compared, and it is the same in both variants, so onItsOwn stands for
// either.
TEST(FootThemes, HowManyEachDichromatLosesAPairIn) {
  const std::vector<FootTheme> themes = FootThemes();
  if (themes.empty()) GTEST_SKIP() << "/usr/share/foot/themes is missing: install foot-themes";
  const readability::Deficiency kinds[] = {readability::Deficiency::Protan, readability::Deficiency::Deutan,
                                           readability::Deficiency::Tritan};
  const char* names[] = {"protan", "deutan", "tritan"};
  for (std::size_t k = 0; k < 3; ++k) {
    int themesWithPairs = 0;
    std::size_t pairs = 0;
    for (const auto& theme : themes) {
      const auto found = readability::FindConfusedPairs(theme.onItsOwn.palette, kinds[k]);
      // A theme with three confused pairs adds 1 here and 3 to pairs.
      themesWithPairs += !found.empty();
      pairs += found.size();
    }
    std::printf("%s: %d themes lose a pair, %zu pairs in all\n", names[k], themesWithPairs, pairs);
    EXPECT_GT(themesWithPairs, 0) << names[k];
  }
}

// The mean time of one call of `check` on each theme, in microseconds.
template <typename Check>
double MicrosecondsEach(const std::vector<FootTheme>& themes, Check check) {
  // With 44 themes this makes 4400 calls, enough to even out a single slow one.
  constexpr int kRounds = 100;
  const auto start = std::chrono::steady_clock::now();
  for (int round = 0; round < kRounds; ++round)
    for (const auto& theme : themes) check(theme.onItsOwn);
  const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
  // Needs at least one theme, or it divides by zero; the caller skips before that.
  return spent.count() / (kRounds * static_cast<double>(themes.size()));
}

TEST(FootThemes, CheckingAThemeCostsMicroseconds) {
  const std::vector<FootTheme> themes = FootThemes();
  if (themes.empty()) GTEST_SKIP() << "/usr/share/foot/themes is missing: install foot-themes";
  // The lambdas add their results to failing and pairs, and both are checked at the end, so the
  // timed work cannot be dropped as unused. Both totals include every round.
  int failing = 0;
  const double contrast = MicrosecondsEach(
      themes, [&](const TextColors& colors) { failing += !readability::CheckContrast(colors).allPass; });
  std::size_t pairs = 0;
  const double confusion = MicrosecondsEach(themes, [&](const TextColors& colors) {
    for (const auto d :
         {readability::Deficiency::Protan, readability::Deficiency::Deutan, readability::Deficiency::Tritan})
      pairs += readability::FindConfusedPairs(colors.palette, d).size();
  });
  std::printf("contrast check: %.2f us, colour-vision check of all three: %.2f us\n", contrast, confusion);
  RecordProperty("contrast_check_microseconds", std::to_string(contrast));
  RecordProperty("confusion_check_microseconds", std::to_string(confusion));
  EXPECT_GT(failing, 0);
  EXPECT_GT(pairs, 0u);
  // Microseconds, not milliseconds, even in a sanitized build.
  EXPECT_LT(contrast, 100);
  // One call here runs all three deficiencies, so the limit is for the three together.
  EXPECT_LT(confusion, 1000);
}

}  // namespace
