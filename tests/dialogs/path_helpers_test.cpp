#include "dialogs/path_helpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dos/dos.h"
#include "dos/dos_wildcard.h"
#include "support/temp_dir.h"

namespace {

constexpr int kDriveC = 2;
constexpr int kDriveD = 3;

// Two drives over temporary folders, the DOS the helpers are handed:
// C: holds the folders PAL (with PAL\SUB and the file PAL\X.PAL) and
// "my dir" (DOS shows it as an alias), D: the folder WORK. C: is the
// default drive, at its root.
class PathHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    c.MakeDir("pal/sub");
    c.Write("pal/x.pal", std::string(48, '\0'));
    c.MakeDir("my dir");
    d.MakeDir("work");
    std::string error;
    ASSERT_TRUE(dos.Configure("C=" + c.Str() + ";D=" + d.Str(), c.Str(), &error)) << error;
  }

  // Sets the current directory of the drive named in the path and leaves the default drive alone.
  // A failed ASSERT returns from this helper only: the test is marked as failed, but its body runs
  // on.
  void ChangeDirOrFail(const std::string& path) { ASSERT_EQ(dos.ChangeDirectory(path), dos::errNone) << path; }

  // Members are destroyed in reverse order, so dos goes first, while the folders behind its drives
  // still exist.
  testing_support::TempDir c;
  testing_support::TempDir d;
  dos::Dos dos;
};

TEST_F(PathHelpers, DriveExistsAnswersForTheDriveTableAndKeepsTheDefaultDrive) {
  const struct {
    char letter;
    bool exists;
  } cases[] = {{'C', true}, {'D', true}, {'A', false}, {'Q', false}, {'Z', false}};
  // Both drives take a turn as the default, so a probe that always left the same drive selected
  // would fail in one of the two rounds.
  for (int defaultDrive : {kDriveC, kDriveD}) {
    dos.SelectDrive(defaultDrive);
    for (const auto& k : cases) {
      EXPECT_EQ(DriveExists(dos, k.letter), k.exists) << k.letter;
      EXPECT_EQ(dos.GetDefaultDrive(), defaultDrive) << "after " << k.letter;
    }
  }
}

TEST_F(PathHelpers, DriveExistsReadsNoDisk) {
  // A drive whose folder has gone is like a drive without a disk in it.
  std::filesystem::remove_all(d.Path());
  EXPECT_TRUE(DriveExists(dos, 'D'));
  EXPECT_EQ(dos.GetDefaultDrive(), kDriveC);
}

TEST_F(PathHelpers, IsValidDirectoryTellsDirectoriesFromFilesAndMissingEntries) {
  // Gives the relative rows a starting point: SUB means C:\PAL\SUB, ..\PAL climbs to the root and
  // comes back, and C: alone is C:\PAL. A trailing backslash is accepted on a directory but does
  // not turn the file X.PAL into one.
  ChangeDirOrFail("C:\\PAL");
  const struct {
    const char* path;
    bool valid;
  } cases[] = {
      {"C:\\PAL", true},
      {"C:\\PAL\\", true},
      {"c:\\pal\\sub", true},
      {"C:\\PAL\\SUB\\", true},
      {"SUB", true},
      {"SUB\\", true},  // from C:'s current directory
      {"..\\PAL", true},
      {"C:", true},  // C:\PAL itself
      {"D:\\WORK", true},
      {"D:\\WORK\\", true},
      {"C:\\MY DIR", true},
      {"C:\\MYDIR~1\\", true},
      {"C:\\PAL\\X.PAL", false},
      {"C:\\PAL\\X.PAL\\", false},  // a file
      {"X.PAL", false},
      {"C:\\NOPE", false},
      {"C:\\NOPE\\", false},
      {"C:\\PAL\\NOPE\\SUB", false},
      {"D:\\PAL", false},
      {"Q:\\PAL", false},
  };
  for (const auto& k : cases) EXPECT_EQ(IsValidDirectory(dos, k.path), k.valid) << k.path;
}

