#include "dos/host_file_identity.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace dos {

namespace {

// The names of a file's extended attributes: none where its file system
// keeps none.
bool ListAttributes(int fd, std::vector<std::string>& names) {
  names.clear();
  for (;;) {
    const ssize_t size = flistxattr(fd, nullptr, 0);
    if (size < 0) return errno == ENOTSUP;
    std::string list(static_cast<std::size_t>(size), '\0');
    const ssize_t got = flistxattr(fd, list.data(), list.size());
    if (got < 0 && errno == ERANGE) continue;  // one was added meanwhile
    if (got < 0) return false;
    list.resize(static_cast<std::size_t>(got));
    for (std::size_t at = 0; at < list.size();) {
      const std::size_t end = list.find('\0', at);
      const std::size_t stop = end == std::string::npos ? list.size() : end;
      if (stop > at) names.push_back(list.substr(at, stop - at));
      at = stop + 1;
    }
    return true;
  }
}

// False with ENODATA where the file has no attribute of that name.
bool ReadAttribute(int fd, const std::string& name, std::string& value) {
  for (;;) {
    const ssize_t size = fgetxattr(fd, name.c_str(), nullptr, 0);
    if (size < 0) return false;
    value.assign(static_cast<std::size_t>(size), '\0');
    const ssize_t got = fgetxattr(fd, name.c_str(), value.data(), value.size());
    if (got < 0 && errno == ERANGE) continue;  // it grew meanwhile
    if (got < 0) return false;
    value.resize(static_cast<std::size_t>(got));
    return true;
  }
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

bool TakeOverOwner(int newFile, const struct stat& old) {
  struct stat mine {};
  if (fstat(newFile, &mine) != 0) return false;
  if (mine.st_uid == old.st_uid && mine.st_gid == old.st_gid) return true;
  return fchown(newFile, old.st_uid, old.st_gid) == 0;
}

bool TakeOverAttributesAndMode(int newFile, int oldFile, const struct stat& old) {
  std::vector<std::string> oldNames, newNames;
  if (!ListAttributes(oldFile, oldNames) || !ListAttributes(newFile, newNames)) return false;
  for (const std::string& name : newNames)
    if (!Contains(oldNames, name) && fremovexattr(newFile, name.c_str()) != 0 && errno != ENODATA) return false;
  for (const std::string& name : oldNames) {
    std::string value, already;
    if (!ReadAttribute(oldFile, name, value)) {
      if (errno == ENODATA) continue;  // removed meanwhile
      return false;
    }
    // An equal value is left as it is: a security label the system gave
    // the new file needs no right to relabel it.
    if (ReadAttribute(newFile, name, already) && already == value) continue;
    if (fsetxattr(newFile, name.c_str(), value.data(), value.size(), 0) != 0) return false;
  }
  // After the attributes: an access ACL sets the group bits of the mode.
  return fchmod(newFile, old.st_mode & 07777) == 0;
}

}  // namespace dos
