/*
 * Creates a save's file and later gives it its real name, by one of two routes: an unnamed file is
 * linked into the folder through its /proc/self/fd entry, a named temporary is renamed. temporary_
 * holds the name Discard has to unlink, so the naming methods clear it only once they have
 * succeeded. Open has to succeed before either of them is called.
 */
#include "dos/host_pending_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

namespace dos {

namespace {

constexpr int kTries = 100;

std::string TemporaryName() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned char random[6] = {};
  // A clash is caught where the name is made, so the clock will do when getrandom falls short.
  if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
    const auto clock = static_cast<unsigned long>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (std::size_t i = 0; i < sizeof random; ++i) random[i] = static_cast<unsigned char>(clock >> (8 * i));
  }
  std::string name = ".kelvaro-save-";
  // The - 1 leaves out the string's closing zero: with 62 letters, byte 65 gives index 3, 'd'.
  for (unsigned char r : random) name += kLetters[r % (sizeof kLetters - 1)];
  return name;
}

std::string ProcPathOf(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

}  // namespace

bool PendingFile::Open(mode_t mode) {
  // An unnamed file can be named only through /proc.
  if (faccessat(AT_FDCWD, "/proc/self/fd", X_OK, 0) == 0) {
    // Without O_EXCL, which would bar linkat from naming the file later.
    file_ = Descriptor(openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    if (file_.IsOpen()) return true;
    // No unnamed files on this file system, or in this kernel.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
  }
  for (int tries = 0; tries < kTries; ++tries) {
    std::string name = TemporaryName();
    file_ = Descriptor(openat(folder_, name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, mode));
    if (file_.IsOpen()) {
      temporary_ = std::move(name);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool PendingFile::NameWithoutReplacing(const std::string& name) {
  // AT_SYMLINK_FOLLOW links the open file itself, not the /proc entry that points at it.
  if (temporary_.empty())
    return linkat(AT_FDCWD, ProcPathOf(file_.Get()).c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
  if (renameat2(folder_, temporary_.c_str(), folder_, name.c_str(), RENAME_NOREPLACE) != 0) {
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without RENAME_NOREPLACE: a link fails as well where
    // the name exists.
    if (linkat(folder_, temporary_.c_str(), folder_, name.c_str(), 0) != 0) return false;
    // The link added a second name; without this the file would keep both.
    unlinkat(folder_, temporary_.c_str(), 0);
  }
  temporary_.clear();
  return true;
}

bool PendingFile::NameReplacing(const std::string& name) {
  for (int tries = 0; temporary_.empty() && tries < kTries; ++tries) {
    std::string temporary = TemporaryName();
    if (linkat(AT_FDCWD, ProcPathOf(file_.Get()).c_str(), folder_, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0)
      temporary_ = std::move(temporary);
    else if (errno != EEXIST)
      return false;
  }
  if (temporary_.empty()) return false;
  if (renameat(folder_, temporary_.c_str(), folder_, name.c_str()) != 0) return false;
  temporary_.clear();
  return true;
}

// ReplaceExisting calls this early and the destructor calls it again; with the name cleared, the
// second call unlinks nothing.
void PendingFile::Discard() {
  const int kept = errno;
  if (!temporary_.empty()) unlinkat(folder_, temporary_.c_str(), 0);
  temporary_.clear();
  file_ = Descriptor();
  errno = kept;
}

}  // namespace dos
