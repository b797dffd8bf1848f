#include "dos/host_files.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "dos/host_descriptor.h"
#include "dos/host_file_identity.h"
#include "dos/host_file_links.h"
#include "dos/host_pending_file.h"

namespace dos {

namespace {

constexpr int kNoBlockingOpen = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

bool FailErrno(std::string* error, int errnoValue) { return Fail(error, DescribeHostError(errnoValue)); }

// Holds back every signal that could end the program while a save is
// under way, so that no way out but SIGKILL leaves a temporary file or
// half a file: a signal that arrives meanwhile is delivered, and handled
// as usual, once the file system is consistent. Faults raised by the code
// itself are left alone.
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

// For a device or a pipe, which may take the bytes a part at a time and
// may have been left non-blocking by whoever opened it.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd ready{fd, POLLOUT, 0};
      if (poll(&ready, 1, -1) < 0 && errno != EINTR) return false;
      continue;
    }
    if (n < 0) return false;
    if (n == 0) {
      errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// How a save ended: Raced when the name changed between the look and the
// write (made by another program, or replaced), to be looked at again.
enum class Outcome { Done, Failed, Raced };

Outcome Failed(std::string* error, const std::string& why) {
  Fail(error, why);
  return Outcome::Failed;
}

Outcome Failed(std::string* error, int errnoValue) { return Failed(error, DescribeHostError(errnoValue)); }

void GiveBackRoom(int fd, off_t size) {
  // The file is as it was either way; this returns blocks reserved past its end.
  if (ftruncate(fd, size) != 0) return;
}

// Writes the new bytes into the old file itself, for a file whose identity
// a rename would lose (its other names, its owner, its attributes). The
// room for them is reserved first where the file system can reserve it;
// and the part past the old end, the only one that needs new blocks, is
// written before any old byte is touched. A full disk fails here with the
// old file as it was.
bool WriteInPlace(Descriptor& file, const struct stat& old, std::string_view bytes, std::string* error) {
  const off_t oldSize = old.st_size;
  const auto newSize = static_cast<off_t>(bytes.size());
  if (newSize > 0 && fallocate(file.Get(), FALLOC_FL_KEEP_SIZE, 0, newSize) != 0 && errno != EOPNOTSUPP &&
      errno != ENOSYS) {
    const int failure = errno;
    GiveBackRoom(file.Get(), oldSize);
    return FailErrno(error, failure);
  }
  if (newSize > oldSize && !WriteAllAt(file.Get(), bytes.substr(static_cast<std::size_t>(oldSize)), oldSize)) {
    const int failure = errno;
    GiveBackRoom(file.Get(), oldSize);
    return FailErrno(error, failure);
  }
  const std::size_t overwritten = static_cast<std::size_t>(std::min(oldSize, newSize));
  if (!WriteAllAt(file.Get(), bytes.substr(0, overwritten), 0) || ftruncate(file.Get(), newSize) != 0 ||
      fsync(file.Get()) != 0 || !file.Close())
    return FailErrno(error, errno);
  return true;
}

Outcome CreateNew(const HostEntry& at, std::string_view bytes, std::string* error) {
  const SignalsHeld held;
  PendingFile file(at.folder.Get());
  // What creat() gives: 0666 less the umask, or the folder's default ACL.
  if (!file.Open(0666)) return Failed(error, errno);
  if (!WriteAllAt(file.Get(), bytes, 0) || fsync(file.Get()) != 0) return Failed(error, errno);
  if (!file.NameWithoutReplacing(at.name)) return errno == EEXIST ? Outcome::Raced : Failed(error, errno);
  if (!file.Close()) return Failed(error, errno);
  return Outcome::Done;
}

Outcome ReplaceExisting(const HostEntry& at, std::string_view bytes, std::string* error) {
  // Opened for writing: a save needs the right to write the file, which a
  // rename alone would not ask for.
  Descriptor old(openat(at.folder.Get(), at.name.c_str(), O_WRONLY | O_NOFOLLOW | kNoBlockingOpen));
  if (!old.IsOpen()) return errno == ELOOP ? Outcome::Raced : Failed(error, errno);
  struct stat st {};
  if (fstat(old.Get(), &st) != 0) return Failed(error, errno);
  if (st.st_dev != at.st.st_dev || st.st_ino != at.st.st_ino) return Outcome::Raced;
  if (!S_ISREG(st.st_mode)) return Failed(error, kNotARegularFile);
  const SignalsHeld held;
  const auto inPlace = [&] { return WriteInPlace(old, st, bytes, error) ? Outcome::Done : Outcome::Failed; };
  if (st.st_nlink > 1) return inPlace();
  PendingFile file(at.folder.Get());
  if (!file.Open(0600)) return Failed(error, errno);
  if (!TakeOverOwner(file.Get(), st)) {
    file.Discard();
    return inPlace();
  }
  if (!WriteAllAt(file.Get(), bytes, 0)) return Failed(error, errno);
  if (!TakeOverAttributesAndMode(file.Get(), old.Get(), st)) {
    // Its room is given back before the old file needs it.
    file.Discard();
    return inPlace();
  }
  if (fsync(file.Get()) != 0 || !file.NameReplacing(at.name) || !file.Close()) return Failed(error, errno);
  return Outcome::Done;
}

// This process's own descriptor that a link of /proc/self/fd (or of
// /proc/thread-self/fd) names; -1 for any other entry.
int OwnDescriptor(const HostEntry& at) {
  if (!at.kernelLink || at.name.empty() || at.name.size() > 9 ||
      at.name.find_first_not_of("0123456789") != std::string::npos)
    return -1;
  struct stat folder {};
  if (fstat(at.folder.Get(), &folder) != 0) return -1;
  for (const char* own : {"/proc/self/fd", "/proc/thread-self/fd"}) {
    struct stat st {};
    if (stat(own, &st) == 0 && st.st_dev == folder.st_dev && st.st_ino == folder.st_ino) return std::stoi(at.name);
  }
  return -1;
}

// What a save does with a character device or an open descriptor.
enum class OpenFiles { Refused, WrittenInto, WrittenIntoButATerminal };

constexpr const char* kBinaryToATerminal = "a terminal, and the output is binary";

// A character device or an open descriptor: written into as it is.
Outcome WriteIntoOpenFile(const HostEntry& at, std::string_view bytes, OpenFiles openFiles, std::string* error) {
  const bool terminalAllowed = openFiles != OpenFiles::WrittenIntoButATerminal;
  if (const int own = OwnDescriptor(at); own >= 0) {
    const int flags = fcntl(own, F_GETFL);
    if (flags < 0) return Failed(error, errno);
    if ((flags & O_PATH) || (flags & O_ACCMODE) == O_RDONLY) return Failed(error, "not open for writing");
    if (!terminalAllowed && isatty(own)) return Failed(error, kBinaryToATerminal);
    return WriteAll(own, bytes) ? Outcome::Done : Failed(error, errno);
  }
  // A device; or another process's descriptor, opened as the kernel
  // resolves the link, and appended to where it is a file.
  const int follow = at.kernelLink ? 0 : O_NOFOLLOW;
  Descriptor file(openat(at.folder.Get(), at.name.c_str(), O_WRONLY | O_APPEND | follow | kNoBlockingOpen));
  if (!file.IsOpen()) return errno == ELOOP ? Outcome::Raced : Failed(error, errno);
  struct stat st {};
  if (fstat(file.Get(), &st) != 0) return Failed(error, errno);
  if (!at.kernelLink && (st.st_dev != at.st.st_dev || st.st_ino != at.st.st_ino)) return Outcome::Raced;
  // A disk, whose first blocks it would overwrite, is no place for a palette.
  if (S_ISBLK(st.st_mode)) return Failed(error, kNotARegularFile);
  if (!terminalAllowed && isatty(file.Get())) return Failed(error, kBinaryToATerminal);
  // Opened without waiting; written as any writer of it waits.
  const int flags = fcntl(file.Get(), F_GETFL);
  if (flags < 0 || fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return Failed(error, errno);
  if (!WriteAll(file.Get(), bytes) || !file.Close()) return Failed(error, errno);
  return Outcome::Done;
}

bool Save(const std::string& hostPath, std::string_view bytes, bool mayReplace, OpenFiles openFiles,
          std::string* error) {
  if (hostPath.empty()) return Fail(error, "no file name");
  // A name that changes between the look and the write is looked at again.
  for (int look = 0; look < 3; ++look) {
    HostEntry at;
    if (!FindHostEntry(hostPath, at, error)) return false;
    Outcome outcome = Outcome::Failed;
    if (at.kernelLink || (at.exists && S_ISCHR(at.st.st_mode))) {
      if (openFiles == OpenFiles::Refused) return Fail(error, kNotARegularFile);
      outcome = WriteIntoOpenFile(at, bytes, openFiles, error);
    } else if (!at.exists) {
      outcome = CreateNew(at, bytes, error);
      if (outcome == Outcome::Raced && !mayReplace) return Fail(error, "exists; use --force");
    } else if (!S_ISREG(at.st.st_mode)) {
      return Fail(error, kNotARegularFile);
    } else if (!mayReplace) {
      return Fail(error, "exists; use --force");
    } else {
      outcome = ReplaceExisting(at, bytes, error);
    }
    if (outcome != Outcome::Raced) return outcome == Outcome::Done;
  }
  return Fail(error, "the file kept changing during the save");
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
  return Save(hostPath, bytes, mayReplace, OpenFiles::Refused, error);
}

bool WriteHostOutput(const std::string& hostPath, std::string_view bytes, bool binary, bool mayReplace,
                     std::string* error) {
  return Save(hostPath, bytes, mayReplace, binary ? OpenFiles::WrittenIntoButATerminal : OpenFiles::WrittenInto, error);
}

}  // namespace dos
