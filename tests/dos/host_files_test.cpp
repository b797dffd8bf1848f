/*
 * Checks how host files are read, replaced and written on the real file system, by what a call
 * returns, the error it gives and what is on the disk afterwards. ReadRegularFile and
 * ReplaceHostFile take regular files only, while WriteHostOutput also writes into devices and open
 * descriptors. Many refusals run from tables; three tests need a second actor: a child under
 * another user, a thread that creates the same name, or a child killed while it saves. Tests that
 * make files do so in a TempDir of their own, so they share no state.
 */
#include "dos/host_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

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
      // A refusal must leave the caller's string as it was, neither emptied nor half filled.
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
  // In a folder open to everyone the user could rename a new file over this one, so the refusal
  // has to come from the file's own mode.
  ASSERT_EQ(chmod(dir.Path().c_str(), 0777), 0);
  ASSERT_EQ(chown(p.c_str(), 65534, 65534), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first: once the user id is given up, the process may no longer change its
    // group.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    std::string error;
    const bool replaced = dos::ReplaceHostFile(p.string(), "new", true, &error);
    // The child reports by its exit code: 0 for the expected refusal, 3 if it could not change
    // user, 4 for anything else. _exit runs no destructors, so the TempDir is left to the parent.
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
  // Nobody reads this fifo, so a blocking open for writing would hang the test.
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

// The option commands write into a device or one of the process's own
// descriptors; the editor's saves, through ReplaceHostFile, never do.
TEST(WriteHostOutputTest, WritesIntoADeviceOrAnOpenDescriptorThatAReplaceRefuses) {
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const std::string readEnd = "/proc/self/fd/" + std::to_string(pipeFds[0]);
  const std::string writeEnd = "/dev/fd/" + std::to_string(pipeFds[1]);
  const struct {
    std::string path;
    bool written;
    std::string says;  // when not written
  } cases[] = {
      {"/dev/null", true, ""},
      {writeEnd, true, ""},
      {"/dev/full", false, "no space left on the disk"},
      {readEnd, false, "not open for writing"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(dos::WriteHostOutput(c.path, "abc", false, false, &error), c.written) << c.path << ": " << error;
    if (!c.written) {
      EXPECT_EQ(error, c.says) << c.path;
    }
    error.clear();
    // The same path again, now with leave to replace: it is refused for what it is, not because it
    // exists, and the pipe must get nothing from this call.
    EXPECT_FALSE(dos::ReplaceHostFile(c.path, "abc", true, &error)) << c.path;
    EXPECT_EQ(error, "not a regular file") << c.path;
  }
  // With the write end closed, reading an empty pipe returns 0 and does not wait. The buffer has
  // room for a second "abc", so a count of 3 shows that one write arrived.
  close(pipeFds[1]);
  char got[16] = {};
  EXPECT_EQ(read(pipeFds[0], got, sizeof got), 3);
  EXPECT_EQ(std::string(got), "abc") << "once, through the pipe's own descriptor";
  close(pipeFds[0]);
  struct stat st {};
  ASSERT_EQ(stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode)) << "still the device";
}

// Another program creates the name while a save without leave to replace
// is under way, at moments spread over the save: either the save finds the
// name taken and says so, or the other program does. Never are both told
// they made the file.
TEST(ReplaceHostFileTest, ANameMadeDuringASaveWithoutForceIsNeverReplaced) {
  TempDir dir;
  const std::string path = dir.Str() + "/raced.pal";
  const auto start = std::chrono::steady_clock::now();
  std::string error;
  ASSERT_TRUE(dos::ReplaceHostFile(dir.Str() + "/timed.pal", "ours", false, &error)) << error;
  const auto saveTime = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  std::mt19937 random(20);
  int savesRefused = 0;
  for (int round = 0; round < 200; ++round) {
    unlink(path.c_str());
    // The delay runs from 0 to twice the time of one save: if that took 150 microseconds, from 0
    // to 300, so it can end during the save or after it. The + 1 keeps the divisor above zero when
    // the timed save rounds down to 0.
    const auto delay = std::chrono::microseconds(random() % (2 * saveTime.count() + 1));
    std::atomic<bool> go{false};
    bool created = false;
    std::thread other([&] {
      // Spinning on go keeps the time the thread takes to start out of the delay, which then
      // counts from just before the save.
      while (!go) {
      }
      std::this_thread::sleep_for(delay);
      const int fd = open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
      created = fd >= 0;
      if (fd >= 0) created = write(fd, "theirs", 6) == 6 && close(fd) == 0;
    });
    go = true;
    error.clear();
    const bool saved = dos::ReplaceHostFile(path, "ours", false, &error);
    other.join();
    // Exactly one side may have made the file. created is a plain bool, and can be read here
    // because join has ended the thread that sets it.
    ASSERT_NE(saved, created) << "round " << round << ": " << error;
    EXPECT_EQ(dir.Read("raced.pal"), saved ? "ours" : "theirs") << "round " << round;
    if (!saved) {
      EXPECT_EQ(error, "exists; use --force") << "round " << round;
    }
    savesRefused += !saved;
  }
  EXPECT_GT(savesRefused, 0) << "the other program never came first: the rounds tried nothing";
}

int Leftovers(const std::filesystem::path& dir, std::vector<std::filesystem::path>* found = nullptr) {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.path().filename().string().rfind(".kelvaro-save-", 0) != 0) continue;
    ++n;
    if (found) found->push_back(e.path());
  }
  return n;
}

