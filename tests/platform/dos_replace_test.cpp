/*
 * Tests dos::Dos::ReplaceFile on a temporary host directory mounted as drive C. Each test calls it
 * with a DOS path and then looks at the host side: the content, the mode, whether a link is still
 * a link, and whether extra files remain. A refused call must return the expected DOS error and
 * leave the old file untouched.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/dos.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;

class ReplaceFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(dos_.Configure("C=" + dir_.Str(), dir_.Str(), &error)) << error;
  }
  int FilesIn(const std::filesystem::path& p) const {
    int n = 0;
    // Counts regular files directly in the folder; subfolders and what they hold are left out.
    for (auto& e : std::filesystem::directory_iterator(p)) n += e.is_regular_file();
    return n;
  }
  TempDir dir_;
  dos::Dos dos_;
};

TEST_F(ReplaceFileTest, WritesANewFileAndReplacesAnOldOne) {
  EXPECT_EQ(dos_.ReplaceFile("C:\\MINE.PAL", "abc", 3), dos::errNone);
  EXPECT_EQ(dir_.Read("MINE.PAL"), "abc");
  // Longer than its replacement, so a write without truncation would show as xy23456789.
  dir_.Write("old.pal", "0123456789");
  EXPECT_EQ(dos_.ReplaceFile("OLD.PAL", "xy", 2), dos::errNone);
  EXPECT_EQ(dir_.Read("old.pal"), "xy") << "the host entry of that name is the one replaced";
  EXPECT_EQ(FilesIn(dir_.Path()), 2) << "no temporary file is left";
}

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
  // A read-only file and a directory both give access denied; a missing folder and a drive that
  // was never configured both give path not found.
  for (const auto& c : cases) EXPECT_EQ(dos_.ReplaceFile(c.path, "new", 3), c.error) << c.path;
  EXPECT_EQ(dir_.Read("RO.PAL"), "keep");
  EXPECT_EQ(FilesIn(dir_.Path()), 1);
}

TEST_F(ReplaceFileTest, AReplacedFileKeepsItsMode) {
  const auto p = dir_.Write("MODE.PAL", "1");
  // A mode that a new file would not get under the common umask of 022, which gives 0644, so it
  // has to be carried over from the old file.
  chmod(p.c_str(), 0640);
  ASSERT_EQ(dos_.ReplaceFile("MODE.PAL", "22", 2), dos::errNone);
  struct stat st {};
  ASSERT_EQ(stat(p.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(ReplaceFileTest, ALinkIsFollowed) {
  dir_.MakeDir("REAL");
  dir_.Write("REAL/T.PAL", "old");
  std::filesystem::create_symlink(dir_.Path() / "REAL" / "T.PAL", dir_.Path() / "LINK.PAL");
  ASSERT_EQ(dos_.ReplaceFile("LINK.PAL", "new", 3), dos::errNone);
  EXPECT_EQ(dir_.Read("REAL/T.PAL"), "new");
  // Renaming a new file over the link would put a regular file in its place and leave the target
  // old; both checks together rule that out.
  EXPECT_TRUE(std::filesystem::is_symlink(dir_.Path() / "LINK.PAL"));
}

}  // namespace
