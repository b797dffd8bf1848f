#include "protocol/other_terminals.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace protocol {

namespace {

bool IsNumber(const char* name) {
  if (!*name) return false;
  for (; *name; ++name)
    if (*name < '0' || *name > '9') return false;
  return true;
}

// The whole of bytes, or false: a terminal that would block is not waited for.
bool WriteWhole(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

bool WriteToOtherTerminals(std::string_view bytes, int ownTerminalFd, OtherTerminalsResult& result, std::string* error,
                           const char* folder) {
  struct stat own {};
  const bool haveOwn = ownTerminalFd >= 0 && fstat(ownTerminalFd, &own) == 0 && S_ISCHR(own.st_mode);
  DIR* dir = opendir(folder);
  if (!dir) {
    if (error) *error = std::string("cannot read ") + folder + ": " + std::strerror(errno);
    return false;
  }
  const uid_t user = getuid();
  const pid_t ownSession = getsid(0);
  while (const dirent* entry = readdir(dir)) {
    if (!IsNumber(entry->d_name)) continue;
    const std::string path = std::string(folder) + "/" + entry->d_name;
    struct stat named {};
    if (lstat(path.c_str(), &named) != 0 || !S_ISCHR(named.st_mode) || named.st_uid != user) continue;
    if (haveOwn && named.st_rdev == own.st_rdev) continue;
    const int fd = open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
      ++result.missed;
      continue;
    }
    // What was opened must still be that terminal of this user.
    struct stat opened {};
    const bool same = fstat(fd, &opened) == 0 && S_ISCHR(opened.st_mode) && opened.st_uid == user &&
                      opened.st_rdev == named.st_rdev && isatty(fd);
    // The controlling terminal has been written to already; through
    // /dev/tty its device number is not the pts's, its session is ours.
    if (same && ownSession > 0 && tcgetsid(fd) == ownSession) {
      close(fd);
      continue;
    }
    if (same && WriteWhole(fd, bytes))
      ++result.reached;
    else if (same)
      ++result.missed;
    close(fd);
  }
  closedir(dir);
  return true;
}

}  // namespace protocol
