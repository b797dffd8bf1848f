/*
 * Checks how a drive table setting and a host working directory become DOS drives, a default drive
 * and a current directory. The fixture configures C: and D: over two temporary folders before each
 * of its tests, and several tests then call ConfigureOrFail again, which replaces that table. The
 * DosDefaultTable tests build their own Dos with an empty setting, where C: is the host's root.
 * Results are read back through Drives, GetDefaultDrive and GetCurrentDirectory.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "dos/dos.h"
#include "dos/dos_fixture.h"

namespace {

using dos_testing::DosFixture;
using testing_support::TempDir;

// Drive numbers here count from A = 0. GetCurrentDirectory counts from A = 1 and keeps 0 for the
// default drive, hence CurrentDir(C + 1).
constexpr int C = 2, D = 3, E = 4;

// Drives report resolved folders, so expected paths go through realpath too; otherwise a temporary
// folder below a symbolic link would compare unequal.
std::string Canonical(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? resolved : path;
}

class DosConfigure : public DosFixture {};

TEST_F(DosConfigure, ExplicitTableMapsLettersToFolders) {
  const auto drives = dos.Drives();
  ASSERT_EQ(drives.size(), 2u);
  EXPECT_EQ(drives[0].drive, C);
  EXPECT_EQ(drives[0].hostFolder, Canonical(c.Str()));
  EXPECT_EQ(drives[1].drive, D);
  EXPECT_EQ(drives[1].hostFolder, Canonical(d.Str()));
  EXPECT_EQ(dos.GetDefaultDrive(), C);
  EXPECT_EQ(CurrentDir(), "");
}

TEST_F(DosConfigure, DefaultDriveAndDirectoryFollowTheWorkingDirectory) {
  d.MakeDir("themes/dark");
  ConfigureOrFail("C=" + c.Str() + ";d=" + d.Str() + ";", d.Str() + "/themes/dark");
  EXPECT_EQ(dos.GetDefaultDrive(), D);
  EXPECT_EQ(CurrentDir(), "THEMES\\DARK");
  EXPECT_EQ(CurrentDir(C + 1), "");
}

// Both C: and E: hold inner/x. E:'s folder lies deeper, so only X remains as the current
// directory.
TEST_F(DosConfigure, TheDeepestDriveHoldingTheWorkingDirectoryWins) {
  c.MakeDir("inner/x");
  ConfigureOrFail("C=" + c.Str() + ";E=" + c.Str() + "/inner", c.Str() + "/inner/x");
  EXPECT_EQ(dos.GetDefaultDrive(), E);
  EXPECT_EQ(CurrentDir(), "X");
}

// First means lowest letter, not first in the setting: E is written before D, yet D: becomes the
// default.
TEST_F(DosConfigure, AWorkingDirectoryOutsideTheTableGivesTheFirstDriveAtItsRoot) {
  ConfigureOrFail("E=" + c.Str() + ";D=" + d.Str(), "/");
  EXPECT_EQ(dos.GetDefaultDrive(), D);
  EXPECT_EQ(CurrentDir(), "");
}

TEST_F(DosConfigure, LettersOutsideTheTableDoNotExist) {
  EXPECT_FALSE(dos.DriveInTable(E));
  // SelectDrive returns 26 for a missing letter as well as for a good one, so only GetDefaultDrive
  // tells whether the selection took place.
  EXPECT_EQ(dos.SelectDrive(E), 26);
  EXPECT_EQ(dos.GetDefaultDrive(), C);
  EXPECT_EQ(dos.SelectDrive(D), 26);
  EXPECT_EQ(dos.GetDefaultDrive(), D);
  std::string path;
  EXPECT_EQ(dos.GetCurrentDirectory(E + 1, path), dos::errInvalidDrive);
  EXPECT_EQ(dos.GetCurrentDirectory(27, path), dos::errInvalidDrive);
  EXPECT_EQ(dos.ChangeDirectory("E:\\"), dos::errPathNotFound);
}

TEST_F(DosConfigure, MalformedSettingsAreRefusedAndChangeNothing) {
  const std::string file = c.Write("plain.txt", "x").string();
  const std::string cases[] = {
      "C",         "C:/tmp",         "CC=/tmp",
      "1=/tmp",    "C=relative/dir", "C=",
      ";",         "C=/tmp;C=/",     "C=" + c.Str() + "/no-such-folder",
      "C=" + file, "=/tmp",          "C=/tmp;D",
  };
  for (const std::string& setting : cases) {
    std::string error;
    EXPECT_FALSE(dos.Configure(setting, "/", &error)) << setting;
    EXPECT_FALSE(error.empty()) << setting;
    // The fixture's two drives must survive each refusal: a setting is accepted whole or not at
    // all, even when its first entry is good, as in "C=/tmp;D".
    ASSERT_EQ(dos.Drives().size(), 2u) << setting;
    EXPECT_EQ(dos.Drives()[0].hostFolder, Canonical(c.Str())) << setting;
  }
}

// A current directory may hold 64 characters after "X:\"; one more and the
// working directory gets a letter of its own.
TEST_F(DosConfigure, AWorkingDirectoryOfSixtyFourCharactersFits) {
  // Seven names of 8, seven separators and the final X: 56 + 7 + 1 = 64.
  const std::string fits = "AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEEEEEE/FFFFFFFF/GGGGGGGG/X";
  ASSERT_EQ(fits.size(), 64u);
  c.MakeDir(fits);
  ConfigureOrFail("C=" + c.Str(), c.Str() + "/" + fits);
  EXPECT_EQ(dos.GetDefaultDrive(), C);
  EXPECT_EQ(CurrentDir().size(), 64u);
}

TEST_F(DosConfigure, ATooDeepWorkingDirectoryGetsTheNextFreeLetter) {
  // One character more, 65. C and D are taken, so E: is rooted at the deep folder itself and C:
  // stays at its root.
  const std::string deep = "AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEEEEEE/FFFFFFFF/GGGGGGGG/XY";
  c.MakeDir(deep);
  ConfigureOrFail("C=" + c.Str() + ";D=" + d.Str(), c.Str() + "/" + deep);
  EXPECT_EQ(dos.GetDefaultDrive(), E);
  EXPECT_EQ(CurrentDir(), "");
  EXPECT_EQ(CurrentDir(C + 1), "");
  const auto drives = dos.Drives();
  ASSERT_EQ(drives.size(), 3u);
  EXPECT_EQ(drives[2].drive, E);
  EXPECT_EQ(drives[2].hostFolder, Canonical(c.Str() + "/" + deep));
}

TEST(DosDefaultTable, DriveCIsTheHostRootAndHoldsTheWorkingDirectory) {
  TempDir t;
  t.MakeDir("pal");
  dos::Dos dos;
  std::string error;
  ASSERT_TRUE(dos.Configure("", t.Str() + "/pal", &error)) << error;
  ASSERT_EQ(dos.Drives().size(), 1u);
  EXPECT_EQ(dos.Drives()[0].drive, C);
  EXPECT_EQ(dos.Drives()[0].hostFolder, "/");
  EXPECT_EQ(dos.GetDefaultDrive(), C);
  std::string current, host;
  ASSERT_EQ(dos.GetCurrentDirectory(0, current), dos::errNone);
  EXPECT_EQ(current.substr(current.size() - 4), "\\PAL");
  ASSERT_EQ(dos.ToHostPath("C:\\" + current, host), dos::errNone);
  EXPECT_EQ(host, Canonical(t.Str() + "/pal"));
}

TEST(DosDefaultTable, ATooDeepWorkingDirectoryBecomesDriveD) {
  TempDir t;
  // The part below the temporary folder is 7 * 8 + 6 = 62 characters; the folder's own path,
  // counted from the host root, takes the whole over 64.
  const std::string deep = t.Str() + "/aaaaaaaa/bbbbbbbb/cccccccc/dddddddd/eeeeeeee/ffffffff/gggggggg";
  t.MakeDir(deep.substr(t.Str().size() + 1));
  dos::Dos dos;
  std::string error;
  ASSERT_TRUE(dos.Configure("", deep, &error)) << error;
  EXPECT_EQ(dos.GetDefaultDrive(), D);
  const auto drives = dos.Drives();
  ASSERT_EQ(drives.size(), 2u);
  EXPECT_EQ(drives[1].hostFolder, Canonical(deep));
  // A value no result can have, so the empty string below must have been written by the call.
  std::string current = "?";
  ASSERT_EQ(dos.GetCurrentDirectory(0, current), dos::errNone);
  EXPECT_EQ(current, "");
  ASSERT_EQ(dos.GetCurrentDirectory(C + 1, current), dos::errNone);
  EXPECT_EQ(current, "");
}

}  // namespace
