/*
 * Pins down how host file names turn into 8.3 names. One table drives IsValidShortName alone; the
 * other tests hand AssignShortNames a whole directory, because an alias depends on its neighbours.
 * The listing goes in sorted by byte and the answers come back by position, so the Assign helper
 * sorts first and then pairs each host name with its result. The random test closes the loop by
 * judging assigned names with IsValidShortName.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "dos/dos_names.h"

namespace {

using dos::AssignShortNames;
using dos::IsValidShortName;

// At most eight characters, one dot, then at most three, with neither side of a dot empty:
// ABCDEFGH.ABC just fits, while ABCDEFGHI and A.ABCD are each one too long.
TEST(ShortNameValidity, FollowsTheEightDotThreeRules) {
  const struct {
    const char* name;
    bool valid;
  } cases[] = {
      {"PALETTE.PAL", true},
      {"A", true},
      {"ABCDEFGH.ABC", true},
      {"A~1.TXT", true},
      {"$#&!{}.()", true},
      {"@^_`'-.%~", true},
      {"ABCDEFGHI", false},
      {"A.ABCD", false},
      {"A.B.C", false},
      {"A B", false},
      {".PAL", false},
      {"A.", false},
      {"", false},
      {"A+B", false},
      {"A;B", false},
      {"A,B", false},
      {"A=B", false},
      {"A[1]", false},
      {"A|B", false},
      {"A\"B", false},
      {"A<B>", false},
      {"A*", false},
      {"A?", false},
      {"A\x1b", false},
      {"A\x7f", false},
      {"\xc3\x89T\xc3\x89", false},
      {"palette.pal", false},  // not upper-cased
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidShortName(c.name), c.valid) << c.name;
}

// std::string compares bytes as unsigned, so upper case sorts before lower and both before UTF-8
// bytes. That order decides who gets ~1: README.TXT, ReadMe.txt, readme.txt leaves ~1 to the
// second and ~2 to the third.
std::map<std::string, std::string> Assign(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  const std::vector<std::string> shortNames = AssignShortNames(names);
  std::map<std::string, std::string> byHost;
  for (std::size_t i = 0; i < names.size(); ++i) byHost[names[i]] = shortNames[i];
  return byHost;
}

// solarized-dark.pal keeps six stem letters plus "~1" to fill eight places; x.json loses the
// fourth letter of its extension; a.b.c splits at its last dot and drops the other. Names that fit
// are reserved before aliases are numbered: solari~1.pal sorts after solarized-dark.pal, yet the
// latter still has to take ~2.
TEST(ShortNameAssignment, GivesAliasesOnlyWhereDosCannotShowTheName) {
  const struct {
    std::vector<std::string> directory;
    std::map<std::string, std::string> expected;
  } cases[] = {
      {{"palette.pal", "GRAY.PAL", "Mixed.Pal"},
       {{"palette.pal", "PALETTE.PAL"}, {"GRAY.PAL", "GRAY.PAL"}, {"Mixed.Pal", "MIXED.PAL"}}},
      {{"solarized-dark.pal"}, {{"solarized-dark.pal", "SOLARI~1.PAL"}}},
      {{"solarized-light.pal", "solarized-dark.pal"},
       {{"solarized-dark.pal", "SOLARI~1.PAL"}, {"solarized-light.pal", "SOLARI~2.PAL"}}},
      // A case clash: the all-upper name keeps it, the variants get aliases.
      {{"readme.txt", "ReadMe.txt", "README.TXT"},
       {{"README.TXT", "README.TXT"}, {"ReadMe.txt", "README~1.TXT"}, {"readme.txt", "README~2.TXT"}}},
      {{"a.b.c"}, {{"a.b.c", "AB~1.C"}}},
      {{"archive.tar.gz"}, {{"archive.tar.gz", "ARCHIV~1.GZ"}}},
      {{"my file.txt"}, {{"my file.txt", "MYFILE~1.TXT"}}},
      {{"x.json"}, {{"x.json", "X~1.JSO"}}},
      {{".config", ".vimrc.bak"}, {{".config", "CONFIG~1"}, {".vimrc.bak", "VIMRC~1.BAK"}}},
      // An alias never takes a name that a host entry already shows as.
      {{"SOLARI~1.PAL", "solarized-dark.pal"},
       {{"SOLARI~1.PAL", "SOLARI~1.PAL"}, {"solarized-dark.pal", "SOLARI~2.PAL"}}},
      // The same where every name is lower case, or every name upper case.
      {{"solari~1.pal", "solarized-dark.pal"},
       {{"solari~1.pal", "SOLARI~1.PAL"}, {"solarized-dark.pal", "SOLARI~2.PAL"}}},
      {{"SOLARI~1.PAL", "SOLARIZED-DARK.PAL", "SOLARI~3.PAL"},
       {{"SOLARI~1.PAL", "SOLARI~1.PAL"}, {"SOLARIZED-DARK.PAL", "SOLARI~2.PAL"}, {"SOLARI~3.PAL", "SOLARI~3.PAL"}}},
      {{"\x1b[31mevil\x07.pal"}, {{"\x1b[31mevil\x07.pal", "31MEVI~1.PAL"}}},
      {{"\xc3\xa9t\xc3\xa9.txt"}, {{"\xc3\xa9t\xc3\xa9.txt", "T~1.TXT"}}},
      {{"\xe2\x82\xac", "..."}, {{"\xe2\x82\xac", "_~2"}, {"...", "_~1"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(Assign(c.directory), c.expected) << c.directory.front();
}

// The number eats into the stem: LONGNA~9 fills eight places, so ~10 leaves room for five letters,
// LONGN~10. The names differ only past the eighth character, so the final letter alone sets their
// order.
TEST(ShortNameAssignment, TenAndMoreCompetitorsShortenTheStem) {
  std::vector<std::string> names;
  for (int k = 0; k < 12; ++k) names.push_back("longname-" + std::string(1, static_cast<char>('a' + k)) + ".txt");
  const auto byHost = Assign(names);
  EXPECT_EQ(byHost.at("longname-a.txt"), "LONGNA~1.TXT");
  EXPECT_EQ(byHost.at("longname-i.txt"), "LONGNA~9.TXT");
  EXPECT_EQ(byHost.at("longname-j.txt"), "LONGN~10.TXT");
  EXPECT_EQ(byHost.at("longname-l.txt"), "LONGN~12.TXT");
}

// Whatever bytes the host names hold, every DOS name is a valid, printable
// 8.3 name, unique in its directory, and the same for the same directory.
TEST(ShortNameAssignment, AnyHostNamesGiveUniquePrintableNames) {
  // A fixed seed makes a failing round repeatable with the same standard library.
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> length(1, 20);
  std::uniform_int_distribution<int> byte(1, 255);
  std::uniform_int_distribution<int> pick(0, 7);
  const std::string friendly = "abcXYZ.-~ 1";
  for (int round = 0; round < 50; ++round) {
    std::set<std::string> unique;
    // The set discards repeats and keeps byte order, so the vector built from it is already the
    // sorted, duplicate-free listing a directory would give.
    while (unique.size() < 300) {
      std::string name;
      for (int n = length(random); n > 0; --n) {
        // Mostly a few ordinary characters, so stems collide; any byte but '/'.
        char c = pick(random) < 6 ? friendly[static_cast<std::size_t>(pick(random)) % friendly.size()]
                                  : static_cast<char>(byte(random));
        if (c == '/') c = 'q';
        name += c;
      }
      if (name != "." && name != "..") unique.insert(name);
    }
    const std::vector<std::string> sorted(unique.begin(), unique.end());
    const std::vector<std::string> shortNames = AssignShortNames(sorted);
    ASSERT_EQ(shortNames.size(), sorted.size());
    std::set<std::string> seen;
    for (const std::string& s : shortNames) {
      EXPECT_TRUE(IsValidShortName(s)) << s;
      // Bytes from 0x80 up fail whether char is signed (negative, below 0x20) or unsigned (above
      // 0x7f).
      for (char ch : s) EXPECT_TRUE(ch > 0x20 && ch < 0x7f) << s;
      EXPECT_TRUE(seen.insert(s).second) << "twice: " << s;
    }
    // A second call must agree, so no numbering may carry over from the first.
    EXPECT_EQ(AssignShortNames(sorted), shortNames);
  }
}

}  // namespace
