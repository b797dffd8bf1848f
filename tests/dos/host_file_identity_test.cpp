// A replaced file keeps its extended attributes and ACLs, as it keeps its
// owner and mode: carried to the new file, or the old file written in place
// where the new one cannot take them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dos/host_files.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;

// A POSIX ACL as the kernel keeps it in system.posix_acl_*: version 2, then
// (tag, permissions, id) entries in the order of their tags.
struct AclEntry {
  uint16_t tag, perm;
  uint32_t id;
};
constexpr uint16_t kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kMask = 0x10, kOther = 0x20;
constexpr uint32_t kNoId = 0xffffffff;

std::string Acl(const std::vector<AclEntry>& entries) {
  std::string bytes;
  auto put = [&bytes](uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xff);
  };
  put(2, 4);
  for (const AclEntry& e : entries) put(e.tag, 2), put(e.perm, 2), put(e.id, 4);
  return bytes;
}

// The value of an attribute, or "(none)".
std::string Attribute(const std::filesystem::path& path, const char* name) {
  char value[1024];
  const ssize_t n = getxattr(path.c_str(), name, value, sizeof value);
  return n < 0 ? "(none)" : std::string(value, static_cast<std::size_t>(n));
}

bool SetAttribute(const std::filesystem::path& path, const char* name, const std::string& value) {
  return setxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
}

struct AttributeCase {
  const char* name;
  const char* attribute;
  std::string value;          // on the old file; "" for none
  std::string folderAcl;      // the folder's default ACL; "" for none
  bool asOwnerWhoCannotRead;  // the old file write-only, saved by its owner (not root)
  std::string expected;       // the attribute after the save
};

void PrintTo(const AttributeCase& c, std::ostream* os) { *os << c.name; }

class ReplacedFileAttributes : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(ReplacedFileAttributes, AreTheOldFilesExactly) {
  const AttributeCase& c = GetParam();
  TempDir dir;
  const auto probe = dir.Write("probe", "");
  if (!SetAttribute(probe, "user.probe", "1"))
    GTEST_SKIP() << "no user attributes on " << dir.Str() << ": " << std::strerror(errno);
  if (std::string(c.attribute).rfind("trusted.", 0) == 0 && geteuid() != 0)
    GTEST_SKIP() << "needs root to set a trusted attribute";
  const auto path = dir.Write("theme.pal", std::string(48, 'o'));
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  if (!c.value.empty()) {
    ASSERT_TRUE(SetAttribute(path, c.attribute, c.value)) << std::strerror(errno);
  }
  if (!c.folderAcl.empty()) {
    ASSERT_TRUE(SetAttribute(dir.Path(), "system.posix_acl_default", c.folderAcl)) << std::strerror(errno);
  }
  const std::string before = Attribute(path, c.attribute);
  ASSERT_EQ(before, c.value.empty() ? "(none)" : c.value);
  struct stat old {};
  ASSERT_EQ(stat(path.c_str(), &old), 0);

  const std::string newBytes(48, 'n');
  if (c.asOwnerWhoCannotRead) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make the saver another user";
    ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chmod(path.c_str(), 0200), 0);
    ASSERT_EQ(chmod(dir.Path().c_str(), 0777), 0);
    ASSERT_EQ(stat(path.c_str(), &old), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
      std::string error;
      _exit(dos::ReplaceHostFile(path.string(), newBytes, true, &error) ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
  } else {
    std::string error;
    ASSERT_TRUE(dos::ReplaceHostFile(path.string(), newBytes, true, &error)) << error;
  }
  EXPECT_EQ(dir.Read("theme.pal"), newBytes);
  EXPECT_EQ(Attribute(path, c.attribute), c.expected);
  struct stat now {};
  ASSERT_EQ(stat(path.c_str(), &now), 0);
  EXPECT_EQ(now.st_mode & 07777, old.st_mode & 07777) << "the mode and the ACL's mask agree as before";
  EXPECT_EQ(now.st_uid, old.st_uid);
}

const std::string kReadByAnother =
    Acl({{kUserObj, 6, kNoId}, {kUser, 4, 12345}, {kGroupObj, 4, kNoId}, {kMask, 4, kNoId}, {kOther, 0, kNoId}});
const std::string kFolderDefault =
    Acl({{kUserObj, 7, kNoId}, {kUser, 6, 12345}, {kGroupObj, 5, kNoId}, {kMask, 7, kNoId}, {kOther, 5, kNoId}});

const AttributeCase kAttributeCases[] = {
    {"UserAttribute", "user.tag", "blue", "", false, "blue"},
    {"AccessAcl", "system.posix_acl_access", kReadByAnother, "", false, kReadByAnother},
    {"AccessAclUnderAFolderDefault", "system.posix_acl_access", kReadByAnother, kFolderDefault, false, kReadByAnother},
    // A new file would take the folder's default; the old had no ACL.
    {"NoAclUnderAFolderDefault", "system.posix_acl_access", "", kFolderDefault, false, "(none)"},
    {"TrustedAttribute", "trusted.origin", "kelvaro", "", false, "kelvaro"},
    // Its owner may write but not read it, so cannot read its attributes to
    // carry them: the file itself takes the new bytes.
    {"UnreadableToTheSaver", "user.tag", "blue", "", true, "blue"},
};

INSTANTIATE_TEST_SUITE_P(Table, ReplacedFileAttributes, ::testing::ValuesIn(kAttributeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The owner is given before the bytes are written, the mode after them:
// a change of owner, and a write by anyone but root, clear set-id bits.
TEST(ReplacedFileMode, SetIdBitsStayWithTheOwner) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  TempDir dir;
  for (const mode_t mode : {06755u, 02750u, 04700u}) {
    const auto path = dir.Write("setid", "old");
    ASSERT_EQ(chown(path.c_str(), 12345, 23456), 0);
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
    std::string error;
    ASSERT_TRUE(dos::ReplaceHostFile(path.string(), "new", true, &error)) << error;
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << mode;
    EXPECT_EQ(st.st_uid, 12345u);
    EXPECT_EQ(st.st_gid, 23456u);
    EXPECT_EQ(dir.Read("setid"), "new");
  }
}

}  // namespace
