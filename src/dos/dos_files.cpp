// Handle-based file access (DOS 3Ch-40h) over host file descriptors.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "dos/dos.h"
#include "dos/dos_entry_info.h"
#include "dos/dos_names.h"
#include "dos/host_files.h"

namespace dos {

namespace {

Error FromOpenErrno(int failure, Error whenMissing) {
  switch (failure) {
    case ENOENT:
    case ENOTDIR: return whenMissing;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY: return errAccessDenied;
    case EMFILE:
    case ENFILE: return errTooManyOpenFiles;
    default: return errGeneralFailure;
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
    // The host gets a new name as written.
    if (!IsNewEntryName(where.name)) return errPathNotFound;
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
  // The opened descriptor is what is checked: a FIFO or device put in the
  // file's place at any moment is refused instead of waited on.
  const int fd = open(hostPath.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return errno == ENXIO || errno == ENODEV ? errAccessDenied : FromOpenErrno(errno, errFileNotFound);
  struct stat st {};
  const bool usable = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                      !(mode != OpenMode::Read && (InfoFromStat(st, false, WriteAccess()).attr & faReadOnly));
  if (!usable || fcntl(fd, F_SETFL, flags) != 0) {
    close(fd);
    return errAccessDenied;
  }
  return OpenHandle(fd, mode, handle);
}

Error Dos::ReadFile(const std::string& path, std::size_t maxBytes, std::string& contents, std::string* reason) {
  Location where;
  if (const Error e = Locate(path, LastPart::FileName, where); e != errNone) return e;
  if (!where.hasName) {
    struct stat st {};
    return stat(where.hostDir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? errAccessDenied : errFileNotFound;
  }
  if (!where.exists) return errFileNotFound;
  const std::string hostPath = JoinHostPath(where.hostDir, where.entry.hostName);
  std::string why;
  if (dos::ReadRegularFile(hostPath, maxBytes, &contents, &why)) return errNone;
  if (reason) *reason = why;
  // The entry was listed a moment ago; gone now, it is simply not found.
  struct stat st {};
  if (lstat(hostPath.c_str(), &st) != 0 && errno == ENOENT) return errFileNotFound;
  return errAccessDenied;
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

Error Dos::ReplaceFile(const std::string& path, const void* data, std::size_t size) {
  Location where;
  if (const Error e = Locate(path, LastPart::FileName, where); e != errNone) return e;
  if (!where.hasName) {
    struct stat st {};
    return stat(where.hostDir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? errAccessDenied : errPathNotFound;
  }
  std::string target;
  if (where.exists) {
    target = JoinHostPath(where.hostDir, where.entry.hostName);
    if (const Error e = CheckExisting(target, true, errPathNotFound); e != errNone) return e;
  } else {
    if (!IsNewEntryName(where.name)) return errPathNotFound;
    target = JoinHostPath(where.hostDir, where.name);
  }
  const std::string_view bytes(static_cast<const char*>(data), size);
  return dos::ReplaceHostFile(target, bytes, true, nullptr) ? errNone : errWriteFault;
}

}  // namespace dos
