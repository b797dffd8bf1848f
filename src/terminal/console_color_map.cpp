/*
 * Sends colour map requests through one function pointer, loaded afresh for each request, so a
 * replacement takes effect from the next call.
 */
#include "terminal/console_color_map.h"

#include <sys/ioctl.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace term {

namespace {

// ioctl is variadic, so this wrapper gives it the fixed signature ConsoleIoctl needs.
int RealIoctl(int fd, unsigned long request, void* arg) { return ioctl(fd, request, arg); }

std::atomic<ConsoleIoctl> consoleIoctl{RealIoctl};
// A signal handler may load the pointer, and a lock could deadlock with the code it interrupted.
static_assert(std::atomic<ConsoleIoctl>::is_always_lock_free);

}  // namespace

void SetConsoleIoctl(ConsoleIoctl ioctl) { consoleIoctl.store(ioctl ? ioctl : RealIoctl); }

int CallConsoleIoctl(int fd, unsigned long request, void* arg) { return consoleIoctl.load()(fd, request, arg); }

bool ReadConsoleColorMap(int fd, ConsoleColorMap& map, std::string* error) {
  if (CallConsoleIoctl(fd, kGetColorMap, map.data()) == 0) return true;
  if (error) *error = std::string("cannot read the console's colour map: ") + std::strerror(errno);
  return false;
}

bool WriteConsoleColorMap(int fd, const ConsoleColorMap& map, std::string* error) {
  // The request takes a non-const pointer, so it gets a copy on the stack.
  ConsoleColorMap copy = map;
  if (CallConsoleIoctl(fd, kPutColorMap, copy.data()) == 0) return true;
  if (error) *error = std::string("cannot set the console's colour map: ") + std::strerror(errno);
  return false;
}

}  // namespace term
