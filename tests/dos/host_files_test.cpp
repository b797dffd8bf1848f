#include "dos/host_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;

TEST(ReadRegularFileTest, ReadsARegularFileAndRefusesEverythingElseAtOnce) {
  TempDir dir;
  dir.Write("pal", std::string(48, '\x07'));
  dir.Write("big", std::string(101, 'b'));
  dir.MakeDir("folder");
  ASSERT_EQ(mkfifo((dir.Path() / "fifo").c_str(), 0600), 0);
  ASSERT_EQ(symlink((dir.Path() / "fifo").c_str(), (dir.Path() / "to-fifo").c_str()), 0);
  const struct {
    std::string path;
    bool read;
    std::string says;
  } cases[] = {
      {dir.Str() + "/pal", true, ""},
      {dir.Str() + "/big", false, "too large"},
      {dir.Str() + "/fifo", false, "not a regular file"},  // no writer: an open that blocked would hang here
      {dir.Str() + "/to-fifo", false, "not a regular file"},
      {dir.Str() + "/folder", false, "not a regular file"},
      {"/dev/null", false, "not a regular file"},
      {dir.Str() + "/missing", false, "not found"},
      {dir.Str() + "/pal/below", false, "not a folder"},
  };
  for (const auto& c : cases) {
    std::string contents = "untouched";
    std::string error;
    EXPECT_EQ(dos::ReadRegularFile(c.path, 100, &contents, &error), c.read) << c.path;
    if (c.read) {
      EXPECT_EQ(contents, std::string(48, '\x07'));
    } else {
      EXPECT_NE(error.find(c.says), std::string::npos) << c.path << ": " << error;
      EXPECT_EQ(contents, "untouched") << c.path;
    }
  }
}

TEST(ReadRegularFileTest, AFileOfExactlyTheLimitIsRead) {
  TempDir dir;
  dir.Write("f", std::string(100, 'x'));
  std::string contents, error;
  EXPECT_TRUE(dos::ReadRegularFile(dir.Str() + "/f", 100, &contents, &error)) << error;
  EXPECT_EQ(contents.size(), 100u);
}

TEST(ReplaceHostFileTest, WithoutLeaveToReplaceAnExistingFileIsRefused) {
  TempDir dir;
  dir.Write("old", "keep");
  std::string error;
  EXPECT_FALSE(dos::ReplaceHostFile(dir.Str() + "/old", "new", false, &error));
  EXPECT_EQ(error, "exists; use --force");
  EXPECT_EQ(dir.Read("old"), "keep");
  EXPECT_TRUE(dos::ReplaceHostFile(dir.Str() + "/new", "fresh", false, &error)) << error;
  EXPECT_EQ(dir.Read("new"), "fresh");
  EXPECT_TRUE(dos::ReplaceHostFile(dir.Str() + "/old", "new", true, &error)) << error;
  EXPECT_EQ(dir.Read("old"), "new");
}

// A user may rename over a file of his that he may not write; a save may not.
TEST(ReplaceHostFileTest, AFileTheUserMayNotWriteIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  TempDir dir;
  const auto p = dir.Write("mine", "keep");
  ASSERT_EQ(chmod(p.c_str(), 0444), 0);
  ASSERT_EQ(chmod(dir.Path().c_str(), 0777), 0);
  ASSERT_EQ(chown(p.c_str(), 65534, 65534), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    std::string error;
    const bool replaced = dos::ReplaceHostFile(p.string(), "new", true, &error);
    _exit(!replaced && error == "permission denied" ? 0 : 4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(dir.Read("mine"), "keep");
}

TEST(ReplaceHostFileTest, RefusesWhatIsNoRegularFileAndAMissingFolder) {
  TempDir dir;
  dir.MakeDir("folder");
  ASSERT_EQ(mkfifo((dir.Path() / "fifo").c_str(), 0600), 0);
  const struct {
    std::string path;
    std::string says;
  } cases[] = {{dir.Str() + "/folder", "not a regular file"},
               {dir.Str() + "/fifo", "not a regular file"},
               {dir.Str() + "/nowhere/x", "not found"}};
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(dos::ReplaceHostFile(c.path, "x", true, &error)) << c.path;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.path << ": " << error;
  }
}

}  // namespace