TEST_F(PathHelpers, IsValidDirectoryOfADriveRootAsksOnlyWhetherTheDriveExists) {
  // A search could not find a root, and D:'s folder is gone as well: only
  // the drive table can make these true.
  std::filesystem::remove_all(d.Path());
  // The path is resolved before it is judged. From the root of C:, .. is still that root, and
  // Q:\..\. comes down to Q:\, which fails because the drive is missing.
  const struct {
    const char* path;
    bool valid;
  } cases[] = {
      {"C:\\", true}, {"c:\\", true},  {"D:\\", true},       {"\\", true},
      {"..", true},   {"Q:\\", false}, {"Q:\\..\\.", false}, {"a:\\", false},
  };
  for (const auto& k : cases) EXPECT_EQ(IsValidDirectory(dos, k.path), k.valid) << k.path;
  // Below the root the disk does count: the same drive now fails, as its folder is gone.
  EXPECT_FALSE(IsValidDirectory(dos, "D:\\WORK"));
  EXPECT_EQ(dos.GetDefaultDrive(), kDriveC);
}

TEST_F(PathHelpers, IsDirectoryEntrySearchesThePathExactlyAsPassed) {
  ChangeDirOrFail("C:\\PAL");
  const struct {
    const char* path;
    bool directory;
  } cases[] = {
      {"C:\\PAL", true},
      {"c:\\pal\\sub", true},
      {"SUB", true},         // relative to the current directory, as DOS takes it
      {"C:\\PAL\\", false},  // nothing to search for after the backslash
      {"C:\\", false},
      {"C:", false},
      {"C:\\PAL\\X.PAL", false},
      {"C:\\NOPE", false},
      {"Q:\\PAL", false},
      {"C:\\PAL\\*.*", true},     // "." comes first
      {"C:\\PAL\\*.PAL", false},  // X.PAL comes first
      {"C:\\PA?", true},
  };
  for (const auto& k : cases) EXPECT_EQ(IsDirectoryEntry(dos, k.path), k.directory) << k.path;
}

TEST_F(PathHelpers, IsLegalFileNameChecksTheDirectoryAndTheNameButNotTheExtension) {
  // Three things can spoil a path: a directory that does not exist, a blank in the directory part,
  // and a forbidden character in the name. What follows the name's dot is not looked at, so A. B
  // passes while MY FILE.PAL fails.
  const struct {
    const char* path;
    bool legal;
  } cases[] = {
      {"C:\\PAL\\NEW.PAL", true},  // need not exist
      {"C:\\PAL\\X.PAL", true},
      {"NEW.PAL", true},
      {"C:NEW.PAL", true},
      {"C:\\PAL\\A.P;L", true},  // the extension is not examined
      {"C:\\PAL\\A. B", true},
      {"C:\\PAL\\MY FILE.PAL", false},
      {"C:\\NOPE\\A.PAL", false},
      {"Q:\\A.PAL", false},
      {"C:\\PAL\\X.PAL\\A.PAL", false},  // a file is no directory
      {"C:\\MYDIR~1\\A.PAL", true},
      {"C:\\MY DIR\\A.PAL", false},  // the directory exists, but holds a blank
  };
  for (const auto& k : cases) EXPECT_EQ(IsLegalFileName(dos, k.path), k.legal) << k.path;
  // Proves that the last row failed because of the blank and not because the directory is missing.
  ASSERT_TRUE(IsValidDirectory(dos, "C:\\MY DIR\\"));
}

TEST_F(PathHelpers, EveryForbiddenCharacterSpoilsANameButNotAnExtension) {
  // Pins the size of the set, so the loop below can neither run empty nor miss a character that
  // was dropped.
  ASSERT_EQ(ForbiddenNameChars.size(), 11u);
  for (char forbidden : ForbiddenNameChars) {
    const std::string inName = std::string("C:\\PAL\\A") + forbidden + "B.PAL";
    const std::string inExt = std::string("C:\\PAL\\AB.P") + forbidden + "L";
    EXPECT_FALSE(IsLegalFileName(dos, inName)) << inName;
    EXPECT_TRUE(IsLegalFileName(dos, inExt)) << inExt;
  }
  for (char allowed : std::string("!#$%&'()-@^_`{}~0123456789")) {
    const std::string name = std::string("C:\\PAL\\A") + allowed + "B.PAL";
    EXPECT_TRUE(IsLegalFileName(dos, name)) << name;
  }
}

