// A pty whose terminal stopped reading, for tests of writers that must never
// wait on one: full, or with room for 256 bytes and no more. The slave is
// written without blocking; the master is the terminal that stopped.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <string>

namespace testing_support {

// Output the terminal does not read, written until the pty takes no more.
// The kernel moves its queue on in the background: a few rounds find the end.
inline void FillOutput(int slave) {
  fcntl(slave, F_SETFL, fcntl(slave, F_GETFL) | O_NONBLOCK);
  for (int round = 0; round < 3; ++round, usleep(5000))
    while (write(slave, "x", 1) == 1) {
    }
}

// A full pty whose terminal then read a little. On Linux the 25 bytes read
// free one 512-byte buffer, and 400 bytes written in one go take all of that
// room but its last 256-byte unit. False when the pty does not behave so far.
inline bool LeaveSmallRoom(int slave, int master) {
  FillOutput(slave);
  char buf[25];
  size_t got = 0;
  for (pollfd p{master, POLLIN, 0}; got < sizeof buf && poll(&p, 1, 1000) > 0;) {
    const ssize_t n = read(master, buf, sizeof buf - got);
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  // The room shows once the kernel has moved the queue on.
  pollfd room{slave, POLLOUT, 0};
  const std::string filler(400, 'x');
  return got == sizeof buf && poll(&room, 1, 1000) == 1 &&
         write(slave, filler.data(), filler.size()) == static_cast<ssize_t>(filler.size());
}

// What the terminal has yet to read after the filler 'x's of the above,
// until nothing more comes for 100 ms.
inline std::string ReadAfterFiller(int master) {
  std::string got;
  char buf[4096];
  for (pollfd p{master, POLLIN, 0}; poll(&p, 1, 100) > 0;) {
    const ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<size_t>(n));
  }
  const size_t after = got.find_first_not_of('x');
  return after == std::string::npos ? std::string() : got.substr(after);
}

}  // namespace testing_support
