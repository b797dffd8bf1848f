// The lookups that settle plain 8.3 names in one pass must answer exactly
// what the whole listing (every alias assigned) answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dos/dos_host_dir.h"
#include "support/temp_dir.h"

namespace {

using dos::DirectoryNames;
using dos::Lookup;
using dos::PathComponent;

// Case variants that clash in both byte orders, names only an alias shows,
// a plain name that looks like an alias, and an alias-like name that is
// someone else's alias.
const std::vector<std::string> kHostNames = {
    "Readme.txt",
    "readme.txt",
    "README.TXT2",
    "gray.pal",
    "Gray.PAL",
    "blue.pal",
    "solarized-dark.pal",
    "solarized-light.pal",
    "SOLARI~1.PAL",
    "notes",
    "NOTES.",
    "a.b.c",
    "x y.pal",
    "Mixed",
    "mixed",
    "mIXED",
    "tail.",
};

class HostDirLookups : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const std::string& name : kHostNames) dir.Write(name, "x");
    ASSERT_EQ(dos::ReadDirectoryNames(dir.Str(), names), 0);
  }

  testing_support::TempDir dir;
  DirectoryNames names;
};

TEST_F(HostDirLookups, AShortNameIsTheOneTheListingAssigns) {
  for (std::size_t i = 0; i < names.hostNames.size(); ++i) {
    std::string shortName;
    ASSERT_EQ(dos::ShortNameOf(dir.Str(), names.hostNames[i], shortName), Lookup::Found) << names.hostNames[i];
    EXPECT_EQ(shortName, names.shortNames[i]) << names.hostNames[i];
  }
  std::string shortName;
  EXPECT_EQ(dos::ShortNameOf(dir.Str(), "absent.pal", shortName), Lookup::Missing);
  EXPECT_EQ(dos::ShortNameOf(dir.Str() + "/none", "gray.pal", shortName), Lookup::NoFolder);
}

TEST_F(HostDirLookups, AComponentFindsTheEntryTheListingFinds) {
  std::vector<std::string> components = {"absent.pal", "ABSENT",       "gray.PAL",     "GRAY.PAL.",
                                         "readme.TXT", "README~1.TXT", "SOLARI~2.PAL", "solarized-DARK.pal",
                                         "notes.",     "NOTES",        "mixed",        "MIXED~1",
                                         "Mixed.",     "x y.pal",      "TAIL",         "tail.",
                                         "TAIL..",     "a.b.c",        "A.B.C"};
  for (std::size_t i = 0; i < names.hostNames.size(); ++i) {
    components.push_back(names.hostNames[i]);
    components.push_back(names.shortNames[i]);
  }
  for (const std::string& component : components) {
    const std::size_t expected = dos::FindInNames(names, component);
    PathComponent found;
    const Lookup got = dos::LookUpEntry(dir.Str(), component, found);
    if (expected == names.hostNames.size()) {
      EXPECT_EQ(got, Lookup::Missing) << component << " found " << found.hostName;
      continue;
    }
    ASSERT_EQ(got, Lookup::Found) << component;
    EXPECT_EQ(found.hostName, names.hostNames[expected]) << component;
    EXPECT_EQ(found.shortName, names.shortNames[expected]) << component;
  }
}

// Shared eight-byte prefixes, prefixes of other names, bytes from 80h (which
// come after ASCII) and case: the listing is in plain byte order.
TEST(HostDirListing, NamesComeInByteOrder) {
  testing_support::TempDir dir;
  const std::vector<std::string> names = {"palettes", "palettes.pal", "palettesA",         "palettes-b", "Palettes",
                                          "p",        "pa",           "\xc3\xa9t\xc3\xa9", "\x7f",       "zzzzzzzz1",
                                          "zzzzzzzz", "zzzzzzzz0",    "PALETTES",          "a b",        "~"};
  for (const std::string& name : names) dir.Write(name, "x");
  DirectoryNames listed;
  ASSERT_EQ(dos::ReadDirectoryNames(dir.Str(), listed), 0);
  std::vector<std::string> expected = names;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listed.hostNames, expected);
  ASSERT_EQ(listed.shortNames.size(), expected.size());
}

TEST(HostDirLookupFailures, AMissingFolderIsNoFolder) {
  testing_support::TempDir dir;
  PathComponent found;
  EXPECT_EQ(dos::LookUpEntry(dir.Str() + "/none", "gray.pal", found), Lookup::NoFolder);
  dir.Write("file", "x");
  EXPECT_EQ(dos::LookUpEntry(dir.Str() + "/file", "gray.pal", found), Lookup::NoFolder);
}

}  // namespace
