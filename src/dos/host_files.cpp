#include "dos/host_files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace dos {

namespace {

constexpr int kNoBlockingOpen = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

bool FailErrno(std::string* error, int errnoValue) { return Fail(error, DescribeHostError(errnoValue)); }

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  // Closes now, for the callers that must know whether the data arrived.
  bool Close() {
    const int result = close(fd_);
    fd_ = -1;
    return result == 0;
  }

 private:
  int fd_;
};

// Holds back every signal that could end the program while a temporary
// file exists, so that no way out leaves one behind: a signal that arrives
// meanwhile is delivered, and handled as usual, once the file is renamed or
// removed. Faults raised by the code itself are left alone.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT, SIGSYS}) sigdelset(&all, fault);
    pthread_sigmask(SIG_BLOCK, &all, &before_);
  }
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t before_{};
};

bool WriteAllAt(int fd, std::string_view bytes, off_t offset) {
  while (!bytes.empty()) {
    const ssize_t n = pwrite(fd, bytes.data(), bytes.size(), offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
    offset += n;
  }
  return true;
}

mode_t CreationMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Writes the new bytes into the existing file itself, for a file whose
// identity a rename would lose (its other names, its owner). Safe enough:
// the bytes are complete and synced in the temporary file beside it before
// this starts, so the disk had room for them and nothing before this point
// touches the old file; a palette is 48 bytes, written in one call over
// blocks the file already has, which needs no new space.
bool WriteInPlace(const std::string& target, const struct stat& expected, std::string_view bytes, std::string* error) {
  Descriptor file(open(target.c_str(), O_WRONLY | kNoBlockingOpen));
  if (file.Get() < 0) return FailErrno(error, errno);
  struct stat st {};
  if (fstat(file.Get(), &st) != 0) return FailErrno(error, errno);
  if (!S_ISREG(st.st_mode)) return Fail(error, kNotARegularFile);
  if (st.st_dev != expected.st_dev || st.st_ino != expected.st_ino)
    return Fail(error, "the file was replaced by another during the save");
  if (!WriteAllAt(file.Get(), bytes, 0)) return FailErrno(error, errno);
  if (ftruncate(file.Get(), static_cast<off_t>(bytes.size())) != 0) return FailErrno(error, errno);
  if (fsync(file.Get()) != 0) return FailErrno(error, errno);
  if (!file.Close()) return FailErrno(error, errno);
  return true;
}

// Gives the temporary file what the file it replaces had. False when it
// cannot carry the old owner: only the old file itself then keeps it.
bool TakeOverIdentity(int fd, const struct stat& old) {
  struct stat mine {};
  if (fstat(fd, &mine) != 0) return false;
  if ((mine.st_uid != old.st_uid || mine.st_gid != old.st_gid) && fchown(fd, old.st_uid, old.st_gid) != 0) return false;
  // After the owner: a change of owner clears the set-id bits.
  return fchmod(fd, old.st_mode & 07777) == 0;
}

}  // namespace

std::string DescribeHostError(int errnoValue) {
  switch (errnoValue) {
    case ENOENT: return "not found";
    case EACCES:
    case EPERM: return "permission denied";
    case ENOTDIR: return "a part of the path is not a folder";
    case EISDIR:
    case ENXIO:
    case ENODEV: return kNotARegularFile;
    case ENAMETOOLONG: return "the name is too long for the system";
    case ELOOP: return "too many levels of links";
    case ENOSPC:
    case EDQUOT: return "no space left on the disk";
    case EROFS: return "the file system is read-only";
    case EFBIG: return kTooLarge;
    default: return std::strerror(errnoValue);
  }
}

bool ReadRegularFile(const std::string& hostPath, std::size_t maxBytes, std::string* contents, std::string* error) {
  Descriptor file(open(hostPath.c_str(), O_RDONLY | kNoBlockingOpen));
  if (file.Get() < 0) return FailErrno(error, errno);
  struct stat st {};
  if (fstat(file.Get(), &st) != 0) return FailErrno(error, errno);
  if (!S_ISREG(st.st_mode)) return Fail(error, kNotARegularFile);
  if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes) return Fail(error, kTooLarge);

  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  char chunk[4096];
  for (;;) {
    const ssize_t n = read(file.Get(), chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Fail(error, std::string("read error: ") + std::strerror(errno));
    if (n == 0) break;
    // The file may grow while it is read.
    if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) return Fail(error, kTooLarge);
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  if (contents) *contents = std::move(bytes);
  return true;
}

bool ReplaceHostFile(const std::string& hostPath, std::string_view bytes, bool mayReplace, std::string* error) {
  if (hostPath.empty()) return Fail(error, "no file name");
  std::string target = hostPath;
  struct stat old {};
  bool exists = false;
  if (stat(hostPath.c_str(), &old) == 0) {
    exists = true;
    if (!S_ISREG(old.st_mode)) return Fail(error, kNotARegularFile);
    if (!mayReplace) return Fail(error, "exists; use --force");
    // A rename would replace even a file we may not write.
    if (access(hostPath.c_str(), W_OK) != 0) return FailErrno(error, errno);
    // A link is followed: the file it names is the one replaced.
    char real[PATH_MAX];
    if (realpath(hostPath.c_str(), real)) target = real;
  } else if (errno != ENOENT) {
    return FailErrno(error, errno);
  } else {
    struct stat link {};
    if (lstat(hostPath.c_str(), &link) == 0) return Fail(error, "a link to a file that does not exist");
  }

  const SignalsHeld held;
  std::string temp = FolderOf(target) + "/.kelvaro-save-XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return FailErrno(error, errno);
  Descriptor file(fd);
  bool inPlace = exists && old.st_nlink > 1;
  if (!WriteAllAt(fd, bytes, 0) || fsync(fd) != 0) {
    const int failure = errno;
    unlink(temp.c_str());
    return FailErrno(error, failure);
  }
  if (exists && !inPlace && !TakeOverIdentity(fd, old)) inPlace = true;
  if (!exists && fchmod(fd, CreationMode()) != 0) {
    const int failure = errno;
    unlink(temp.c_str());
    return FailErrno(error, failure);
  }
  if (!file.Close()) {
    const int failure = errno;
    unlink(temp.c_str());
    return FailErrno(error, failure);
  }
  if (inPlace) {
    const bool written = WriteInPlace(target, old, bytes, error);
    unlink(temp.c_str());
    return written;
  }
  if (rename(temp.c_str(), target.c_str()) != 0) {
    const int failure = errno;
    unlink(temp.c_str());
    return FailErrno(error, failure);
  }
  return true;
}

}  // namespace dos
