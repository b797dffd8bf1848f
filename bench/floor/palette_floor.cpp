// The least a process can do to change the terminal's palette: open the
// controlling terminal, write the sequences it is given, end. The
// one-argument mode is measured against it.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const int fd = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return 1;
  const char* bytes = argv[1];
  size_t left = std::strlen(bytes);
  while (left > 0) {
    const ssize_t n = write(fd, bytes, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return 1;
    bytes += n;
    left -= static_cast<size_t>(n);
  }
  return close(fd) == 0 ? 0 : 1;
}
