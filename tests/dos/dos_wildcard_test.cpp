/*
 * Checks the DOS wildcard comparison on plain strings, with no file system involved. Pattern and
 * name are each split into name and extension fields, and FieldsMatch then compares the two
 * results.
 */
#include <gtest/gtest.h>

#include "dos/dos_wildcard.h"

namespace {

bool Matches(const char* pattern, const char* name) {
  return dos::FieldsMatch(dos::PatternFields(pattern), dos::NameFields(name));
}

TEST(Wildcards, MatchLikeDos) {
  const struct {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.PAL", "PALETTE.PAL", true},
      {"*.PAL", "PALETTE", false},
      {"*.PAL", "X.PA", false},
      {"*.pal", "X.PAL", true},
      {"P?L*.*", "PAL.TXT", true},
      {"P?L*.*", "POLE", true},
      {"P?L*.*", "PL.X", false},
      {"P?L*.*", "PAX", false},
      {"*.*", "README", true},
      {"*.*", "A.B", true},
      {"*.*", ".", true},
      {"*.*", "..", true},
      // "*" alone is "????????" with a blank extension: only names without one.
      {"*", "README", true},
      {"*", "README.TXT", false},
      {"*", "..", true},
      {"*.", "README", true},
      {"*.", "README.TXT", false},
      {"????????.???", "ABCDEFGH.ABC", true},
      {"????????.???", "A", true},
      {"?", "A", true},
      {"?", "AB", false},
      {"?", ".", true},
      {"?", "..", false},
      {"??", "..", true},
      // After "*" the rest of a field is ignored; beyond 8.3 is dropped.
      {"A*B.TXT", "AXYZ.TXT", true},
      {"LONGFILENAME.PAL", "LONGFILE.PAL", true},
      {"*.P?", "A.PAL", false},
      {"*.P?", "A.P", true},
      {"*.P?", "A.PA", true},
      {"A.B.C", "A.B", true},
      {"PALETTE.PAL", "PALETTE.PAL", true},
      {"", "A", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Matches(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

}  // namespace
