/*
 * Checks how DOS paths are resolved against the drives' current directories, and how those
 * directories are reported. SetUp plants a small tree under C: and D:, and the tests move through
 * it with ChangeDirectory. CurrentDir then gives the DOS name of the place reached, while
 * ToHostPath gives the host folder behind it. Several tests add folders between these calls, since
 * a new neighbour can change the alias of a folder that is already current.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "dos/dos.h"
#include "dos/dos_fixture.h"

namespace {

using dos_testing::DosFixture;
using testing_support::TempDir;

constexpr int C = 2, D = 3;

std::string Canonical(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? resolved : path;
}

class DosDirectories : public DosFixture {
 protected:
  // The tree is made before the base SetUp configures the drives, so each test starts at C:'s root
  // with these folders in place.
  void SetUp() override {
    c.MakeDir("work/pal");
    c.MakeDir("work/old");
    d.MakeDir("games/sub");
    c.Write("work/file.txt", "x");
    DosFixture::SetUp();
  }
};

TEST_F(DosDirectories, EachDriveKeepsItsOwnCurrentDirectory) {
  ASSERT_EQ(dos.ChangeDirectory("C:\\WORK\\PAL"), dos::errNone);
  ASSERT_EQ(dos.ChangeDirectory("D:\\GAMES"), dos::errNone);
  EXPECT_EQ(dos.GetDefaultDrive(), C);  // naming D: did not select it
  EXPECT_EQ(CurrentDir(), "WORK\\PAL");
  EXPECT_EQ(CurrentDir(C + 1), "WORK\\PAL");
  EXPECT_EQ(CurrentDir(D + 1), "GAMES");

  dos.SelectDrive(D);
  ASSERT_EQ(dos.ChangeDirectory("SUB"), dos::errNone);  // relative, on the default drive
  EXPECT_EQ(CurrentDir(), "GAMES\\SUB");
  EXPECT_EQ(CurrentDir(C + 1), "WORK\\PAL");
  // Without a backslash after the colon the path starts at C:'s own WORK\PAL: ".." leads to WORK,
  // then OLD to WORK\OLD, although D: is the default drive.
  ASSERT_EQ(dos.ChangeDirectory("C:..\\OLD"), dos::errNone);  // relative to C:'s own directory
  EXPECT_EQ(CurrentDir(C + 1), "WORK\\OLD");
  EXPECT_EQ(CurrentDir(), "GAMES\\SUB");
}

TEST_F(DosDirectories, PathsTakeEitherSeparatorAnyCaseDotsAndATrailingSeparator) {
  const struct {
    const char* path;
    const char* expected;
  } cases[] = {
      {"C:/work/pal", "WORK\\PAL"},        {"c:\\Work\\Pal\\", "WORK\\PAL"}, {"\\WORK\\.\\PAL", "WORK\\PAL"},
      {"\\WORK\\PAL\\..", "WORK"},         {"\\WORK\\\\OLD", "WORK\\OLD"},   {"\\", ""},
      {"\\WORK\\PAL\\..\\..\\..\\..", ""}, {"\\..\\WORK", "WORK"},           {"\\NOWHERE\\..\\WORK", "WORK"},
  };
  for (const auto& k : cases) {
    // Back to the root before each case, so that no result depends on the one before. The dots are
    // settled in the text: NOWHERE does not exist, but the ".." after it cancels it, and surplus
    // ".." stop at the root.
    ASSERT_EQ(dos.ChangeDirectory("C:\\"), dos::errNone);
    EXPECT_EQ(dos.ChangeDirectory(k.path), dos::errNone) << k.path;
    EXPECT_EQ(CurrentDir(), k.expected) << k.path;
  }
}

TEST_F(DosDirectories, ChangeDirectoryRefusesWhatIsNoDirectory) {
  ASSERT_EQ(dos.ChangeDirectory("C:\\WORK"), dos::errNone);
  // A missing folder, a file with or without a trailing separator, a wildcard, an unknown drive,
  // an empty path and a stray colon all give the same error, and WORK stays current.
  const char* cases[] = {"C:\\MISSING", "FILE.TXT",    "C:\\WORK\\FILE.TXT\\", "C:\\WO*", "E:\\", "",
                         "C:\\A:B",     "PAL\\MISSING"};
  for (const char* path : cases) {
    EXPECT_EQ(dos.ChangeDirectory(path), dos::errPathNotFound) << path;
    EXPECT_EQ(CurrentDir(), "WORK") << path;
  }
}

TEST_F(DosDirectories, ACurrentDirectoryHoldsAtMostSixtyFourCharacters) {
  const std::string fits = "AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEEEEEE/FFFFFFFF/GGGGGGGG/X";
  // This sibling ends in XY and is 65 characters long. It exists on the host, so only the length
  // can be the reason for refusing it.
  c.MakeDir(fits + "Y");
  c.MakeDir(fits);
  std::string dosPath = "C:\\" + fits;
  for (char& ch : dosPath)
    if (ch == '/') ch = '\\';
  ASSERT_EQ(dos.ChangeDirectory(dosPath), dos::errNone);
  EXPECT_EQ(CurrentDir().size(), 64u);
  EXPECT_EQ(dos.ChangeDirectory(dosPath + "Y"), dos::errPathNotFound);
  // The limit applies to the directory reached, not to the text given: these five characters would
  // lead to the 65-character folder.
  EXPECT_EQ(dos.ChangeDirectory("..\\XY"), dos::errPathNotFound);
  EXPECT_EQ(CurrentDir().size(), 64u);
}

TEST_F(DosDirectories, ALongHostNameIsReachedDirectlyAndByItsAlias) {
  c.MakeDir("solarized-themes/dark");
  // The long name and its alias work in either case, and the directory is reported as the alias
  // whichever was used to enter it.
  for (const char* path : {"C:\\solarized-themes", "C:\\SOLARI~1", "c:/Solarized-Themes", "C:\\solari~1\\"}) {
    ASSERT_EQ(dos.ChangeDirectory("C:\\"), dos::errNone);
    ASSERT_EQ(dos.ChangeDirectory(path), dos::errNone) << path;
    EXPECT_EQ(CurrentDir(), "SOLARI~1") << path;
  }
  ASSERT_EQ(dos.ChangeDirectory("DARK"), dos::errNone);
  std::string host;
  ASSERT_EQ(dos.ToHostPath(".", host), dos::errNone);
  EXPECT_EQ(host, Canonical(c.Str() + "/solarized-themes/dark"));
}

// A new entry can move an alias; the current directory follows its host
// folder and is reported under the alias it has now.
TEST_F(DosDirectories, TheCurrentDirectoryStaysPutWhenAliasesMove) {
  c.MakeDir("solarized-themes");
  ASSERT_EQ(dos.ChangeDirectory("C:\\SOLARI~1"), dos::errNone);
  // Aliases are numbered in byte order of the host names. "solarized-aaa" sorts before
  // "solarized-themes", so it takes ~1 and the current folder moves on to ~2.
  c.MakeDir("solarized-aaa");
  const std::string now = CurrentDir();
  EXPECT_EQ(now, "SOLARI~2");
  ASSERT_EQ(dos.ChangeDirectory("C:\\"), dos::errNone);
  ASSERT_EQ(dos.ChangeDirectory("C:\\" + now), dos::errNone);
  std::string host;
  ASSERT_EQ(dos.ToHostPath(".", host), dos::errNone);
  EXPECT_EQ(host, Canonical(c.Str() + "/solarized-themes"));
}

// Without a change beside the path, the names found when the directory was
// set are the names a fresh look gives, aliases and drives alike.
TEST_F(DosDirectories, TheResolvedCurrentDirectoryIsTheOneReportedUntilAliasesMove) {
  c.MakeDir("solarized-themes/Dark Blue");
  // Names with a space need an alias. The space is dropped and both give DARKBL; "Dark Blue" sorts
  // first as D comes before d in ASCII, which leaves ~2 for this one.
  c.MakeDir("solarized-themes/dark blue");
  c.MakeDir("Work/work");
  ConfigureOrFail("C=" + c.Str() + ";D=" + d.Str(), c.Str() + "/solarized-themes/dark blue");
  std::string resolved;
  ASSERT_EQ(dos.ResolvedCurrentDirectory(0, resolved), dos::errNone);
  EXPECT_EQ(resolved, "SOLARI~1\\DARKBL~2");
  EXPECT_EQ(resolved, CurrentDir());
  ASSERT_EQ(dos.ChangeDirectory("d:\\"), dos::errNone);
  ASSERT_EQ(dos.ChangeDirectory("\\work\\WORK"), dos::errNone);
  ASSERT_EQ(dos.ResolvedCurrentDirectory(0, resolved), dos::errNone);
  EXPECT_EQ(resolved, "WORK\\WORK");
  EXPECT_EQ(resolved, CurrentDir());
  // Counted from A = 1, drive 4 is D:, still at its root, and 5 is E:, which the table lacks.
  ASSERT_EQ(dos.ResolvedCurrentDirectory(4, resolved), dos::errNone);
  EXPECT_EQ(resolved, "");
  EXPECT_EQ(dos.ResolvedCurrentDirectory(5, resolved), dos::errInvalidDrive);

  c.MakeDir("Work/WORK");  // now the plain name is the new folder's
  // ResolvedCurrentDirectory still gives the names found when the directory was set, while
  // GetCurrentDirectory looks again. "WORK" sorts before "work" and takes the plain name, so the
  // same folder is now WORK~1. A caller that needs a name valid at this moment must use the fresh
  // look.
  ASSERT_EQ(dos.ResolvedCurrentDirectory(3, resolved), dos::errNone);
  EXPECT_EQ(resolved, "WORK\\WORK");
  EXPECT_EQ(CurrentDir(3), "WORK\\WORK~1");
}

TEST_F(DosDirectories, HostPathsStayInsideTheDrive) {
  const struct {
    const char* path;
    const char* host;  // below C:'s folder
  } cases[] = {
      {"C:\\..\\..\\WORK\\FILE.TXT", "/work/file.txt"},
      {"C:\\WORK\\..\\..\\NEW.PAL", "/NEW.PAL"},
      {"C:\\work\\new.pal", "/work/new.pal"},  // a new name keeps the case it is given in
      {"C:\\WORK\\PAL\\", "/work/pal"},
      {"C:", ""},
  };
  // Existing parts come back in the host's own case, a trailing separator is dropped, and a bare
  // "C:" means the current directory, here the root.
  for (const auto& k : cases) {
    std::string host;
    ASSERT_EQ(dos.ToHostPath(k.path, host), dos::errNone) << k.path;
    EXPECT_EQ(host, Canonical(c.Str()) + k.host) << k.path;
  }
  std::string host;
  // Only the last name may be new; the folder above it has to exist. A new name with spaces is
  // refused too, though an existing one can be reached.
  EXPECT_EQ(dos.ToHostPath("C:\\MISSING\\NEW.PAL", host), dos::errPathNotFound);
  EXPECT_EQ(dos.ToHostPath("C:\\a new name.pal", host), dos::errPathNotFound);
}

}  // namespace
