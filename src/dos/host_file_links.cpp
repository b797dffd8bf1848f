/*
 * Follows symbolic links by hand. Each round opens the folder part of the current path, looks at
 * the last part without following it, and either hands both to the caller or goes on with the
 * link's text. Links within the folder part are left to the kernel. The open folder moves into the
 * entry on success, else it becomes the base of the next round.
 */
#include "dos/host_file_links.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>

#include <cerrno>
#include <climits>

#include "dos/host_files.h"

namespace dos {

namespace {

// As many as the kernel follows in one name.
constexpr int kMaxLinks = 40;

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

bool OnProc(int folder) {
  struct statfs fs {};
  return fstatfs(folder, &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

bool ReadLink(int folder, const std::string& name, std::string& text) {
  char buffer[PATH_MAX];
  const ssize_t n = readlinkat(folder, name.c_str(), buffer, sizeof buffer);
  if (n < 0) return false;
  // readlinkat cuts a long text silently, so a full buffer may hold only part of it. errno is set
  // because the caller turns it into words.
  if (static_cast<std::size_t>(n) == sizeof buffer) {
    errno = ENAMETOOLONG;
    return false;
  }
  text.assign(buffer, static_cast<std::size_t>(n));
  return true;
}

}  // namespace

bool FindHostEntry(const std::string& hostPath, HostEntry& entry, std::string* error) {
  if (hostPath.empty()) return Fail(error, DescribeHostError(ENOENT));
  std::string path = hostPath;
  // The folder a relative link's text starts from.
  Descriptor base;
  for (int links = 0;; ++links) {
    // The 40th link is still followed; the path a 41st leads to is refused.
    if (links > kMaxLinks) return Fail(error, DescribeHostError(ELOOP));
    const std::size_t slash = path.rfind('/');
    const std::string folderPath = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const int from = base.IsOpen() ? base.Get() : AT_FDCWD;
    if (name.empty()) {
      // "folder/": a folder, or nothing that can be a file.
      struct stat st {};
      if (fstatat(from, path.c_str(), &st, 0) != 0) return Fail(error, DescribeHostError(errno));
      return Fail(error, kNotARegularFile);
    }
    Descriptor folder(openat(from, folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.IsOpen()) {
      if (errno == ENOENT && links > 0) return Fail(error, "a link to a file that does not exist");
      return Fail(error, DescribeHostError(errno));
    }
    struct stat st {};
    if (fstatat(folder.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) return Fail(error, DescribeHostError(errno));
      // A missing entry is a success only for the name as given, before any link was followed; the
      // caller then gets the folder and the name with exists false.
      if (links > 0) return Fail(error, "a link to a file that does not exist");
      entry.folder = std::move(folder);
      entry.name = name;
      entry.exists = false;
      return true;
    }
    const bool kernelLink = S_ISLNK(st.st_mode) && OnProc(folder.Get());
    if (!S_ISLNK(st.st_mode) || kernelLink) {
      entry.folder = std::move(folder);
      entry.name = name;
      entry.exists = true;
      entry.st = st;
      entry.kernelLink = kernelLink;
      return true;
    }
    std::string text;
    if (!ReadLink(folder.Get(), name, text)) return Fail(error, DescribeHostError(errno));
    if (text.empty()) return Fail(error, "a link to a file that does not exist");
    // An absolute text ignores the folder it is opened from.
    base = std::move(folder);
    // With /a/b pointing to ../c, base is now /a: the next round opens ".." from there and looks
    // up c.
    path = std::move(text);
  }
}

}  // namespace dos