TEST_F(PathHelpers, CurrentDirectoryEndsInOneBackslash) {
  // At the root the backslash that belongs to the path is also the final one, so none is added;
  // deeper directories get one appended.
  EXPECT_EQ(CurrentDirectory(dos), "C:\\");
  ChangeDirOrFail("C:\\PAL");
  EXPECT_EQ(CurrentDirectory(dos), "C:\\PAL\\");
  ChangeDirOrFail("C:\\PAL\\SUB");
  EXPECT_EQ(CurrentDirectory(dos), "C:\\PAL\\SUB\\");
  // Another drive's current directory is not the default drive's.
  ChangeDirOrFail("D:\\WORK");
  EXPECT_EQ(CurrentDirectory(dos), "C:\\PAL\\SUB\\");
  dos.SelectDrive(kDriveD);
  EXPECT_EQ(CurrentDirectory(dos), "D:\\WORK\\");
}

TEST_F(PathHelpers, CurrentDirectoryAsDeepAsDosAllowsKeepsItsBackslash) {
  // 64 characters after "C:\", the most DOS keeps as a current directory.
  const std::string deep = "ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\X";
  // Seven groups of eight letters and a backslash make 63 characters, and the X is the 64th. With
  // the drive, the root and the final backslash the result is 68 long.
  ASSERT_EQ(deep.size(), 64u);
  std::string host = deep;
  for (char& ch : host)
    if (ch == '\\') ch = '/';
  c.MakeDir(host);
  ChangeDirOrFail("C:\\" + deep);
  EXPECT_EQ(CurrentDirectory(dos), "C:\\" + deep + "\\");
}

TEST(PathText, HasWildcardsLooksForQuestionMarkAndStar) {
  const struct {
    const char* text;
    bool wild;
  } cases[] = {
      {"*.PAL", true}, {"A?.PAL", true}, {"C:\\PAL\\*", true}, {"?", true},
      {"", false},     {"A.PAL", false}, {"C:\\P.A\\", false}, {"[]+", false},
  };
  for (const auto& k : cases) EXPECT_EQ(dos::HasWildcards(k.text), k.wild) << k.text;
}

// Tabs are kept and also stop the trimming: a tab between two blanks comes back as the tab alone.
TEST(PathText, TrimBlanksTakesOnlyBlanksFromBothEnds) {
  const struct {
    const char* text;
    const char* trimmed;
  } cases[] = {
      {"  A.PAL  ", "A.PAL"}, {"A.PAL", "A.PAL"}, {"   ", ""},  {"", ""},     {" A B ", "A B"},
      {"\tA\t", "\tA\t"},     {" \t ", "\t"},     {"X  ", "X"}, {"  X", "X"},
  };
  for (const auto& k : cases) EXPECT_EQ(TrimBlanks(k.text), k.trimmed) << '"' << k.text << '"';
}

TEST(PathText, IsRelativeNameTrimsTheTextAndTellsRelativeFromAbsolute) {
  const struct {
    const char* text;
    const char* trimmed;
    bool relative;
  } cases[] = {
      {"  PAL.PAL  ", "PAL.PAL", true},
      {"", "", true},
      {"    ", "", true},
      {"A", "A", true},
      {"SUB\\A.PAL", "SUB\\A.PAL", true},
      {"..\\A.PAL", "..\\A.PAL", true},
      {"*.PAL", "*.PAL", true},
      {"C:A.PAL", "C:A.PAL", false},
      {" C:\\A.PAL", "C:\\A.PAL", false},
      {"C:", "C:", false},
      {"\\A.PAL", "\\A.PAL", false},
      {"\\", "\\", false},
      {"/A.PAL", "/A.PAL", false},  // DOS takes "/" from the root as well
  };
  for (const auto& k : cases) {
    // IsRelativeName trims its argument in place, so each row works on a copy and both the answer
    // and the changed text are checked. C:A.PAL counts as not relative, although DOS resolves it
    // from a current directory.
    std::string text = k.text;
    EXPECT_EQ(IsRelativeName(text), k.relative) << '"' << k.text << '"';
    EXPECT_EQ(text, k.trimmed) << '"' << k.text << '"';
  }
}

TEST(PathText, IsRelativeNameCutsTheTrimmedTextTo79Characters) {
  // The blanks go before the cut. Cutting first would keep 3 blanks and 76 letters, and only 76
  // would be left after trimming.
  std::string text = "   " + std::string(100, 'A') + "   ";
  EXPECT_TRUE(IsRelativeName(text));
  EXPECT_EQ(text, std::string(79, 'A'));
}

