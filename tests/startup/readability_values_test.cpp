// The values of --min, --cvd, --for and --simulate's KIND: what each
// takes, and that everything else is refused rather than read in part.
#include "startup/readability_values.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using readability::Deficiency;

TEST(ContrastMinimum, TakesPlainDecimalsFromOneToTwentyOne) {
  // A point may end the number and zeros may lead it; what counts is the value, with 1 and 21 both
  // allowed.
  const std::pair<const char*, double> taken[] = {{"4.5", 4.5}, {"7", 7},      {"1", 1},
                                                  {"21", 21},   {"21.0", 21},  {"3.", 3},
                                                  {"1.000", 1}, {"04.5", 4.5}, {"4.51", 4.51}};
  for (const auto& [text, value] : taken) {
    const auto parsed = ParseContrastMinimum(text);
    ASSERT_TRUE(parsed) << text;
    EXPECT_EQ(*parsed, value) << text;
  }
  // Some fail by range, such as 0.99 and 21.01, others by form. A lenient parser would take 4.5:1
  // as 4.5, 1e1 as 10 and 0x10 as 16, all within range, so the whole text has to be judged.
  for (const char* refused :
       {"",         "0.99",  "21.01", "0",    ".5",   "22",  "-4.5", "+4.5", "nan",  "NaN",   "inf",
        "infinity", "4.5:1", "4,5",   " 4.5", "4.5 ", "1e1", "0x10", ".",    "4..5", "4.5.1", "abc"})
    EXPECT_FALSE(ParseContrastMinimum(refused)) << "'" << refused << "'";
}

TEST(Deficiency, KindsAreNamedInFullAndInLowerCase) {
  EXPECT_EQ(ParseDeficiency("protan"), Deficiency::Protan);
  EXPECT_EQ(ParseDeficiency("deutan"), Deficiency::Deutan);
  EXPECT_EQ(ParseDeficiency("tritan"), Deficiency::Tritan);
  EXPECT_EQ(ParseDeficiency("achromat"), Deficiency::Achromat);
  for (const char* refused : {"", "Deutan", "deut", "deuteranopia", "all", "deutan "})
    EXPECT_FALSE(ParseDeficiency(refused)) << refused;
}

TEST(ConfusionKinds, AllIsTheThreeDichromaciesAndAnAchromatHasNoPairs) {
  // The vectors are compared in order, so protan, deutan, tritan is fixed too.
  EXPECT_EQ(ParseConfusionKinds("all"),
            (std::vector<Deficiency>{Deficiency::Protan, Deficiency::Deutan, Deficiency::Tritan}));
  EXPECT_EQ(ParseConfusionKinds("tritan"), std::vector<Deficiency>{Deficiency::Tritan});
  // A kind that ParseDeficiency takes is still refused here.
  EXPECT_FALSE(ParseConfusionKinds("achromat"));
  EXPECT_FALSE(ParseConfusionKinds("ALL"));
}

TEST(Seconds, AboveZeroAndAtMostADay) {
  using std::chrono::milliseconds;
  EXPECT_EQ(ParseSeconds("2"), milliseconds(2000));
  EXPECT_EQ(ParseSeconds("0.25"), milliseconds(250));
  EXPECT_EQ(ParseSeconds("86400"), milliseconds(86400000));
  // 0.1 ms would become 0 in whole milliseconds, so it is raised to 1; a written 0 or 0.0 is
  // refused instead.
  EXPECT_EQ(ParseSeconds("0.0001"), milliseconds(1)) << "a time too short to count is still one";
  for (const char* refused : {"", "0", "0.0", "-1", "86400.5", "1e3", "inf", "nan", "2s", "1:00"})
    EXPECT_FALSE(ParseSeconds(refused)) << refused;
}

}  // namespace
