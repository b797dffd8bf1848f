// Links whose whole path passes PATH_MAX: each step is shorter, so the
// kernel follows them, and so must a save.
#include "dos/host_file_links.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "dos/host_files.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;

// Twelve folders of 250 characters: 3012 characters, so that a link's text
// fits the kernel's limit while a link followed into two of them passes
// PATH_MAX.
std::string DeepPath(char letter) {
  std::string path;
  // The digit is taken modulo 10, so folders 10 and 11 end in 0 and 1 and their names stay at 250
  // characters, under Linux's usual limit of 255 for one name.
  for (int i = 0; i < 12; ++i) path += std::string(249, letter) + std::to_string(i % 10) + "/";
  path.pop_back();
  return path;
}

// Makes the folders of a relative path below an opened folder; the opened
// last one.
int MakeFolders(int from, const std::string& path) {
  // The loop closes each folder as it leaves it, so it starts from a duplicate and the caller's
  // descriptor stays open.
  int at = dup(from);
  std::size_t start = 0;
  while (start < path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // The result is not looked at: a folder that exists already will do, and one that could not be
    // made shows as a failed openat, whose -1 goes back to the caller. Naming one part at a time
    // keeps these calls far below PATH_MAX.
    mkdirat(at, part.c_str(), 0755);
    const int next = openat(at, part.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    close(at);
    at = next;
    if (at < 0 || slash == std::string::npos) break;
    start = slash + 1;
  }
  return at;
}

// Removes what std::filesystem cannot reach: a tree deeper than PATH_MAX.
void RemoveBelow(int folder) {
  // closedir also closes the descriptor given to fdopendir, so the listing gets a duplicate;
  // folder itself is needed for the calls below, and its caller closes it.
  const int listed = dup(folder);
  DIR* dir = fdopendir(listed);
  if (!dir) return;
  while (dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    // A link is judged as itself and not by its target, so a link to a folder is unlinked and
    // never descended into.
    if (fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      const int below = openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (below >= 0) RemoveBelow(below), close(below);
      // AT_REMOVEDIR takes only an empty folder, so this must follow the recursion.
      unlinkat(folder, name.c_str(), AT_REMOVEDIR);
    } else {
      unlinkat(folder, name.c_str(), 0);
    }
  }
  closedir(dir);
}

std::string ReadAt(int folder, const char* name) {
  const int fd = openat(folder, name, O_RDONLY | O_CLOEXEC);
  // The marker tells a file that cannot be opened from an empty one, which gives "".
  if (fd < 0) return "(missing)";
  std::string contents;
  char buffer[256];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) contents.append(buffer, static_cast<std::size_t>(n));
  close(fd);
  return contents;
}

std::string LinkText(const std::string& path) {
  char text[PATH_MAX];
  // readlink adds no terminating zero, so the string is built from the returned length.
  const ssize_t n = readlink(path.c_str(), text, sizeof text);
  return n < 0 ? "(no link)" : std::string(text, static_cast<std::size_t>(n));
}

struct DeepLinkCase {
  const char* name;
  bool twoLinks;  // a link into the first deep path to a link into the second
  bool targetExists;
  bool saved;
  const char* says;  // when refused
};

void PrintTo(const DeepLinkCase& c, std::ostream* os) { *os << c.name; }