TEST(PathText, StripWildcardsRemovesBothWildcardsWhereverTheyStandAndKeepsTheDots) {
  const struct {
    const char* text;
    const char* stripped;
  } cases[] = {
      {"*.*", "."}, {"?A*B?.P*L?", "AB.PL"},          {"A.PAL", "A.PAL"},  {"", ""},
      {"**??", ""}, {"C:\\P?\\*.PAL", "C:\\P\\.PAL"}, {"..\\*.", "..\\."},
  };
  for (const auto& k : cases) EXPECT_EQ(StripWildcards(k.text), k.stripped) << k.text;
}

TEST_F(PathHelpers, ExpandPathGivesTheFullPathFromTheRoot) {
  ChangeDirOrFail("C:\\PAL");
  ChangeDirOrFail("D:\\WORK");
  // C: is the default drive, in \PAL, and D: is in \WORK. Parts are folded from left to right:
  // SUB\..\..\PAL\.\X goes to PAL\SUB, back to PAL, to the root, into PAL again and ends at
  // C:\PAL\X. A .. at the root stays there. A backslash at the end is kept when typed but not
  // invented, so empty text gives C:\PAL.
  const struct {
    const char* path;
    const char* full;
  } cases[] = {
      // relative to the drive's current directory
      {"X.PAL", "C:\\PAL\\X.PAL"},
      {"SUB\\X.PAL", "C:\\PAL\\SUB\\X.PAL"},
      {"C:X.PAL", "C:\\PAL\\X.PAL"},
      {"", "C:\\PAL"},
      {"*.PAL", "C:\\PAL\\*.PAL"},
      // absolute
      {"\\X.PAL", "C:\\X.PAL"},
      {"C:\\A\\B\\C.D", "C:\\A\\B\\C.D"},
      {"C:\\A\\\\B", "C:\\A\\B"},
      // upper case
      {"x.pal", "C:\\PAL\\X.PAL"},
      {"c:\\pal\\sub\\x.pal", "C:\\PAL\\SUB\\X.PAL"},
      // "." and ".."
      {".", "C:\\PAL"},
      {".\\X", "C:\\PAL\\X"},
      {"..", "C:\\"},
      {"..\\X", "C:\\X"},
      {"..\\..\\..\\X", "C:\\X"},
      {"\\..\\X", "C:\\X"},
      {"C:\\A\\.\\B\\..\\C", "C:\\A\\C"},
      {"SUB\\..\\..\\PAL\\.\\X", "C:\\PAL\\X"},
      // another drive and its own current directory
      {"D:", "D:\\WORK"},
      {"d:", "D:\\WORK"},
      {"D:X", "D:\\WORK\\X"},
      {"D:..", "D:\\"},
      {"D:\\X", "D:\\X"},
      // a drive DOS does not have: its root
      {"Q:", "Q:\\"},
      {"Q:X", "Q:\\X"},
      {"q:sub\\..\\x", "Q:\\X"},
      // a trailing backslash stays
      {"SUB\\", "C:\\PAL\\SUB\\"},
      {"C:\\A\\", "C:\\A\\"},
      {".\\", "C:\\PAL\\"},
      {"D:X\\", "D:\\WORK\\X\\"},
      {"\\", "C:\\"},
      {"C:\\", "C:\\"},
      {"..\\", "C:\\"},
      // "/" separates as DOS takes it; the result has backslashes
      {"/A/B", "C:\\A\\B"},
      {"SUB/X.PAL", "C:\\PAL\\SUB\\X.PAL"},
      {"C:/", "C:\\"},
      {"D:x/", "D:\\WORK\\X\\"},
  };
  for (const auto& k : cases) EXPECT_EQ(ExpandPath(dos, k.path), k.full) << k.path;
}

TEST_F(PathHelpers, ExpandPathWithoutADriveUsesTheDefaultDrive) {
  ChangeDirOrFail("D:\\WORK");
  dos.SelectDrive(kDriveD);
  EXPECT_EQ(ExpandPath(dos, "X.PAL"), "D:\\WORK\\X.PAL");
  EXPECT_EQ(ExpandPath(dos, "\\X.PAL"), "D:\\X.PAL");
  // C: has not been moved in this test, so its own current directory is still the root.
  EXPECT_EQ(ExpandPath(dos, "C:X.PAL"), "C:\\X.PAL");
}

