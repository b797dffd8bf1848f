// Plays a Linux console's ioctls on any descriptor (tests have no VT): the
// keyboard-type request answers, GIO_CMAP reads the map held here, PIO_CMAP
// stores into it unless told to refuse as an unprivileged caller is.
#pragma once
#include <cerrno>
#include <vector>

#include "terminal/console_color_map.h"

namespace testing_support {

class FakeConsole {
 public:
  FakeConsole() {
    current_ = this;
    term::SetConsoleIoctl(&FakeConsole::Ioctl);
  }
  ~FakeConsole() {
    term::SetConsoleIoctl(nullptr);
    current_ = nullptr;
  }
  FakeConsole(const FakeConsole&) = delete;
  FakeConsole& operator=(const FakeConsole&) = delete;

  // The kernel's colour map.
  term::ConsoleColorMap map{};
  // PIO_CMAP fails with EPERM.
  bool refuseWrites = false;
  // Every map written, in order.
  std::vector<term::ConsoleColorMap> writes;

 private:
  static int Ioctl(int, unsigned long request, void* arg) {
    FakeConsole& c = *current_;
    auto* bytes = static_cast<unsigned char*>(arg);
    switch (request) {
      case term::kGetKeyboardType:
        *bytes = 2;  // KB_101
        return 0;
      case term::kGetColorMap:
        for (size_t i = 0; i < c.map.size(); ++i) bytes[i] = c.map[i];
        return 0;
      case term::kPutColorMap:
        if (c.refuseWrites) {
          errno = EPERM;
          return -1;
        }
        for (size_t i = 0; i < c.map.size(); ++i) c.map[i] = bytes[i];
        c.writes.push_back(c.map);
        return 0;
      default: errno = ENOTTY; return -1;
    }
  }

  static inline FakeConsole* current_ = nullptr;
};

}  // namespace testing_support