class DeepLinks : public ::testing::TestWithParam<DeepLinkCase> {
 protected:
  void TearDown() override {
    // Listing needs O_RDONLY; an O_PATH descriptor cannot be read. The tree must go here, before
    // dir_ is destroyed.
    const int top = open(dir_.Str().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(top, 0);
    RemoveBelow(top);
    close(top);
  }
  TempDir dir_;
};

TEST_P(DeepLinks, TheFileAtTheEndIsReplacedAndNoLinkEver) {
  const DeepLinkCase& c = GetParam();
  const int top = open(dir_.Str().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(top, 0);
  const std::string first = DeepPath('a'), second = DeepPath('b');
  // The target lies below both deep paths, over 6000 characters down, so no single call could name
  // it from the top. The descriptors middle and end stand in for those paths until the test is
  // over.
  const int middle = MakeFolders(top, first);
  ASSERT_GE(middle, 0);
  const int end = MakeFolders(middle, second);
  ASSERT_GE(end, 0);
  if (c.targetExists) {
    const int fd = openat(end, "target.pal", O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "old", 3), 3);
    close(fd);
  }
  // The name saved to: a link in a path short enough to name; the file it
  // reaches is deeper than PATH_MAX.
  std::string saved;
  if (c.twoLinks) {
    // The chain runs from outer.pal to first/inner.pal to first/second/target.pal. Each text is
    // resolved from the folder its link lies in and is about 3020 characters long, so the kernel
    // accepts it.
    ASSERT_EQ(symlinkat((second + "/target.pal").c_str(), middle, "inner.pal"), 0);
    ASSERT_EQ(symlinkat((first + "/inner.pal").c_str(), top, "outer.pal"), 0);
    saved = dir_.Str() + "/outer.pal";
  } else {
    ASSERT_EQ(symlinkat((second + "/target.pal").c_str(), middle, "link.pal"), 0);
    saved = dir_.Str() + "/" + first + "/link.pal";
  }
  ASSERT_LT(saved.size(), static_cast<std::size_t>(PATH_MAX));
  const std::string textBefore = LinkText(saved);
  char resolved[PATH_MAX];
  ASSERT_EQ(realpath(saved.c_str(), resolved), nullptr) << "the case must pass PATH_MAX";

  std::string error;
  EXPECT_EQ(dos::ReplaceHostFile(saved, "new", true, &error), c.saved) << error;
  if (!c.saved) {
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  // A save that renamed its new file over the link would leave a regular file here, and LinkText
  // would give "(no link)".
  EXPECT_EQ(LinkText(saved), textBefore) << "the link stays a link";
  // A refused save must neither change an old target nor make a missing one.
  EXPECT_EQ(ReadAt(end, "target.pal"), c.saved ? "new" : c.targetExists ? "old" : "(missing)");
  close(end);
  close(middle);
  close(top);
}

const DeepLinkCase kDeepLinkCases[] = {
    {"OneLink", false, true, true, ""},
    {"TwoLinks", true, true, true, ""},
    {"OneLinkToNothing", false, false, false, "a link to a file that does not exist"},
    {"TwoLinksToNothing", true, false, false, "a link to a file that does not exist"},
};

INSTANTIATE_TEST_SUITE_P(Table, DeepLinks, ::testing::ValuesIn(kDeepLinkCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FindHostEntryTest, EndsAtTheEntryALinkChainNames) {
  TempDir dir;
  dir.Write("real/file.pal", "x");
  ASSERT_EQ(symlink("real/file.pal", (dir.Path() / "one").c_str()), 0);
  ASSERT_EQ(symlink("one", (dir.Path() / "two").c_str()), 0);
  ASSERT_EQ(symlink((dir.Path() / "real" / "new.pal").c_str(), (dir.Path() / "to-new").c_str()), 0);
  ASSERT_EQ(symlink("loop-b", (dir.Path() / "loop-a").c_str()), 0);
  ASSERT_EQ(symlink("loop-a", (dir.Path() / "loop-b").c_str()), 0);
  // A plain name that is missing still counts as found, with exists false; a link to a missing
  // file is an error.
  const struct {
    const char* path;
    bool found;
    const char* name;  // the entry found, or the error
    bool exists;
  } cases[] = {
      {"two", true, "file.pal", true},
      {"real/file.pal", true, "file.pal", true},
      {"fresh.pal", true, "fresh.pal", false},
      {"to-new", false, "a link to a file that does not exist", false},
      {"loop-a", false, "too many levels of links", false},
      {"nowhere/x.pal", false, "not found", false},
  };
  for (const auto& c : cases) {
    dos::HostEntry entry;
    std::string error;
    ASSERT_EQ(dos::FindHostEntry(dir.Str() + "/" + c.path, entry, &error), c.found) << c.path << ": " << error;
    if (!c.found) {
      EXPECT_EQ(error, c.name) << c.path;
      continue;
    }
    EXPECT_EQ(entry.name, c.name) << c.path;
    EXPECT_EQ(entry.exists, c.exists) << c.path;
    EXPECT_FALSE(entry.kernelLink) << c.path;
  }
  // A descriptor's link of /proc is not followed by its text.
  dos::HostEntry entry;
  std::string error;
  // On Linux /dev/stdout leads to /proc/self/fd/1, so the search must stop at the entry "1" there
  // and mark it, whatever standard output is open on.
  ASSERT_TRUE(dos::FindHostEntry("/dev/stdout", entry, &error)) << error;
  EXPECT_TRUE(entry.kernelLink);
  EXPECT_EQ(entry.name, "1");
}

}  // namespace
