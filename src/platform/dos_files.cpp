// Handle-based file access (DOS 3Ch-40h) over host file descriptors.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/dos.h"
#include "platform/dos_entry_info.h"
#include "platform/dos_names.h"

namespace dos {

namespace {

Error FromOpenErrno(int failure, Error whenMissing) {
  switch (failure) {
    case ENOENT:
    case ENOTDIR:
      return whenMissing;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return errAccessDenied;
    case EMFILE:
    case ENFILE:
      return errTooManyOpenFiles;
    default:
      return errGeneralFailure;
  }
}

// What an existing entry allows before it is opened: directories and special
// files (a pipe would block, a device is not a file) are refused, and so is
// writing to a read-only file, for the superuser as well.
Error CheckExisting(const std::string& hostPath, bool forWriting, Error whenMissing) {
  struct stat st {};
  if (stat(hostPath.c_str(), &st) != 0) return FromOpenErrno(errno, whenMissing);
  if (!S_ISREG(st.st_mode)) return errAccessDenied;
  if (forWriting && (InfoFromStat(st, false, WriteAccess()).attr & faReadOnly)) return errAccessDenied;
  return errNone;
}

}  // namespace

int Dos::FreeHandleSlot() const {
  for (int slot = 0; slot < kMaxOpenFiles; ++slot)
    if (files_[static_cast<std::size_t>(slot)].fd < 0) return slot;
  return -1;
}

Error Dos::OpenHandle(int fd, OpenMode mode, int& handle) {
  const int slot = FreeHandleSlot();
  if (slot < 0) {
    close(fd);
    return errTooManyOpenFiles;
  }
  files_[static_cast<std::size_t>(slot)] = {fd, mode};
  handle = kFirstHandle + slot;
  return errNone;
}

// A path that names a directory (a root, or a trailing separator) is refused
// like a directory file name: errAccessDenied when it exists.
Error Dos::Create(const std::string& path, uint8_t attr, int& handle) {
  handle = -1;
  if (attr & (faDirectory | faVolumeId)) return errAccessDenied;
  if (FreeHandleSlot() < 0) return errTooManyOpenFiles;  // before anything is truncated
  Location where;
  if (const Error e = Locate(path, LastPart::FileName, where); e != errNone) return e;

  std::string hostPath;
  if (!where.hasName) {
    struct stat st {};
    return stat(where.hostDir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? errAccessDenied : errPathNotFound;
  }
  if (where.exists) {
    hostPath = JoinHostPath(where.hostDir, where.entry.hostName);
    struct stat st {};
    // A dangling link is created through, as the host would.
    if (stat(hostPath.c_str(), &st) == 0) {
      if (const Error e = CheckExisting(hostPath, true, errPathNotFound); e != errNone) return e;
    }
  } else {
    // New names are DOS names; the host gets them as written.
    if (!IsValidShortName(UpperAscii(where.name))) return errPathNotFound;
    hostPath = JoinHostPath(where.hostDir, where.name);
  }
  const mode_t permissions = (attr & faReadOnly) ? 0444 : 0666;  // less the umask
  const int fd = open(hostPath.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, permissions);
  if (fd < 0) return FromOpenErrno(errno, errPathNotFound);
  return OpenHandle(fd, OpenMode::ReadWrite, handle);
}

Error Dos::Open(const std::string& path, OpenMode mode, int& handle) {
  handle = -1;
  int flags = 0;
  switch (mode) {
    case OpenMode::Read: flags = O_RDONLY; break;
    case OpenMode::Write: flags = O_WRONLY; break;
    case OpenMode::ReadWrite: flags = O_RDWR; break;
    default: return errInvalidAccess;
  }
  if (FreeHandleSlot() < 0) return errTooManyOpenFiles;
  Location where;
  if (const Error e = Locate(path, LastPart::FileName, where); e != errNone) return e;
  if (!where.hasName) {
    struct stat st {};
    return stat(where.hostDir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? errAccessDenied : errFileNotFound;
  }
  if (!where.exists) return errFileNotFound;

  const std::string hostPath = JoinHostPath(where.hostDir, where.entry.hostName);
  if (const Error e = CheckExisting(hostPath, mode != OpenMode::Read, errFileNotFound); e != errNone) return e;
  const int fd = open(hostPath.c_str(), flags | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return FromOpenErrno(errno, errFileNotFound);
  return OpenHandle(fd, mode, handle);
}

Error Dos::Read(int handle, void* buffer, uint16_t count, uint16_t& done) {
  done = 0;
  const int slot = handle - kFirstHandle;
  if (slot < 0 || slot >= kMaxOpenFiles || files_[static_cast<std::size_t>(slot)].fd < 0) return errInvalidHandle;
  const OpenFile& file = files_[static_cast<std::size_t>(slot)];
  if (file.mode == OpenMode::Write) return errAccessDenied;
  auto* bytes = static_cast<unsigned char*>(buffer);
  while (done < count) {
    const ssize_t got = read(file.fd, bytes + done, count - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errReadFault;
    if (got == 0) break;  // end of file: fewer bytes than asked, no error
    done = static_cast<uint16_t>(done + got);
  }
  return errNone;
}

// As in DOS, writing 0 bytes cuts the file at the current position, and a
// full disk shows as fewer bytes written without an error.
Error Dos::Write(int handle, const void* buffer, uint16_t count, uint16_t& done) {
  done = 0;
  const int slot = handle - kFirstHandle;
  if (slot < 0 || slot >= kMaxOpenFiles || files_[static_cast<std::size_t>(slot)].fd < 0) return errInvalidHandle;
  const OpenFile& file = files_[static_cast<std::size_t>(slot)];
  if (file.mode == OpenMode::Read) return errAccessDenied;
  if (count == 0) {
    const off_t at = lseek(file.fd, 0, SEEK_CUR);
    if (at < 0 || ftruncate(file.fd, at) != 0) return errWriteFault;
    return errNone;
  }
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  while (done < count) {
    const ssize_t put = write(file.fd, bytes + done, count - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && (errno == ENOSPC || errno == EDQUOT)) break;
    if (put < 0) return errWriteFault;
    done = static_cast<uint16_t>(done + put);
  }
  return errNone;
}

// The handle is free again even when the host reports an error, which for
// a written file means its data may not have arrived.
Error Dos::Close(int handle) {
  const int slot = handle - kFirstHandle;
  if (slot < 0 || slot >= kMaxOpenFiles || files_[static_cast<std::size_t>(slot)].fd < 0) return errInvalidHandle;
  OpenFile& file = files_[static_cast<std::size_t>(slot)];
  const int result = close(file.fd);
  file = OpenFile{};
  return result == 0 ? errNone : errWriteFault;
}

namespace {

bool WriteAll(int fd, const uint8_t* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

Error Dos::ReplaceFile(const std::string& path, const void* data, std::size_t size) {
  Location where;
  if (const Error e = Locate(path, LastPart::FileName, where); e != errNone) return e;
  if (!where.hasName) {
    struct stat st {};
    return stat(where.hostDir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? errAccessDenied : errPathNotFound;
  }
  std::string target;
  mode_t permissions = 0666;
  bool keepMode = false;
  if (where.exists) {
    target = JoinHostPath(where.hostDir, where.entry.hostName);
    if (const Error e = CheckExisting(target, true, errPathNotFound); e != errNone) return e;
    // A link is followed: the file it names is the one replaced.
    char real[PATH_MAX];
    if (realpath(target.c_str(), real)) target = real;
    struct stat st {};
    if (stat(target.c_str(), &st) == 0) permissions = st.st_mode & 07777, keepMode = true;
  } else {
    if (!IsValidShortName(UpperAscii(where.name))) return errPathNotFound;
    target = JoinHostPath(where.hostDir, where.name);
  }

  const std::size_t slash = target.rfind('/');
  std::string temp = (slash == std::string::npos ? std::string(".") : target.substr(0, slash)) +
                     "/.kelvaro-save-XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) return FromOpenErrno(errno, errPathNotFound);
  // A new file gets what creat() would give it; a replaced one keeps its mode.
  if (!keepMode) {
    const mode_t mask = umask(0);
    umask(mask);
    permissions &= ~mask;
  }
  const bool written = WriteAll(fd, static_cast<const uint8_t*>(data), size) && fsync(fd) == 0 &&
                       fchmod(fd, permissions) == 0;
  const bool closed = close(fd) == 0;
  if (!written || !closed || rename(temp.c_str(), target.c_str()) != 0) {
    unlink(temp.c_str());
    return errWriteFault;
  }
  return errNone;
}

}  // namespace dos