// SIGKILL cannot be held back. A save it ends at any moment leaves no name
// for an unfinished file: none at all where the file is new; where one is
// replaced, at most the finished replacement, mode and all, in the instant
// between naming it and renaming it into place.
TEST(ReplaceHostFileTest, SigkillDuringASaveLeavesNoUnfinishedFile) {
  const std::string a(48, 'a'), b(48, 'b');
  std::mt19937 random(6);
  for (const bool replacing : {false, true}) {
    TempDir dir;
    const std::string path = dir.Str() + "/kill.pal";
    if (replacing) {
      dir.Write("kill.pal", a);
      // A new file does not get 0604 under the usual umask, so a replacement that was named before
      // its mode was set would show.
      ASSERT_EQ(chmod(path.c_str(), 0604), 0);
    }
    for (int round = 0; round < 30; ++round) {
      int started[2];
      ASSERT_EQ(pipe(started), 0);
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        close(started[0]);
        for (int i = 0;; ++i) {
          // Here each save must find the name free, so the file made by the one before goes first.
          if (!replacing) unlink(path.c_str());
          (void)dos::ReplaceHostFile(path, i % 2 ? a : b, true, nullptr);
          // The byte is sent once, after the first whole save, so the kill lands in a loop that is
          // already running.
          if (i == 0 && write(started[1], "s", 1) != 1) _exit(3);
        }
      }
      // With its own copy closed, the parent reads end of file if the child dies early, and fails
      // where it would otherwise wait for ever.
      close(started[1]);
      char byte = 0;
      ASSERT_EQ(read(started[0], &byte, 1), 1);
      close(started[0]);
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
      ASSERT_EQ(kill(child, SIGKILL), 0);
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      std::vector<std::filesystem::path> left;
      Leftovers(dir.Path(), &left);
      if (!replacing) {
        ASSERT_TRUE(left.empty()) << "round " << round << ": " << left[0];
      }
      for (const auto& p : left) {
        struct stat st {};
        ASSERT_EQ(stat(p.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0604u) << "round " << round << ": " << p;
        const std::string bytes = dir.Read(p.filename().string());
        EXPECT_TRUE(bytes == a || bytes == b) << "round " << round << ": " << p << " holds " << bytes.size();
        // Removed so that the next round finds only what its own kill leaves.
        std::filesystem::remove(p);
      }
      if (replacing) {
        // The name must hold one whole version after any kill. Where the file is new it may be
        // absent, between the unlink and the save, so it is not read then.
        const std::string now = dir.Read("kill.pal");
        ASSERT_TRUE(now == a || now == b) << "round " << round;
      }
    }
  }
}

}  // namespace
