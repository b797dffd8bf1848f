#include "protocol/screen_console.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace protocol {

namespace {

ConsoleSink& InstalledSink() {
  static ConsoleSink sink;
  return sink;
}

bool WriteFully(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

void ConsoleWriteLine(const std::string& line) {
  if (InstalledSink()) {
    InstalledSink()(line);
    return;
  }
  int fd = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) {
    // CR LF: right in cooked mode and in raw mode alike.
    bool written = WriteFully(fd, line + "\r\n");
    close(fd);
    if (written) return;
  }
  // No terminal, or it would not take the line. If standard error fails
  // too there is nowhere left to say anything.
  WriteFully(STDERR_FILENO, line + "\n");
}

void InstallConsoleSink(ConsoleSink sink) { InstalledSink() = std::move(sink); }

}  // namespace protocol
