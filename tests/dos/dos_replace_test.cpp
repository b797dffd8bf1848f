/*
 * Drives Dos::ReplaceFile against a temporary host folder and then inspects the result from the
 * host side: contents, mode, owner, inode and stray files. The first group covers which paths are
 * accepted or refused; the second covers what must survive when the old file belongs to someone
 * else, has a second name, or the save is killed midway. Two tests fork, so that a child can drop
 * its rights or be killed while the parent examines the folder they share.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "dos/dos.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;

// Each test gets a fresh folder and a fresh Dos. Members are destroyed in reverse order, so dos_
// goes before the folder it is configured on.
class ReplaceFileTest : public ::testing::Test {
 protected:
  // The folder is both drive C: and the working directory, which is why the tests may use bare
  // names such as OLD.PAL. A fatal failure here keeps the test body from running.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(dos_.Configure("C=" + dir_.Str(), dir_.Str(), &error)) << error;
  }
  // Directories are not counted and subfolders are not entered.
  int FilesIn(const std::filesystem::path& p) const {
    int n = 0;
    for (auto& e : std::filesystem::directory_iterator(p)) n += e.is_regular_file();
    return n;
  }
  TempDir dir_;
  dos::Dos dos_;
};

// The new contents are shorter than the old, so a leftover tail would show. A count of two also
// proves that OLD.PAL was not created beside old.pal.
TEST_F(ReplaceFileTest, WritesANewFileAndReplacesAnOldOne) {
  EXPECT_EQ(dos_.ReplaceFile("C:\\MINE.PAL", "abc", 3), dos::errNone);
  EXPECT_EQ(dir_.Read("MINE.PAL"), "abc");
  dir_.Write("old.pal", "0123456789");
  EXPECT_EQ(dos_.ReplaceFile("OLD.PAL", "xy", 2), dos::errNone);
  EXPECT_EQ(dir_.Read("old.pal"), "xy") << "the host entry of that name is the one replaced";
  EXPECT_EQ(FilesIn(dir_.Path()), 2) << "no temporary file is left";
}

// Root may write a file whatever its mode, so when run as root the refusal of RO.PAL has to come
// from its permission bits and not from a failed open. The final count of one is RO.PAL itself: no
// refused call may leave a new or temporary file.
TEST_F(ReplaceFileTest, RefusesWhatCreateRefusesAndLeavesTheOldFile) {
  const auto ro = dir_.Write("RO.PAL", "keep");
  std::filesystem::permissions(ro, std::filesystem::perms::owner_read);
  dir_.MakeDir("SUB");
  const struct {
    const char* path;
    dos::Error error;
  } cases[] = {{"RO.PAL", dos::errAccessDenied},
               {"SUB", dos::errAccessDenied},
               {"NOWHERE\\X.PAL", dos::errPathNotFound},
               {"Z:\\X.PAL", dos::errPathNotFound}};
  for (const auto& c : cases) EXPECT_EQ(dos_.ReplaceFile(c.path, "new", 3), c.error) << c.path;
  EXPECT_EQ(dir_.Read("RO.PAL"), "keep");
  EXPECT_EQ(FilesIn(dir_.Path()), 1);
}

TEST_F(ReplaceFileTest, AReplacedFileKeepsItsMode) {
  const auto p = dir_.Write("MODE.PAL", "1");
  chmod(p.c_str(), 0640);
  ASSERT_EQ(dos_.ReplaceFile("MODE.PAL", "22", 2), dos::errNone);
  struct stat st {};
  ASSERT_EQ(stat(p.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// Renaming a new file over LINK.PAL would turn the link into a regular file and leave the target
// old; the two checks catch either half.
TEST_F(ReplaceFileTest, ALinkIsFollowed) {
  dir_.MakeDir("REAL");
  dir_.Write("REAL/T.PAL", "old");
  std::filesystem::create_symlink(dir_.Path() / "REAL" / "T.PAL", dir_.Path() / "LINK.PAL");
  ASSERT_EQ(dos_.ReplaceFile("LINK.PAL", "new", 3), dos::errNone);
  EXPECT_EQ(dir_.Read("REAL/T.PAL"), "new");
  EXPECT_TRUE(std::filesystem::is_symlink(dir_.Path() / "LINK.PAL"));
}

}  // namespace

namespace {

using testing_support::TempDir;

// ASSERT macros need a void function, so a failed stat is recorded here and a zeroed struct
// returned.
struct stat StatOf(const std::filesystem::path& p) {
  struct stat st {};
  EXPECT_EQ(stat(p.c_str(), &st), 0) << p;
  return st;
}

// rfind with position 0 can match only at the start, which makes it a prefix test.
int LeftoverTemporaries(const std::filesystem::path& dir) {
  int n = 0;
  for (auto& e : std::filesystem::directory_iterator(dir))
    n += e.path().filename().string().rfind(".kelvaro-save-", 0) == 0;
  return n;
}

class KeepsTheUsersFileTest : public ReplaceFileTest {};

// Tests run as root here: a file of another user is one chown away.
TEST_F(KeepsTheUsersFileTest, AReplacedFileKeepsItsOwnerGroupAndMode) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  const auto p = dir_.Write("ANN.PAL", std::string(48, 'o'));
  // User and group differ, so mixing them up would be noticed.
  ASSERT_EQ(chown(p.c_str(), 12345, 23456), 0);
  ASSERT_EQ(chmod(p.c_str(), 0604), 0);
  ASSERT_EQ(dos_.ReplaceFile("ANN.PAL", std::string(48, 'n').data(), 48), dos::errNone);
  const struct stat st = StatOf(p);
  EXPECT_EQ(st.st_uid, 12345u);
  EXPECT_EQ(st.st_gid, 23456u);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
  EXPECT_EQ(dir_.Read("ANN.PAL"), std::string(48, 'n'));
  EXPECT_EQ(LeftoverTemporaries(dir_.Path()), 0);
}

TEST_F(KeepsTheUsersFileTest, AHardLinkedFileStaysOneFile) {
  const auto p = dir_.Write("LINKED.PAL", std::string(100, 'o'));
  const auto other = dir_.Path() / "elsewhere.pal";
  ASSERT_EQ(link(p.c_str(), other.c_str()), 0);
  // A rename would give LINKED.PAL a new inode and leave elsewhere.pal with the old bytes. Keeping
  // the inode means writing in place, where 100 old bytes must also shrink to 48.
  const ino_t inode = StatOf(p).st_ino;
  ASSERT_EQ(dos_.ReplaceFile("LINKED.PAL", std::string(48, 'n').data(), 48), dos::errNone);
  EXPECT_EQ(StatOf(p).st_ino, inode) << "the name still names the same file";
  EXPECT_EQ(StatOf(other).st_ino, inode);
  EXPECT_EQ(StatOf(p).st_nlink, 2u);
  EXPECT_EQ(dir_.Read("elsewhere.pal"), std::string(48, 'n')) << "the other name sees the new palette, whole";
  EXPECT_EQ(LeftoverTemporaries(dir_.Path()), 0);
}

// A user who may write another user's file but not give a file away saves
// into that file itself, so its owner stays.
TEST_F(KeepsTheUsersFileTest, AFileTheSaverCannotGiveAnOwnerKeepsItsOwner) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as two users";
  const auto p = dir_.Write("SHARED.PAL", std::string(48, 'o'));
  ASSERT_EQ(chown(p.c_str(), 12345, 12345), 0);
  ASSERT_EQ(chmod(p.c_str(), 0666), 0);
  // Lets the child create files in the folder once it is no longer root.
  ASSERT_EQ(chmod(dir_.Path().c_str(), 0777), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first, since after setuid the process has no right to change it. _exit keeps
    // the child from running destructors and exit handlers that belong to the parent; codes 3 and
    // 4 tell a failed drop of rights from a failed save.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    _exit(dos_.ReplaceFile("SHARED.PAL", std::string(48, 'n').data(), 48) == dos::errNone ? 0 : 4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  const struct stat st = StatOf(p);
  EXPECT_EQ(st.st_uid, 12345u);
  EXPECT_EQ(st.st_gid, 12345u);
  EXPECT_EQ(st.st_mode & 07777, 0666u);
  EXPECT_EQ(dir_.Read("SHARED.PAL"), std::string(48, 'n'));
  EXPECT_EQ(LeftoverTemporaries(dir_.Path()), 0);
}

// A process saving over and over is ended by SIGTERM at whatever moment it
// arrives: never is a temporary file left, and the file is old or new, whole.
TEST_F(KeepsTheUsersFileTest, SigtermDuringASaveLeavesNoTemporaryFile) {
  // Equal lengths and one letter each: a mixed or cut-off file equals neither string.
  const std::string oldBytes(48, 'o'), newBytes(48, 'n');
  dir_.Write("TERM.PAL", oldBytes);
  for (int round = 0; round < 20; ++round) {
    int started[2];
    ASSERT_EQ(pipe(started), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(started[0]);
      // Default handling again, whatever was inherited, so the parent can require death by SIGTERM
      // itself.
      signal(SIGTERM, SIG_DFL);
      for (int i = 0;; ++i) {
        (void)dos_.ReplaceFile("TERM.PAL", (i % 2 ? oldBytes : newBytes).data(), 48);
        // The byte goes out after the first complete save, so the signal lands while the loop is
        // saving.
        if (i == 0 && write(started[1], "s", 1) != 1) _exit(3);
      }
    }
    // With the parent's write end closed, a child that dies early gives read an end of file, a
    // failure instead of a hang.
    close(started[1]);
    char byte = 0;
    ASSERT_EQ(read(started[0], &byte, 1), 1);
    close(started[0]);
    ASSERT_EQ(kill(child, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "round " << round;
    ASSERT_EQ(LeftoverTemporaries(dir_.Path()), 0) << "round " << round;
    const std::string now = dir_.Read("TERM.PAL");
    ASSERT_TRUE(now == oldBytes || now == newBytes) << "round " << round << ": " << now;
  }
}

}  // namespace