TEST_F(PathHelpers, ExpandPathNamesTheSameEntryDosFindsForTheText) {
  ChangeDirOrFail("C:\\PAL\\SUB");
  const char* paths[] = {
      "..\\X.PAL", "../x.pal",        "/PAL/X.PAL", "\\pal\\sub\\..\\X.PAL", "C:..\\.\\X.PAL", "..\\..\\..\\PAL\\X.PAL",
      "/my dir",   "../../MYDIR~1/.",
  };
  // Uses the DOS object's own translation as the measure: the text as written and its expansion
  // must reach the same host path. From \PAL\SUB, ../../MYDIR~1/. climbs to the root and enters
  // "my dir" by its alias.
  for (const char* path : paths) {
    std::string fromText, fromExpanded;
    ASSERT_EQ(dos.ToHostPath(path, fromText), dos::errNone) << path;
    const std::string expanded = ExpandPath(dos, path);
    ASSERT_EQ(dos.ToHostPath(expanded, fromExpanded), dos::errNone) << expanded;
    EXPECT_EQ(fromExpanded, fromText) << path << " -> " << expanded;
  }
}

TEST_F(PathHelpers, ExpandPathCutsTheResultTo79Characters) {
  const std::string longName(100, 'N');
  const std::string full = ExpandPath(dos, "C:\\" + longName);
  EXPECT_EQ(full, "C:\\" + std::string(76, 'N'));
  ChangeDirOrFail("C:\\PAL");
  EXPECT_EQ(ExpandPath(dos, longName + "\\"), "C:\\PAL\\" + std::string(72, 'N'));
}

TEST(PathText, SplitPathCutsEachPartWithoutCarryingIntoTheNext) {
  // The directory part ends after the last separator or the drive colon, and the extension starts
  // at the first dot after that, so A.B.C has the extension .B.C and the dot in C:\A.B\C starts
  // none. The name keeps eight characters and the extension four with its dot; the surplus is
  // dropped, as IJ is in ABCDEFGHIJ.PAL.
  const struct {
    const char* path;
    const char* dir;
    const char* name;
    const char* ext;
  } cases[] = {
      {"C:\\PAL\\X.PAL", "C:\\PAL\\", "X", ".PAL"},
      {"ABCDEFGHIJ.PAL", "", "ABCDEFGH", ".PAL"},
      {"A.B.C", "", "A", ".B.C"},
      {"C:\\PAL\\NAME.PALETTE", "C:\\PAL\\", "NAME", ".PAL"},
      {"ABCDEFGHIJKL", "", "ABCDEFGH", ""},
      {"C:X.PAL", "C:", "X", ".PAL"},
      {"C:", "C:", "", ""},
      {"C:\\PAL\\", "C:\\PAL\\", "", ""},
      {"\\", "\\", "", ""},
      {"NAME", "", "NAME", ""},
      {".PAL", "", "", ".PAL"},
      {"A.", "", "A", "."},
      {"C:\\A.B\\C", "C:\\A.B\\", "C", ""},
      {"..\\X.PAL", "..\\", "X", ".PAL"},
      {"*.*", "", "*", ".*"},
      {"SUB/X.PAL", "SUB/", "X", ".PAL"},
      {"", "", "", ""},
  };
  for (const auto& k : cases) {
    // Filled beforehand, so a part that SplitPath failed to clear would still read "old".
    std::string dir = "old", name = "old", ext = "old";
    SplitPath(k.path, dir, name, ext);
    EXPECT_EQ(dir, k.dir) << k.path;
    EXPECT_EQ(name, k.name) << k.path;
    EXPECT_EQ(ext, k.ext) << k.path;
  }
}

TEST(PathText, SplitPathCutsTheDirectoryPartTo67Characters) {
  const std::string dir = "C:\\" + std::string(70, 'D') + "\\";
  std::string d, n, e;
  SplitPath(dir + "X.PAL", d, n, e);
  EXPECT_EQ(d, dir.substr(0, 67));
  EXPECT_EQ(n, "X");
  EXPECT_EQ(e, ".PAL");
}

}  // namespace
