// Saves on a nearly full disk: a tmpfs of 64 KiB of the test's own, filled
// to leave a few pages. A save that cannot fit fails, and leaves the old
// file as it was under every name it has.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "dos/host_files.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;

constexpr off_t kPage = 4096;

struct FullDiskCase {
  const char* name;
  // Why the file is written in place: a second name, or an owner the saver
  // cannot give a new file; or not at all (one name, the saver's own).
  enum Saver { SecondName, OtherOwner, Renamed } saver;
  off_t room;        // free on the disk when the save starts
  std::size_t size;  // of the new bytes; the old file holds 48
  bool saved;
};

void PrintTo(const FullDiskCase& c, std::ostream* os) { *os << c.name; }

class NearlyFullDisk : public ::testing::TestWithParam<FullDiskCase> {
 protected:
  void SetUp() override {
    disk_ = dir_.MakeDir("disk");
    if (mount("kelvaro-test", disk_.c_str(), "tmpfs", 0, "size=64k,mode=0777") != 0)
      GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno) << "): run as root";
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) umount2(disk_.c_str(), MNT_DETACH);
  }

  // Fills the disk, then frees exactly `room` bytes of it.
  void LeaveRoom(off_t room) {
    const std::string filler = (disk_ / "filler").string();
    const int fd = open(filler.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    const std::string page(static_cast<std::size_t>(kPage), 'f');
    while (write(fd, page.data(), page.size()) > 0) {
    }
    ASSERT_EQ(errno, ENOSPC);
    const off_t full = lseek(fd, 0, SEEK_END);
    ASSERT_EQ(full % kPage, 0);
    ASSERT_EQ(ftruncate(fd, full - room), 0);
    close(fd);
    struct statvfs fs {};
    ASSERT_EQ(statvfs(disk_.c_str(), &fs), 0);
    ASSERT_EQ(static_cast<off_t>(fs.f_bavail * fs.f_frsize), room);
  }

  // Saves as a user who may write the file but not give a new one its owner.
  bool SaveAsAnotherUser(const std::string& path, const std::string& bytes, std::string& error) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    const pid_t child = fork();
    if (child == 0) {
      close(pipeFds[0]);
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
      std::string why;
      const bool saved = dos::ReplaceHostFile(path, bytes, true, &why);
      if (write(pipeFds[1], why.data(), why.size()) < 0) _exit(4);
      _exit(saved ? 0 : 1);
    }
    close(pipeFds[1]);
    char buffer[256];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) error.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << "the saver did not run";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  std::string Read(const char* name) const {
    std::string contents, error;
    EXPECT_TRUE(dos::ReadRegularFile((disk_ / name).string(), 1 << 20, &contents, &error)) << error;
    return contents;
  }

  TempDir dir_;
  std::filesystem::path disk_;
  bool mounted_ = false;
};

TEST_P(NearlyFullDisk, ASaveThatDoesNotFitLeavesTheOldFileUnderEveryName) {
  const FullDiskCase& c = GetParam();
  const std::string oldBytes(48, 'o');
  std::string newBytes;
  for (std::size_t i = 0; newBytes.size() < c.size; ++i) newBytes += "<key>" + std::to_string(i) + "</key>\n";
  newBytes.resize(c.size);
  const std::string h1 = (disk_ / "h1").string(), h2 = (disk_ / "h2").string();
  {
    const int fd = open(h1.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0666);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, oldBytes.data(), oldBytes.size()), 48);
    close(fd);
  }
  ASSERT_EQ(chmod(h1.c_str(), 0666), 0);
  if (c.saver == FullDiskCase::SecondName) {
    ASSERT_EQ(link(h1.c_str(), h2.c_str()), 0);
  }
  if (c.saver == FullDiskCase::OtherOwner) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as two users";
    ASSERT_EQ(chmod(dir_.Path().c_str(), 0755), 0);
  }
  struct stat before {};
  ASSERT_EQ(stat(h1.c_str(), &before), 0);
  LeaveRoom(c.room);

  std::string error;
  const bool saved = c.saver == FullDiskCase::OtherOwner ? SaveAsAnotherUser(h1, newBytes, error)
                                                         : dos::ReplaceHostFile(h1, newBytes, true, &error);
  EXPECT_EQ(saved, c.saved) << error;
  const std::string& expected = c.saved ? newBytes : oldBytes;
  for (const char* name : {"h1", "h2"}) {
    if (c.saver != FullDiskCase::SecondName && std::string(name) == "h2") continue;
    const std::string now = Read(name);
    EXPECT_TRUE(now == expected) << name << " holds " << now.size() << " bytes, "
                                 << (now == oldBytes ? "the old ones" : "not the old ones");
  }
  if (!c.saved) {
    EXPECT_EQ(error, "no space left on the disk");
  }
  struct stat after {};
  ASSERT_EQ(stat(h1.c_str(), &after), 0);
  if (c.saver != FullDiskCase::Renamed) {
    EXPECT_EQ(after.st_ino, before.st_ino) << "written in place: the file keeps its identity";
    EXPECT_EQ(after.st_uid, before.st_uid);
  }
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(disk_)) entries += e.path().filename() != "filler";
  EXPECT_EQ(entries, c.saver == FullDiskCase::SecondName ? 2 : 1) << "no temporary file is left";
}

// The old file holds one page; 6000 bytes need one more, 12000 two more.
const FullDiskCase kFullDiskCases[] = {
    {"SecondNameRoomForTheGrowth", FullDiskCase::SecondName, 2 * kPage, 6000, true},
    {"SecondNameOnePageFree", FullDiskCase::SecondName, kPage, 6000, true},
    {"SecondNameRoomForAFullCopyOnly", FullDiskCase::SecondName, 3 * kPage, 12000, true},
    {"SecondNameTooLittleRoom", FullDiskCase::SecondName, kPage, 12000, false},
    {"SecondNameNoRoom", FullDiskCase::SecondName, 0, 6000, false},
    {"OtherOwnerRoomForTheGrowth", FullDiskCase::OtherOwner, 2 * kPage, 6000, true},
    {"OtherOwnerTooLittleRoom", FullDiskCase::OtherOwner, kPage, 12000, false},
    {"RenamedRoomForTheNewFile", FullDiskCase::Renamed, 2 * kPage, 6000, true},
    {"RenamedTooLittleRoom", FullDiskCase::Renamed, kPage, 6000, false},
};

INSTANTIATE_TEST_SUITE_P(Table, NearlyFullDisk, ::testing::ValuesIn(kFullDiskCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
